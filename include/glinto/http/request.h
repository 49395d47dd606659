/* One HTTP transfer: configuration, bodies, sinks, status and response. */
#ifndef GLINTO_HTTP_REQUEST_H
#define GLINTO_HTTP_REQUEST_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/support/memory.h>
#include <glinto/http/urlparams.h>

GLINTO_BEGIN_DECLS

typedef struct httprequest httprequest;
/* Declared again by their own headers; C11 and C++ allow the repetition. */
typedef struct httppool httppool;
typedef struct Nchannel Nchannel;
typedef struct httptelemetry httptelemetry;
/* A pool's cacher (see <glinto/http/pool.h>); a request only carries a pointer to it. */
struct cacher;

/* Methods. */
#define HTTPREQUEST_METHOD_GET 0
#define HTTPREQUEST_METHOD_POST 1
#define HTTPREQUEST_METHOD_MULTIPART 2

/* Status values. */
#define HTTPREQUEST_STATUS_CREATED 0
#define HTTPREQUEST_STATUS_FINALIZED 1
/* The transfer ended without a libcurl error (any HTTP code), or a cacher answered. */
#define HTTPREQUEST_STATUS_SUCCEEDED 2
#define HTTPREQUEST_STATUS_CANCELLED 7
#define HTTPREQUEST_STATUS_FAILED 8
#define HTTPREQUEST_STATUS_FAILEDFILEREAD 9

/* Defaults and limits. */
#define HTTPREQUEST_DEFAULT_CONNECT_TIMEOUT 15
#define HTTPREQUEST_DEFAULT_LOW_SPEED_LIMIT 1024
#define HTTPREQUEST_DEFAULT_LOW_SPEED_TIME 15
#define HTTPREQUEST_TEMP_SUFFIX ".part"

/* The body record by which a cacher answers a request. An nobject created with a count
 * of 0 (its creator retains it); data is freed with Nmem_free when it is destroyed. */
typedef struct cachedata {
  nobject object;
  char *data;
  int32_t length;
} cachedata;

GLINTO_API cachedata *cachedata_create(void) GLINTO_NOEXCEPT;
/* The record's destroy function, run by nobject_release; callers use nobject_release. */
GLINTO_API void cachedata_release(void *data) GLINTO_NOEXCEPT;

/* Runs once, when the request is released (also for requests that never ran or were
 * cancelled). The response is readable while it runs; it must not release the request. */
typedef int32_t (*httprequest_callback)(httprequest *request);

/* Every operation accepts a null request and then does nothing. */

/* Null for a null or empty URL. Defaults: GET, status 0, tag -1, TLS verification on,
 * connect timeout 15 s, failure below 1024 bytes/s for 15 s. */
GLINTO_API httprequest *httprequest_create(const char *url) GLINTO_NOEXCEPT;
/* Builds the libcurl handle; 0, or -1 (status unchanged) when none can be made. */
GLINTO_API int32_t httprequest_finalize(httprequest *request) GLINTO_NOEXCEPT;
/* Used by the pool: telemetry when enabled, then the release. */
GLINTO_API int32_t httprequest_completed(httprequest *request) GLINTO_NOEXCEPT;
/* Moves a finished output file into place, runs the completion callback, frees all. */
GLINTO_API int32_t httprequest_release(httprequest *request) GLINTO_NOEXCEPT;

/* Configuration, before the request is added to a pool. */
GLINTO_API int32_t httprequest_setMethod(httprequest *request, int32_t method) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_getMethod(const httprequest *request) GLINTO_NOEXCEPT;
/* The request's own list, created on first use; null when memory runs out. */
GLINTO_API urlparams *httprequest_getParams(httprequest *request) GLINTO_NOEXCEPT;
/* Appends a complete header line ("Name: value", or "Name:" to suppress one). */
GLINTO_API int32_t httprequest_addheaderline(httprequest *request, const char *line) GLINTO_NOEXCEPT;
/* 0 or less means 15. */
GLINTO_API int32_t httprequest_setConnectTimeout(httprequest *request, int32_t seconds) GLINTO_NOEXCEPT;
/* A limit below 1 means 1024, a time below 1 means 15. */
GLINTO_API int32_t httprequest_setMinSpeed(httprequest *request, int32_t bytesPerSecond,
                                           int32_t seconds) GLINTO_NOEXCEPT;
/* Returns the previous flag. */
GLINTO_API int32_t httprequest_setsslverify(httprequest *request, int32_t flag) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_getsslverify(const httprequest *request) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_settag(httprequest *request, int32_t tag) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_gettag(const httprequest *request) GLINTO_NOEXCEPT;
/* Non-zero: the request goes to the front of its pool's queues. */
GLINTO_API httprequest *httprequest_setpriority(httprequest *request, int32_t priority) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_getpriority(const httprequest *request) GLINTO_NOEXCEPT;
GLINTO_API httprequest *httprequest_setcachehints(httprequest *request, int32_t hints) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_getcachehints(const httprequest *request) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_setcallback(httprequest *request, httprequest_callback callback) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_setprivate(httprequest *request, void *data) GLINTO_NOEXCEPT;
GLINTO_API void *httprequest_getprivate(const httprequest *request) GLINTO_NOEXCEPT;
/* Above 0: timing and byte counts are collected at completion. */
GLINTO_API int32_t httprequest_settelemetrylevel(httprequest *request, int32_t level) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_gettelemetrylevel(const httprequest *request) GLINTO_NOEXCEPT;
/* Keeps the response's header lines (status lines included); call before finalisation. */
GLINTO_API int32_t httprequest_collectresponseheaders(httprequest *request) GLINTO_NOEXCEPT;

/* Used by the pool. */
GLINTO_API httprequest *httprequest_setpool(httprequest *request, httppool *pool) GLINTO_NOEXCEPT;
GLINTO_API httprequest *httprequest_setcacher(httprequest *request, struct cacher *cacher) GLINTO_NOEXCEPT;
/* Stamps the moment the pool accepted the request (real-time clock). */
GLINTO_API int32_t httprequest_setactive(httprequest *request) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_setstatus(httprequest *request, int32_t status) GLINTO_NOEXCEPT;

/* Upload sources and response sinks. */
/* Replaces the body source of a streamed POST or the file part of a multipart POST.
 * An owned channel is released with the request; all nulls clear the source. 0, or -1
 * when memory runs out (the source is cleared and the channel stays the caller's). */
GLINTO_API int32_t httprequest_setUploadFile(httprequest *request, const char *fieldName, const char *fileName,
                                             Nchannel *channel, int32_t owned) GLINTO_NOEXCEPT;
/* Sends the body to channel. The previous channel is flushed and handed back, or
 * released (result null) when it was owned. */
GLINTO_API Nchannel *httprequest_setchannel(httprequest *request, Nchannel *channel, int32_t owned) GLINTO_NOEXCEPT;
/* Writes the body to path + ".part", renamed to path when the request completes unless
 * a file already exists there. Returns the stored copy of path, or null. */
GLINTO_API const char *httprequest_outputfile(httprequest *request, const char *path) GLINTO_NOEXCEPT;

/* Cancellation, from any thread, also while the transfer runs. */
GLINTO_API int32_t httprequest_cancel(httprequest *request) GLINTO_NOEXCEPT;
/* Cancels when more than bytes are still due (or the body outgrows its announced size),
 * or once milliseconds have passed (0: no deadline). Negative arguments cancel now;
 * (0, 0) withdraws an earlier cancellation. */
GLINTO_API int32_t httprequest_cancelifcostly(httprequest *request, int32_t bytes,
                                              int32_t milliseconds) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_isCancelRequested(const httprequest *request) GLINTO_NOEXCEPT;

/* Results, valid from completion until the end of the completion callback. */
GLINTO_API int32_t httprequest_status(const httprequest *request) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_success(const httprequest *request) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_cancelled(const httprequest *request) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_failedfileread(const httprequest *request) GLINTO_NOEXCEPT;
/* The HTTP code when the status is 2 (200 for a cache answer), else -1. */
GLINTO_API int32_t httprequest_getcode(const httprequest *request) GLINTO_NOEXCEPT;
/* The body held in memory (or the cache data's), owned by the request; null and 0 when
 * it went to a channel or file or there is none. */
GLINTO_API const char *httprequest_getcontent(httprequest *request, int32_t *length) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_getlength(const httprequest *request) GLINTO_NOEXCEPT;
GLINTO_API const char *httprequest_geturl(const httprequest *request) GLINTO_NOEXCEPT;
GLINTO_API const char *httprequest_getresponseheaderline(const httprequest *request, int32_t index) GLINTO_NOEXCEPT;
/* The number of cookies the transfer's cookie engine knows; -1 without a handle. */
GLINTO_API int32_t httprequest_getcookies(httprequest *request) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_getpostlength(const httprequest *request) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_getpostprogress(const httprequest *request) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_getresponselength(const httprequest *request) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_getresponseprogress(const httprequest *request) GLINTO_NOEXCEPT;
GLINTO_API int32_t httprequest_fromcache(const httprequest *request) GLINTO_NOEXCEPT;
/* A cacher's answer: status 2, the data retained. -1 (nothing changed) when the body
 * is bound for a channel or file or has already been received. */
GLINTO_API int32_t httprequest_setcacheresponsedata(httprequest *request, cachedata *data) GLINTO_NOEXCEPT;
GLINTO_API cachedata *httprequest_getcacheresponsedata(const httprequest *request) GLINTO_NOEXCEPT;
/* Retained for the caller (nobject_release); null when none was collected. */
GLINTO_API httptelemetry *httprequest_gettelemetry(const httprequest *request) GLINTO_NOEXCEPT;

/* Why a request failed: a kind that stays stable across releases, and a text for
 * people (libcurl's error detail and the library's own). Both are readable from
 * completion until the request is released; a request that succeeded with an HTTP
 * code below 400, or never ran, has kind NONE and an empty text. */
#define HTTPREQUEST_FAILURE_NONE 0
#define HTTPREQUEST_FAILURE_RESOLVE 1      /* the host name (or the proxy's) did not resolve */
#define HTTPREQUEST_FAILURE_CONNECT 2      /* connection refused, unreachable, reset or broken */
#define HTTPREQUEST_FAILURE_TIMEOUT 3      /* connect timeout, or slower than the minimum speed */
#define HTTPREQUEST_FAILURE_TLS_VERIFY 4   /* the server's certificate or host name did not verify */
#define HTTPREQUEST_FAILURE_TLS 5          /* any other TLS failure (handshake, CA file, ...) */
#define HTTPREQUEST_FAILURE_PROXY 6        /* the proxy refused, failed or could not be reached */
#define HTTPREQUEST_FAILURE_REDIRECTS 7    /* too many redirects */
#define HTTPREQUEST_FAILURE_HTTP_STATUS 8  /* the server answered with an HTTP code of 400 or more */
#define HTTPREQUEST_FAILURE_CANCELLED 9    /* cancelled by the caller or by a cancellation rule */
#define HTTPREQUEST_FAILURE_LOCAL 10       /* a local file or channel could not be read or written */
#define HTTPREQUEST_FAILURE_NO_MEMORY 11   /* out of memory */
#define HTTPREQUEST_FAILURE_PROTOCOL 12    /* the server's answer broke the protocol, or none came */
#define HTTPREQUEST_FAILURE_CACHE_MISS 13  /* a cache-only request found nothing in the caches */
#define HTTPREQUEST_FAILURE_OTHER 14       /* anything else (a libcurl error the list does not name) */

/* The kind [HTTPREQUEST_FAILURE_NONE]. */
GLINTO_API int32_t httprequest_getfailure(const httprequest *request) GLINTO_NOEXCEPT;
/* The text, owned by the request; "" when there is none (and for a null request). */
GLINTO_API const char *httprequest_getfailuretext(const httprequest *request) GLINTO_NOEXCEPT;
/* A short fixed name of a kind ("resolve", "tls-verify", ...); "unknown" for other values. */
GLINTO_API const char *httprequest_failurename(int32_t kind) GLINTO_NOEXCEPT;

/* Performs the request on the calling thread (a null pool: a temporary one). The body of
 * an HTTP 200 (owned by the request, which stays the caller's), else null. */
GLINTO_API const char *httprequest_getRequest(httppool *pool, httprequest *request, int32_t *length) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
