// The memory cache's life: creation, statistics, release.
#include "imagecache/memory_cache.h"

#include <glinto/support/array.h>

#include <memory>
#include <new>

namespace glinto::imagecache {

namespace {

void destroy_entry(void *, CacheEntry *entry) noexcept {
  std::unique_ptr<MemoryEntry> memory(static_cast<MemoryEntry *>(entry));
  Nbuffer_fini(memory->body);
  if (memory->data) nobject_release(memory->data);
  release_entry_common(memory.get());
}

}  // namespace

int32_t expected_entries(uint32_t limit) noexcept {
  // Fixed bucket counts: sized for the thumbnails a full cache would hold, so that key
  // chains stay short. At least 100 keys, at most 65536 (a 512 KiB bucket array).
  uint32_t keys = limit / 8192;
  return static_cast<int32_t>(keys < 100 ? 100 : (keys > 65536 ? 65536 : keys));
}

bool memory_cache_idle(const staticimagecache *cache) noexcept {
  return !cache || (cache->downloads == 0 && cache->promotions.load(std::memory_order_acquire) == 0);
}

}  // namespace glinto::imagecache

extern "C" {

GLINTO_API staticimagecache *staticimagecache_create(uint32_t limit, int32_t history, cacher *next) noexcept {
  std::unique_ptr<staticimagecache> cache(new (std::nothrow) staticimagecache);
  if (!cache) return nullptr;
  glinto::imagecache::CacheHooks hooks;
  hooks.destroy = glinto::imagecache::destroy_entry;
  hooks.owner = cache.get();
  if (!cache->index.init(history != 0, limit, hooks, glinto::imagecache::expected_entries(limit),
                         2 * glinto::imagecache::expected_entries(limit)))
    return nullptr;
  cache->next = next;
  return cache.release();
}

GLINTO_API cacher *staticimagecache_cacher(staticimagecache *cache) noexcept {
  return cache ? &cache->record : nullptr;
}

GLINTO_API imagecachestats staticimagecache_telemetry(const staticimagecache *cache) noexcept {
  return cache ? cache->index.stats : imagecachestats{};
}

GLINTO_API void staticimagecache_release(staticimagecache *cache) noexcept {
  if (!cache) return;
  cache->index.release();
  delete cache;
}

}  // extern "C"
