// The memory cache's record, for the photo-cache code that swaps caches safely.
#pragma once

#include <glinto/support/memory.h>
#include <glinto/imagecache/memorycache.h>

#include <atomic>

#include "imagecache/cache_index.h"

namespace glinto::imagecache {

struct MemoryEntry : CacheEntry {
  Nbuffer *body = nullptr;    // bytes received so far, while downloading
  cachedata *data = nullptr;  // one reference held; its length is the entry's size
};

// The cacher's operations, reached through the record.
void memory_lookup(cacher *self, httprequest *request, cacher_done_fn done, void *context) noexcept;
void memory_notify(cacher *self, httprequest *request, int32_t event, const char *bytes, int32_t length) noexcept;
// The lookup-done function handed to the next level with a cachepromotioncallback.
void memory_promote(httprequest *request, int32_t retry, void *context) noexcept;

// Keys the key map is sized for, by the cache's limit.
int32_t expected_entries(uint32_t limit) noexcept;

// True while nothing refers to the cache from outside: no entry downloading (so no
// waiter parked) and no lookup out at the next level. Only then may it be released
// while its pool goes on.
bool memory_cache_idle(const staticimagecache *cache) noexcept;

}  // namespace glinto::imagecache

// The record is itself the cacher: it begins with the two operations.
struct staticimagecache {
  cacher record{glinto::imagecache::memory_lookup, glinto::imagecache::memory_notify};
  glinto::imagecache::CacheIndex index;
  cacher *next = nullptr;
  uint32_t downloads = 0;   // entries downloading
  // Lookups handed to next, not answered yet. The next level may answer from a thread of
  // its own (with retry), so the count is atomic.
  std::atomic<uint32_t> promotions{0};
};
static_assert(std::is_standard_layout_v<staticimagecache>, "the record is reached from its cacher by a cast");
