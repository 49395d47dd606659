// Creation, configuration, cancellation, results and end of life of a request.
#include "http/request.h"

#include <glinto/support/channel.h>
#include <glinto/support/time.h>

#include <cstring>
#include <new>
#include <utility>

using glinto::OwnedText;

namespace {

// In nanoseconds, as the deadline sum in httprequest_cancelifcostly takes it. Deadlines need this
// clock because a change of the wall clock would shift them; httprequest_setactive stamps with the
// realtime clock instead.
int64_t monotonic_now() noexcept { return static_cast<int64_t>(Ntime(NTIME_MONOTONIC)); }

// The one way a request ends, whether through httprequest_completed or httprequest_release. The
// callback runs on both paths, so it can meet a request that never finished.
void release_request(httprequest *request) noexcept {
  // Takes ownership at once and deletes the request on return, after the resets below. The
  // completion callback must therefore not complete or release the same request: that would free
  // it twice.
  std::unique_ptr<httprequest> owned(request);
  // The completion callback sees the final state: sinks flushed, the file in place.
  if (request->userChannel) NchannelFlush(request->userChannel);
  // Set only by httprequest_completed, so a request that is merely released skips this step.
  if (request->completed) glinto::http::request_finish_output(request);
  glinto::http::request_settle_failure(request);
  if (request->completionCallback) request->completionCallback(request);

  glinto::http::request_drop_sinks(request);
  // The easy handle goes before the lists and the form that it points into.
  request->easy.reset();
  request->formPost.reset();
  request->headerLines.reset();
  request->sentHeaders.reset();
}

}  // namespace

extern "C" {

// The text is copied, so the caller keeps its own url. A null or empty url, or a failed
// allocation, gives null, and the half-built request is freed by its unique_ptr.
GLINTO_API httprequest *httprequest_create(const char *url) noexcept {
  if (!url || !*url) return nullptr;
  std::unique_ptr<httprequest> request(new (std::nothrow) httprequest);
  if (!request) return nullptr;
  request->url.reset(Nmem_strdup(url));
  if (!request->url) return nullptr;
  return request.release();
}

// The pool ends requests here, from its done queue and its cancelled queue. Metrics are processed
// first, while the request still exists and before the callback runs. The pointer is dead once
// this returns.
GLINTO_API int32_t httprequest_completed(httprequest *request) noexcept {
  if (!request) return -1;
  if (request->telemetryLevel > 0) httrequest_process_metrics(request);
  request->completed = 1;
  release_request(request);
  return 0;
}

// Ends a request without marking it completed, so no metrics are processed and the output is not
// finished. Null gives 1, not the -1 that httprequest_completed returns.
GLINTO_API int32_t httprequest_release(httprequest *request) noexcept {
  if (!request) return 1;
  release_request(request);
  return 0;
}

GLINTO_API int32_t httprequest_setMethod(httprequest *request, int32_t method) noexcept {
  if (!request) return 0;
  int32_t previous = request->method;
  request->method = method;
  return previous;
}

GLINTO_API int32_t httprequest_getMethod(const httprequest *request) noexcept { return request ? request->method : 0; }

// Created on first use and owned by the request. If creation fails the result is null, and the
// next call tries again.
GLINTO_API urlparams *httprequest_getParams(httprequest *request) noexcept {
  if (!request) return nullptr;
  if (!request->params) request->params.reset(urlparams_create());
  return request->params.get();
}

GLINTO_API int32_t httprequest_addheaderline(httprequest *request, const char *line) noexcept {
  if (!request || !line) return -1;
  // libcurl copies the line and returns the head of the list: a new head for the first line, the
  // same one afterwards. On failure it returns null and the existing list stays valid and owned.
  curl_slist *grown = curl_slist_append(request->headerLines.get(), line);
  if (!grown) return -1;
  (void)request->headerLines.release();
  // Ownership had to be let go before this: with the old pointer still held, reset would free the
  // very list that grown points to.
  request->headerLines.reset(grown);
  return 0;
}

GLINTO_API int32_t httprequest_setConnectTimeout(httprequest *request, int32_t seconds) noexcept {
  if (!request) return -1;
  request->connectTimeout = seconds > 0 ? seconds : HTTPREQUEST_DEFAULT_CONNECT_TIMEOUT;
  return 0;
}

// The two values fall back to their defaults separately: 0 bytes with 30 seconds keeps the default
// speed limit but uses the 30 seconds.
GLINTO_API int32_t httprequest_setMinSpeed(httprequest *request, int32_t bytesPerSecond, int32_t seconds) noexcept {
  if (!request) return -1;
  request->lowSpeedLimit = bytesPerSecond >= 1 ? bytesPerSecond : HTTPREQUEST_DEFAULT_LOW_SPEED_LIMIT;
  request->lowSpeedTime = seconds >= 1 ? seconds : HTTPREQUEST_DEFAULT_LOW_SPEED_TIME;
  return 0;
}

// Any nonzero flag is stored as 1. The previous value is returned so a caller can restore it; 0
// can also mean a null request.
GLINTO_API int32_t httprequest_setsslverify(httprequest *request, int32_t flag) noexcept {
  if (!request) return 0;
  int32_t previous = request->sslVerify;
  request->sslVerify = flag ? 1 : 0;
  return previous;
}

GLINTO_API int32_t httprequest_getsslverify(const httprequest *request) noexcept {
  return request ? request->sslVerify : 0;
}

// Tags group requests for httppool_canceltagifcostly, which refuses negative ones, so a request
// with a negative tag cannot be cancelled by tag.
GLINTO_API int32_t httprequest_settag(httprequest *request, int32_t tag) noexcept {
  if (!request) return -1;
  request->tag = tag;
  return 0;
}

GLINTO_API int32_t httprequest_gettag(const httprequest *request) noexcept { return request ? request->tag : -1; }

GLINTO_API httprequest *httprequest_setpriority(httprequest *request, int32_t priority) noexcept {
  if (request) request->priority = priority;
  return request;
}

GLINTO_API int32_t httprequest_getpriority(const httprequest *request) noexcept {
  return request ? request->priority : 0;
}

GLINTO_API httprequest *httprequest_setcachehints(httprequest *request, int32_t hints) noexcept {
  if (request) request->cacheHints = hints;
  return request;
}

GLINTO_API int32_t httprequest_getcachehints(const httprequest *request) noexcept {
  return request ? request->cacheHints : 0;
}

GLINTO_API int32_t httprequest_setcallback(httprequest *request, httprequest_callback callback) noexcept {
  if (!request) return -1;
  request->completionCallback = callback;
  return 0;
}

GLINTO_API int32_t httprequest_setprivate(httprequest *request, void *data) noexcept {
  if (!request) return -1;
  request->privateData = data;
  return 0;
}

GLINTO_API void *httprequest_getprivate(const httprequest *request) noexcept {
  return request ? request->privateData : nullptr;
}

GLINTO_API int32_t httprequest_settelemetrylevel(httprequest *request, int32_t level) noexcept {
  if (!request) return -1;
  request->telemetryLevel = level;
  return 0;
}

GLINTO_API int32_t httprequest_gettelemetrylevel(const httprequest *request) noexcept {
  return request ? request->telemetryLevel : -1;
}

// Without this call httprequest_getresponseheaderline has no list to read and returns null. A
// repeated call keeps the lines already collected.
GLINTO_API int32_t httprequest_collectresponseheaders(httprequest *request) noexcept {
  if (!request || request->responseHeaderLines) return 0;
  NArray *lines = NArray_createLength(10);
  if (!lines) return -1;
  // The array frees its elements with Nmem_free, so each line put into it must come from the
  // matching allocator.
  NArray_setElementReleaseFunc(lines, Nmem_free);
  request->responseHeaderLines.reset(lines);
  return 0;
}

GLINTO_API httprequest *httprequest_setpool(httprequest *request, httppool *pool) noexcept {
  if (request) request->pool = pool;
  return request;
}

GLINTO_API httprequest *httprequest_setcacher(httprequest *request, struct cacher *cacher) noexcept {
  if (request) request->cacher = cacher;
  return request;
}

GLINTO_API int32_t httprequest_setactive(httprequest *request) noexcept {
  if (!request) return -1;
  request->activeTime = static_cast<int64_t>(Ntime(NTIME_REALTIME));
  return 0;
}

GLINTO_API int32_t httprequest_setstatus(httprequest *request, int32_t status) noexcept {
  if (request) request->status = status;
  return 0;
}

// A threshold of -1 means cancel outright; abort_cancelled looks for exactly this value among the
// running requests.
GLINTO_API int32_t httprequest_cancel(httprequest *request) noexcept {
  if (!request) return -1;
  request->cancelDeadline.store(0, std::memory_order_relaxed);
  // Stored last and with release order: a thread that reads this threshold with acquire order also
  // sees the deadline stored before it.
  request->cancelThreshold.store(-1, std::memory_order_release);
  return 0;
}

// A negative limit turns this into an outright cancel. Otherwise the request carries a byte
// threshold and a deadline, with 0 standing for no deadline.
GLINTO_API int32_t httprequest_cancelifcostly(httprequest *request, int32_t bytes, int32_t milliseconds) noexcept {
  if (!request) return -1;
  if (bytes < 0 || milliseconds < 0) return httprequest_cancel(request);
  // The cast comes before the multiplication because 3000 ms is 3,000,000,000 ns, more than an
  // int32_t can hold.
  int64_t deadline = milliseconds ? monotonic_now() + static_cast<int64_t>(milliseconds) * 1000000 : 0;
  request->cancelDeadline.store(deadline, std::memory_order_relaxed);
  request->cancelThreshold.store(bytes, std::memory_order_release);
  return 0;
}

// Any nonzero threshold counts, conditional ones included. The pool therefore drops a still queued
// request even when its cancellation depends on cost, while a running one is detached early only
// at -1.
GLINTO_API int32_t httprequest_isCancelRequested(const httprequest *request) noexcept {
  return request && request->cancelThreshold.load(std::memory_order_acquire) != 0 ? 1 : 0;
}

GLINTO_API int32_t httprequest_status(const httprequest *request) noexcept { return request ? request->status : 0; }

GLINTO_API int32_t httprequest_success(const httprequest *request) noexcept {
  return request && request->status == HTTPREQUEST_STATUS_SUCCEEDED ? 1 : 0;
}

GLINTO_API int32_t httprequest_cancelled(const httprequest *request) noexcept {
  return request && request->status == HTTPREQUEST_STATUS_CANCELLED ? 1 : 0;
}

GLINTO_API int32_t httprequest_failedfileread(const httprequest *request) noexcept {
  return request && request->status == HTTPREQUEST_STATUS_FAILEDFILEREAD ? 1 : 0;
}

// Only a succeeded request has a code; every other status gives -1.
GLINTO_API int32_t httprequest_getcode(const httprequest *request) noexcept {
  if (!request || request->status != HTTPREQUEST_STATUS_SUCCEEDED) return -1;
  // Without an easy handle no transfer can be asked, so cached data stands in for a response and
  // counts as 200.
  if (!request->easy) return request->cacheData ? 200 : -1;
  long code = 0;
  if (curl_easy_getinfo(request->easy.get(), CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) return -1;
  return code < 0 || code >= 65536 ? -1 : static_cast<int32_t>(code);
}

GLINTO_API int32_t httprequest_getlength(const httprequest *request) noexcept {
  return request ? request->received : 0;
}

GLINTO_API const char *httprequest_geturl(const httprequest *request) noexcept {
  return request ? request->url.get() : nullptr;
}

// The text belongs to the request's array and must not be used after the request ends.
GLINTO_API const char *httprequest_getresponseheaderline(const httprequest *request, int32_t index) noexcept {
  if (!request || !request->responseHeaderLines || index < 0) return nullptr;
  if (index >= NArray_length(request->responseHeaderLines.get())) return nullptr;
  return static_cast<const char *>(NArray_get(request->responseHeaderLines.get(), index));
}

// Counts the cookies the easy handle knows, not just those of the last response. Without a handle
// the result is -1, while no cookies gives 0.
GLINTO_API int32_t httprequest_getcookies(httprequest *request) noexcept {
  if (!request || !request->easy) return -1;
  curl_slist *cookies = nullptr;
  if (curl_easy_getinfo(request->easy.get(), CURLINFO_COOKIELIST, &cookies) != CURLE_OK) return -1;
  int32_t count = 0;
  for (curl_slist *c = cookies; c; c = c->next) count++;
  // libcurl builds this list for the caller, who has to free it; a null list is accepted.
  curl_slist_free_all(cookies);
  return count;
}

// The progress counters are relaxed atomics, readable while a transfer updates them. Each is read
// on its own, so a total and its progress may stem from different moments.
GLINTO_API int32_t httprequest_getpostlength(const httprequest *request) noexcept {
  return request ? request->uploadTotal.load(std::memory_order_relaxed) : 0;
}

GLINTO_API int32_t httprequest_getpostprogress(const httprequest *request) noexcept {
  return request ? request->uploadNow.load(std::memory_order_relaxed) : 0;
}

GLINTO_API int32_t httprequest_getresponselength(const httprequest *request) noexcept {
  return request ? request->downloadTotal.load(std::memory_order_relaxed) : 0;
}

GLINTO_API int32_t httprequest_getresponseprogress(const httprequest *request) noexcept {
  return request ? request->downloadNow.load(std::memory_order_relaxed) : 0;
}

GLINTO_API int32_t httprequest_fromcache(const httprequest *request) noexcept {
  return request && request->cacheData ? 1 : 0;
}

// How a cacher answers a lookup. Success changes the status, which makes lookup_done put the
// request into the done queue; after a refusal it stays as it was, and a request still in the
// created state goes on to the network unless it is cache-only.
GLINTO_API int32_t httprequest_setcacheresponsedata(httprequest *request, cachedata *data) noexcept {
  if (!request) return 0;
  // A cacher cannot answer a request whose body is bound for a channel or a file.
  if (!data || request->responseBuffer || request->content || request->userChannel || request->outputChannel ||
      request->outputPath || request->outputTempPath)
    return -1;
  // Retained before any field changes, so a failure leaves the request untouched.
  auto held = glinto::Ref<cachedata>::retain(data);
  if (!held) return -1;
  request->cacheData = std::move(held);
  request->status = HTTPREQUEST_STATUS_SUCCEEDED;
  request->received = data->length;
  return 0;
}

// Borrowed: no reference is added, so a caller who needs the data beyond the request's life must
// retain it.
GLINTO_API cachedata *httprequest_getcacheresponsedata(const httprequest *request) noexcept {
  return request ? request->cacheData.get() : nullptr;
}

// Unlike the cached data, this comes with a reference of its own, which the caller must release;
// it stays valid after the request is gone.
GLINTO_API httptelemetry *httprequest_gettelemetry(const httprequest *request) noexcept {
  if (!request || !request->telemetry) return nullptr;
  return glinto::Ref<httptelemetry>::retain(request->telemetry.get()).release();
}

}  // extern "C"
