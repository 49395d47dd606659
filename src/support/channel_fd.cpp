// Channels over file descriptors.
#include "support/channel.h"

#include <cerrno>
#include <memory>
#include <new>

#include <poll.h>
#include <unistd.h>

namespace {

struct FdEngine {
  int fd = -1;
};

FdEngine *engine_of(Nchannel *channel) { return static_cast<FdEngine *>(channel->engine); }

// A non-blocking descriptor that is not ready waits here instead of spinning on EAGAIN.
void wait_until_ready(int fd, short events) noexcept {
  pollfd ready{fd, events, 0};
  while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

int32_t fd_read(Nchannel *channel, void *destination, int32_t capacity) noexcept {
  FdEngine *engine = engine_of(channel);
  if (!engine || engine->fd < 0) return -1;
  if (capacity <= 0) return 0;
  for (;;) {
    ssize_t got = ::read(engine->fd, destination, static_cast<size_t>(capacity));
    if (got >= 0) return static_cast<int32_t>(got);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      wait_until_ready(engine->fd, POLLIN);
      continue;
    }
    // Errors end the stream like end of file does: readers stop at a read of nothing.
    return 0;
  }
}

int32_t fd_write(Nchannel *channel, const void *bytes, int32_t count) noexcept {
  FdEngine *engine = engine_of(channel);
  if (!engine || engine->fd < 0) return -1;
  if (count <= 0) return 0;
  ssize_t wrote = ::write(engine->fd, bytes, static_cast<size_t>(count));
  if (wrote >= 0) return static_cast<int32_t>(wrote);
  if (errno == EINTR) return 0;
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    wait_until_ready(engine->fd, POLLOUT);
    return 0;
  }
  return -1;
}

int32_t fd_close(Nchannel *channel) noexcept {
  FdEngine *engine = engine_of(channel);
  if (!engine) return -1;
  if (channel->autoRelease && engine->fd >= 0) ::close(engine->fd);
  engine->fd = -1;
  std::unique_ptr<FdEngine> owned(engine);
  channel->engine = nullptr;
  return 0;
}

}  // namespace

extern "C" GLINTO_API Nchannel *NchannelInitFd(int32_t fd, int32_t writable) noexcept {
  std::unique_ptr<FdEngine> engine(new (std::nothrow) FdEngine);
  if (!engine) return nullptr;
  engine->fd = fd;
  Nchannel *channel = writable ? NchannelInitGeneric("fd", engine.get(), nullptr, fd_write, nullptr, fd_close)
                               : NchannelInitGeneric("fd", engine.get(), fd_read, nullptr, nullptr, fd_close);
  // On failure the engine goes, the descriptor or stream stays open.
  if (channel) (void)engine.release();
  return channel;
}
