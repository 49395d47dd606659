// A channel's bytes into memory, refusing bodies over the limit rather than cutting them.
#include <algorithm>
#include <cstring>
#include <new>

#include "imagecodec/codec.h"

namespace glinto::imagecodec {

Status read_channel(Nchannel *channel, size_t limit, Bytes *out) noexcept {
  if (!channel || !NchannelReadable(channel)) return Status::io_error;
  // A declared length sizes the buffer at once; otherwise it grows by doubling.
  const int64_t declared = NchannelGetLength(channel);
  if (declared > 0 && static_cast<uint64_t>(declared) > limit) return Status::too_large;
  size_t capacity = declared > 0 ? static_cast<size_t>(declared) + 1 : size_t{64} << 10;
  capacity = std::min(capacity, limit + 1);
  Bytes bytes;
  bytes.data.reset(new (std::nothrow) uint8_t[capacity]);
  if (!bytes.data) return Status::no_memory;
  for (;;) {
    if (bytes.size == capacity) {
      if (capacity > limit) return Status::too_large;  // one byte past the limit came
      const size_t grown = std::min(capacity * 2, limit + 1);
      std::unique_ptr<uint8_t[]> bigger(new (std::nothrow) uint8_t[grown]);
      if (!bigger) return Status::no_memory;
      std::memcpy(bigger.get(), bytes.data.get(), bytes.size);
      bytes.data = std::move(bigger);
      capacity = grown;
    }
    const size_t room = std::min(capacity - bytes.size, size_t{INT32_MAX});
    const int32_t got = NchannelRead(channel, bytes.data.get() + bytes.size, static_cast<int32_t>(room));
    if (got <= 0) break;
    bytes.size += static_cast<size_t>(got);
  }
  if (bytes.size > limit) return Status::too_large;
  *out = std::move(bytes);
  return Status::ok;
}

}  // namespace glinto::imagecodec
