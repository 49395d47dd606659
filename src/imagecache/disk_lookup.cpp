// Lookups: the index first, then the file itself, so that images stored by an earlier
// run are found even before the scanner's index is merged. The file is read by the disk
// thread; the driving thread only looks at the index and, when the request comes back,
// at the bytes that were read.
#include <glinto/support/memory.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "imagecache/disk_cache.h"

namespace glinto::imagecache {

namespace {

staticimagediskcache *owner_of(cacher *self) noexcept {
  return self ? reinterpret_cast<DiskCacher *>(self)->cache : nullptr;
}

void pass_on(cacher *next, httprequest *request, cacher_done_fn done, void *context) noexcept {
  if (next && next->lookup)
    next->lookup(next, request, done, context);
  else
    done(request, 0, context);
}

// Indexes a file that the index did not know yet (the scanner has not got to it).
void adopt(staticimagediskcache *cache, const char *name, int32_t hints, uint32_t size) noexcept {
  std::unique_ptr<DiskEntry> entry(new (std::nothrow) DiskEntry);
  if (!entry) return;
  entry->key = Nmem_strdup(name);
  entry->node.stamp = stamp_now();
  entry->hints = hints;
  entry->size = size;
  entry->serial = ++cache->serials;
  if (!entry->key || !cache->index.insert(entry.get())) {
    disk_destroy_entry(entry.release());
    return;
  }
  cache->index.touch(entry.get());
  cache->index.stats.word[IMAGECACHE_STAT_STORED]++;
  cache->index.add_stored(size);
  cache->index.refresh_counts();
  (void)entry.release();
}

// The mode that a hit leaves on the entry's file: the group-execute bit carries hint 1.
mode_t mode_for(int32_t hints) noexcept { return (hints & CACHEHINT_EVICT_FIRST) ? 0610 : 0600; }

// The whole lookup on this thread, for a cache without a disk thread.
void lookup_here(staticimagediskcache *cache, httprequest *request, cacher_done_fn done, void *context,
                 const char *name, int32_t hints) noexcept {
  auto *entry = static_cast<DiskEntry *>(cache->index.find(name));
  uint32_t previous = 0;
  if (entry) {
    previous = entry->node.stamp;
    cache->index.hit(entry, hints);
    if (entry->downloading()) return cache->index.join(entry, request, done, context);
  } else if (cache->merged && cache->threaded()) {
    cache->index.count_miss(name);
    return pass_on(cache->next, request, done, context);
  }
  LoadedFile file = disk_load(cache->cache_path(name), entry ? static_cast<int64_t>(entry->size) : -1);
  if (file.foreign) (void)cache->set_aside(cache->cache_path(name));
  if (file.damaged) (void)::unlink(cache->cache_path(name));
  if (file) {
    httprequest_setcacheresponsedata(request, file.data);
    if (entry) {
      // The mode carries hint 1 across restarts, the file times the recency.
      bool evictFirst = (entry->hints & CACHEHINT_EVICT_FIRST) != 0;
      if (evictFirst != file.groupExec) (void)::fchmod(file.fd, mode_for(entry->hints));
      if (previous / 1000 != entry->node.stamp / 1000) (void)::futimens(file.fd, nullptr);
    } else {
      adopt(cache, name, hints, static_cast<uint32_t>(file.data->length));
    }
    file.close();
    nobject_release(file.data);
    cache->index.stats.word[IMAGECACHE_STAT_HITS]++;
    return done(request, 0, context);
  }
  // Missing, shortened, grown or unreadable: never served.
  if (entry) cache->discard(entry);
  cache->index.count_miss(name);
  pass_on(cache->next, request, done, context);
}

// Hands the file's reading to the disk thread; false when it cannot take it.
bool read_later(staticimagediskcache *cache, httprequest *request, cacher_done_fn done, void *context,
                const char *name, const char *url, int32_t hints) noexcept {
  if (!cache->threaded()) return false;
  std::unique_ptr<DiskJob> job(new (std::nothrow) DiskJob);
  if (!job) return false;
  try {
    job->url = url;
  } catch (...) {
    return false;
  }
  std::memcpy(job->name, name, kNameSize);
  job->request = request;
  job->done = done;
  job->context = context;
  auto *entry = static_cast<DiskEntry *>(cache->index.find(name));
  // Once the scanner's index is merged it knows every file in cache/: a name it does not
  // know is a miss without a look at the disk.
  if (!entry && cache->merged) return false;
  if (entry) {
    if (entry->downloading() && !entry->committing) {
      cache->index.hit(entry, hints);
      cache->index.join(entry, request, done, context);
      return true;
    }
    job->serial = entry->serial;
    job->expected = entry->size;
    // What the hit will change, worked out now so that the disk thread does it on the
    // file it reads: the mode follows the hints the hit leaves, the times the recency.
    job->mode = mode_for(entry->hints & hints);
    job->touchTime = entry->node.stamp / 1000 != stamp_now() / 1000;
    if (entry->committing) {
      // Read once the commit queued before it has put the file in place.
      job->counted = true;
      cache->index.hit(entry, hints);
      cache->index.stats.word[IMAGECACHE_STAT_JOINED]++;
      cache->index.stats.word[IMAGECACHE_STAT_HITS]++;
    }
  }
  if (!cache->hand_over(job.get())) {
    if (job->counted) {
      cache->index.stats.word[IMAGECACHE_STAT_JOINED]--;
      cache->index.stats.word[IMAGECACHE_STAT_HITS]--;
    }
    return false;
  }
  (void)job.release();
  return true;
}

// The request is back with what the disk thread read for it: the index's bookkeeping, as
// if the file had been read here.
void answer(staticimagediskcache *cache, std::unique_ptr<DiskJob> job, httprequest *request, cacher_done_fn done,
            void *context, int32_t hints) noexcept {
  auto *entry = static_cast<DiskEntry *>(cache->index.find(job->name));
  // The entry that the read was made for; another one (the old one evicted, the image
  // stored again) is left as it is.
  bool same = entry && entry->serial == job->serial && !(entry->downloading() && !entry->committing);
  if (job->data) {
    httprequest_setcacheresponsedata(request, job->data);
    if (same && job->serial != 0)
      cache->index.hit(entry, hints);
    else if (!entry && job->serial == 0)
      adopt(cache, job->name, hints, static_cast<uint32_t>(job->data->length));
    if (!job->counted) cache->index.stats.word[IMAGECACHE_STAT_HITS]++;
    disk_free_job(job.release());
    return done(request, 0, context);
  }
  // The index changed while the file was looked for: a download of the image began, or
  // ended and stored it. "Absent" is stale then; look again as a new lookup would (join the
  // download, read behind its commit, or read what it stored) rather than fetch it twice.
  if (entry && !same) {
    char name[kNameSize];
    std::memcpy(name, job->name, kNameSize);
    std::string url = std::move(job->url);
    disk_free_job(job.release());
    if (read_later(cache, request, done, context, name, url.c_str(), hints)) return;
    return lookup_here(cache, request, done, context, name, hints);
  }
  if (same && job->serial != 0 && !entry->committing) cache->discard(entry);
  cache->index.count_miss(job->name);
  disk_free_job(job.release());
  pass_on(cache->next, request, done, context);
}

}  // namespace

void disk_lookup(cacher *self, httprequest *request, cacher_done_fn done, void *context) noexcept {
  staticimagediskcache *cache = owner_of(self);
  if (!request || !cache) {
    if (done) done(request, 0, context);
    return;
  }
  if (!done) return;
  cache->prepare();
  const char *url = httprequest_geturl(request);
  int32_t hints = httprequest_getcachehints(request);
  if (httprequest_getMethod(request) != HTTPREQUEST_METHOD_GET || (hints & CACHEHINT_SKIP_LOOKUP) || !url) {
    done(request, 0, context);
    return;
  }
  // An inactive level stands aside for the next one.
  if (!cache->active) return pass_on(cache->next, request, done, context);
  if (std::unique_ptr<DiskJob> job{cache->take_ready(request)}) {
    if (job->url == url) return answer(cache, std::move(job), request, done, context, hints);
    // Left by an earlier request at the same address: its own answer came otherwise.
    disk_free_job(job.release());
  }
  char name[kNameSize];
  if (!cache->name_of(url, name)) return done(request, 0, context);
  if (read_later(cache, request, done, context, name, url, hints)) return;
  lookup_here(cache, request, done, context, name, hints);
}

}  // namespace glinto::imagecache

using namespace glinto::imagecache;

void staticimagediskcache::collect() noexcept {
  DiskJob *finished = nullptr;
  std::unique_ptr<DiskJob> stale[8];
  size_t staleCount = 0;
  {
    glinto::MutexLock lock(mutex, glinto::defer_lock);
    if (!lock.acquire()) return;
    finished = committed;
    committed = nullptr;
    committedCount.store(0, std::memory_order_relaxed);
    // An answer whose request never came back (the level above answered it meanwhile, or
    // it was cancelled and freed) is dropped after a while, a few at a time.
    uint32_t now = stamp_now();
    if (!ready.empty() && now - lastSweep > 1000) {
      lastSweep = now;
      for (auto it = ready.begin(); it != ready.end() && staleCount < 8;) {
        if (now - it->second->made > 30000) {
          stale[staleCount++].reset(it->second);
          it = ready.erase(it);
          readyCount.fetch_sub(1, std::memory_order_relaxed);
        } else {
          ++it;
        }
      }
    }
  }
  for (size_t i = 0; i < staleCount; i++) disk_free_job(stale[i].release());
  // Oldest first: the list was built newest first.
  DiskJob *ordered = nullptr;
  while (finished) {
    DiskJob *next = finished->next;
    finished->next = ordered;
    ordered = finished;
    finished = next;
  }
  while (DiskJob *job = ordered) {
    ordered = job->next;
    auto *entry = static_cast<DiskEntry *>(index.find(job->name));
    if (entry && entry->serial == job->serial && entry->committing) {
      entry->committing = false;
      // Nobody waits on a committing entry: its waiters were handed reads behind the commit.
      if (job->ok) entry->tmpFile = false;
      if (!job->ok) discard(entry);
      index.finish_download(entry, nullptr);
    }
    disk_free_job(job);
  }
}
