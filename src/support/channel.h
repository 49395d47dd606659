// The channel's record, for the library's own code and tests that look inside it.
#pragma once

#include <glinto/support/channel.h>

#include <cstdint>
#include <memory>

#include "support/owned.h"

struct Nchannel {
  // A block of bytes served front to back.
  struct Span {
    glinto::Owned<&glinto::free_block, uint8_t[]> data;
    int32_t offset = 0;
    int32_t length = 0;
    int32_t unread() const noexcept { return length - offset; }
  };
  struct Refill {
    glinto::Owned<&glinto::free_block, uint8_t[]> data;
    int32_t offset = 0;
    int32_t fill = 0;
    int32_t capacity = 0;
    int32_t unread() const noexcept { return fill - offset; }
  };

  int32_t direction = 0;  // 0 readable, 1 writable
  int64_t length = -1;    // declared length, -1 unknown
  int64_t position = 0;   // bytes delivered, moved back by pushes
  Span pushback;
  Span array;  // owned unless forgotten by NchannelResetBuffer
  Refill buffer;
  int32_t eof = 0;
  int32_t autoRelease = 0;
  void *engine = nullptr;  // owned by the close callback
  Nchannel_read_fn read_fn = nullptr;
  Nchannel_write_fn write_fn = nullptr;
  Nchannel_flush_fn flush_fn = nullptr;
  Nchannel_close_fn close_fn = nullptr;

  bool readable() const noexcept { return direction == 0; }
  bool writable() const noexcept { return direction == 1; }
  // Next bytes from pushback, array or buffer; `refill` lets it call the source.
  const uint8_t *fetch(int32_t wanted, int32_t *count, bool refill) noexcept;
  int32_t read(uint8_t *destination, int32_t count) noexcept;
  int32_t push(const void *bytes, int32_t count) noexcept;
  int32_t write(const uint8_t *bytes, int32_t count) noexcept;
  int32_t eof_reached() const noexcept;

 private:
  // Bytes the declared length still allows out of `wanted`.
  int64_t allowed(int64_t wanted) const noexcept;
  bool refill_buffer() noexcept;
};
