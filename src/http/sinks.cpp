// Where response bytes go: the caller's channel, a file written under a temporary
// name and moved into place at completion, or memory.
#include <glinto/support/channel.h>
#include <glinto/http/pool.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "http/http.h"
#include "http/request.h"
#include "support/buffer.h"
#include "support/log.h"

namespace {

void open_output_file(httprequest *request) noexcept {
  const char *path = request->outputTempPath ? request->outputTempPath.get() : request->outputPath.get();
  FILE *stream = std::fopen(path, "wb");
  if (!stream) return;  // the body goes to the next sink
  Nchannel *channel = NchannelInitFile(stream, 1);
  if (!channel) {
    std::fclose(stream);
    return;
  }
  NchannelSetAutoRelease(channel, 1);
  if (request->outputChannel) NchannelRelease(request->outputChannel);
  request->outputChannel = channel;
}

bool append_to_memory(httprequest *request, const char *bytes, int32_t count) noexcept {
  if (!request->responseBuffer) {
    curl_off_t announced = -1;
    if (request->easy) curl_easy_getinfo(request->easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    int32_t initial = announced <= 0                                 ? glinto::http::kMinResponseBuffer
                      : announced > glinto::http::kMaxResponseBuffer ? glinto::http::kMaxResponseBuffer
                                                                     : static_cast<int32_t>(announced);
    request->responseBuffer.reset(Nbuffer_init(initial));
    if (!request->responseBuffer) return false;
  }
  Nbuffer *buffer = request->responseBuffer.get();
  // Grow geometrically: the buffer's own step is its initial size, which makes large
  // bodies without an announced length cost quadratic copying.
  if (static_cast<int64_t>(buffer->length) + count + 1 > buffer->capacity)
    buffer->increment = std::max(buffer->increment, buffer->capacity);
  return Nbuffer_append(buffer, bytes, count) == count;
}

// A parent directory's entry for the path, or a dangling link, counts as existing.
bool path_exists(const char *path) noexcept {
  struct stat info;
  return lstat(path, &info) == 0 || errno != ENOENT;
}

// Moves from onto to unless something exists at to; never replaces a file, also not
// one that appears between the check and the move.
void move_without_replacing(const char *from, const char *to) noexcept {
  if (path_exists(to)) return;
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS) return;
  // File systems without RENAME_NOREPLACE: a hard link fails on an existing target too.
  if (link(from, to) == 0) unlink(from);
}

}  // namespace

namespace glinto::http {

size_t request_write_callback(char *bytes, size_t size, size_t count, void *data) noexcept {
  auto *request = static_cast<httprequest *>(data);
  size_t total = size * count;
  if (total == 0) return 0;
  if (total > INT32_MAX) return 0;  // libcurl never delivers that much at once
  auto n = static_cast<int32_t>(total);

  // The cacher sees every body byte before it is stored.
  struct cacher *cacher = request->cacher;
  if (cacher && cacher->notify) cacher->notify(cacher, request, CACHER_EVENT_BYTES, bytes, n);

  if (request->received == 0 && request->outputPath) open_output_file(request);

  if (request->userChannel) {
    NchannelWrite(request->userChannel, bytes, n);  // the caller's channel reports its own failures
  } else if (request->outputChannel) {
    // A file missing bytes must not be moved into place: end the transfer as failed.
    if (NchannelWrite(request->outputChannel, bytes, n) != n) {
      glinto::log_error(kLogTag, "cannot write %s", request->outputTempPath.get());
      request_fail(request, HTTPREQUEST_FAILURE_LOCAL, "cannot write %s", request->outputTempPath.get());
      return 0;
    }
  } else if (!append_to_memory(request, bytes, n)) {
    // A body with a hole must not be reported as received whole.
    const char *url = request->url.get();  // without its query, which may carry credentials
    glinto::log_error(kLogTag, "out of memory for a response of %.*s", request_url_log_length(request), url);
    request_fail(request, HTTPREQUEST_FAILURE_NO_MEMORY, "out of memory after %d bytes of the response",
                 static_cast<int>(request->received));
    return 0;
  }
  request->received += n;
  return total;
}

void request_finish_output(httprequest *request) noexcept {
  if (!request->outputChannel) return;
  NchannelFlush(request->outputChannel);
  NchannelRelease(request->outputChannel);
  request->outputChannel = nullptr;
  // Only a transfer that ended without error is whole; any other stays under its
  // temporary name.
  if (request->status != HTTPREQUEST_STATUS_SUCCEEDED) return;
  if (request->outputPath && request->outputTempPath)
    move_without_replacing(request->outputTempPath.get(), request->outputPath.get());
}

void request_drop_sinks(httprequest *request) noexcept {
  if (request->userChannel && request->userChannelOwned) NchannelRelease(request->userChannel);
  request->userChannel = nullptr;
  request->userChannelOwned = 0;
  if (request->outputChannel) NchannelRelease(request->outputChannel);
  request->outputChannel = nullptr;
  request->outputPath.reset();
  request->outputTempPath.reset();
  httprequest_setUploadFile(request, nullptr, nullptr, nullptr, 0);
}

void request_forget_channel(httprequest *request) noexcept {
  if (!request) return;
  request->userChannel = nullptr;
  request->userChannelOwned = 0;
}

}  // namespace glinto::http

extern "C" {

GLINTO_API Nchannel *httprequest_setchannel(httprequest *request, Nchannel *channel, int32_t owned) noexcept {
  if (!request) return nullptr;
  Nchannel *previous = request->userChannel;
  if (previous) {
    NchannelFlush(previous);
    if (request->userChannelOwned) {
      NchannelRelease(previous);
      previous = nullptr;
    }
  }
  request->userChannel = channel;
  request->userChannelOwned = channel && owned ? 1 : 0;
  return previous;
}

GLINTO_API const char *httprequest_outputfile(httprequest *request, const char *path) noexcept {
  if (!request) return nullptr;
  request->outputPath.reset();
  request->outputTempPath.reset();
  if (!path) return nullptr;
  size_t length = std::strlen(path);
  glinto::OwnedText copy(Nmem_strdup(path));
  glinto::OwnedText temp(
      static_cast<char *>(Nmem_malloc(static_cast<uint32_t>(length + sizeof(glinto::http::kTempSuffix)))));
  if (!copy || !temp) return nullptr;
  std::memcpy(temp.get(), path, length);
  std::memcpy(temp.get() + length, glinto::http::kTempSuffix, sizeof(glinto::http::kTempSuffix));
  request->outputPath = std::move(copy);
  request->outputTempPath = std::move(temp);
  return request->outputPath.get();
}

GLINTO_API const char *httprequest_getcontent(httprequest *request, int32_t *length) noexcept {
  if (length) *length = 0;
  if (!request) return nullptr;
  if (request->responseBuffer) {
    int32_t n = 0;
    request->content.reset(Nbuffer_detach(request->responseBuffer.release(), &n));
    request->contentLength = request->content ? n : 0;
  }
  if (request->content) {
    if (length) *length = request->contentLength;
    return request->content.get();
  }
  if (request->cacheData && request->cacheData->data) {
    if (length) *length = request->cacheData->length;
    return request->cacheData->data;
  }
  return nullptr;
}

}  // extern "C"
