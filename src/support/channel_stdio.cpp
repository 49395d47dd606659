// Channels over stdio streams.
#include "support/channel.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

struct StreamEngine {
  FILE *stream = nullptr;
};

StreamEngine *engine_of(Nchannel *channel) { return static_cast<StreamEngine *>(channel->engine); }

// fread waits until capacity bytes have arrived or the stream stops, so a short count is still
// delivered as data. With capacity 100 and 30 bytes left, this call returns 30; the next one gets
// nothing, finds the end-of-file flag set and returns -1.
int32_t stream_read(Nchannel *channel, void *destination, int32_t capacity) noexcept {
  StreamEngine *engine = engine_of(channel);
  if (!engine || !engine->stream) return -1;
  if (capacity <= 0) return 0;
  size_t got = std::fread(destination, 1, static_cast<size_t>(capacity), engine->stream);
  if (got > 0) return static_cast<int32_t>(got);
  return std::feof(engine->stream) ? -1 : 0;
}

// A partial write reports the bytes taken, so the caller can go on with the rest; -1 means that
// none were.
int32_t stream_write(Nchannel *channel, const void *bytes, int32_t count) noexcept {
  StreamEngine *engine = engine_of(channel);
  if (!engine || !engine->stream) return -1;
  if (count <= 0) return 0;
  size_t wrote = std::fwrite(bytes, 1, static_cast<size_t>(count), engine->stream);
  return wrote > 0 ? static_cast<int32_t>(wrote) : -1;
}

int32_t stream_flush(Nchannel *channel) noexcept {
  StreamEngine *engine = engine_of(channel);
  if (!engine || !engine->stream) return 0;
  return std::fflush(engine->stream) == 0 ? 0 : -1;
}

int32_t stream_close(Nchannel *channel) noexcept {
  StreamEngine *engine = engine_of(channel);
  if (!engine) return -1;
  // A writable stream is flushed even when it is not closed here, since it then stays open with
  // its owner. Clearing the channel's engine makes a second close return -1.
  if (engine->stream) {
    if (channel->writable()) std::fflush(engine->stream);
    if (channel->autoRelease) std::fclose(engine->stream);
  }
  std::unique_ptr<StreamEngine> owned(engine);
  channel->engine = nullptr;
  return 0;
}

}  // namespace

extern "C" GLINTO_API Nchannel *NchannelInitFile(FILE *stream, int32_t writable) noexcept {
  std::unique_ptr<StreamEngine> engine(new (std::nothrow) StreamEngine);
  if (!engine) return nullptr;
  engine->stream = stream;
  Nchannel *channel = writable
                          ? NchannelInitGeneric("file", engine.get(), nullptr, stream_write, stream_flush, stream_close)
                          : NchannelInitGeneric("file", engine.get(), stream_read, nullptr, nullptr, stream_close);
  // On failure the engine goes, the descriptor or stream stays open.
  if (channel) (void)engine.release();
  return channel;
}
