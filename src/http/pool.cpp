// Creation, release, settings and getters of a pool, and what its requests read from it.
#include "http/pool.h"

#include <cstring>
#include <new>
#include <thread>
#include <utility>

#include "http/curl_options.h"
#include "http/pool_internal.h"
#include "support/log.h"
#include "support/owned.h"

namespace glinto::http {

void RequestQueue::put(httprequest *request) noexcept {
  if (request->priority != 0) {
    request->next = head;
    head = request;
    if (!tail) tail = request;
    size.store(size.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  } else {
    append(request);
  }
}

void RequestQueue::append(httprequest *request) noexcept {
  request->next = nullptr;
  if (tail)
    tail->next = request;
  else
    head = request;
  tail = request;
  size.store(size.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

httprequest *RequestQueue::take() noexcept {
  httprequest *request = head;
  if (!request) return nullptr;
  head = request->next;
  if (!head) tail = nullptr;
  request->next = nullptr;
  size.store(size.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
  return request;
}

void RequestQueue::splice(RequestQueue &other) noexcept {
  if (other.empty()) return;
  if (tail)
    tail->next = other.head;
  else
    head = other.head;
  tail = other.tail;
  size.store(size.load(std::memory_order_relaxed) + other.size.load(std::memory_order_relaxed),
             std::memory_order_relaxed);
  other.head = other.tail = nullptr;
  other.size.store(0, std::memory_order_relaxed);
}

bool RequestSet::insert(httprequest *request) noexcept {
  if (!map_ || Nhashmap_lock(map_) != 0) return false;
  int32_t created = 0;
  bool ok = Nhashmap_put(map_, &request, sizeof request, &created) != nullptr;
  Nhashmap_unlock(map_);
  return ok;
}

bool RequestSet::erase(httprequest *request) noexcept {
  if (!map_ || Nhashmap_lock(map_) != 0) return false;
  bool removed = Nhashmap_removekey(map_, &request, sizeof request) == 0;
  Nhashmap_unlock(map_);
  return removed;
}

int32_t RequestSet::size() const noexcept {
  if (!map_) return 0;
  if (Nhashmap_lock(map_) != 0) return -1;
  int32_t n = Nhashmap_size(map_);
  Nhashmap_unlock(map_);
  return n;
}

bool ActiveSet::insert(httprequest *request) noexcept {
  try {
    members_.push_back(request);
  } catch (...) {
    return false;
  }
  request->activeSlot = static_cast<int32_t>(members_.size() - 1);
  return true;
}

void ActiveSet::erase(httprequest *request) noexcept {
  auto slot = static_cast<size_t>(request->activeSlot);
  if (request->activeSlot < 0 || slot >= members_.size() || members_[slot] != request) return;
  members_[slot] = members_.back();
  members_[slot]->activeSlot = static_cast<int32_t>(slot);
  members_.pop_back();
  request->activeSlot = -1;
}

httprequest *RequestSet::key_request(const Nhashmap_entry *entry) noexcept {
  int32_t length = 0;
  const void *key = Nhashmap_key(entry, &length);
  httprequest *request = nullptr;
  if (key && length == static_cast<int32_t>(sizeof request)) std::memcpy(&request, key, sizeof request);
  return request;
}

CURLSH *pool_share_handle(const httppool *pool) noexcept { return pool ? pool->share : nullptr; }

long pool_dns_cache_timeout(const httppool *pool) noexcept {
  return pool ? pool->dnsCacheTimeout.load(std::memory_order_relaxed) : 60;
}

// Finalisation runs under the pool mutex, which the user agent's setter takes too; the
// analysis cannot follow the request to the pool whose mutex is held.
const char *pool_user_agent(const httppool *pool) noexcept NO_THREAD_SAFETY_ANALYSIS {
  return pool ? pool->userAgent.get() : nullptr;
}

uint64_t pool_user_agent_changes(const httppool *pool) noexcept NO_THREAD_SAFETY_ANALYSIS {
  return pool ? pool->userAgentChanges : 0;
}

bool pool_looks_empty(const httppool *pool, const RequestQueue httppool::*queue) noexcept
    NO_THREAD_SAFETY_ANALYSIS {  // only the queue's atomic size is read
  return (pool->*queue).looks_empty();
}

bool pool_ssl_false_start(const httppool *pool) noexcept {
  return pool && pool->sslFalseStart.load(std::memory_order_relaxed) != 0;
}

}  // namespace glinto::http

namespace {

// Called from libcurl's C frames: nothing may be thrown through them, and the lock must
// still be held when this returns, since libcurl unlocks it unconditionally. The analysis
// cannot pair this with share_unlock across libcurl.
void share_lock(CURL *, curl_lock_data data, curl_lock_access, void *user) noexcept NO_THREAD_SAFETY_ANALYSIS {
  auto *pool = static_cast<httppool *>(user);
  if (data < 0 || data >= CURL_LOCK_DATA_LAST) return;
  glinto::Mutex &m = pool->shareLocks[data];
  try {
    m.lock();
  } catch (...) {
    while (!m.try_lock()) std::this_thread::yield();
  }
}

void share_unlock(CURL *, curl_lock_data data, void *user) noexcept NO_THREAD_SAFETY_ANALYSIS {
  auto *pool = static_cast<httppool *>(user);
  if (data >= 0 && data < CURL_LOCK_DATA_LAST) pool->shareLocks[data].unlock();
}

// False when the share handle cannot be made safe; *out is null when there is none,
// and the requests then simply share nothing.
bool make_share(httppool *pool, CURLSH **out) noexcept {
  using glinto::http::Need;
  using glinto::http::share_option;
  *out = nullptr;
  glinto::Owned<&curl_share_cleanup> share(curl_share_init());
  if (!share) return true;
  CURLSH *s = share.get();
  // Requests on several threads use the handle: without its locks that is a data race.
  if (!share_option(s, CURLSHOPT_LOCKFUNC, share_lock, Need::required) ||
      !share_option(s, CURLSHOPT_UNLOCKFUNC, share_unlock, Need::required) ||
      !share_option(s, CURLSHOPT_USERDATA, pool, Need::required))
    return false;
  // What is not shared each request keeps to itself.
  share_option(s, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE, Need::optional);
  share_option(s, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS, Need::optional);
  share_option(s, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION, Need::optional);
  *out = share.release();
  return true;
}

// Takes every request out of the pool for the release: queued and answered ones, and
// the running ones, which are detached from the multi handle.
struct Remains {
  glinto::http::RequestQueue cancelled;  // complete with status 7 and event 3
  glinto::http::RequestQueue done;       // complete with the status they have
  bool empty() const noexcept { return cancelled.empty() && done.empty(); }
};

void take_remains(httppool *pool, Remains &remains) {
  glinto::http::RequestQueue active;
  {
    glinto::MutexLock lock(pool->mutex);
    remains.cancelled.splice(pool->cacheQueue);
    remains.cancelled.splice(pool->missedQueue);
    remains.cancelled.splice(pool->networkQueue);
    remains.cancelled.splice(pool->cancelledQueue);
    remains.done.splice(pool->doneQueue);
    pool->activeSet.for_each([&](httprequest *r) {
      if (r) active.append(r);
    });
    for (httprequest *r = active.head; r; r = r->next) pool->activeSet.erase(r);
    pool->queuedCount = 0;
    pool->pendingCount = 0;
    pool->activeCount = 0;
    pool->resident = pool->lookupsInFlight.load();
  }
  for (httprequest *r = active.head; r; r = r->next)
    if (pool->multi && r->easy) curl_multi_remove_handle(pool->multi.get(), r->easy.get());
  remains.cancelled.splice(active);
}

}  // namespace

httppool::httppool() noexcept = default;

httppool::~httppool() {
  // The multi handle's callbacks reach into the members below: it goes first; the spare
  // handles hold the share handle.
  multi.reset();
  for (const glinto::http::SpareHandle &spare : spareHandles) curl_easy_cleanup(spare.easy);
  if (share && curl_share_cleanup(share) != CURLSHE_OK)
    glinto::log_error(glinto::http::kPoolLogTag, "share handle still in use at release");
}

extern "C" {

// The new pool is not shared yet: its sets are looked at without the lock.
GLINTO_API httppool *httppool_create(void) noexcept NO_THREAD_SAFETY_ANALYSIS {
  if (httppool_init() != 0) return nullptr;
  std::unique_ptr<httppool> pool(new (std::nothrow) httppool);
  if (!pool || !pool->lookupSet.valid()) return nullptr;
  if (!make_share(pool.get(), &pool->share)) return nullptr;
  return pool.release();
}

GLINTO_API int32_t httppool_release(httppool *pool) noexcept {
  if (!pool) return 0;
  // A looper that outlives the pool must not drive or nudge it again.
  if (httppoollooper *looper = pool->looper.load()) {
    if (httppoollooper_running(looper))
      glinto::log_error(glinto::http::kPoolLogTag, "pool released while its looper runs");
    httppoollooper_removePool(looper, pool);
  }
  try {
    // Completion callbacks may add requests again; drain until nothing is left.
    for (;;) {
      Remains remains;
      take_remains(pool, remains);
      if (remains.empty()) break;
      while (httprequest *r = remains.cancelled.take()) {
        httprequest_setstatus(r, HTTPREQUEST_STATUS_CANCELLED);
        glinto::http::pool_complete(pool, r, CACHER_EVENT_CANCELLED);
      }
      while (httprequest *r = remains.done.take()) glinto::http::pool_complete(pool, r, -1);
    }
  } catch (...) {
    glinto::log_error(glinto::http::kPoolLogTag, "pool lock failed at release");
  }
  if (int32_t n = pool->lookupsInFlight.load(); n > 0)
    glinto::log_error(glinto::http::kPoolLogTag, "pool released with %d lookups unanswered", static_cast<int>(n));
  delete pool;
  return 0;
}

}  // extern "C"

namespace {

int32_t set_limit(httppool *pool, int32_t httppool::*field, int32_t value) noexcept {
  if (!pool) return -1;
  {
    glinto::MutexLock lock(pool->mutex, glinto::defer_lock);
    if (!lock.acquire()) return -1;
    pool->*field = value;
  }
  // libcurl's multi handle belongs to the driving thread, which applies the value.
  pool->limitsChanged.store(true);
  glinto::http::pool_nudge(pool);
  return 0;
}

}  // namespace

extern "C" {

GLINTO_API int32_t httppool_setmaxrequests(httppool *pool, int32_t count) noexcept {
  if (!pool) return -1;
  {
    glinto::MutexLock lock(pool->mutex, glinto::defer_lock);
    if (!lock.acquire()) return -1;
    pool->maxRequests = count;
  }
  glinto::http::pool_nudge(pool);  // a larger limit lets waiting requests start
  return 0;
}

GLINTO_API int32_t httppool_setmaxconnections(httppool *pool, int32_t count) noexcept {
  return set_limit(pool, &httppool::maxConnections, count);
}

GLINTO_API int32_t httppool_setmaxhostconnections(httppool *pool, int32_t count) noexcept {
  return set_limit(pool, &httppool::maxHostConnections, count);
}

GLINTO_API int32_t httppool_setkeepalivepoolsize(httppool *pool, int32_t count) noexcept {
  return set_limit(pool, &httppool::keepAlivePoolSize, count);
}

GLINTO_API int32_t httppool_setdnscachetimeout(httppool *pool, int32_t seconds) noexcept {
  if (!pool) return -1;
  pool->dnsCacheTimeout.store(seconds);
  return 0;
}

GLINTO_API int32_t httppool_setuseragent(httppool *pool, const char *text) noexcept {
  if (!pool) return -1;
  glinto::OwnedText copy;
  if (text) {
    copy.reset(Nmem_strdup(text));
    if (!copy) return -1;
  }
  glinto::MutexLock lock(pool->mutex, glinto::defer_lock);
  if (!lock.acquire()) return -1;
  pool->userAgent.swap(copy);
  pool->userAgentChanges++;
  return 0;
}

GLINTO_API int32_t httppool_setsslfalsestart(httppool *pool, int32_t flag) noexcept {
  if (!pool) return -1;
  pool->sslFalseStart.store(flag);
  return 0;
}

GLINTO_API int32_t httppool_setpipelining(httppool *pool, int32_t flag, int32_t threshold) noexcept {
  if (!pool) return -1;
  glinto::MutexLock lock(pool->mutex, glinto::defer_lock);
  if (!lock.acquire()) return -1;
  pool->pipelining = flag;
  pool->pipeliningThreshold = threshold;
  return 0;
}

GLINTO_API int32_t httppool_setcacher(httppool *pool, cacher *record) noexcept {
  if (!pool) return -1;
  glinto::MutexLock lock(pool->mutex, glinto::defer_lock);
  if (!lock.acquire()) return -1;
  pool->cacherRecord = record;
  return 0;
}

GLINTO_API int32_t httppool_getdnscachetimeout(const httppool *pool) noexcept {
  return pool ? pool->dnsCacheTimeout.load() : 0;
}

GLINTO_API int32_t httppool_getsslfalsestart(const httppool *pool) noexcept {
  return pool ? pool->sslFalseStart.load() : 0;
}

GLINTO_API int32_t httppool_getpipelining(const httppool *pool) noexcept {
  if (!pool) return 0;
  auto *p = const_cast<httppool *>(pool);
  glinto::MutexLock lock(p->mutex, glinto::defer_lock);
  if (!lock.acquire()) return 0;
  return p->pipelining;
}

GLINTO_API int32_t httppool_getpipeliningthreshold(const httppool *pool) noexcept {
  if (!pool) return 0;
  auto *p = const_cast<httppool *>(pool);
  glinto::MutexLock lock(p->mutex, glinto::defer_lock);
  if (!lock.acquire()) return 0;
  return p->pipeliningThreshold;
}

GLINTO_API const char *httppool_getuseragent(const httppool *pool) noexcept {
  if (!pool) return nullptr;
  auto *p = const_cast<httppool *>(pool);
  glinto::MutexLock lock(p->mutex, glinto::defer_lock);
  if (!lock.acquire()) return nullptr;
  return p->userAgent.get();
}

GLINTO_API void *httppool_getsharedresources(const httppool *pool) noexcept { return pool ? pool->share : nullptr; }

// The caller's lock, released by httppool_unlock: a pairing across the C API.
GLINTO_API int32_t httppool_lock(httppool *pool) noexcept NO_THREAD_SAFETY_ANALYSIS {
  if (!pool) return 0;
  try {
    pool->mutex.lock();
  } catch (...) {
    return -1;
  }
  return 0;
}

GLINTO_API int32_t httppool_unlock(httppool *pool) noexcept NO_THREAD_SAFETY_ANALYSIS {
  if (pool) pool->mutex.unlock();
  return 0;
}

GLINTO_API int32_t httppool_looper_attached(httppool *pool, httppoollooper *looper) noexcept {
  if (!pool) return -1;
  httppoollooper *none = nullptr;
  return pool->looper.compare_exchange_strong(none, looper) ? 0 : -1;
}

GLINTO_API int32_t httppool_looper_detached(httppool *pool) noexcept {
  if (!pool) return -1;
  pool->looper.store(nullptr);
  return 0;
}

GLINTO_API int32_t httppool_empty(httppool *pool) noexcept {
  if (!pool) return -1;
  return pool->resident.load(std::memory_order_acquire) == 0 ? 1 : 0;
}

}  // extern "C"
