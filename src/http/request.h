// The request's record, for the pool and the request's own translation units.
// One owner at a time (the creator, then the pool's driving thread); only the two
// cancellation fields are written from other threads, hence atomic.
#pragma once

#include <curl/curl.h>

#include <glinto/support/array.h>
#include <glinto/support/memory.h>
#include <glinto/http/request.h>
#include <glinto/http/telemetry.h>
#include <glinto/http/urlparams.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "support/owned.h"

namespace glinto::http {

constexpr char kTempSuffix[] = HTTPREQUEST_TEMP_SUFFIX;
constexpr int32_t kMinResponseBuffer = 32768;
constexpr int32_t kMaxResponseBuffer = 2097152;
constexpr char kLogTag[] = "tidewire::httprequest";

}  // namespace glinto::http

struct httprequest {
  // What to fetch.
  int32_t method = HTTPREQUEST_METHOD_GET;
  glinto::OwnedText url;
  glinto::Owned<&urlparams_release> params;  // created on first getParams
  glinto::OwnedText formBody;                // url-encoded POST body, built at finalisation
  int32_t formBodyLength = 0;
  glinto::Owned<&curl_slist_free_all> headerLines;  // as the caller added them
  // headerLines plus the lines the body adds, built at each finalisation.
  glinto::Owned<&curl_slist_free_all> sentHeaders;

  // Limits.
  int32_t connectTimeout = HTTPREQUEST_DEFAULT_CONNECT_TIMEOUT;
  int32_t lowSpeedLimit = HTTPREQUEST_DEFAULT_LOW_SPEED_LIMIT;
  int32_t lowSpeedTime = HTTPREQUEST_DEFAULT_LOW_SPEED_TIME;
  int32_t sslVerify = 1;

  // Cancellation: 0 none, -1 now, above 0 the most bytes still due; the deadline is a
  // monotonic time in nanoseconds (0 none). Written from any thread.
  std::atomic<int32_t> cancelThreshold{0};
  std::atomic<int64_t> cancelDeadline{0};

  // Pool bookkeeping.
  int32_t tag = -1;
  int32_t priority = 0;
  httppool *pool = nullptr;
  struct cacher *cacher = nullptr;
  int32_t cacheHints = 0;
  httprequest *next = nullptr;  // link of the pool's intrusive queues
  int64_t activeTime = 0;       // real-time ns when the pool accepted it; 0 before

  // Upload source.
  glinto::OwnedText uploadFieldName;
  glinto::OwnedText uploadFileName;
  Nchannel *uploadChannel = nullptr;
  int32_t uploadChannelOwned = 0;
  int64_t uploadLength = 0;  // the channel's length at finalisation; -1 unknown
  int64_t uploadSent = 0;

  // Low 32 bits of libcurl's progress counts.
  // Written by the driving thread, read by any (progress shown while the transfer runs).
  std::atomic<int32_t> uploadTotal{0};
  std::atomic<int32_t> uploadNow{0};
  std::atomic<int32_t> downloadTotal{0};
  std::atomic<int32_t> downloadNow{0};

  // Response sinks.
  glinto::Owned<&Nbuffer_fini> responseBuffer;
  glinto::OwnedText content;  // the body once detached from the buffer
  int32_t contentLength = 0;
  Nchannel *userChannel = nullptr;
  int32_t userChannelOwned = 0;
  glinto::OwnedText outputPath;
  glinto::OwnedText outputTempPath;
  Nchannel *outputChannel = nullptr;  // on outputTempPath, opened at the first body byte
  int32_t received = 0;

  // Cache answer (one reference held).
  glinto::Ref<cachedata> cacheData;

  // Completion.
  httprequest_callback completionCallback = nullptr;
  void *privateData = nullptr;
  int32_t completed = 0;
  int32_t status = HTTPREQUEST_STATUS_CREATED;

  // Why it failed (HTTPREQUEST_FAILURE_*): the first cause recorded, which explains the
  // rest; libcurl writes its detail into errorBuffer during the transfer.
  int32_t failure = HTTPREQUEST_FAILURE_NONE;
  glinto::OwnedText failureText;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // Response header lines (owned strings), only when asked for before finalisation.
  glinto::Owned<&NArray_release> responseHeaderLines;

  // Telemetry.
  int32_t telemetryLevel = 0;
  glinto::Ref<httptelemetry> telemetry;

  // Proxy settings copied at finalisation; libcurl keeps pointers into them.
  glinto::OwnedText proxyHost;
  glinto::OwnedText proxyUser;
  glinto::OwnedText proxyPassword;

  // Transfer handles.
  glinto::Owned<&curl_easy_cleanup> easy;
  glinto::Owned<&curl_mime_free> formPost;
};

namespace glinto::http {

// The libcurl handle built by httprequest_finalize (null before, or when it failed).
// A pool that finds none after finalising must still complete the request, with
// status 8, so that its completion callback runs.
inline CURL *request_easy(const httprequest *request) noexcept { return request ? request->easy.get() : nullptr; }

class EasyOptions;

// The method-specific part of finalisation: URL, body and the header lines it adds,
// set through options (which records a refusal). Defined with the bodies; 0, or -1
// when memory runs out.
int32_t request_apply_body(httprequest *request, EasyOptions &options) noexcept;

// libcurl callbacks, defined with the sinks and the upload source.
size_t request_write_callback(char *bytes, size_t size, size_t count, void *request) noexcept;
size_t request_read_callback(char *bytes, size_t size, size_t count, void *request) noexcept;

// Called by the release: flushes and closes the output channel and moves the
// temporary file into place when nothing exists at the output path.
void request_finish_output(httprequest *request) noexcept;
// Forgets the sinks and the upload source (owned channels released).
void request_drop_sinks(httprequest *request) noexcept;

// Failures (request_failure.cpp). request_fail records a kind and a text (printf
// format) unless a cause is known already.
void request_fail(httprequest *request, int32_t kind, const char *format, ...) noexcept
    __attribute__((format(printf, 3, 4)));
// A transfer that libcurl ended with result: status 8 unless a callback's abort has
// set 7 or 9 already, the kind and text, and (with a tag) one log line under it naming
// the URL without its query.
void request_transfer_failed(httprequest *request, CURLcode result, const char *tag) noexcept;
// At release: the kinds that follow from the status alone (cancelled, upload source,
// HTTP error code, cache-only miss), for paths that set only a status.
void request_settle_failure(httprequest *request) noexcept;
// The URL's length without query or fragment, for log lines (the query may carry
// credentials).
int request_url_log_length(const httprequest *request) noexcept;

}  // namespace glinto::http
