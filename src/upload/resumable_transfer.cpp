// One range of a resumable upload: a POST whose body is the range's bytes, with the
// upload's id in the query and the range in a Content-Range header.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "support/log.h"
#include "upload/resumable_range.h"
#include "upload/upload_common.h"

namespace glinto::upload {
namespace {

// Seconds, handed to both public range builders below.
constexpr int32_t kRangeLowSpeedTime = 600;
// Includes the terminating zero, so a header line can be at most 199 characters long.
constexpr size_t kHeaderLineSize = 200;

// A printf format, so that the compilers check each one against its values.
[[gnu::format(printf, 2, 3)]] bool add_header(httprequest *request, const char *format, ...) noexcept {
  char line[kHeaderLineSize];
  std::va_list values;
  va_start(values, format);
  int written = std::vsnprintf(line, sizeof(line), format, values);
  va_end(values);
  // vsnprintf returns the length the whole line needed, so 200 or more means it was cut. Such a
  // line is refused instead of being sent short.
  return written > 0 && static_cast<size_t>(written) < sizeof(line) && httprequest_addheaderline(request, line) == 0;
}

}  // namespace

// The channel stays the caller's whenever this returns null. That holds because it is attached
// only after every other step of building the request has succeeded, and push_upload takes it back
// if queueing fails.
httprequest *queue_range(glintoEnv *env, Nchannel *channel, const char *url, const char *id, int32_t rangeStart,
                         int32_t totalSize, int32_t tag, int32_t lowSpeedTime, glintoUserCallback userCallback,
                         void *userData) noexcept {
  if (!env || !channel || !url || !id || env->closing) return nullptr;
  // This is the length of the range, not of the file; totalSize describes the file and goes only
  // into the Content-Range header.
  int64_t length = NchannelGetLength(channel);
  if (length < 1 || length > kMaxLength || rangeStart < 0) return nullptr;

  glinto::client::RequestPtr request(httprequest_create(url));
  if (!request) return nullptr;
  httprequest_setMinSpeed(request.get(), HTTPREQUEST_DEFAULT_LOW_SPEED_LIMIT, lowSpeedTime);
  httprequest_setsslverify(request.get(), env->sslVerify);
  httprequest_setMethod(request.get(), HTTPREQUEST_METHOD_POST);
  // A negative tag means that none is set.
  if (tag >= 0) httprequest_settag(request.get(), tag);
  if (httprequest_collectresponseheaders(request.get()) != 0) return nullptr;
  httprequest_settelemetrylevel(request.get(), 1);

  // A streamed body has no length of libcurl's own; the range is named without the
  // "bytes" unit word, as the service reads it.
  int64_t first = rangeStart;
  // The last position is inclusive: start 1048576 with 524288 bytes of 2000000 gives
  // "1048576-1572863/2000000". The sum is made in 64 bits because start and length may each be
  // close to the 32-bit maximum.
  int64_t last = first + length - 1;
  // "Expect:" with no value is how libcurl is told to leave out its own "Expect: 100-continue"
  // header.
  if (!add_header(request.get(), "Content-Length: %" PRId64, length) ||
      !add_header(request.get(), "Content-Type: binary/octet-stream") || !add_header(request.get(), "Expect:") ||
      !add_header(request.get(), "Content-Range: %" PRId64 "-%" PRId64 "/%" PRId32, first, last, totalSize))
    return nullptr;
  // Added before signing, since the signature has to cover the id in the query.
  if (urlparams_add(httprequest_getParams(request.get()), "id", id) != 0) return nullptr;
  if (!sign_for_user(env, request.get())) return nullptr;
  if (!attach_channel(request.get(), "content", channel)) return nullptr;
  return push_upload(env, std::move(request), userCallback, userData);
}

httprequest *queue_file_range(glintoEnv *env, const char *path, const char *url, const char *id, int32_t offset,
                              int32_t length, int32_t tag, int32_t lowSpeedTime, glintoUserCallback userCallback,
                              void *userData) noexcept {
  if (!path || !env || !id || !url) return nullptr;
  // O_CLOEXEC keeps the descriptor from leaking into a program the process may exec meanwhile.
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    glinto::log_error(kLogTag, "unable to open file");
    return nullptr;
  }
  struct stat status;
  if (::fstat(fd, &status) != 0) {
    glinto::log_error(kLogTag, "unable to stat file");
    ::close(fd);
    return nullptr;
  }
  int64_t size = status.st_size;
  // This limit is also what lets size be narrowed to int32_t for queue_range below without loss.
  if (size > kMaxLength) {
    glinto::log_error(kLogTag, "file too large");
    ::close(fd);
    return nullptr;
  }
  // The descriptor is moved to the range's start before the channel is made on it. Seeking past
  // the end of a regular file succeeds, so such an offset is caught by the length check and not
  // here.
  if (offset < 0 || ::lseek(fd, offset, SEEK_SET) != offset) {
    glinto::log_error(kLogTag, "unable to seek file");
    ::close(fd);
    return nullptr;
  }
  // The last range is whatever remains; a range at or past the end holds nothing and
  // is refused below.
  int64_t rangeLength = length;
  // With a size of 1000, offset 900 and length 300 become a range of 100 bytes; offset 1000 gives
  // 0, which queue_range refuses.
  if (static_cast<int64_t>(offset) + rangeLength > size) rangeLength = size - offset;
  Nchannel *channel = NchannelInitFd(fd, 0);
  if (!channel) {
    glinto::log_error(kLogTag, "unable to create channel");
    ::close(fd);
    return nullptr;
  }
  // Must come before queue_range, which reads the range's length back from the channel.
  NchannelSetLength(channel, rangeLength);
  // From here on, releasing the channel also closes the descriptor, so the failure path below has
  // no close of its own.
  NchannelSetAutoRelease(channel, 1);
  httprequest *request = queue_range(env, channel, url, id, offset, static_cast<int32_t>(size), tag, lowSpeedTime,
                                     userCallback, userData);
  // A null result means the channel was not taken over, so it is still this function's to release.
  if (!request) NchannelRelease(channel);
  return request;
}

}  // namespace glinto::upload

using namespace glinto::upload;

extern "C" {

GLINTO_API httprequest *glintoResumableUploadTransfer(glintoEnv *env, Nchannel *channel, const char *url,
                                                      const char *id, int32_t rangeStart, int32_t totalSize,
                                                      int32_t tag, glintoUserCallback userCallback,
                                                      void *userData) noexcept {
  return queue_range(env, channel, url, id, rangeStart, totalSize, tag, kRangeLowSpeedTime, userCallback, userData);
}

GLINTO_API httprequest *glintoResumableUploadTransferFile(glintoEnv *env, const char *path, const char *url,
                                                          const char *id, int32_t offset, int32_t length, int32_t tag,
                                                          glintoUserCallback userCallback, void *userData) noexcept {
  return queue_file_range(env, path, url, id, offset, length, tag, kRangeLowSpeedTime, userCallback, userData);
}

}  // extern "C"
