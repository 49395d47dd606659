/*
 * Wraps the C heap behind 32-bit sizes, with null as the answer to a zero size or a failure.
 * Blocks come from the malloc family throughout, so Nmem_free releases any of them.
 */
#include <glinto/support/memory.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {

GLINTO_API void *Nmem_malloc(uint32_t size) noexcept { return size == 0 ? nullptr : std::malloc(size); }

// Null also means that growing failed, and block is then still allocated: keep the old pointer
// until the result is known to be non-null.
GLINTO_API void *Nmem_realloc(void *block, uint32_t size) noexcept {
  // A zero size must not free the block: callers keep using it.
  return size == 0 ? nullptr : std::realloc(block, size);
}

GLINTO_API void Nmem_free(void *block) noexcept { std::free(block); }

GLINTO_API char *Nmem_strdup(const char *text) noexcept {
  if (!text) return nullptr;
  size_t n = std::strlen(text) + 1;
  auto *copy = static_cast<char *>(std::malloc(n));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

GLINTO_API void *Nmem_calloc(uint32_t count, uint32_t size) noexcept {
  if (count == 0 || size == 0) return nullptr;
  // Multiplied in 64 bits so that the product cannot wrap: 65536 * 65536 gives 4294967296, one
  // over the limit, and is refused.
  if (static_cast<uint64_t>(count) * size > UINT32_MAX) return nullptr;
  return std::calloc(count, size);
}

// The mask works only for powers of two: with alignment 16, address 0x1008 & 15 leaves 8, so the
// result is 0.
GLINTO_API int32_t Nmem_isaligned(const void *pointer, uint32_t alignment) noexcept {
  if (alignment <= 1 || !pointer) return 1;
  return (reinterpret_cast<uintptr_t>(pointer) & (alignment - 1)) == 0 ? 1 : 0;
}

// The return value is the block to free later; *aligned may point inside it and must not be freed.
GLINTO_API void *Nmem_malloc_aligned(uint32_t alignment, uint32_t size, void **aligned) noexcept {
  if (aligned) *aligned = nullptr;
  if (size == 0 || alignment <= 1) {
    void *block = Nmem_malloc(size);
    if (aligned) *aligned = block;
    return block;
  }
  void *block = std::malloc(size);
  if (block && (reinterpret_cast<uintptr_t>(block) & (alignment - 1)) == 0) {
    if (aligned) *aligned = block;
    return block;
  }
  // Over-allocate so that an aligned address still has size bytes behind it.
  void *grown = static_cast<uint64_t>(size) + alignment > UINT32_MAX
                    ? nullptr
                    : std::realloc(block, static_cast<size_t>(size) + alignment);
  // Either the sum was too large or realloc failed; both leave the first block, if any, to be
  // freed here.
  if (!grown) {
    std::free(block);
    return nullptr;
  }
  uintptr_t p = reinterpret_cast<uintptr_t>(grown);
  // Rounds up to the next multiple: 0x1008 with alignment 16 becomes 0x1017, then 0x1010.
  if (aligned) *aligned = reinterpret_cast<void *>((p + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1));
  return grown;
}
}
