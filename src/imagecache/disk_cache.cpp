// The disk cache's life: creation, the cacher record, statistics and release.
#include "imagecache/disk_cache.h"

#include <glinto/support/memory.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>

#include <unistd.h>

namespace glinto::imagecache {

namespace {

glinto::Mutex hooks_mutex;
DiskCacheTestHooks test_hooks GUARDED_BY(hooks_mutex);

DiskCacheTestHooks current_hooks() {
  glinto::MutexLock lock(hooks_mutex);
  return test_hooks;
}

// An evicted entry takes its file with it.
void evicted(void *owner, CacheEntry *entry) noexcept {
  auto *cache = static_cast<staticimagediskcache *>(owner);
  if (entry->key) ::unlink(cache->cache_path(entry->key));
}

void destroyed(void * /*owner*/, CacheEntry *entry) noexcept { disk_destroy_entry(static_cast<DiskEntry *>(entry)); }

// The key map has a fixed bucket count: sized for the images a full cache would hold, so
// that key chains stay short. At least 100 keys, at most 65536.
int32_t expected_entries(uint32_t limit) noexcept {
  uint32_t keys = limit / 16384;
  return static_cast<int32_t>(keys < 100 ? 100 : (keys > 65536 ? 65536 : keys));
}

void free_list(cacheorderedlist &list) noexcept {
  while (cacheorderednode *node = list.head) {
    cacheorderedlist_remove(&list, node);
    disk_destroy_entry(static_cast<DiskEntry *>(CacheEntry::of(node)));
  }
}

// At release, after the joins: no thread is left to hand a scan over, and the lock may
// be refused, so the lists go without it.
void free_unmerged_scan(staticimagediskcache *cache) noexcept NO_THREAD_SAFETY_ANALYSIS {
  free_list(cache->scannedA);
  free_list(cache->scannedB);
}

// The same for what the disk thread left: answers never collected, lookups never read.
void free_disk_work(staticimagediskcache *cache) noexcept NO_THREAD_SAFETY_ANALYSIS {
  for (auto &item : cache->ready) disk_free_job(item.second);
  cache->ready.clear();
  for (DiskJob **list : {&cache->jobsHead[kReadLane], &cache->jobsHead[kCommitLane], &cache->committed}) {
    while (DiskJob *job = *list) {
      *list = job->next;
      disk_free_job(job);
    }
  }
  cache->jobsTail[kReadLane] = cache->jobsTail[kCommitLane] = nullptr;
}

}  // namespace

void diskcache_set_test_hooks(DiskCacheTestHooks hooks) {
  glinto::MutexLock lock(hooks_mutex);
  test_hooks = std::move(hooks);
}

void diskcache_clear_test_hooks() { diskcache_set_test_hooks({}); }

void disk_destroy_entry(DiskEntry *entry) noexcept {
  if (!entry) return;
  std::unique_ptr<DiskEntry> owned(entry);
  if (entry->fd >= 0) ::close(entry->fd);
  release_entry_common(entry);
}

bool disk_cache_idle(const staticimagediskcache *cache) noexcept {
  return !cache || (cache->downloads == 0 && cache->lookupsOut.load(std::memory_order_acquire) == 0);
}

}  // namespace glinto::imagecache

const char *staticimagediskcache::join(char (&out)[PATH_MAX], const std::string &dir, const char *name) noexcept {
  std::snprintf(out, sizeof out, "%s/%s", dir.c_str(), name);
  return out;
}

using namespace glinto::imagecache;

extern "C" {

GLINTO_API staticimagediskcache *staticimagediskcache_create(const char *directory, uint32_t limit, int32_t clear,
                                                             int32_t purge, int32_t history, cacher *next) noexcept {
  // Room for "/cache/" and a name in the scratch paths.
  if (!directory || !*directory || std::strlen(directory) > PATH_MAX - 64) return nullptr;
  try {
    auto cache = std::make_unique<staticimagediskcache>();
    cache->record = {{disk_lookup, disk_notify}, cache.get()};
    cache->root = directory;
    cache->cacheDir = cache->root + "/cache";
    cache->tmpDir = cache->root + "/tmp";
    cache->trashDir = cache->root + "/trash";
    cache->sizePath = cache->root + "/size";
    cache->tmpSizePath = cache->tmpDir + "/size";
    cache->clear = clear != 0;
    cache->purge = purge != 0;
    cache->next = next;
    cache->hooks = current_hooks();
    if (cache->hooks.backoff) cache->backoffDelay = *cache->hooks.backoff;
    int32_t keys = expected_entries(limit);
    if (!cache->index.init(history != 0, limit, CacheHooks{evicted, destroyed, cache.get()}, keys, 2 * keys))
      return nullptr;
    return cache.release();
  } catch (...) {
    return nullptr;
  }
}

GLINTO_API cacher *staticimagediskcache_cacher(staticimagediskcache *cache) noexcept {
  return cache ? &cache->record.ops : nullptr;
}

GLINTO_API imagecachestats staticimagediskcache_telemetry(const staticimagediskcache *cache) noexcept {
  return cache ? cache->index.stats : imagecachestats{};
}

GLINTO_API void staticimagediskcache_release(staticimagediskcache *cache) noexcept {
  if (!cache) return;
  std::unique_ptr<staticimagediskcache> owned(cache);
  {
    // Refused the lock, the flag is set all the same: a waiting thread then sees it when
    // its back-off wait times out rather than at once, and the joins below still end.
    glinto::MutexLock lock(cache->mutex, glinto::defer_lock);
    (void)lock.acquire();
    cache->stop = true;
  }
  cache->wakeup.notify_all();
  if (cache->cleaner.joinable()) cache->cleaner.join();
  if (cache->scanner.joinable()) cache->scanner.join();
  // Finished downloads still being committed reach cache/ first.
  cache->stop_worker();
  cache->collect();
  if (cache->purge && cache->active) {
    // A finished scan is merged first, so that its files go too.
    cache->merge_scan();
    cache->index.set_limit(0);
    cache->index.trim();
    cache->write_size_file();
  }
  free_unmerged_scan(cache);
  free_disk_work(cache);
  Ndigest_release(cache->digest);
  // Downloads in progress are abandoned: their partial files stay in tmp, which the next
  // start-up sets aside.
  cache->index.release();
}

}  // extern "C"
