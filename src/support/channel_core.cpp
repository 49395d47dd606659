// Reading, pushing back and writing: the part every kind of channel shares.
#include "support/channel.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

// With length 10 and position 8, a wish for 5 gives 2. The result can be negative when a length
// below the current position was set, so callers test for zero or less. An unknown length limits
// nothing.
int64_t Nchannel::allowed(int64_t wanted) const noexcept {
  if (wanted < 0) wanted = 0;
  if (length >= 0) {
    wanted = std::min(wanted, length);
    if (position + wanted > length) wanted = length - position;
  }
  return wanted;
}

// Throws away whatever the buffer holds, so it may be called only once the buffer is drained, as
// fetch does.
bool Nchannel::refill_buffer() noexcept {
  buffer.offset = 0;
  buffer.fill = 0;
  // Without a source there is nothing to refill from, so no buffer is needed.
  if (!read_fn) return false;
  if (!buffer.data) {
    buffer.data.reset(static_cast<uint8_t *>(std::malloc(NCHANNEL_BUFFER_SIZE)));
    buffer.capacity = buffer.data ? NCHANNEL_BUFFER_SIZE : 0;
    if (!buffer.data) return false;
  }
  // Always a whole buffer, whatever the caller wants: few, large source reads.
  int32_t got = read_fn(this, buffer.data.get(), NCHANNEL_BUFFER_SIZE);
  if (got < 0) {
    eof = 1;
    return false;
  }
  // Capped so that a source reporting more than it was asked for cannot push reading past the
  // block.
  buffer.fill = std::min(got, int32_t{NCHANNEL_BUFFER_SIZE});
  return buffer.fill > 0;
}

// Serves one piece from one block without copying, so it may be shorter than wanted: with 3 bytes
// pushed back and 10 wanted, count is 3. The channel keeps ownership, and the pointer holds only
// until the next call that reads, pushes or releases.
const uint8_t *Nchannel::fetch(int32_t wanted, int32_t *count, bool refill) noexcept {
  if (count) *count = 0;
  if (!readable()) return nullptr;
  int64_t want = allowed(wanted);
  if (want <= 0) return nullptr;
  // A drained pushback block is dropped here, once the caller is done with its pointer.
  if (pushback.data && pushback.unread() == 0) pushback = Span{};

  uint8_t *base = nullptr;
  int32_t *offset = nullptr;
  int32_t unread = 0;
  // The order matters: pushed-back bytes come before everything else, and the source is asked only
  // when all three blocks are empty and the caller permits it.
  if (pushback.unread() > 0) {
    base = pushback.data.get(), offset = &pushback.offset, unread = pushback.unread();
  } else if (array.unread() > 0) {
    base = array.data.get(), offset = &array.offset, unread = array.unread();
  } else if (buffer.unread() > 0 || (refill && refill_buffer())) {
    base = buffer.data.get(), offset = &buffer.offset, unread = buffer.unread();
  } else {
    return nullptr;
  }
  auto n = static_cast<int32_t>(std::min<int64_t>(want, unread));
  const uint8_t *piece = base + *offset;
  *offset += n;
  // Bytes count as delivered as soon as their pointer is handed out; a caller that used fewer has
  // to push the rest back.
  position += n;
  if (count) *count = n;
  return piece;
}

// Works in three passes: what is already held, then direct source reads, then reads through the
// buffer. For 100 bytes with 30 held, 30 are copied and the source is asked for the other 70. A
// null destination skips bytes: they are counted but not copied.
int32_t Nchannel::read(uint8_t *destination, int32_t count) noexcept {
  if (!readable() || count <= 0) return 0;
  int32_t done = 0;
  int32_t n = 0;
  auto take = [&](bool refill) {
    while (done < count) {
      const uint8_t *piece = fetch(count - done, &n, refill);
      if (!piece) return;
      if (destination) std::memcpy(destination + done, piece, static_cast<size_t>(n));
      done += n;
    }
  };
  // Held bytes have to go first, or the direct reads below would overtake them.
  take(false);
  // Buffers drained: let the source write straight into the caller's memory.
  if (destination && read_fn) {
    while (done < count) {
      // The direct path goes around fetch, so it has to apply the declared length and advance
      // position itself.
      auto room = static_cast<int32_t>(allowed(count - done));
      if (room <= 0) break;
      int32_t got = read_fn(this, destination + done, room);
      if (got <= 0) break;
      got = std::min(got, room);
      done += got;
      position += got;
    }
  }
  // Skipping gets its source bytes here, as it has no memory for direct reads. After a short
  // direct read this asks the source once more, through refill_buffer, which is where a negative
  // result sets eof.
  take(true);
  return done;
}

// Puts all the bytes back or none. The newest come out first: with "cd" still unread, pushing "ab"
// serves "abcd".
int32_t Nchannel::push(const void *bytes, int32_t count) noexcept {
  if (!readable() || count <= 0 || !bytes) return 0;
  int32_t unread = pushback.unread();
  // Written as a subtraction so that the test itself cannot overflow.
  if (unread > INT32_MAX - count) return 0;
  int32_t total = count + unread;
  // A fresh block, filled before the old one goes: the bytes may point into it.
  glinto::Owned<&glinto::free_block, uint8_t[]> block(static_cast<uint8_t *>(std::malloc(static_cast<size_t>(total))));
  if (!block) return 0;
  std::memcpy(block.get(), bytes, static_cast<size_t>(count));
  if (unread > 0) std::memcpy(block.get() + count, pushback.data.get() + pushback.offset, static_cast<size_t>(unread));
  pushback.data = std::move(block);
  pushback.offset = 0;
  pushback.length = total;
  // Moving position back lets the declared length allow these bytes again. It stops at 0 when more
  // is pushed than was ever delivered.
  position = position < count ? 0 : position - count;
  return count;
}

// Repeats until everything is taken or the sink fails. A failure after some progress shows as a
// short count, not as -1.
int32_t Nchannel::write(const uint8_t *bytes, int32_t count) noexcept {
  if (!writable()) return -1;
  if (count <= 0 || !bytes || !write_fn) return 0;
  int32_t done = 0;
  while (done < count) {
    // Zero means try again: fd_write returns it after an interruption, or after waiting for the
    // descriptor to become ready.
    int32_t wrote = write_fn(this, bytes + done, count - done);
    if (wrote < 0) break;
    done += std::min(wrote, count - done);
  }
  return done;
}

// Never asks the source, so the answer reflects what earlier reads found. Bytes pushed back after
// the end make it 0 again, within the declared length.
int32_t Nchannel::eof_reached() const noexcept {
  if (!readable()) return 1;
  // Nothing past the declared length is ever served, whatever is still buffered.
  if (length >= 0 && position >= length) return 1;
  if (pushback.unread() > 0 || array.unread() > 0 || buffer.unread() > 0) return 0;
  return eof;
}

extern "C" {

GLINTO_API Nchannel *NchannelInitGeneric(const char * /*kind*/, void *engine, Nchannel_read_fn read,
                                         Nchannel_write_fn write, Nchannel_flush_fn flush,
                                         Nchannel_close_fn close) noexcept {
  auto *channel = new (std::nothrow) Nchannel;
  if (!channel) return nullptr;
  // The write callback alone decides the direction. A channel given both callbacks is writable and
  // its reads return 0; one given neither is readable, as the byte array channel needs.
  channel->direction = write ? 1 : 0;
  channel->engine = engine;
  channel->read_fn = read;
  channel->write_fn = write;
  channel->flush_fn = flush;
  channel->close_fn = close;
  return channel;
}

GLINTO_API int32_t NchannelReadable(const Nchannel *channel) noexcept { return channel && channel->readable() ? 1 : 0; }

GLINTO_API int32_t NchannelWritable(const Nchannel *channel) noexcept { return channel && channel->writable() ? 1 : 0; }

GLINTO_API int32_t NchannelRead(Nchannel *channel, void *destination, int32_t count) noexcept {
  return channel ? channel->read(static_cast<uint8_t *>(destination), count) : 0;
}

GLINTO_API int32_t NchannelSkip(Nchannel *channel, int32_t count) noexcept {
  return NchannelRead(channel, nullptr, count);
}

GLINTO_API const void *NchannelFetch(Nchannel *channel, int32_t wanted, int32_t *count) noexcept {
  if (!channel) {
    if (count) *count = 0;
    return nullptr;
  }
  return channel->fetch(wanted, count, true);
}

GLINTO_API int32_t NchannelPush(Nchannel *channel, const void *bytes, int32_t count) noexcept {
  return channel ? channel->push(bytes, count) : 0;
}

GLINTO_API int32_t NchannelEof(const Nchannel *channel) noexcept { return channel ? channel->eof_reached() : 1; }

GLINTO_API int32_t NchannelWrite(Nchannel *channel, const void *bytes, int32_t count) noexcept {
  return channel ? channel->write(static_cast<const uint8_t *>(bytes), count) : -1;
}

GLINTO_API int32_t NchannelFlush(Nchannel *channel) noexcept {
  if (!channel || !channel->writable()) return -1;
  return channel->flush_fn ? channel->flush_fn(channel) : 0;
}

// The length counts from position 0, not from the present point: at position 100, a length of 150
// allows 50 more bytes. Any negative value means unknown.
GLINTO_API int32_t NchannelSetLength(Nchannel *channel, int64_t length) noexcept {
  if (!channel) return -1;
  channel->length = length < 0 ? -1 : length;
  return 0;
}

GLINTO_API int32_t NchannelResetLength(Nchannel *channel) noexcept { return NchannelSetLength(channel, -1); }

GLINTO_API int64_t NchannelGetLength(const Nchannel *channel) noexcept { return channel ? channel->length : -1; }

// The flag is only kept here, for the close callback to act on: fd_close closes the descriptor
// when it is 1 and leaves it open otherwise.
GLINTO_API int32_t NchannelSetAutoRelease(Nchannel *channel, int32_t flag) noexcept {
  if (!channel) return -1;
  channel->autoRelease = flag ? 1 : 0;
  return 0;
}

GLINTO_API int32_t NchannelGetAutoRelease(const Nchannel *channel) noexcept {
  return channel ? channel->autoRelease : 0;
}

GLINTO_API void *NchannelGetEngine(const Nchannel *channel) noexcept { return channel ? channel->engine : nullptr; }

// Forgets the array block without freeing it, so whoever supplied the bytes owns them again. Its
// unread bytes are no longer served, while pushed-back and buffered ones are.
GLINTO_API int32_t NchannelResetBuffer(Nchannel *channel) noexcept {
  if (!channel) return -1;
  (void)channel->array.data.release();
  channel->array.offset = 0;
  channel->array.length = 0;
  return 0;
}

GLINTO_API int32_t NchannelRelease(Nchannel *channel) noexcept {
  if (!channel) return 0;
  // The record outlives the callback, which can still read the engine and autoRelease from it. The
  // callback's result is ignored, and flush_fn is not called here.
  std::unique_ptr<Nchannel> owned(channel);
  owned->buffer = Nchannel::Refill{};
  owned->array = Nchannel::Span{};
  owned->pushback = Nchannel::Span{};
  // Last, so that a close callback sees a channel with nothing left to serve.
  if (owned->close_fn) owned->close_fn(owned.get());
  return 0;
}
}
