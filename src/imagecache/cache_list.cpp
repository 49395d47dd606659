// Recency lists and the small records the image caches park and keep.
#include <glinto/support/memory.h>
#include <glinto/support/time.h>
#include <glinto/imagecache/cachelist.h>

#include <cstdlib>
#include <memory>

#include "imagecache/cache_index.h"
#include "support/owned.h"

namespace glinto::imagecache {

// Keeps the intrusive recency lists, least recently used at the head and most recently used at the
// tail, and allocates the small records that go with them. Lists link nodes embedded in entries
// and never own or free them. Sorting rebuilds the order from the nodes' stamps, while the insert
// calls trust the caller and read no stamp.
uint32_t stamp_now() noexcept { return static_cast<uint32_t>(Ntime(NTIME_MONOTONIC) / 1000000u); }

namespace {

// The array holds node pointers, so each argument is a pointer to one. Comparing avoids a
// subtraction whose result may not fit an int: 3000000000 minus 0 would come out negative.
int compare_stamps(const void *a, const void *b) noexcept {
  uint32_t x = (*static_cast<cacheorderednode *const *>(a))->stamp;
  uint32_t y = (*static_cast<cacheorderednode *const *>(b))->stamp;
  return x < y ? -1 : (x > y ? 1 : 0);
}

template <typename T>
T *zeroed() noexcept {
  return static_cast<T *>(Nmem_calloc(1, sizeof(T)));
}

}  // namespace
}  // namespace glinto::imagecache

using glinto::imagecache::zeroed;

extern "C" {

// The node must be on no list: its old links are overwritten without mending its former
// neighbours.
GLINTO_API void cacheorderedlist_insertmru(cacheorderedlist *list, cacheorderednode *node) noexcept {
  if (!list || !node) return;
  node->next = nullptr;
  node->prev = list->tail;
  if (list->tail)
    list->tail->next = node;
  else
    list->head = node;
  list->tail = node;
}

GLINTO_API void cacheorderedlist_insertlru(cacheorderedlist *list, cacheorderednode *node) noexcept {
  if (!list || !node) return;
  node->prev = nullptr;
  node->next = list->head;
  if (list->head)
    list->head->prev = node;
  else
    list->tail = node;
  list->head = node;
}

GLINTO_API void cacheorderedlist_remove(cacheorderedlist *list, cacheorderednode *node) noexcept {
  if (!node) return;
  if (node->prev) node->prev->next = node->next;
  if (node->next) node->next->prev = node->prev;
  // Comparing with both ends handles a sole node, which leaves head and tail null.
  if (list) {
    if (list->head == node) list->head = node->next;
    if (list->tail == node) list->tail = node->prev;
  }
  // With its links cleared, removing the node again changes nothing.
  node->prev = nullptr;
  node->next = nullptr;
}

// Sorts by ascending stamp through a temporary pointer array: stamps 30, 10, 20 end with 10 at the
// head and 30 at the tail. Nodes with equal stamps may land in either order.
GLINTO_API void cacheorderedlist_sort(cacheorderedlist *list) noexcept {
  if (!list || !list->head) return;
  size_t count = 0;
  for (cacheorderednode *n = list->head; n; n = n->next) count++;
  glinto::Owned<&glinto::free_block, cacheorderednode *[]> nodes(
      static_cast<cacheorderednode **>(std::malloc(count * sizeof(cacheorderednode *))));
  // Nothing has been relinked yet, so without memory the list keeps its old order intact.
  if (!nodes) return;
  size_t i = 0;
  for (cacheorderednode *n = list->head; n; n = n->next) nodes[i++] = n;
  std::qsort(nodes.get(), count, sizeof(cacheorderednode *), glinto::imagecache::compare_stamps);
  for (i = 0; i < count; i++) {
    nodes[i]->prev = i > 0 ? nodes[i - 1] : nullptr;
    nodes[i]->next = i + 1 < count ? nodes[i + 1] : nullptr;
  }
  list->head = nodes[0];
  list->tail = nodes[count - 1];
}

// Returns null when memory runs out; otherwise the caller frees the record with
// cachewaiter_release, which leaves the request and context alone.
GLINTO_API cachewaiter *cachewaiter_create(httprequest *request, cacher_done_fn done, void *context) noexcept {
  auto *waiter = zeroed<cachewaiter>();
  if (waiter) *waiter = {request, done, context};
  return waiter;
}

GLINTO_API void cachewaiter_release(cachewaiter *waiter) noexcept { Nmem_free(waiter); }

GLINTO_API cachehistoryentry *cachehistoryentry_create(void) noexcept { return zeroed<cachehistoryentry>(); }

GLINTO_API void cachehistoryentry_release(cachehistoryentry *entry) noexcept { Nmem_free(entry); }

GLINTO_API cachepromotioncallback *cachepromotioncallback_create(staticimagecache *cache, cacher_done_fn done,
                                                                 void *context) noexcept {
  auto *record = zeroed<cachepromotioncallback>();
  if (record) *record = {cache, done, context};
  return record;
}

GLINTO_API void cachepromotioncallback_release(cachepromotioncallback *record) noexcept { Nmem_free(record); }

}  // extern "C"
