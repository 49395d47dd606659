// Lookups: the index first, then the file itself, so that images stored by an earlier
// run are found even before the scanner's index is merged.
#include <glinto/support/memory.h>

#include <memory>
#include <new>

#include <sys/stat.h>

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
  char name[kNameSize];
  if (!disk_name(url, name)) return done(request, 0, context);

  auto *entry = static_cast<DiskEntry *>(cache->index.find(name));
  uint32_t previous = 0;
  if (entry) {
    previous = entry->node.stamp;
    cache->index.hit(entry, hints);
    if (entry->downloading()) return cache->index.join(entry, request, done, context);
  }

  LoadedFile file = disk_load(cache->cache_path(name), entry ? static_cast<int64_t>(entry->size) : -1);
  if (file) {
    httprequest_setcacheresponsedata(request, file.data);
    if (entry) {
      // The mode carries hint 1 across restarts, the file times the recency.
      bool evictFirst = (entry->hints & CACHEHINT_EVICT_FIRST) != 0;
      if (evictFirst != file.groupExec) (void)::fchmod(file.fd, evictFirst ? 0610 : 0600);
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

}  // namespace glinto::imagecache
