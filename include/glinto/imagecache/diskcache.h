/* The disk image cache: downloaded images kept as files in a directory, the second level
 * of the photo cache. Its index lives in memory and is rebuilt from the directory by a
 * background thread after start-up; a second thread empties the trash.
 *
 * Under the directory D: D/cache/NAME holds one image (exactly its response body), NAME
 * being the 40 lowercase hex digits of the SHA-1 of the URL; D/tmp/NAME is a download in
 * progress, moved into D/cache only when it succeeded; D/trash holds directories set
 * aside for deletion; D/size holds the current size in bytes as decimal digits.
 * Directories have mode 0700, files 0600, or 0610 for entries with cache hint 1. */
#ifndef GLINTO_IMAGECACHE_DISKCACHE_H
#define GLINTO_IMAGECACHE_DISKCACHE_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/http/pool.h>
#include <glinto/imagecache/cachelist.h>

GLINTO_BEGIN_DECLS

typedef struct staticimagediskcache staticimagediskcache;

/* A cache over directory (copied), holding at most limit bytes and never planning to fill
 * the last 500 MiB of the file system. clear: at start-up, set every stored image aside.
 * purge: at release, delete the files of every entry. history: keep the key history.
 * next (or null) is consulted on a miss. Touches no file: start-up happens at the first
 * lookup or event. Null for a null directory or when memory runs out. */
GLINTO_API staticimagediskcache *staticimagediskcache_create(const char *directory, uint32_t limit, int32_t clear,
                                                             int32_t purge, int32_t history,
                                                             cacher *next) GLINTO_NOEXCEPT;
/* The cache as a cacher, for httppool_setcacher or as a memory cache's next level; null
 * for a null cache. */
GLINTO_API cacher *staticimagediskcache_cacher(staticimagediskcache *cache) GLINTO_NOEXCEPT;
/* A copy of the statistics; all zeros for a null cache. Read on the pool's driving
 * thread, or while the pool is idle, for consistent figures. */
GLINTO_API imagecachestats staticimagediskcache_telemetry(const staticimagediskcache *cache) GLINTO_NOEXCEPT;
/* Stops the background threads (promptly, also while they wait), purges when asked, and
 * frees the cache; the stored files stay. Only while no request of the pool is in a
 * lookup or downloading through it: downloads in progress are abandoned (their partial
 * files are set aside at the next start-up). Null is ignored. */
GLINTO_API void staticimagediskcache_release(staticimagediskcache *cache) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
