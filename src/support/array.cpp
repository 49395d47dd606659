/*
 * Keeps a growable array of untyped pointers that can own its elements through an optional release
 * function. Appending fills the slot at length and enlarges the block when length meets capacity.
 * Taking an element out leaves a null slot, so the other indexes stay valid and length does not
 * shrink until a reset. The exported functions check for null arrays and bad indexes, then work on
 * the record.
 */
#include "support/array.h"

#include <cstdlib>
#include <new>

int32_t NArray::append(void *element) noexcept {
  if (length == capacity) {
    // Small arrays grow by a fixed step, larger ones by a quarter.
    int64_t next = capacity <= 63 ? static_cast<int64_t>(capacity) + 64 : static_cast<int64_t>(capacity) + capacity / 4;
    // Both limits are tested before any change, so a refused growth leaves the array as it was.
    // Capacity 0 grows to 64, 8 to 72 and 100 to 125.
    if (next > INT32_MAX || static_cast<uint64_t>(next) > SIZE_MAX / sizeof(void *)) return -1;
    void *grown = std::realloc(items.get(), static_cast<size_t>(next) * sizeof(void *));
    if (!grown) return -1;
    (void)items.release();
    // The old pointer was let go just above because realloc has already disposed of that block;
    // resetting over it would free it twice.
    items.reset(static_cast<void **>(grown));
    capacity = static_cast<int32_t>(next);
  }
  items[length++] = element;
  return 0;
}

void NArray::reset() noexcept {
  for (int32_t i = 0; i < length; i++) {
    void *element = items[i];
    // The slot is cleared before the callback runs, so a callback that looks into the array no
    // longer finds the element being released.
    items[i] = nullptr;
    if (element && releaseFunc) releaseFunc(element);
  }
  // The slot block and its capacity stay for reuse.
  length = 0;
}

namespace {

bool in_range(const NArray *array, int32_t index) { return array && index >= 0 && index < array->length; }

}  // namespace

extern "C" {

GLINTO_API NArray *NArray_createLength(int32_t capacity) noexcept {
  auto *array = new (std::nothrow) NArray;
  if (!array || capacity <= 0) return array;
  // A failed slot allocation still gives a usable, empty array; the first append retries.
  array->items.reset(static_cast<void **>(std::malloc(static_cast<size_t>(capacity) * sizeof(void *))));
  if (array->items) array->capacity = capacity;
  return array;
}

GLINTO_API NArray *NArray_create(void) noexcept { return NArray_createLength(8); }

// The function applies to elements already stored as well as later ones, since it is looked up
// when an element is released.
GLINTO_API int32_t NArray_setElementReleaseFunc(NArray *array, NArray_releaseFunc release) noexcept {
  if (!array) return -1;
  array->releaseFunc = release;
  return 0;
}

GLINTO_API int32_t NArray_append(NArray *array, void *element) noexcept {
  // A null element is skipped and still reported as success, so 0 does not prove that length grew.
  if (!array || !element) return 0;
  return array->append(element);
}

GLINTO_API void *NArray_get(const NArray *array, int32_t index) noexcept {
  return in_range(array, index) ? array->items[index] : nullptr;
}

GLINTO_API int32_t NArray_length(const NArray *array) noexcept { return array ? array->length : 0; }

// Passes the element to the caller without calling the release function; a later reset skips the
// null slot.
GLINTO_API void *NArray_detach(NArray *array, int32_t index) noexcept {
  if (!in_range(array, index)) return nullptr;
  void *element = array->items[index];
  array->items[index] = nullptr;
  return element;
}

// Like NArray_detach, but the element is released. With a release function set, the result only
// tells that a slot was emptied and must not be dereferenced.
GLINTO_API void *NArray_prune(NArray *array, int32_t index) noexcept {
  if (!in_range(array, index) || !array->items[index]) return nullptr;
  void *element = array->items[index];
  array->items[index] = nullptr;
  if (array->releaseFunc) array->releaseFunc(element);
  return element;
}

GLINTO_API int32_t NArray_reset(NArray *array) noexcept {
  if (!array) return -1;
  array->reset();
  return 0;
}

GLINTO_API int32_t NArray_release(NArray *array) noexcept {
  if (!array) return 0;
  // Deleting the record frees just the slot block, so the elements have to be released first.
  array->reset();
  delete array;
  return 0;
}
}
