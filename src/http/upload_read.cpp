// The upload source: a channel whose bytes become a streamed POST body or the file
// part of a multipart form.
#include <glinto/support/channel.h>

#include <algorithm>

#include "http/http.h"
#include "http/request.h"
#include "support/log.h"

namespace glinto::http {

// libcurl calls this for each piece of the body: a positive result is the byte count, 0 ends the
// body, and CURL_READFUNC_ABORT fails the transfer. A negative uploadLength means no declared
// length, so the channel's own end finishes the body.
size_t request_read_callback(char *bytes, size_t size, size_t count, void *data) noexcept {
  auto *request = static_cast<httprequest *>(data);
  if (!request) return CURL_READFUNC_ABORT;
  int64_t wanted = static_cast<int64_t>(std::min<size_t>(size * count, INT32_MAX));
  bool bounded = request->uploadLength >= 0;
  // Never read past the declared length. With uploadLength 1000, uploadSent 900 and room for 16384
  // bytes, wanted becomes 100; the next call gets 0 and ends the body.
  if (bounded && request->uploadSent + wanted > request->uploadLength)
    wanted = request->uploadLength - request->uploadSent;
  if (wanted <= 0) return 0;  // everything sent: the body ends

  int32_t got = NchannelRead(request->uploadChannel, bytes, static_cast<int32_t>(wanted));
  if (got < 0) {
    request_fail(request, HTTPREQUEST_FAILURE_LOCAL, "the upload source failed after %lld bytes",
                 static_cast<long long>(request->uploadSent));
    // Stored after request_fail, so this more specific status is the one that stands.
    request->status = HTTPREQUEST_STATUS_FAILEDFILEREAD;
    return CURL_READFUNC_ABORT;
  }
  if (got == 0 && bounded) {
    // The channel ended before the length it declared: the body would be short.
    glinto::log_error(kLogTag, "aborting request due to insufficient POST data (%.*s)",
                      request_url_log_length(request), request->url.get());
    request_fail(request, HTTPREQUEST_FAILURE_LOCAL, "the upload source ended after %lld of %lld bytes",
                 static_cast<long long>(request->uploadSent), static_cast<long long>(request->uploadLength));
    request->status = HTTPREQUEST_STATUS_FAILEDFILEREAD;
    return CURL_READFUNC_ABORT;
  }
  // A short read is fine: only the bytes really read are counted, and the next call asks for the
  // rest. An unbounded source at its end passes through here with 0.
  request->uploadSent += got;
  return static_cast<size_t>(got);
}

}  // namespace glinto::http

extern "C" GLINTO_API int32_t httprequest_setUploadFile(httprequest *request, const char *fieldName,
                                                        const char *fileName, Nchannel *channel,
                                                        int32_t owned) noexcept {
  // The old source is dropped before anything can fail, so a return of -1 below leaves the request
  // without one. uploadLength stays 0, which the read callback takes as an empty body until
  // another length is stored.
  if (!request) return -1;
  request->uploadFieldName.reset();
  request->uploadFileName.reset();
  if (request->uploadChannel && request->uploadChannelOwned) NchannelRelease(request->uploadChannel);
  request->uploadChannel = nullptr;
  request->uploadChannelOwned = 0;
  request->uploadLength = 0;
  request->uploadSent = 0;

  glinto::OwnedText field(fieldName ? Nmem_strdup(fieldName) : nullptr);
  glinto::OwnedText file(fileName ? Nmem_strdup(fileName) : nullptr);
  if ((fieldName && !field) || (fileName && !file)) return -1;  // the channel stays the caller's
  request->uploadFieldName = std::move(field);
  request->uploadFileName = std::move(file);
  if (channel) {
    request->uploadChannel = channel;
    request->uploadChannelOwned = owned ? 1 : 0;
  }
  return 0;
}

void glinto::http::request_forget_upload(httprequest *request) noexcept {
  if (!request) return;
  request->uploadChannelOwned = 0;  // so that clearing the source does not release it
  httprequest_setUploadFile(request, nullptr, nullptr, nullptr, 0);
}
