/*
 * Collects bytes and formatted text in one growing block that stays NUL-terminated after each
 * successful append. Appends check the free space, call reserve_for when it is short and then
 * advance length. A failed growth sets a status that makes later appends fail too, so a caller can
 * append many times and check once at the end. Nbuffer_detach ends the buffer's life and hands the
 * block to the caller, while Nbuffer_fini frees both.
 */
#include "support/buffer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

bool Nbuffer::reserve_for(int64_t extra) noexcept {
  int64_t needed = static_cast<int64_t>(length) + extra;
  // One increment is added unless that is too little, then exactly the needed size plus
  // terminator. With capacity and increment 16 and length 10, 8 more bytes give 32, but 30 more
  // give 41.
  int64_t next = static_cast<int64_t>(capacity) + increment;
  if (needed >= next - 1) next = needed + 1;
  if (next > INT32_MAX) {
    status = 2;
    return false;
  }
  void *grown = std::realloc(data.get(), static_cast<size_t>(next));
  // realloc leaves the old block alone when it fails, so data still owns the earlier content.
  if (!grown) {
    status = 2;
    return false;
  }
  (void)data.release();
  data.reset(static_cast<char *>(grown));
  capacity = static_cast<int32_t>(next);
  return true;
}

int32_t Nbuffer::append(const void *bytes, int32_t count) noexcept {
  if (status != 0) return -1;
  if (!bytes || count == 0) return 0;
  // A negative count means NUL-terminated text, measured here without its NUL.
  size_t n = count < 0 ? std::strlen(static_cast<const char *>(bytes)) : static_cast<size_t>(count);
  if (n == 0) return 0;
  // Too large a count is refused before any growth is tried, so status stays 0 and later appends
  // still work.
  if (n > static_cast<size_t>(INT32_MAX - 1)) return -1;
  // Strict test: grow also when content plus terminator would exactly fill the storage.
  if (!(static_cast<int64_t>(length) + static_cast<int64_t>(n) < static_cast<int64_t>(capacity) - 1)) {
    if (!reserve_for(static_cast<int64_t>(n))) return -1;
  }
  std::memmove(data.get() + length, bytes, n);
  length += static_cast<int32_t>(n);
  // There is room for this: either the strict test left a byte spare, or reserve_for allowed for
  // the terminator.
  data[length] = 0;
  return static_cast<int32_t>(n);
}

extern "C" {

GLINTO_API Nbuffer *Nbuffer_init(int32_t size) noexcept {
  std::unique_ptr<Nbuffer> buffer(new (std::nothrow) Nbuffer);
  if (!buffer) return nullptr;
  // A positive size is also the growth step. With zero or less nothing is allocated yet, and the
  // first append grows by the default increment.
  if (size > 0) {
    buffer->data.reset(static_cast<char *>(std::malloc(static_cast<size_t>(size))));
    if (!buffer->data) return nullptr;
    buffer->capacity = size;
    buffer->increment = size;
  }
  return buffer.release();
}

GLINTO_API int32_t Nbuffer_append(Nbuffer *buffer, const void *bytes, int32_t count) noexcept {
  return buffer ? buffer->append(bytes, count) : -1;
}

GLINTO_API int32_t Nbuffer_append_format(Nbuffer *buffer, const char *format, ...) noexcept {
  if (!buffer || buffer->status != 0 || !format) return -1;
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up its argument list, so a second pass needs its own copy.
  va_copy(again, args);
  size_t room = static_cast<size_t>(buffer->capacity - buffer->length);
  char *free_space = buffer->data ? buffer->data.get() + buffer->length : nullptr;
  // The first pass writes straight into the free space and measures at the same time. With no room
  // it gets a null pointer and size 0, which vsnprintf allows for measuring alone.
  int count = std::vsnprintf(room ? free_space : nullptr, room, format, args);
  va_end(args);
  // A count equal to room is also too long, because the terminator needs a byte: 5 characters do
  // not fit in 5 bytes.
  if (count >= 0 && static_cast<size_t>(count) >= room) {
    if (!buffer->reserve_for(count)) {
      va_end(again);
      return -1;
    }
    room = static_cast<size_t>(buffer->capacity - buffer->length);
    count = std::vsnprintf(buffer->data.get() + buffer->length, room, format, again);
    if (count >= 0 && static_cast<size_t>(count) >= room) {
      buffer->status = 2;
      va_end(again);
      return -1;
    }
  }
  va_end(again);
  // Length moves only now, so text cut short by the first pass was never counted and the second
  // pass wrote over it.
  if (count > 0) buffer->length += count;
  return count;
}

GLINTO_API int32_t Nbuffer_append_integer(Nbuffer *buffer, int32_t value) noexcept {
  char scratch[32];
  int n = std::snprintf(scratch, sizeof scratch, "%d", value);
  if (n < 0 || n >= static_cast<int>(sizeof scratch)) return -1;
  return Nbuffer_append(buffer, scratch, n);
}

// The record is deleted in every case, so the buffer pointer is dead afterwards. The result is
// null when nothing was ever allocated.
GLINTO_API char *Nbuffer_detach(Nbuffer *buffer, int32_t *length) noexcept {
  if (!buffer) {
    if (length) *length = 0;
    return nullptr;
  }
  std::unique_ptr<Nbuffer> owned(buffer);
  if (length) *length = owned->length;
  return owned->data.release();
}

GLINTO_API void Nbuffer_fini(Nbuffer *buffer) noexcept { Nmem_free(Nbuffer_detach(buffer, nullptr)); }

GLINTO_API const char *Nbuffer_data(const Nbuffer *buffer) noexcept { return buffer ? buffer->data.get() : nullptr; }
GLINTO_API int32_t Nbuffer_length(const Nbuffer *buffer) noexcept { return buffer ? buffer->length : 0; }
GLINTO_API int32_t Nbuffer_capacity(const Nbuffer *buffer) noexcept { return buffer ? buffer->capacity : 0; }
GLINTO_API int32_t Nbuffer_status(const Nbuffer *buffer) noexcept { return buffer ? buffer->status : 0; }
}
