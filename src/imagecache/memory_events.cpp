// The memory cache as a cacher: lookups, promotion of the next level's answers, and the
// transfer events that fill entries.
#include <glinto/support/array.h>
#include <glinto/support/memory.h>

#include <memory>
#include <new>

#include "imagecache/memory_cache.h"
#include "support/owned.h"

namespace glinto::imagecache {

namespace {

staticimagecache *cache_of(cacher *self) noexcept { return reinterpret_cast<staticimagecache *>(self); }

bool cacheable(const httprequest *request) noexcept {
  return httprequest_getMethod(request) == HTTPREQUEST_METHOD_GET && httprequest_geturl(request);
}

// A fresh entry for url with the request's hints and a copy of the key; null when
// memory runs out.
MemoryEntry *new_entry(const char *url, int32_t hints) noexcept {
  auto *entry = new (std::nothrow) MemoryEntry;
  if (!entry) return nullptr;
  entry->node.stamp = stamp_now();
  entry->hints = hints;
  entry->key = Nmem_strdup(url);
  return entry;
}

void destroy(staticimagecache *cache, MemoryEntry *entry) noexcept {
  if (entry) cache->index.hooks.destroy(cache->index.hooks.owner, entry);
}

// Stores an entry made complete from the start; false (the entry freed) when its key
// cannot be mapped.
bool adopt(staticimagecache *cache, MemoryEntry *entry) noexcept {
  if (!entry->key || !cache->index.insert(entry)) {
    destroy(cache, entry);
    return false;
  }
  cache->index.touch(entry);
  cache->index.stats.word[IMAGECACHE_STAT_STORED]++;
  return true;
}

void start_download(staticimagecache *cache, httprequest *request, const char *url) noexcept {
  MemoryEntry *entry = new_entry(url, httprequest_getcachehints(request));
  if (!entry) return;
  entry->body = Nbuffer_init(1024);
  // Counted from the start: the requests it answers retain and release it.
  entry->data = Ref<cachedata>::retain_fresh(cachedata_create()).release();
  if (!entry->key || !entry->body || !entry->data || !cache->index.begin_download(entry, request)) {
    destroy(cache, entry);
    return;
  }
  if (!adopt(cache, entry)) return;
  cache->downloads++;
}

void complete(staticimagecache *cache, MemoryEntry *entry) noexcept {
  int32_t length = 0;
  entry->data->data = Nbuffer_detach(entry->body, &length);
  entry->body = nullptr;
  cache->downloads--;
  cache->index.finish_download(entry, entry->data);
}

// The entry loses its bytes and its key and stays on its list as a shell until a trim
// evicts it; the waiters go back to the pool to be looked up again.
void fail(staticimagecache *cache, MemoryEntry *entry) noexcept {
  Nbuffer_fini(entry->body);
  entry->body = nullptr;
  cache->index.shrink(entry->size);
  entry->size = 0;
  entry->data->length = 0;
  cache->index.forget(entry);
  cache->downloads--;
  cache->index.finish_download(entry, nullptr);
}

void receive(staticimagecache *cache, MemoryEntry *entry, const char *bytes, int32_t length) noexcept {
  if (Nbuffer_append(entry->body, bytes, length) != length) {
    // A body with a hole in it must never be served as the image.
    fail(cache, entry);
    return;
  }
  entry->data->length += length;
  entry->size += static_cast<uint32_t>(length);
  cache->index.add_stored(static_cast<uint32_t>(length));
}

}  // namespace

void memory_lookup(cacher *self, httprequest *request, cacher_done_fn done, void *context) noexcept {
  staticimagecache *cache = cache_of(self);
  if (!done) return;
  if (!request || !cache) {
    done(request, 0, context);
    return;
  }
  const char *url = httprequest_geturl(request);
  int32_t hints = httprequest_getcachehints(request);
  if (!cacheable(request) || (hints & CACHEHINT_SKIP_LOOKUP)) {
    done(request, 0, context);
    return;
  }
  CacheIndex &index = cache->index;
  if (auto *entry = static_cast<MemoryEntry *>(index.find(url))) {
    index.hit(entry, hints);
    if (entry->downloading()) {
      index.join(entry, request, done, context);
      return;
    }
    httprequest_setcacheresponsedata(request, entry->data);
    index.stats.word[IMAGECACHE_STAT_HITS]++;
    done(request, 0, context);
    return;
  }
  index.count_miss(url);
  cacher *next = cache->next;
  if (next && next->lookup) {
    if (cachepromotioncallback *record = cachepromotioncallback_create(cache, done, context)) {
      cache->promotions.fetch_add(1, std::memory_order_relaxed);
      next->lookup(next, request, memory_promote, record);
      return;
    }
  }
  done(request, 0, context);
}

void memory_promote(httprequest *request, int32_t retry, void *context) noexcept {
  auto *record = static_cast<cachepromotioncallback *>(context);
  if (!record) return;
  staticimagecache *cache = record->cache;
  cacher_done_fn done = record->done;
  void *doneContext = record->context;
  if (retry != 0) {
    // Possibly on the next level's own thread: the index is left alone, and the count is
    // the last thing touched, so that the cache may go as soon as it reads 0.
    cachepromotioncallback_release(record);
    cache->promotions.fetch_sub(1, std::memory_order_release);
    if (done) done(request, retry, doneContext);
    return;
  }
  cache->promotions.fetch_sub(1, std::memory_order_release);
  const char *url = request ? httprequest_geturl(request) : nullptr;
  if (retry == 0 && request && httprequest_fromcache(request) && url &&
      !(httprequest_getcachehints(request) & CACHEHINT_NO_STORE) && !cache->index.find(url)) {
    // Without a reference of its own the entry could outlive the data: nothing is stored.
    auto data = Ref<cachedata>::retain(httprequest_getcacheresponsedata(request));
    if (MemoryEntry *entry = data ? new_entry(url, httprequest_getcachehints(request)) : nullptr) {
      entry->size = static_cast<uint32_t>(data->length > 0 ? data->length : 0);
      entry->data = data.release();
      if (adopt(cache, entry)) {
        cache->index.add_stored(entry->size);
        cache->index.trim();
        cache->index.refresh_counts();
      }
    }
  }
  cachepromotioncallback_release(record);
  if (done) done(request, retry, doneContext);
}

void memory_notify(cacher *self, httprequest *request, int32_t event, const char *bytes, int32_t length) noexcept {
  staticimagecache *cache = cache_of(self);
  if (!request || !cache) return;
  if (cache->next && cache->next->notify) cache->next->notify(cache->next, request, event, bytes, length);
  if (!cacheable(request) || (httprequest_getcachehints(request) & CACHEHINT_NO_STORE)) return;
  const char *url = httprequest_geturl(request);
  auto *entry = static_cast<MemoryEntry *>(cache->index.find(url));
  if (!entry) {
    if (event == CACHER_EVENT_NETWORK) start_download(cache, request, url);
  } else if (entry->downloader == request) {
    switch (event) {
      case CACHER_EVENT_BYTES:
        if (length > 0 && bytes) receive(cache, entry, bytes, length);
        break;
      case CACHER_EVENT_DONE:
        if (int32_t code = httprequest_getcode(request); code >= 200 && code <= 299) {
          complete(cache, entry);
        } else {
          cache->index.stats.word[IMAGECACHE_STAT_FAILED]++;
          fail(cache, entry);
        }
        break;
      case CACHER_EVENT_CANCELLED:
        cache->index.stats.word[IMAGECACHE_STAT_CANCELLED]++;
        fail(cache, entry);
        break;
      default:
        break;  // event 0 comes twice: after the miss and when the transfer starts
    }
  }
  cache->index.trim();
  cache->index.refresh_counts();
}

}  // namespace glinto::imagecache
