// Performing one request on the calling thread.
#include <glinto/http/pool.h>

#include <cstring>

#include "http/request.h"
#include "support/log.h"
#include "support/owned.h"

extern "C" GLINTO_API const char *httprequest_getRequest(httppool *pool, httprequest *request,
                                                         int32_t *length) noexcept {
  if (length) *length = 0;
  if (!request) return nullptr;
  // A temporary pool runs the engine's one-time initialisation; the request stays
  // unattached, so it shares nothing with other requests.
  glinto::Owned<&httppool_release> temporary;
  if (!pool) {
    temporary.reset(httppool_create());
    if (!temporary) return nullptr;
  }
  if (httprequest_finalize(request) != 0) return nullptr;

  CURLcode result = curl_easy_perform(request->easy.get());
  if (result != CURLE_OK) {
    // Without its query: a caller's URL may carry credentials there.
    glinto::log_error(glinto::http::kLogTag, "error: unable to request data from %.*s",
                      glinto::http::request_url_log_length(request), request->url.get());
    glinto::log_error(glinto::http::kLogTag, "curl error: %s", curl_easy_strerror(result));
    glinto::http::request_transfer_failed(request, result, nullptr);
    return nullptr;
  }
  request->status = HTTPREQUEST_STATUS_SUCCEEDED;
  if (httprequest_getcode(request) != 200) return nullptr;
  return httprequest_getcontent(request, length);
}
