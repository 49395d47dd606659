/* Pools of requests over one libcurl multi handle; the cacher protocol. */
#ifndef GLINTO_HTTP_POOL_H
#define GLINTO_HTTP_POOL_H

#include <stdint.h>
#include <sys/select.h>
#include <glinto/export.h>
#include <glinto/http/request.h>

GLINTO_BEGIN_DECLS

typedef struct httppool httppool;
typedef struct httppoollooper httppoollooper;

/* Cache hints: a per-request bit set (httprequest_setcachehints). The pool reads only
 * CACHEHINT_CACHE_ONLY; the others are for the cachers. */
#define CACHEHINT_EVICT_FIRST 1 /* the entry goes on the list that gives up most evictions */
#define CACHEHINT_SKIP_LOOKUP 2 /* the cacher answers "not found" at once */
#define CACHEHINT_NO_STORE 4    /* the cacher ignores the request's events */
#define CACHEHINT_CACHE_ONLY 8  /* a miss completes with status 8, without network traffic */

/* Events passed to a cacher's notify. */
#define CACHER_EVENT_NETWORK 0   /* going to the network: after a miss, and again when attached */
#define CACHER_EVENT_BYTES 1     /* body bytes arrived (bytes, length) */
#define CACHER_EVENT_DONE 2      /* the transfer ended and the status is not 7 */
#define CACHER_EVENT_CANCELLED 3 /* cancelled: aborted with status 7, or dropped before it started */

/* The pool's half of a lookup. The cacher calls it exactly once per lookup, from any
 * thread, possibly before its lookup returns, passing back the context it was given.
 * With retry 0 the request's status says what happened: 0 is a miss, 2 an answer
 * (httprequest_setcacheresponsedata). Retry 1 offers the request to the cacher again. */
typedef void (*cacher_done_fn)(httprequest *request, int32_t retry, void *context);

struct cacher;
/* Called on the pool's driving thread without any pool lock held. */
typedef void (*cacher_lookup_fn)(struct cacher *self, httprequest *request, cacher_done_fn done, void *context);
/* Called on the pool's driving thread without any pool lock held; bytes and length only
 * for CACHER_EVENT_BYTES. */
typedef void (*cacher_notify_fn)(struct cacher *self, httprequest *request, int32_t event, const char *bytes,
                                 int32_t length);

/* A cacher is any record that begins with these two operations: embed it as the first
 * member of a cache and hand its address to httppool_setcacher. A null lookup makes the
 * pool send every request straight to the network; notify may be null. */
typedef struct cacher {
  cacher_lookup_fn lookup;
  cacher_notify_fn notify;
} cacher;

/* Process-wide libcurl start-up with the support library's allocators, once and
 * thread-safe: 0 ready, 1 failed. httppool_create calls it. */
GLINTO_API int32_t httppool_init(void) GLINTO_NOEXCEPT;
/* Undoes httppool_init when no pool or request is left; 0. */
GLINTO_API int32_t httppool_fini(void) GLINTO_NOEXCEPT;

/* Null when start-up fails or memory runs out. Defaults: 50 requests at once, 10
 * connections, 3 per host, 30 kept alive, DNS cache 60 s, no user agent, no pipelining. */
GLINTO_API httppool *httppool_create(void) GLINTO_NOEXCEPT;
/* Completes every request still queued or running with status 7, then frees the pool.
 * No thread may drive the pool any more (stop its looper first); 0. */
GLINTO_API int32_t httppool_release(httppool *pool) GLINTO_NOEXCEPT;

/* Settings, from any thread: 0, or -1 for a null pool. The connection limits are applied
 * by the driving thread at its next pass; pipelining only before the pool first runs. */
GLINTO_API int32_t httppool_setmaxrequests(httppool *pool, int32_t count) GLINTO_NOEXCEPT;
GLINTO_API int32_t httppool_setmaxconnections(httppool *pool, int32_t count) GLINTO_NOEXCEPT;
GLINTO_API int32_t httppool_setmaxhostconnections(httppool *pool, int32_t count) GLINTO_NOEXCEPT;
GLINTO_API int32_t httppool_setkeepalivepoolsize(httppool *pool, int32_t count) GLINTO_NOEXCEPT;
GLINTO_API int32_t httppool_setdnscachetimeout(httppool *pool, int32_t seconds) GLINTO_NOEXCEPT;
/* A copy is kept (null clears it); -1 also when the copy fails. */
GLINTO_API int32_t httppool_setuseragent(httppool *pool, const char *text) GLINTO_NOEXCEPT;
/* Stored and reported only: the TLS library offers no False Start switch. */
GLINTO_API int32_t httppool_setsslfalsestart(httppool *pool, int32_t flag) GLINTO_NOEXCEPT;
/* On: HTTP/2 multiplexing over shared connections; off: one transfer per connection. */
GLINTO_API int32_t httppool_setpipelining(httppool *pool, int32_t flag, int32_t threshold) GLINTO_NOEXCEPT;
/* Requests added afterwards are offered to it; null turns caching off. */
GLINTO_API int32_t httppool_setcacher(httppool *pool, cacher *cacher) GLINTO_NOEXCEPT;

/* Getters: 0 (or null) for a null pool. */
GLINTO_API int32_t httppool_getdnscachetimeout(const httppool *pool) GLINTO_NOEXCEPT;
GLINTO_API int32_t httppool_getsslfalsestart(const httppool *pool) GLINTO_NOEXCEPT;
GLINTO_API int32_t httppool_getpipelining(const httppool *pool) GLINTO_NOEXCEPT;
GLINTO_API int32_t httppool_getpipeliningthreshold(const httppool *pool) GLINTO_NOEXCEPT;
/* Borrowed; valid until the user agent is changed. */
GLINTO_API const char *httppool_getuseragent(const httppool *pool) GLINTO_NOEXCEPT;
/* The libcurl share handle (CURLSH *) through which the pool's requests share cookies,
 * DNS results and TLS sessions; null when none could be made. */
GLINTO_API void *httppool_getsharedresources(const httppool *pool) GLINTO_NOEXCEPT;

/* From any thread. The pool owns the request from then on and completes it exactly once
 * on its driving thread; -1 (the request stays the caller's) for a null argument. */
GLINTO_API int32_t httppool_add(httppool *pool, httprequest *request) GLINTO_NOEXCEPT;
/* Sets the request's priority (non-zero: ahead of every waiting request), then adds it. */
GLINTO_API int32_t httppool_insert(httppool *pool, httprequest *request, int32_t priority) GLINTO_NOEXCEPT;
/* httprequest_cancelifcostly(request, bytes, milliseconds) on every queued, looked-up or
 * running request with that tag; the number of them, or -1 for a null pool or negative tag. */
GLINTO_API int32_t httppool_canceltagifcostly(httppool *pool, int32_t tag, int32_t bytes,
                                              int32_t milliseconds) GLINTO_NOEXCEPT;
/* Cancels every request with that tag now. */
GLINTO_API int32_t httppool_canceltag(httppool *pool, int32_t tag) GLINTO_NOEXCEPT;

/* Driving, from one thread at a time. Without a looper: step until nothing is in flight,
 * or for at most maxIterations iterations when it is 0 or more; returns the transfers
 * still running. */
GLINTO_API int32_t httppool_step(httppool *pool, int32_t maxIterations) GLINTO_NOEXCEPT;
/* The steps that httppool_step and the looper combine. */
GLINTO_API int32_t httppool_prepare(httppool *pool) GLINTO_NOEXCEPT;
GLINTO_API int32_t httppool_runcache(httppool *pool) GLINTO_NOEXCEPT;
/* Attaches queued requests while fewer than the maximum run; the number attached. */
GLINTO_API int32_t httppool_pop(httppool *pool) GLINTO_NOEXCEPT;
/* Moves data on the sockets found ready and runs due timers; the running transfers, or -1. */
GLINTO_API int32_t httppool_perform(httppool *pool) GLINTO_NOEXCEPT;
/* Waits (poll) for the pool's sockets or libcurl's next timer, then attaches queued requests. */
GLINTO_API int32_t httppool_iowait(httppool *pool) GLINTO_NOEXCEPT;
/* Completes finished transfers and answered lookups; 0, or -1. */
GLINTO_API int32_t httppool_io(httppool *pool) GLINTO_NOEXCEPT;
GLINTO_API int32_t httppool_cleancancelled(httppool *pool) GLINTO_NOEXCEPT;
/* libcurl's descriptor sets of the multi handle (curl_multi_fdset), for callers that use
 * select themselves; descriptors at or above FD_SETSIZE cannot be reported this way. */
GLINTO_API int32_t httppool_fdset(httppool *pool, fd_set *readSet, fd_set *writeSet, fd_set *exceptSet,
                                  int32_t *maxDescriptor) GLINTO_NOEXCEPT;
/* libcurl's suggested wait in milliseconds; -1 for none or a null pool. */
GLINTO_API int32_t httppool_timeout(httppool *pool) GLINTO_NOEXCEPT;
/* 1 when no request is queued, looked up, running or waiting to complete; 0 otherwise;
 * -1 for a null pool. Safe with or without the pool lock held. */
GLINTO_API int32_t httppool_empty(httppool *pool) GLINTO_NOEXCEPT;
GLINTO_API int32_t httppool_lock(httppool *pool) GLINTO_NOEXCEPT;
GLINTO_API int32_t httppool_unlock(httppool *pool) GLINTO_NOEXCEPT;

/* Used by the looper: records it only when the pool has none (0), else -1. */
GLINTO_API int32_t httppool_looper_attached(httppool *pool, httppoollooper *looper) GLINTO_NOEXCEPT;
GLINTO_API int32_t httppool_looper_detached(httppool *pool) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
