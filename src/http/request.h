// The request's record, for the pool and the request's own translation units.
// One owner at a time (the creator, then the pool's driving thread); only the two
// cancellation fields are written from other threads, hence atomic.
#pragma once

#include <curl/curl.h>

#include <glinto/corva/array.h>
#include <glinto/corva/memory.h>
#include <glinto/tidewire/request.h>
#include <glinto/tidewire/telemetry.h>
#include <glinto/tidewire/urlparams.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace tidewire {

struct MemFree {
  void operator()(void *p) const noexcept { Nmem_free(p); }
};
using OwnedString = std::unique_ptr<char, MemFree>;

struct ParamsRelease {
  void operator()(urlparams *p) const noexcept { urlparams_release(p); }
};
struct SlistFree {
  void operator()(curl_slist *p) const noexcept { curl_slist_free_all(p); }
};
struct EasyCleanup {
  void operator()(CURL *p) const noexcept { curl_easy_cleanup(p); }
};
struct MimeFree {
  void operator()(curl_mime *p) const noexcept { curl_mime_free(p); }
};
struct BufferFini {
  void operator()(Nbuffer *p) const noexcept { Nbuffer_fini(p); }
};
struct ArrayRelease {
  void operator()(NArray *p) const noexcept { NArray_release(p); }
};
struct ObjectRelease {
  void operator()(void *p) const noexcept { nobject_release(p); }
};

constexpr char kTempSuffix[] = HTTPREQUEST_TEMP_SUFFIX;
constexpr int32_t kMinResponseBuffer = 32768;
constexpr int32_t kMaxResponseBuffer = 2097152;
constexpr char kLogTag[] = "tidewire::httprequest";

}  // namespace tidewire

struct httprequest {
  // What to fetch.
  int32_t method = HTTPREQUEST_METHOD_GET;
  tidewire::OwnedString url;
  std::unique_ptr<urlparams, tidewire::ParamsRelease> params;  // created on first getParams
  tidewire::OwnedString formBody;  // url-encoded POST body, built at finalisation
  int32_t formBodyLength = 0;
  std::unique_ptr<curl_slist, tidewire::SlistFree> headerLines;  // as the caller added them
  // headerLines plus the lines the body adds, built at each finalisation.
  std::unique_ptr<curl_slist, tidewire::SlistFree> sentHeaders;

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
  tidewire::OwnedString uploadFieldName;
  tidewire::OwnedString uploadFileName;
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
  std::unique_ptr<Nbuffer, tidewire::BufferFini> responseBuffer;
  tidewire::OwnedString content;  // the body once detached from the buffer
  int32_t contentLength = 0;
  Nchannel *userChannel = nullptr;
  int32_t userChannelOwned = 0;
  tidewire::OwnedString outputPath;
  tidewire::OwnedString outputTempPath;
  Nchannel *outputChannel = nullptr;  // on outputTempPath, opened at the first body byte
  int32_t received = 0;

  // Cache answer (one reference held).
  std::unique_ptr<cachedata, tidewire::ObjectRelease> cacheData;

  // Completion.
  httprequest_callback completionCallback = nullptr;
  void *privateData = nullptr;
  int32_t completed = 0;
  int32_t status = HTTPREQUEST_STATUS_CREATED;

  // Response header lines (owned strings), only when asked for before finalisation.
  std::unique_ptr<NArray, tidewire::ArrayRelease> responseHeaderLines;

  // Telemetry.
  int32_t telemetryLevel = 0;
  std::unique_ptr<httptelemetry, tidewire::ObjectRelease> telemetry;

  // Proxy settings copied at finalisation; libcurl keeps pointers into them.
  tidewire::OwnedString proxyHost;
  tidewire::OwnedString proxyUser;
  tidewire::OwnedString proxyPassword;

  // Transfer handles.
  std::unique_ptr<CURL, tidewire::EasyCleanup> easy;
  std::unique_ptr<curl_mime, tidewire::MimeFree> formPost;
};

namespace tidewire {

// The libcurl handle built by httprequest_finalize (null before, or when it failed).
// A pool that finds none after finalising must still complete the request, with
// status 8, so that its completion callback runs.
inline CURL *request_easy(const httprequest *request) noexcept {
  return request ? request->easy.get() : nullptr;
}

// The method-specific part of finalisation: URL, body and the header lines it adds.
// Defined with the bodies; 0, or -1 when memory runs out.
int32_t request_apply_body(httprequest *request) noexcept;

// libcurl callbacks, defined with the sinks and the upload source.
size_t request_write_callback(char *bytes, size_t size, size_t count, void *request) noexcept;
size_t request_read_callback(char *bytes, size_t size, size_t count, void *request) noexcept;

// Called by the release: flushes and closes the output channel and moves the
// temporary file into place when nothing exists at the output path.
void request_finish_output(httprequest *request) noexcept;
// Forgets the sinks and the upload source (owned channels released).
void request_drop_sinks(httprequest *request) noexcept;

}  // namespace tidewire
