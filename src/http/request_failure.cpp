// Why a request failed: a stable kind and a text, recorded where the failure is seen
// and kept until the request is released.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <glinto/http/pool.h>

#include "http/request.h"
#include "support/log.h"

namespace {

// Turns the end of a transfer into a failure kind and a text on the request, and reads both back
// by the C getters. request_fail keeps the first cause, request_transfer_failed derives one from
// libcurl's result through kind_of, and request_settle_failure later fills in what the status
// alone tells. A cancelled status is the exception to first-cause-wins: it replaces an earlier
// kind and text. httprequest_finalize clears both, so each finalisation starts without a cause.
constexpr const char *kNames[] = {
    "none",  "resolve",   "connect", "timeout",  "tls-verify", "tls",        "proxy", "redirects",
    "http",  "cancelled", "local",   "memory",   "protocol",   "cache-miss", "other",
};
// Catches a missing or extra name, not a swapped one: names are looked up by kind, so their order
// must follow the HTTPREQUEST_FAILURE_ values.
static_assert(sizeof kNames / sizeof kNames[0] == HTTPREQUEST_FAILURE_OTHER + 1);

// A proxy in use turns some transport errors into the proxy's: with one, a refused
// connection is the proxy's (the target's refusal comes back as a CONNECT code or a
// SOCKS reply), and a CONNECT answered with 300 or more is the proxy refusing.
bool through_proxy(const httprequest *request) noexcept { return request->proxyHost != nullptr; }

// Stays 0 without a handle or when no CONNECT was answered, which kind_of reads as no refusal by a
// proxy.
long connect_code(const httprequest *request) noexcept {
  long code = 0;
  if (request->easy) curl_easy_getinfo(request->easy.get(), CURLINFO_HTTP_CONNECTCODE, &code);
  return code;
}

// The CONNECT code is tested before the result, because a refused tunnel can surface as a general
// transport error: CURLE_RECV_ERROR after a 407 gives the proxy kind, without it the connect kind.
int32_t kind_of(const httprequest *request, CURLcode result) noexcept {
  if (connect_code(request) >= 300) return HTTPREQUEST_FAILURE_PROXY;
  switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return HTTPREQUEST_FAILURE_RESOLVE;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY:
      return HTTPREQUEST_FAILURE_PROXY;
    case CURLE_COULDNT_CONNECT:
      return through_proxy(request) ? HTTPREQUEST_FAILURE_PROXY : HTTPREQUEST_FAILURE_CONNECT;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      return HTTPREQUEST_FAILURE_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return HTTPREQUEST_FAILURE_TIMEOUT;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      return HTTPREQUEST_FAILURE_TLS_VERIFY;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
      return HTTPREQUEST_FAILURE_TLS;
    case CURLE_TOO_MANY_REDIRECTS:
      return HTTPREQUEST_FAILURE_REDIRECTS;
    case CURLE_HTTP_RETURNED_ERROR:
      return HTTPREQUEST_FAILURE_HTTP_STATUS;
    case CURLE_ABORTED_BY_CALLBACK:
      return HTTPREQUEST_FAILURE_CANCELLED;
    // These come from the data callbacks' side of the transfer, not from the network.
    case CURLE_READ_ERROR:
    case CURLE_WRITE_ERROR:
      return HTTPREQUEST_FAILURE_LOCAL;
    case CURLE_OUT_OF_MEMORY:
      return HTTPREQUEST_FAILURE_NO_MEMORY;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_RANGE_ERROR:
    case CURLE_UPLOAD_FAILED:
      return HTTPREQUEST_FAILURE_PROTOCOL;
    default:
      return HTTPREQUEST_FAILURE_OTHER;
  }
}

// Formats on the stack, cutting the text at 511 characters, and stores a heap copy, so the result
// doesn't depend on the buffers the arguments point into.
void set_text(httprequest *request, const char *format, va_list args) noexcept {
  char text[512];
  int n = std::vsnprintf(text, sizeof text, format, args);
  // After a formatting error the buffer's content can't be relied on, so an empty text is stored.
  if (n < 0) text[0] = 0;
  // Out of memory leaves the kind without its text ("" is read back).
  request->failureText.reset(Nmem_strdup(text));
}

// Unlike request_fail, overwrites whatever was recorded; callers check first whether that is
// wanted.
void settle(httprequest *request, int32_t kind, const char *format, ...) noexcept __attribute__((format(printf, 3, 4)));
void settle(httprequest *request, int32_t kind, const char *format, ...) noexcept {
  request->failure = kind;
  va_list args;
  va_start(args, format);
  set_text(request, format, args);
  va_end(args);
}

}  // namespace

namespace glinto::http {

// The kind is set apart from the text, so a cause whose text could not be copied still blocks
// later ones.
void request_fail(httprequest *request, int32_t kind, const char *format, ...) noexcept {
  if (!request || request->failure != HTTPREQUEST_FAILURE_NONE) return;
  request->failure = kind;
  va_list args;
  va_start(args, format);
  set_text(request, format, args);
  va_end(args);
}

int request_url_log_length(const httprequest *request) noexcept {
  const char *url = request && request->url ? request->url.get() : "";
  return static_cast<int>(std::strcspn(url, "?#"));
}

void request_transfer_failed(httprequest *request, CURLcode result, const char *tag) noexcept {
  // libcurl may leave the buffer empty; the generic text for the result then stands in.
  const char *detail = request->errorBuffer[0] ? request->errorBuffer : curl_easy_strerror(result);
  // httprequest_getRequest passes null because it has already logged the error itself.
  if (tag)
    log_error(tag, "cURL error: %s (%.*s)", curl_easy_strerror(result), request_url_log_length(request),
              request->url.get());
  // After an abort by a callback the status already says why (7 or 9) and the callback
  // has recorded the cause.
  int32_t status = request->status;
  // Both conditions are needed: a timeout, for example, ends as failed even if the status was
  // something else before.
  bool aborted = result == CURLE_ABORTED_BY_CALLBACK &&
                 (status == HTTPREQUEST_STATUS_CANCELLED || status == HTTPREQUEST_STATUS_FAILEDFILEREAD);
  if (!aborted) request->status = HTTPREQUEST_STATUS_FAILED;
  // Has no effect when a cause was recorded during the transfer. progress_callback sets only the
  // status, so its cancellation gets its kind here.
  request_fail(request, kind_of(request, result), "%s", detail);
}

void request_settle_failure(httprequest *request) noexcept {
  switch (request->status) {
    case HTTPREQUEST_STATUS_CANCELLED:
      // A cancellation explains itself, whatever the transfer reported on its way out.
      if (request->failure != HTTPREQUEST_FAILURE_CANCELLED) settle(request, HTTPREQUEST_FAILURE_CANCELLED, "cancelled");
      return;
    case HTTPREQUEST_STATUS_FAILEDFILEREAD:
      if (request->failure == HTTPREQUEST_FAILURE_NONE)
        settle(request, HTTPREQUEST_FAILURE_LOCAL, "the upload source could not be read");
      return;
    case HTTPREQUEST_STATUS_FAILED:
      // A cause from libcurl or from finalisation is more exact than the guesses below, so those
      // apply only when nothing was recorded.
      if (request->failure != HTTPREQUEST_FAILURE_NONE) return;
      if (request->cacheHints & CACHEHINT_CACHE_ONLY)
        settle(request, HTTPREQUEST_FAILURE_CACHE_MISS, "not in the caches (a cache-only request)");
      else
        settle(request, HTTPREQUEST_FAILURE_OTHER, "the transfer could not be started");
      return;
    // Succeeded means that libcurl completed the exchange, so an error reply lands here too: a 404
    // keeps this status but gets the HTTP kind and a text starting "HTTP 404 from".
    case HTTPREQUEST_STATUS_SUCCEEDED: {
      int32_t code = httprequest_getcode(request);
      if (code >= 400 && request->failure == HTTPREQUEST_FAILURE_NONE)
        settle(request, HTTPREQUEST_FAILURE_HTTP_STATUS, "HTTP %d from %.*s", static_cast<int>(code),
               request_url_log_length(request), request->url.get());
      return;
    }
    // Other statuses, such as created or finalised, imply no failure.
    default:
      return;
  }
}

}  // namespace glinto::http

extern "C" {

GLINTO_API int32_t httprequest_getfailure(const httprequest *request) noexcept {
  return request ? request->failure : HTTPREQUEST_FAILURE_NONE;
}

// The pointer belongs to the request and goes stale when the text is replaced or the request is
// finalised again or released; callers that keep it must copy it.
GLINTO_API const char *httprequest_getfailuretext(const httprequest *request) noexcept {
  return request && request->failureText ? request->failureText.get() : "";
}

// The range check guards the table lookup, so a negative or too large kind gives "unknown".
GLINTO_API const char *httprequest_failurename(int32_t kind) noexcept {
  return kind >= 0 && kind <= HTTPREQUEST_FAILURE_OTHER ? kNames[kind] : "unknown";
}

}  // extern "C"
