// Trimming over two recency lists, the key map and history, and download waiters.
#include "imagecache/cache_index.h"

#include <glinto/support/memory.h>

#include <cstring>
#include <initializer_list>

#include "support/owned.h"

namespace glinto::imagecache {

namespace {

// The terminator is part of the map key, so "abc" has length 4. Every lookup, insertion and
// removal must use this same length or it will miss the entry.
int32_t key_length(const char *key) noexcept { return static_cast<int32_t>(std::strlen(key) + 1); }

// The maps hold the bytes of a pointer as their value. A missing entry or a value of another size
// reads as null, and memcpy makes no demand on the alignment of the stored bytes.
template <typename T>
T *mapped_pointer(const Nhashmap_entry *entry) noexcept {
  int32_t length = 0;
  const void *value = entry ? Nhashmap_value(entry, &length) : nullptr;
  if (!value || length != static_cast<int32_t>(sizeof(T *))) return nullptr;
  T *pointer;
  std::memcpy(&pointer, value, sizeof pointer);
  return pointer;
}

template <typename T>
bool map_pointer(Nhashmap_entry *entry, T *pointer) noexcept {
  return Nhashmap_setvalue(entry, &pointer, static_cast<int32_t>(sizeof pointer)) == 0;
}

// The history record of a key, created when missing; null without a history or when
// memory runs out.
cachehistoryentry *history_record(Nhashmap *history, const char *key) noexcept {
  if (!history || !key) return nullptr;
  int32_t created = 0;
  Nhashmap_entry *slot = Nhashmap_put(history, key, key_length(key), &created);
  if (!slot) return nullptr;
  if (!created) return mapped_pointer<cachehistoryentry>(slot);
  cachehistoryentry *record = cachehistoryentry_create();
  // A slot without its record must not stay behind: later calls would find it already created and
  // get null for that key each time.
  if (!record || !map_pointer(slot, record)) {
    cachehistoryentry_release(record);
    Nhashmap_remove(history, slot);
    return nullptr;
  }
  return record;
}

void release_history(Nhashmap *history) noexcept {
  if (!history) return;
  Nhashmap_iterator it;
  // The map holds only pointers, so the records are released while it can still be walked.
  for (Nhashmap_entry *e = Nhashmap_first(history, &it); e; e = Nhashmap_next(&it))
    cachehistoryentry_release(mapped_pointer<cachehistoryentry>(e));
  Nhashmap_release(history);
}

}  // namespace

// Frees what hangs off the entry, not the entry itself. Waiters still queued are released without
// their done function being called.
void release_entry_common(CacheEntry *entry) noexcept {
  if (!entry) return;
  Nmem_free(entry->key);
  entry->key = nullptr;
  if (entry->waiters) {
    while (void *waiter = Nqueue_pop(entry->waiters)) cachewaiter_release(static_cast<cachewaiter *>(waiter));
    Nqueue_release(entry->waiters);
    entry->waiters = nullptr;
  }
  entry->downloader = nullptr;
}

bool CacheIndex::init(bool withHistory, uint32_t limit, CacheHooks entryHooks, int32_t expectedEntries,
                      int32_t expectedHistory) noexcept {
  hooks = entryHooks;
  set_limit(limit);
  entries = Nhashmap_create(expectedEntries);
  if (entries && withHistory) history = Nhashmap_create(expectedHistory);
  if (!entries || (withHistory && !history)) {
    Nhashmap_release(entries);
    entries = nullptr;
    return false;
  }
  return true;
}

// Destruction follows the two lists, not the map, so an entry in neither list does not reach the
// destroy hook. Each node is unlinked before its hook runs, since the hook may free the memory the
// node lives in.
void CacheIndex::release() noexcept {
  for (cacheorderedlist *list : {&listA, &listB}) {
    while (cacheorderednode *node = list->head) {
      cacheorderedlist_remove(list, node);
      if (hooks.destroy) hooks.destroy(hooks.owner, CacheEntry::of(node));
    }
  }
  Nhashmap_release(entries);
  entries = nullptr;
  release_history(history);
  history = nullptr;
}

void CacheIndex::add_stored(uint32_t bytes) noexcept {
  uint32_t &size = stats.word[IMAGECACHE_STAT_SIZE];
  // Saturates instead of wrapping, as a wrapped size would look small and stop trimming. At
  // 4294967290, adding 10 gives 4294967295.
  size = bytes > UINT32_MAX - size ? UINT32_MAX : size + bytes;
  stats_add64(stats, IMAGECACHE_STAT_BYTES_STORED, bytes);
}

void CacheIndex::shrink(uint32_t bytes) noexcept {
  uint32_t &size = stats.word[IMAGECACHE_STAT_SIZE];
  // Stops at 0, because after a saturated addition the entries can sum to more than the recorded
  // size.
  size = bytes > size ? 0 : size - bytes;
}

CacheEntry *CacheIndex::find(const char *key) const noexcept {
  if (!entries || !key) return nullptr;
  return mapped_pointer<CacheEntry>(Nhashmap_get(entries, key, key_length(key)));
}

// Only maps the key; linking the entry into a recency list is a separate step. A key already
// present keeps its old entry, and the result is false.
bool CacheIndex::insert(CacheEntry *entry) noexcept {
  if (!entries || !entry || !entry->key) return false;
  int32_t created = 0;
  Nhashmap_entry *slot = Nhashmap_put(entries, entry->key, key_length(entry->key), &created);
  if (!slot || !created) return false;
  if (!map_pointer(slot, entry)) {
    Nhashmap_remove(entries, slot);
    return false;
  }
  return true;
}

// Takes the entry out of lookup but leaves it in its recency list. Without a key, evict_one later
// skips the evicted hook and the history for it.
void CacheIndex::forget(CacheEntry *entry) noexcept {
  if (!entry || !entry->key) return;
  if (entries) Nhashmap_removekey(entries, entry->key, key_length(entry->key));
  Nmem_free(entry->key);
  entry->key = nullptr;
}

cacheorderedlist *CacheIndex::list_for(const CacheEntry *entry) noexcept {
  return (entry->hints & CACHEHINT_EVICT_FIRST) ? &listB : &listA;
}

void CacheIndex::unlink(CacheEntry *entry) noexcept {
  // The header changes only at its ends, so list B is named only for B's own ends.
  cacheorderednode *node = &entry->node;
  // The hints cannot tell which list holds the node, because hit may have changed them since it
  // was linked.
  bool endOfB = listB.head == node || listB.tail == node;
  cacheorderedlist_remove(endOfB ? &listB : &listA, node);
}

void CacheIndex::touch(CacheEntry *entry) noexcept {
  // Unlinking must come first, as the entry may move to the other list when its hints have
  // changed.
  unlink(entry);
  cacheorderedlist_insertmru(list_for(entry), &entry->node);
}

void CacheIndex::hit(CacheEntry *entry, int32_t requestHints) noexcept {
  entry->node.stamp = stamp_now();
  // A hint survives only while every hit repeats it. One hit without CACHEHINT_EVICT_FIRST clears
  // the bit, and touch then moves the entry from list B to list A; later hits cannot set it again.
  entry->hints &= requestHints;
  touch(entry);
}

// Relies on the queue that begin_download created. When no waiter can be queued, done runs before
// this returns, so the caller must be ready for that.
void CacheIndex::join(CacheEntry *entry, httprequest *request, cacher_done_fn done, void *context) noexcept {
  cachewaiter *waiter = cachewaiter_create(request, done, context);
  if (waiter && Nqueue_insert(entry->waiters, waiter) >= 0) {
    stats.word[IMAGECACHE_STAT_JOINED]++;
    stats.word[IMAGECACHE_STAT_HITS]++;
    return;
  }
  cachewaiter_release(waiter);
  // Without a waiter the request fetches the image itself.
  stats.word[IMAGECACHE_STAT_HITS]++;
  done(request, 0, context);
}

void CacheIndex::count_miss(const char *key) noexcept {
  // The lookup creates a record for a key not seen before, so the history also grows with misses.
  // Without a history, every miss counts as new.
  cachehistoryentry *record = history_record(history, key);
  if (record && record->evictions > 0)
    stats.word[IMAGECACHE_STAT_MISSES_EVICTED]++;
  else
    stats.word[IMAGECACHE_STAT_MISSES_NEW]++;
}

bool CacheIndex::begin_download(CacheEntry *entry, httprequest *request) noexcept {
  entry->waiters = Nqueue_create();
  if (!entry->waiters) return false;
  entry->downloader = request;
  return true;
}

void CacheIndex::finish_download(CacheEntry *entry, cachedata *data) noexcept {
  Nqueue *queue = entry->waiters;
  // The entry is cleared before any waiter is called and not touched again, because a done
  // function may start another download on it or have it evicted.
  entry->waiters = nullptr;
  entry->downloader = nullptr;
  if (!queue) return;
  // The waiters' calls may trim this cache; the data must outlive them all. Without
  // that reference they are sent to look again, as after a failed download.
  Ref<cachedata> keep = Ref<cachedata>::retain(data);
  if (!keep) data = nullptr;
  while (auto *waiter = static_cast<cachewaiter *>(Nqueue_pop(queue))) {
    if (data) httprequest_setcacheresponsedata(waiter->request, data);
    if (waiter->done) waiter->done(waiter->request, data ? 0 : 1, waiter->context);
    cachewaiter_release(waiter);
  }
  Nqueue_release(queue);
}

// Searches from the head, the least recently used end, and passes over entries still downloading.
// False means that the list holds nothing that can go.
bool CacheIndex::evict_one(cacheorderedlist *list) noexcept {
  CacheEntry *victim = nullptr;
  for (cacheorderednode *node = list->head; node; node = node->next) {
    CacheEntry *entry = CacheEntry::of(node);
    if (!entry->downloading()) {
      victim = entry;
      break;
    }
  }
  if (!victim) return false;
  if (victim->key) {
    if (entries) Nhashmap_removekey(entries, victim->key, key_length(victim->key));
    // The hook and the history both need the key, so it is freed only after them.
    if (hooks.evicted) hooks.evicted(hooks.owner, victim);
    if (cachehistoryentry *record = history_record(history, victim->key)) record->evictions++;
    Nmem_free(victim->key);
    victim->key = nullptr;
  }
  cacheorderedlist_remove(list, &victim->node);
  shrink(victim->size);
  stats.word[IMAGECACHE_STAT_EVICTIONS]++;
  stats_add64(stats, IMAGECACHE_STAT_BYTES_EVICTED, victim->size);
  if (victim->hints & CACHEHINT_EVICT_FIRST) {
    stats.word[IMAGECACHE_STAT_EVICTIONS_HINT1]++;
    stats_add64(stats, IMAGECACHE_STAT_BYTES_EVICTED_HINT1, victim->size);
  }
  // Comes last because the counters above still read the victim's size and hints.
  if (hooks.destroy) hooks.destroy(hooks.owner, victim);
  return true;
}

void CacheIndex::trim() noexcept {
  if (size() < limit()) return;
  bool moreA = true, moreB = true;
  // Takes one entry from list A, then up to three from list B, and repeats: a1, b1, b2, b3, a2.
  // Once B has nothing to give, every turn goes to A. Trimming ends strictly below the limit or
  // when neither list can yield an entry.
  for (uint32_t n = 0; moreA || moreB; n++) {
    if (moreB && n % 4 != 0)
      moreB = evict_one(&listB);
    else
      moreA = evict_one(&listA);
    if (size() < limit()) break;
  }
}

// Inserting and evicting do not update these two words, so they are current only right after this
// call.
void CacheIndex::refresh_counts() noexcept {
  stats.word[IMAGECACHE_STAT_ENTRIES] = static_cast<uint32_t>(Nhashmap_size(entries));
  stats.word[IMAGECACHE_STAT_HISTORY] = history ? static_cast<uint32_t>(Nhashmap_size(history)) : 0;
}

}  // namespace glinto::imagecache
