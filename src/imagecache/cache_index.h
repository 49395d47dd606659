// The machinery both image caches are built from: entries on two recency lists, the key
// map, the key history, the statistics, trimming, and waiters parked behind a download.
// Everything here runs on the thread that drives the photo pool and takes no lock.
#pragma once

#include <glinto/support/array.h>
#include <glinto/support/hashmap.h>
#include <glinto/imagecache/cachelist.h>
#include <glinto/http/pool.h>
#include <glinto/http/request.h>

#include <cstdint>
#include <type_traits>

namespace glinto::imagecache {

// The recency stamp: the monotonic clock in milliseconds, truncated to 32 bits.
uint32_t stamp_now() noexcept;

// The part of an entry that both caches share; a cache's own entry type derives from it.
// node comes first, so that an entry is found from the node its list links.
struct CacheEntry {
  cacheorderednode node{};
  Nqueue *waiters = nullptr;          // present exactly while the entry is downloading
  httprequest *downloader = nullptr;  // the request whose transfer fills the entry
  int32_t hints = 0;                  // cache hints, ANDed with every hit's
  char *key = nullptr;                // owned (Nmem); mapped as its bytes with the NUL; null in a shell
  uint32_t size = 0;                  // bytes counted in the cache's size

  bool downloading() const noexcept { return waiters != nullptr; }
  static CacheEntry *of(cacheorderednode *node) noexcept { return reinterpret_cast<CacheEntry *>(node); }
};
static_assert(std::is_standard_layout_v<CacheEntry>, "entries are found from their node by a cast");

// Frees what every entry holds: its key and, while downloading, its waiter queue with the
// waiters in it (their lookups are not answered). For the caches' destroy hooks.
void release_entry_common(CacheEntry *entry) noexcept;

// What differs between the caches when an entry goes.
struct CacheHooks {
  // An evicted entry that still had its key, after the key left the map (the disk cache
  // deletes the file here). May be null.
  void (*evicted)(void *owner, CacheEntry *entry) noexcept = nullptr;
  // Frees the entry and everything it holds, its key and waiter queue included. Called
  // only for entries already unlinked from their list.
  void (*destroy)(void *owner, CacheEntry *entry) noexcept = nullptr;
  void *owner = nullptr;
};

// Statistics words (see IMAGECACHE_STAT_* in <glinto/imagecache/cachelist.h>).
inline void stats_add64(imagecachestats &stats, int index, uint64_t amount) noexcept {
  uint64_t value = imagecachestats_u64(&stats, index) + amount;
  stats.word[index] = static_cast<uint32_t>(value);
  stats.word[index + 1] = static_cast<uint32_t>(value >> 32);
}

// One cache's index. Standard layout, so that a cache record may begin with its cacher
// and hold an index after it.
struct CacheIndex {
  cacheorderedlist listA{};     // entries without hint bit 1
  cacheorderedlist listB{};     // entries with hint bit 1: gives up three of four evictions
  Nhashmap *entries = nullptr;  // key -> CacheEntry *
  Nhashmap *history = nullptr;  // key -> cachehistoryentry *, or no history
  imagecachestats stats{};
  CacheHooks hooks{};

  // Creates the key map and, when asked, the history, with buckets for the given numbers
  // of keys (the maps never grow: more keys only make longer chains); false when memory
  // runs out (whatever was made is released again).
  bool init(bool withHistory, uint32_t limit, CacheHooks entryHooks, int32_t expectedEntries = 100,
            int32_t expectedHistory = 500) noexcept;
  // Frees every entry on both lists (through hooks.destroy, also entries still
  // downloading: their waiters are dropped without a call), the key map and the history.
  void release() noexcept;

  uint32_t size() const noexcept { return stats.word[IMAGECACHE_STAT_SIZE]; }
  uint32_t limit() const noexcept { return stats.word[IMAGECACHE_STAT_LIMIT]; }
  void set_limit(uint32_t bytes) noexcept { stats.word[IMAGECACHE_STAT_LIMIT] = bytes; }
  // The size grows by bytes and so do the bytes stored (words 14-15).
  void add_stored(uint32_t bytes) noexcept;
  // The size shrinks, not below 0.
  void shrink(uint32_t bytes) noexcept;

  // Key map. find: the entry for a NUL-terminated key, or null. insert: maps the entry's
  // key to it; false when memory runs out or the key is taken. forget: unmaps the key and
  // frees it, leaving the entry a shell on its list.
  CacheEntry *find(const char *key) const noexcept;
  bool insert(CacheEntry *entry) noexcept;
  void forget(CacheEntry *entry) noexcept;

  // The list an entry belongs on by its hints.
  cacheorderedlist *list_for(const CacheEntry *entry) noexcept;
  // Unlinks the node from whichever list holds it.
  void unlink(CacheEntry *entry) noexcept;
  // Moves the entry to the most recently used end of the list its hints name.
  void touch(CacheEntry *entry) noexcept;
  // A hit: stamp now, hints ANDed with the request's, touched.
  void hit(CacheEntry *entry, int32_t requestHints) noexcept;

  // A lookup that found its entry downloading: parks it (words 2 and 5), or, when no
  // waiter can be made, counts a hit (word 5) and lets the request go on: done(request, 0).
  void join(CacheEntry *entry, httprequest *request, cacher_done_fn done, void *context) noexcept;
  // Miss accounting for a key (words 3 and 4).
  void count_miss(const char *key) noexcept;

  // Marks the entry downloading by request (a new waiter queue); false when memory runs out.
  bool begin_download(CacheEntry *entry, httprequest *request) noexcept;
  // Ends the download: clears the queue and the downloader, then serves the waiters last
  // first, with data (each request answered, done with retry 0) or, for null data, done
  // with retry 1 so that the pool offers the request again.
  void finish_download(CacheEntry *entry, cachedata *data) noexcept;

  // Evicts the least recently used entry of list that is not downloading; false when
  // there is none.
  bool evict_one(cacheorderedlist *list) noexcept;
  // Evicts while the size is at or above the limit: A, B, B, B, A, ... while both lists
  // have candidates.
  void trim() noexcept;
  // Words 10 (entries in the map) and 11 (history records).
  void refresh_counts() noexcept;
};
static_assert(std::is_standard_layout_v<CacheIndex>, "caches hold an index behind their cacher record");

}  // namespace glinto::imagecache
