// Building a request's libcurl handle, and the callbacks common to every method:
// progress (cancellation rules), response header lines, TLS context.
#include <glinto/support/time.h>
#include <glinto/http/settings.h>

#include <cstring>

#include "http/curl_options.h"
#include "http/pool_internal.h"
#include "http/request.h"

namespace {

constexpr char kAcceptEncoding[] = "deflate;q=1.0, gzip;q=0.7, identity;q=0.5";

int progress_callback(void *data, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t uploadTotal,
                      curl_off_t uploadNow) noexcept {
  auto *request = static_cast<httprequest *>(data);
  auto store = [](std::atomic<int32_t> &counter, curl_off_t value) {
    counter.store(static_cast<int32_t>(static_cast<uint32_t>(value)), std::memory_order_relaxed);
  };
  store(request->downloadTotal, downloadTotal);
  store(request->downloadNow, downloadNow);
  store(request->uploadTotal, uploadTotal);
  store(request->uploadNow, uploadNow);

  bool cancel = false;
  int32_t threshold = request->cancelThreshold.load(std::memory_order_acquire);
  if (threshold == -1) {
    cancel = true;
  } else if (threshold > 0) {
    // More bytes than announced (or any byte when nothing was announced) can't be
    // bounded, so they count as costly.
    if (downloadTotal < downloadNow)
      cancel = true;
    else if (downloadTotal > 0 && static_cast<double>(downloadTotal - downloadNow) > threshold)
      cancel = true;
  }
  int64_t deadline = request->cancelDeadline.load(std::memory_order_relaxed);
  if (!cancel && deadline != 0 && static_cast<int64_t>(Ntime(NTIME_MONOTONIC)) >= deadline) cancel = true;
  if (!cancel) return 0;
  request->status = HTTPREQUEST_STATUS_CANCELLED;
  return 1;  // libcurl ends the transfer with CURLE_ABORTED_BY_CALLBACK
}

size_t header_callback(char *bytes, size_t size, size_t count, void *data) noexcept {
  auto *request = static_cast<httprequest *>(data);
  size_t total = size * count;
  size_t length = total;
  while (length > 0 && (bytes[length - 1] == '\r' || bytes[length - 1] == '\n' || bytes[length - 1] == '\0')) length--;
  // The blank line that ends a header block leaves nothing and is not kept.
  if (length > 0 && request->responseHeaderLines && length < INT32_MAX) {
    auto *line = static_cast<char *>(Nmem_malloc(static_cast<uint32_t>(length + 1)));
    if (line) {
      std::memcpy(line, bytes, length);
      line[length] = 0;
      if (NArray_append(request->responseHeaderLines.get(), line) != 0) Nmem_free(line);
    }
  }
  return total;
}

// OpenSSL has no TLS False Start switch: mode bit 0x20 is SSL_MODE_SEND_CLIENTHELLO_TIME
// there, not a cut-through mode, so the pool's flag is only stored and reported. The
// hook stays in place for TLS libraries that offer the mode; it never fails a handshake.
CURLcode ssl_context_callback(CURL *, void *, void *) noexcept { return CURLE_OK; }

void apply_proxy(httprequest *request, glinto::http::EasyOptions &options) noexcept {
  int32_t type = httpsettings_proxy_type();
  if (type == 0) return;
  request->proxyHost.reset(httpsettings_proxy_hostname());
  if (request->proxyHost) {
    options.require(CURLOPT_PROXY, request->proxyHost.get());
    options.require(CURLOPT_PROXYPORT, static_cast<long>(httpsettings_proxy_port()));
    long kind = type == 2 ? CURLPROXY_SOCKS4 : type == 3 ? CURLPROXY_SOCKS5 : CURLPROXY_HTTP;
    options.require(CURLOPT_PROXYTYPE, kind);
  }
  request->proxyUser.reset(httpsettings_proxy_username());
  if (request->proxyUser) options.require(CURLOPT_PROXYUSERNAME, request->proxyUser.get());
  request->proxyPassword.reset(httpsettings_proxy_password());
  if (request->proxyPassword) options.require(CURLOPT_PROXYPASSWORD, request->proxyPassword.get());
}

// The caller's header lines, copied so that the lines a body adds at finalisation
// don't pile up in the caller's list when a request is finalised again.
bool copy_header_lines(httprequest *request) noexcept {
  request->sentHeaders.reset();
  curl_slist *list = nullptr;
  for (curl_slist *line = request->headerLines.get(); line; line = line->next) {
    curl_slist *grown = curl_slist_append(list, line->data);
    if (!grown) {
      curl_slist_free_all(list);
      return false;
    }
    list = grown;
  }
  request->sentHeaders.reset(list);
  return true;
}

}  // namespace

extern "C" GLINTO_API int32_t httprequest_finalize(httprequest *request) noexcept {
  if (!request) return -1;
  request->responseBuffer.reset();
  // A handle from an earlier finalisation goes first: it points into the old form and lists.
  request->easy.reset();
  request->formPost.reset();
  request->formBody.reset();
  request->formBodyLength = 0;
  request->failure = HTTPREQUEST_FAILURE_NONE;
  request->failureText.reset();
  request->errorBuffer[0] = 0;

  glinto::Owned<&curl_easy_cleanup> handle(curl_easy_init());
  if (!handle) {
    glinto::http::request_fail(request, HTTPREQUEST_FAILURE_NO_MEMORY, "no libcurl handle (out of memory)");
    return -1;
  }
  CURL *easy = handle.get();
  glinto::http::EasyOptions options(easy);

  if (request->pool) {
    CURLSH *share = glinto::http::pool_share_handle(request->pool);
    if (share) options.require(CURLOPT_SHARE, share);
    options.prefer(CURLOPT_DNS_CACHE_TIMEOUT, glinto::http::pool_dns_cache_timeout(request->pool));
    const char *agent = glinto::http::pool_user_agent(request->pool);
    if (agent) options.require(CURLOPT_USERAGENT, agent);
  }
  options.require(CURLOPT_SSL_VERIFYPEER, request->sslVerify ? 1L : 0L);
  options.require(CURLOPT_SSL_VERIFYHOST, request->sslVerify ? 2L : 0L);
  options.require(CURLOPT_HEADER, 0L);
  options.require(CURLOPT_XFERINFOFUNCTION, progress_callback);
  options.require(CURLOPT_XFERINFODATA, request);
  options.require(CURLOPT_NOPROGRESS, 0L);
  options.require(CURLOPT_WRITEFUNCTION, glinto::http::request_write_callback);
  options.require(CURLOPT_WRITEDATA, request);
  options.require(CURLOPT_PRIVATE, request);
  options.require(CURLOPT_ERRORBUFFER, request->errorBuffer);
  // Without it the reply simply comes uncompressed.
  options.prefer(CURLOPT_ACCEPT_ENCODING, kAcceptEncoding);
  // The hook does nothing yet, and TLS libraries without it refuse it.
  options.prefer(CURLOPT_SSL_CTX_FUNCTION, ssl_context_callback);
  options.prefer(CURLOPT_SSL_CTX_DATA, request);
  options.require(CURLOPT_CONNECTTIMEOUT, static_cast<long>(request->connectTimeout));
  options.require(CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(request->lowSpeedLimit));
  options.require(CURLOPT_LOW_SPEED_TIME, static_cast<long>(request->lowSpeedTime));
  // libcurl's defaults, stated.
  options.prefer(CURLOPT_VERBOSE, 0L);
  options.prefer(CURLOPT_DEBUGFUNCTION, nullptr);
  // Turns on the in-memory cookie engine without reading a file; redirects are not followed.
  options.require(CURLOPT_COOKIEFILE, "");
  // Requests run on threads that may not own signal handlers.
  options.require(CURLOPT_NOSIGNAL, 1L);
  // URLs can come from replies: only the web schemes, never file:// or the like.
  options.require(CURLOPT_PROTOCOLS_STR, "http,https");
  if (request->responseHeaderLines) {
    options.require(CURLOPT_HEADERFUNCTION, header_callback);
    options.require(CURLOPT_HEADERDATA, request);
  }
  request->easy = std::move(handle);
  request->status = HTTPREQUEST_STATUS_FINALIZED;

  glinto::OwnedText caBundle(httpsettings_cabundle());
  if (caBundle) options.require(CURLOPT_CAINFO, caBundle.get());  // libcurl copies it
  apply_proxy(request, options);

  if (!copy_header_lines(request) || glinto::http::request_apply_body(request, options) != 0) {
    // Out of memory: a request without its body or headers must not go out.
    request->easy.reset();
    request->formPost.reset();
    request->status = HTTPREQUEST_STATUS_CREATED;
    glinto::http::request_fail(request, HTTPREQUEST_FAILURE_NO_MEMORY, "out of memory while building the transfer");
    return -1;
  }
  if (request->sentHeaders) options.require(CURLOPT_HTTPHEADER, request->sentHeaders.get());
  if (!options.ok()) {
    // Refused, not short of memory: finalising again would be refused again.
    request->easy.reset();
    request->formPost.reset();
    request->status = HTTPREQUEST_STATUS_FAILED;
    glinto::http::request_fail(request, HTTPREQUEST_FAILURE_OTHER, "libcurl refused a setting of the transfer");
    return -1;
  }
  return 0;
}
