// The method-specific half of finalisation: URL, request body and the header lines
// the body needs.
#include <glinto/support/channel.h>

#include <strings.h>

#include <cstdlib>
#include <string>

#include "http/curl_options.h"
#include "http/request.h"

namespace {

// libcurl sends "Expect: 100-continue" for larger bodies and waits for an interim
// answer; an empty Expect line switches that off where the body is small and known.
constexpr char kNoExpect[] = "Expect:";

bool add_sent_header(httprequest *request, const char *line) noexcept {
  curl_slist *grown = curl_slist_append(request->sentHeaders.get(), line);
  if (!grown) return false;
  (void)request->sentHeaders.release();
  request->sentHeaders.reset(grown);
  return true;
}

// The length from a "Content-Length: N" line that the caller added, or -1.
int64_t declared_content_length(const httprequest *request) noexcept {
  constexpr char kName[] = "content-length:";
  for (const curl_slist *line = request->headerLines.get(); line; line = line->next) {
    if (strncasecmp(line->data, kName, sizeof(kName) - 1) != 0) continue;
    char *end = nullptr;
    const char *digits = line->data + sizeof(kName) - 1;
    while (*digits == ' ' || *digits == '\t') digits++;
    long long value = std::strtoll(digits, &end, 10);
    if (end != digits && value >= 0) return value;
  }
  return -1;
}

// The URL followed by "?" and the encoded parameters when there are any.
glinto::OwnedText url_with_query(const httprequest *request) noexcept {
  Nbuffer *buffer = Nbuffer_init(256);
  if (!buffer) return nullptr;
  bool ok = Nbuffer_append(buffer, request->url.get(), -1) >= 0;
  if (ok && urlparams_length(request->params.get()) > 0)
    ok = Nbuffer_append(buffer, "?", 1) == 1 && urlparams_append(request->params.get(), buffer) >= 0;
  if (!ok || Nbuffer_status(buffer) != 0) {
    Nbuffer_fini(buffer);
    return nullptr;
  }
  return glinto::OwnedText(Nbuffer_detach(buffer, nullptr));
}

int32_t apply_get(httprequest *request, glinto::http::EasyOptions &options) noexcept {
  glinto::OwnedText url = url_with_query(request);
  if (!url) return -1;
  options.require(CURLOPT_URL, url.get());  // libcurl copies it
  return 0;
}

int32_t apply_post(httprequest *request, glinto::http::EasyOptions &options) noexcept {
  options.require(CURLOPT_URL, request->url.get());
  options.require(CURLOPT_POST, 1L);
  if (request->uploadChannel) {
    // A streamed body: the parameters travel in the query string.
    glinto::OwnedText url = url_with_query(request);
    if (!url) return -1;
    options.require(CURLOPT_URL, url.get());
    request->uploadLength = NchannelGetLength(request->uploadChannel);
    if (request->uploadLength < 0) request->uploadLength = declared_content_length(request);
    request->uploadSent = 0;
    // Without a size libcurl sends the body chunked, next to the caller's own
    // Content-Length line: two framings, which servers reject or misread. With the
    // size it sends one Content-Length (the caller's line when there is one).
    if (request->uploadLength >= 0)
      options.require(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->uploadLength));
    options.require(CURLOPT_READFUNCTION, glinto::http::request_read_callback);
    options.require(CURLOPT_READDATA, request);
    return 0;
  }
  if (urlparams_length(request->params.get()) > 0) {
    request->formBody.reset(urlparams_format(request->params.get()));
    if (!request->formBody) return -1;
    request->formBodyLength = static_cast<int32_t>(std::char_traits<char>::length(request->formBody.get()));
    options.require(CURLOPT_POSTFIELDS, request->formBody.get());
    options.require(CURLOPT_POSTFIELDSIZE, static_cast<long>(request->formBodyLength));
    if (!add_sent_header(request, kNoExpect)) return -1;
    return 0;
  }
  // Neither parameters nor a channel: an explicitly empty body, not one read from stdin.
  options.require(CURLOPT_POSTFIELDS, "");
  options.require(CURLOPT_POSTFIELDSIZE, 0L);
  return 0;
}

// Multipart parts are built with libcurl's mime API; the wire form is that of the
// older form API (a part per parameter, the file part last and streamed).
int32_t apply_multipart(httprequest *request, glinto::http::EasyOptions &options) noexcept {
  glinto::Owned<&curl_mime_free> mime(curl_mime_init(request->easy.get()));
  if (!mime) return -1;
  const urlparams *params = request->params.get();
  try {
    for (int32_t i = 0; i < urlparams_length(params); i++) {
      int32_t keyLength = 0, valueLength = 0;
      const char *key = urlparams_key(params, i, &keyLength);
      const char *value = urlparams_value(params, i, &valueLength);
      curl_mimepart *part = curl_mime_addpart(mime.get());
      if (!part) return -1;
      // Borrowed keys need not be NUL-terminated.
      std::string name = key ? std::string(key, static_cast<size_t>(keyLength)) : std::string();
      if (curl_mime_name(part, name.c_str()) != CURLE_OK) return -1;
      if (curl_mime_data(part, value ? value : "", value ? static_cast<size_t>(valueLength) : 0) != CURLE_OK) return -1;
    }
  } catch (...) {
    return -1;
  }
  if (request->uploadChannel && request->uploadFieldName) {
    request->uploadLength = NchannelGetLength(request->uploadChannel);
    request->uploadSent = 0;
    curl_mimepart *part = curl_mime_addpart(mime.get());
    if (!part) return -1;
    const char *fileName = request->uploadFileName ? request->uploadFileName.get() : request->uploadFieldName.get();
    if (curl_mime_name(part, request->uploadFieldName.get()) != CURLE_OK ||
        curl_mime_filename(part, fileName) != CURLE_OK)
      return -1;
    curl_off_t size = request->uploadLength >= 0 ? request->uploadLength : -1;
    if (curl_mime_data_cb(part, size, glinto::http::request_read_callback, nullptr, nullptr, request) != CURLE_OK)
      return -1;
  } else if (!add_sent_header(request, kNoExpect)) {
    return -1;
  }
  options.require(CURLOPT_URL, request->url.get());
  options.require(CURLOPT_POST, 1L);
  options.require(CURLOPT_MIMEPOST, mime.get());
  request->formPost = std::move(mime);
  return 0;
}

}  // namespace

namespace glinto::http {

int32_t request_apply_body(httprequest *request, EasyOptions &options) noexcept {
  switch (request->method) {
    case HTTPREQUEST_METHOD_GET:
      return apply_get(request, options);
    case HTTPREQUEST_METHOD_POST:
      return apply_post(request, options);
    case HTTPREQUEST_METHOD_MULTIPART:
      return apply_multipart(request, options);
    default:
      return 0;  // no URL: the transfer fails
  }
}

}  // namespace glinto::http
