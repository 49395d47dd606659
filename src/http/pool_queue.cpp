// Adding, cache lookups, cancellation and the passes that move requests between the
// pool's queues.
#include "http/pool.h"

#include "support/log.h"

namespace glinto::http {

void pool_nudge(httppool *pool) noexcept {
  if (httppoollooper *looper = pool->looper.load(std::memory_order_acquire)) httppoollooper_nudge(looper);
}

void pool_notify(httprequest *request, cacher *record, int event) noexcept {
  if (record && record->notify) record->notify(record, request, event, nullptr, 0);
}

// The driving thread's (or the releasing one's). The request's handle is kept for the
// next transfer to start, up to a bound that the running transfers stay below anyway.
void pool_complete(httppool *pool, httprequest *request, int event) noexcept {
  if (event >= 0) pool_notify(request, request->cacher, event);
  SpareHandle spare = request_complete_keeping_handle(request);
  if (!spare.easy) return;
  try {
    if (pool->spareHandles.size() < kMaxSpareHandles) {
      pool->spareHandles.push_back(spare);
      return;
    }
  } catch (...) {
  }
  curl_easy_cleanup(spare.easy);
}

// Locked. Puts the request into the network queue. It is finalised only when its
// transfer starts: until then it holds no libcurl handle.
bool pool_queue_for_network(httppool *pool, httprequest *request) noexcept {
  httprequest_setpool(request, pool);
  httprequest_setcacher(request, pool->cacherRecord);
  pool->networkQueue.put(request);
  pool->queuedCount++;
  return true;
}

// Locked. A request whose cancellation was asked for leaves the pool's count and waits
// in the cancelled queue for httppool_cleancancelled.
bool pool_drop_if_cancelled(httppool *pool, httprequest *request) noexcept {
  if (!httprequest_isCancelRequested(request)) return false;
  pool->cancelledQueue.append(request);
  pool->resident--;
  return true;
}

// Driving thread. Misses are announced (event 0) on this thread, never on the thread
// that happened to answer the lookup: the cachers have no locks of their own.
void pool_drain_missed(httppool *pool) {
  if (glinto::http::pool_looks_empty(pool, &httppool::missedQueue)) return;
  for (;;) {
    httprequest *request = nullptr;
    bool queued = false;
    {
      glinto::MutexLock lock(pool->mutex);
      request = pool->missedQueue.take();
      if (!request) return;
      pool->queuedCount--;
      pool->pendingCount--;
      if (pool_drop_if_cancelled(pool, request)) continue;
      queued = pool_queue_for_network(pool, request);
    }
    // Only this thread takes requests out of the network queue.
    if (queued) pool_notify(request, request->cacher, CACHER_EVENT_NETWORK);
  }
}

}  // namespace glinto::http

namespace {

using glinto::http::pool_drop_if_cancelled;

void lookup_done(httprequest *request, int32_t retry, void *context) noexcept {
  auto *pool = static_cast<httppool *>(context);
  if (!pool || !request) return;
  try {
    glinto::MutexLock lock(pool->mutex);
    // A second answer for the same lookup would queue the request twice.
    if (!pool->lookupSet.erase(request)) {
      glinto::log_error(glinto::http::kPoolLogTag, "lookup answered for a request not being looked up");
      return;
    }
    pool->lookupsInFlight--;
    if (retry) {
      pool->cacheQueue.put(request);
      pool->queuedCount++;
    } else if (httprequest_status(request) == HTTPREQUEST_STATUS_CREATED) {
      if (httprequest_getcachehints(request) & CACHEHINT_CACHE_ONLY) {
        httprequest_setstatus(request, HTTPREQUEST_STATUS_FAILED);
        pool->doneQueue.put(request);
      } else {
        pool->missedQueue.put(request);
        pool->queuedCount++;
      }
      pool->pendingCount++;
    } else {
      pool->doneQueue.put(request);
      pool->pendingCount++;
    }
  } catch (...) {
    return;
  }
  glinto::http::pool_nudge(pool);
}

}  // namespace

extern "C" {

GLINTO_API int32_t httppool_add(httppool *pool, httprequest *request) noexcept {
  if (!pool || !request) return -1;
  try {
    glinto::MutexLock lock(pool->mutex);
    httprequest_setactive(request);
    request->next = nullptr;
    cacher *record = pool->cacherRecord;
    if (httprequest_getMethod(request) != HTTPREQUEST_METHOD_GET || !record || !record->lookup) {
      glinto::http::pool_queue_for_network(pool, request);
    } else {
      pool->cacheQueue.put(request);  // finalised only after a miss
      pool->queuedCount++;
    }
    pool->added++;
    pool->resident++;
  } catch (...) {
    return -1;
  }
  glinto::http::pool_nudge(pool);
  return 0;
}

GLINTO_API int32_t httppool_insert(httppool *pool, httprequest *request, int32_t priority) noexcept {
  if (!pool || !request) return -1;
  httprequest_setpriority(request, priority);
  return httppool_add(pool, request);
}

GLINTO_API int32_t httppool_canceltagifcostly(httppool *pool, int32_t tag, int32_t bytes,
                                              int32_t milliseconds) noexcept {
  if (!pool || tag < 0) return -1;
  const bool now = bytes < 0 || milliseconds < 0;
  int32_t count = 0;
  bool running = false;
  auto cancel = [&](httprequest *r) {
    if (!r || httprequest_gettag(r) != tag) return false;
    httprequest_cancelifcostly(r, bytes, milliseconds);
    ++count;
    return true;
  };
  try {
    glinto::MutexLock lock(pool->mutex);
    pool->cacheQueue.for_each(cancel);
    pool->missedQueue.for_each(cancel);
    pool->networkQueue.for_each(cancel);
    pool->lookupSet.for_each(cancel);
    pool->activeSet.for_each([&](httprequest *r) { running |= cancel(r); });
  } catch (...) {
    return -1;
  }
  // Running transfers cancelled outright are detached at the driving thread's next pass
  // instead of waiting for their next progress report.
  if (running && now) pool->abortPending.store(true);
  glinto::http::pool_nudge(pool);
  return count;
}

GLINTO_API int32_t httppool_canceltag(httppool *pool, int32_t tag) noexcept {
  return httppool_canceltagifcostly(pool, tag, -1, -1);
}

GLINTO_API int32_t httppool_runcache(httppool *pool) noexcept {
  if (!pool) return -1;
  try {
    glinto::http::pool_drain_missed(pool);
    if (glinto::http::pool_looks_empty(pool, &httppool::cacheQueue)) return 0;
    glinto::MutexLock lock(pool->mutex);
    // A cacher may hand a request straight back (retry): each pass offers every
    // request at most as often as the queue was long when it began.
    for (int32_t budget = pool->cacheQueue.size.load(); budget > 0; --budget) {
      httprequest *request = pool->cacheQueue.take();
      if (!request) break;
      pool->queuedCount--;
      if (pool_drop_if_cancelled(pool, request)) continue;
      cacher *record = pool->cacherRecord;
      if (!record || !record->lookup) {  // caching was turned off meanwhile
        glinto::http::pool_queue_for_network(pool, request);
        continue;
      }
      if (!pool->lookupSet.insert(request)) {  // out of memory: skip the cacher
        glinto::http::pool_queue_for_network(pool, request);
        continue;
      }
      pool->lookupsInFlight++;
      lock.unlock();
      record->lookup(record, request, lookup_done, pool);
      glinto::http::pool_drain_missed(pool);
      lock.lock();
    }
  } catch (...) {
    return -1;
  }
  return 0;
}

GLINTO_API int32_t httppool_cleancancelled(httppool *pool) noexcept {
  if (!pool) return -1;
  if (glinto::http::pool_looks_empty(pool, &httppool::cancelledQueue)) return 0;
  glinto::http::RequestQueue cancelled;
  cacher *record = nullptr;
  try {
    glinto::MutexLock lock(pool->mutex);
    cancelled.splice(pool->cancelledQueue);
    record = pool->cacherRecord;
  } catch (...) {
    return -1;
  }
  while (httprequest *request = cancelled.take()) {
    httprequest_setstatus(request, HTTPREQUEST_STATUS_CANCELLED);
    // Requests dropped from the cache queue have no cacher copy of their own yet.
    glinto::http::pool_notify(request, request->cacher ? request->cacher : record, CACHER_EVENT_CANCELLED);
    httprequest_completed(request);
  }
  return 0;
}

}  // extern "C"
