/* The memory image cache: downloaded images kept in memory by URL, the first cacher of
 * the photo pool. Concurrent requests for one URL share a single download. */
#ifndef GLINTO_IMAGECACHE_MEMORYCACHE_H
#define GLINTO_IMAGECACHE_MEMORYCACHE_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/http/pool.h>
#include <glinto/imagecache/cachelist.h>

GLINTO_BEGIN_DECLS

typedef struct staticimagecache staticimagecache;

/* A new empty cache holding at most limit bytes (a size equal to the limit is trimmed),
 * with a key history when history is non-zero, consulting next (or nothing) on a miss.
 * Null when memory runs out. */
GLINTO_API staticimagecache *staticimagecache_create(uint32_t limit, int32_t history, cacher *next) GLINTO_NOEXCEPT;
/* The cache as a cacher, for httppool_setcacher; null for a null cache. */
GLINTO_API cacher *staticimagecache_cacher(staticimagecache *cache) GLINTO_NOEXCEPT;
/* A copy of the statistics; all zeros for a null cache. Read on the pool's driving
 * thread, or while the pool is idle, for consistent figures. */
GLINTO_API imagecachestats staticimagecache_telemetry(const staticimagecache *cache) GLINTO_NOEXCEPT;
/* Frees the cache and every idle entry; requests answered from it keep their data.
 * Only while no request of the pool is in a lookup or downloading through it. Null is
 * ignored. */
GLINTO_API void staticimagecache_release(staticimagecache *cache) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
