/* Building blocks shared by the image caches: recency lists, waiters parked behind a
 * download, the key history, the promotion record and the statistics record. */
#ifndef GLINTO_IMAGECACHE_CACHELIST_H
#define GLINTO_IMAGECACHE_CACHELIST_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/http/pool.h>

GLINTO_BEGIN_DECLS

/* One recency node, embedded in a cache entry. stamp is the entry's recency stamp: the
 * monotonic clock in milliseconds, truncated to 32 bits. */
typedef struct cacheorderednode {
  uint32_t stamp;
  struct cacheorderednode *prev; /* towards the head (older) */
  struct cacheorderednode *next; /* towards the tail (newer) */
} cacheorderednode;

/* A recency list: head is the least recently used end, tail the most recently used.
 * A header has the shape of a node; its stamp is unused. Zero-fill to initialise. */
typedef struct cacheorderedlist {
  uint32_t stamp;
  cacheorderednode *head;
  cacheorderednode *tail;
} cacheorderedlist;

/* Links the node at the tail; its links are reset first. */
GLINTO_API void cacheorderedlist_insertmru(cacheorderedlist *list, cacheorderednode *node) GLINTO_NOEXCEPT;
/* Links the node at the head; its links are reset first. */
GLINTO_API void cacheorderedlist_insertlru(cacheorderedlist *list, cacheorderednode *node) GLINTO_NOEXCEPT;
/* Unlinks the node from its neighbours and clears its links. The header changes only
 * when the node is its head or tail, so a node in the middle of any list may be passed
 * with any header. */
GLINTO_API void cacheorderedlist_remove(cacheorderedlist *list, cacheorderednode *node) GLINTO_NOEXCEPT;
/* Reorders by stamp, smallest (oldest) at the head; unchanged when empty or when the
 * scratch array cannot be allocated. */
GLINTO_API void cacheorderedlist_sort(cacheorderedlist *list) GLINTO_NOEXCEPT;

/* A lookup parked behind a download already in progress. */
typedef struct cachewaiter {
  httprequest *request;
  cacher_done_fn done;
  void *context;
} cachewaiter;

/* Null when memory runs out. */
GLINTO_API cachewaiter *cachewaiter_create(httprequest *request, cacher_done_fn done, void *context) GLINTO_NOEXCEPT;
/* Null is ignored. */
GLINTO_API void cachewaiter_release(cachewaiter *waiter) GLINTO_NOEXCEPT;

/* The history of one key: how often an entry with this key was evicted. */
typedef struct cachehistoryentry {
  uint32_t evictions;
} cachehistoryentry;

/* A zeroed record, or null. */
GLINTO_API cachehistoryentry *cachehistoryentry_create(void) GLINTO_NOEXCEPT;
GLINTO_API void cachehistoryentry_release(cachehistoryentry *entry) GLINTO_NOEXCEPT;

struct staticimagecache;

/* Carries a memory-cache miss through the next level, so that its answer is stored in
 * memory on the way back. */
typedef struct cachepromotioncallback {
  struct staticimagecache *cache;
  cacher_done_fn done;
  void *context;
} cachepromotioncallback;

GLINTO_API cachepromotioncallback *cachepromotioncallback_create(struct staticimagecache *cache, cacher_done_fn done,
                                                                 void *context) GLINTO_NOEXCEPT;
GLINTO_API void cachepromotioncallback_release(cachepromotioncallback *record) GLINTO_NOEXCEPT;

/* The statistics record of a cache: 22 words, copied out by value. The 64-bit counters
 * are two words, low word first (imagecachestats_u64). */
#define IMAGECACHE_STATS_WORDS 22
typedef struct imagecachestats {
  uint32_t word[IMAGECACHE_STATS_WORDS];
} imagecachestats;

#define IMAGECACHE_STAT_CANCELLED 0       /* downloads cancelled */
#define IMAGECACHE_STAT_FAILED 1          /* downloads answered outside 200 to 299 */
#define IMAGECACHE_STAT_JOINED 2          /* lookups that joined a download in progress */
#define IMAGECACHE_STAT_MISSES_NEW 3      /* misses of keys never evicted before */
#define IMAGECACHE_STAT_MISSES_EVICTED 4  /* misses of keys evicted before */
#define IMAGECACHE_STAT_HITS 5            /* hits, joins included */
#define IMAGECACHE_STAT_EVICTIONS_HINT1 6 /* evictions of entries with hint bit 1 */
#define IMAGECACHE_STAT_EVICTIONS 7
#define IMAGECACHE_STAT_DISCARDED 8            /* entries whose file was missing, short or unusable */
#define IMAGECACHE_STAT_STORED 9               /* downloads begun into the cache, or data adopted */
#define IMAGECACHE_STAT_ENTRIES 10             /* entries in the key map (refreshed after events) */
#define IMAGECACHE_STAT_HISTORY 11             /* records in the history map (likewise) */
#define IMAGECACHE_STAT_SIZE 12                /* current size in bytes */
#define IMAGECACHE_STAT_LIMIT 13               /* size limit in bytes */
#define IMAGECACHE_STAT_BYTES_STORED 14        /* 64-bit */
#define IMAGECACHE_STAT_BYTES_EVICTED 16       /* 64-bit */
#define IMAGECACHE_STAT_BYTES_EVICTED_HINT1 18 /* 64-bit */
#define IMAGECACHE_STAT_BYTES_DISCARDED 20     /* 64-bit */

/* The 64-bit counter that starts at word index. */
static inline uint64_t imagecachestats_u64(const imagecachestats *stats, int index) {
  return (uint64_t)stats->word[index] | ((uint64_t)stats->word[index + 1] << 32);
}

GLINTO_END_DECLS

#endif
