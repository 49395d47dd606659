// Driving a pool: its multi handle, the sockets and timer libcurl asks for, starting
// and collecting transfers, waiting, and the step loop for callers without a looper.
//
// The multi handle runs in libcurl's event mode: the socket callback tells which
// descriptors to watch, the timer callback when to come back, and the pool waits with
// poll, so descriptors of any number work (select cannot go beyond FD_SETSIZE).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "http/curl_options.h"
#include "http/pool.h"
#include "support/log.h"

using glinto::http::Clock;

namespace {

// The slot of a socket in pool->watched: libcurl's assigned value when it has one, else
// a search (a failed assignment must not leave a socket watched twice).
size_t find_slot(httppool *pool, curl_socket_t socket, void *assigned) noexcept {
  size_t slot = reinterpret_cast<uintptr_t>(assigned);
  if (slot > 0 && slot <= pool->watched.size() && pool->watched[slot - 1].fd == socket) return slot - 1;
  for (size_t i = 0; i < pool->watched.size(); ++i)
    if (pool->watched[i].fd == socket) return i;
  return SIZE_MAX;
}

void unwatch(httppool *pool, size_t slot) noexcept {
  pollfd last = pool->watched.back();
  pool->watched.pop_back();
  if (slot < pool->watched.size()) {
    pool->watched[slot] = last;
    if (pool->multi) curl_multi_assign(pool->multi.get(), last.fd, reinterpret_cast<void *>(slot + 1));
  }
}

int socket_callback(CURL *, curl_socket_t socket, int what, void *user, void *assigned) {
  auto *pool = static_cast<httppool *>(user);
  size_t slot = find_slot(pool, socket, assigned);
  if (what == CURL_POLL_REMOVE) {
    if (slot != SIZE_MAX) unwatch(pool, slot);
    return 0;
  }
  short events = 0;
  if (what & CURL_POLL_IN) events |= POLLIN;
  if (what & CURL_POLL_OUT) events |= POLLOUT;
  if (slot != SIZE_MAX) {
    pool->watched[slot].events = events;
    return 0;
  }
  try {
    pool->watched.push_back(pollfd{socket, events, 0});
  } catch (...) {
    return -1;
  }
  curl_multi_assign(pool->multi.get(), socket, reinterpret_cast<void *>(pool->watched.size()));
  return 0;
}

int timer_callback(CURLM *, long milliseconds, void *user) {
  auto *pool = static_cast<httppool *>(user);
  pool->timerDue = milliseconds < 0 ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(milliseconds);
  return 0;
}

// Connection limits are stored by the setters on any thread and reach the multi handle
// here, on the driving thread, which alone may use it.
void apply_limits(httppool *pool) {
  if (!pool->multi || !pool->limitsChanged.exchange(false)) return;
  long total, host, keep;
  {
    glinto::MutexLock lock(pool->mutex);
    total = pool->maxConnections;
    host = pool->maxHostConnections;
    keep = pool->keepAlivePoolSize;
  }
  CURLM *multi = pool->multi.get();
  // Tuning: refused, libcurl's own limits stay.
  using glinto::http::Need;
  glinto::http::multi_option(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, total, Need::optional);
  glinto::http::multi_option(multi, CURLMOPT_MAX_HOST_CONNECTIONS, host, Need::optional);
  glinto::http::multi_option(multi, CURLMOPT_MAXCONNECTS, keep, Need::optional);
}

int32_t socket_action(httppool *pool, curl_socket_t socket, int events) noexcept {
  int running = pool->running;
  CURLMcode rc = curl_multi_socket_action(pool->multi.get(), socket, events, &running);
  pool->running = running;
  if (rc != CURLM_OK) {
    std::fprintf(stderr, "curl_multi_perform failed: %s\n", curl_multi_strerror(rc));
    return -1;
  }
  return 0;
}

// Detaches running requests whose cancellation was asked for outright (tag
// cancellation), rather than waiting up to a second for their next progress report.
void abort_cancelled(httppool *pool) {
  if (!pool->abortPending.exchange(false)) return;
  glinto::http::RequestQueue victims;
  {
    glinto::MutexLock lock(pool->mutex);
    pool->activeSet.for_each([&](httprequest *r) {
      if (r && r->cancelThreshold.load() == -1) victims.append(r);
    });
    for (httprequest *r = victims.head; r; r = r->next) {
      pool->activeSet.erase(r);
      pool->activeCount--;
      pool->resident--;
    }
  }
  while (httprequest *r = victims.take()) {
    curl_multi_remove_handle(pool->multi.get(), r->easy.get());
    httprequest_setstatus(r, HTTPREQUEST_STATUS_CANCELLED);
    glinto::http::pool_complete(pool, r, CACHER_EVENT_CANCELLED);
  }
}

void collect_finished(httppool *pool) {
  CURLM *multi = pool->multi.get();
  int left = 0;
  while (CURLMsg *message = curl_multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE) {
      glinto::log_error(glinto::http::kPoolLogTag, "CURLMsg (%d)", static_cast<int>(message->msg));
      continue;
    }
    // The message does not survive the removal of its handle.
    CURL *easy = message->easy_handle;
    CURLcode result = message->data.result;
    char *privateData = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &privateData);
    curl_multi_remove_handle(multi, easy);
    auto *request = reinterpret_cast<httprequest *>(privateData);
    if (!request) continue;
    {
      glinto::MutexLock lock(pool->mutex);
      pool->activeSet.erase(request);
      pool->activeCount--;
      pool->resident--;
    }
    if (result != CURLE_OK) {
      glinto::http::request_transfer_failed(request, result, glinto::http::kPoolLogTag);
    } else {
      httprequest_setstatus(request, HTTPREQUEST_STATUS_SUCCEEDED);
    }
    bool cancelled = httprequest_status(request) == HTTPREQUEST_STATUS_CANCELLED;
    glinto::http::pool_complete(pool, request, cancelled ? CACHER_EVENT_CANCELLED : CACHER_EVENT_DONE);
  }
}

void drain_done(httppool *pool) {
  if (glinto::http::pool_looks_empty(pool, &httppool::doneQueue)) return;
  for (;;) {
    httprequest *request;
    {
      glinto::MutexLock lock(pool->mutex);
      request = pool->doneQueue.take();
      if (!request) return;
      pool->pendingCount--;
      pool->resident--;
    }
    httprequest_completed(request);
  }
}

int poll_timeout(int64_t milliseconds) noexcept {
  return milliseconds > INT32_MAX ? INT32_MAX : static_cast<int>(milliseconds);
}

}  // namespace

namespace glinto::http {

void pool_append_pollfds(httppool *pool, std::vector<pollfd> &fds) {
  fds.insert(fds.end(), pool->watched.begin(), pool->watched.end());
}

void pool_mark_ready(httppool *pool, int fd, short revents) {
  if (revents & POLLNVAL) {
    // Closed behind libcurl's back: never watch it again.
    if (size_t slot = find_slot(pool, fd, nullptr); slot != SIZE_MAX) unwatch(pool, slot);
    return;
  }
  int events = 0;
  if (revents & (POLLIN | POLLHUP | POLLERR)) events |= CURL_CSELECT_IN;
  if (revents & (POLLOUT | POLLERR)) events |= CURL_CSELECT_OUT;
  if (revents & POLLERR) events |= CURL_CSELECT_ERR;
  if (events) pool->ready.emplace_back(fd, events);
}

int64_t pool_timer_ms(const httppool *pool) noexcept {
  if (pool->timerDue == Clock::time_point::max()) return -1;
  auto left = pool->timerDue - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  return std::chrono::ceil<std::chrono::milliseconds>(left).count();
}

bool pool_prepared(const httppool *pool) noexcept { return pool->multi != nullptr; }

}  // namespace glinto::http

extern "C" {

GLINTO_API int32_t httppool_prepare(httppool *pool) noexcept {
  if (!pool) return -1;
  if (pool->multi) return 0;
  try {
    glinto::Owned<&curl_multi_cleanup> multi(curl_multi_init());
    if (!multi) {
      glinto::log_error(glinto::http::kPoolLogTag, "multi init failed\n");
      return -1;
    }
    CURLM *m = multi.get();
    using glinto::http::multi_option;
    using glinto::http::Need;
    // The event mode rests on these: without them the pool would never be driven.
    if (!multi_option(m, CURLMOPT_SOCKETFUNCTION, socket_callback, Need::required) ||
        !multi_option(m, CURLMOPT_SOCKETDATA, pool, Need::required) ||
        !multi_option(m, CURLMOPT_TIMERFUNCTION, timer_callback, Need::required) ||
        !multi_option(m, CURLMOPT_TIMERDATA, pool, Need::required))
      return -1;
    int32_t pipelining, threshold;
    {
      glinto::MutexLock lock(pool->mutex);
      pipelining = pool->pipelining;
      threshold = pool->pipeliningThreshold;
    }
    // libcurl has no HTTP/1.1 pipelining any more; sharing connections means HTTP/2
    // multiplexing. The penalty sizes are passed on for libcurl versions that read them.
    multi_option(m, CURLMOPT_PIPELINING, pipelining ? CURLPIPE_MULTIPLEX : CURLPIPE_NOTHING, Need::optional);
    if (pipelining) {
      multi_option(m, CURLMOPT_CONTENT_LENGTH_PENALTY_SIZE, static_cast<curl_off_t>(threshold), Need::optional);
      multi_option(m, CURLMOPT_CHUNK_LENGTH_PENALTY_SIZE, static_cast<curl_off_t>(threshold), Need::optional);
    }
    pool->multi = std::move(multi);
    pool->limitsChanged.store(true);
    apply_limits(pool);
  } catch (...) {
    return -1;
  }
  return 0;
}

GLINTO_API int32_t httppool_pop(httppool *pool) noexcept {
  if (!pool || !pool->multi) return 0;
  int32_t started = 0;
  try {
    glinto::http::pool_drain_missed(pool);
    apply_limits(pool);
    if (glinto::http::pool_looks_empty(pool, &httppool::networkQueue)) return 0;
    // Taken under the lock, announced and attached outside it: a cacher's notify may
    // call back into the pool.
    glinto::http::RequestQueue starting;
    {
      glinto::MutexLock lock(pool->mutex);
      while (pool->activeCount < pool->maxRequests) {
        httprequest *request = pool->networkQueue.take();
        if (!request) break;
        pool->queuedCount--;
        if (glinto::http::pool_drop_if_cancelled(pool, request)) continue;
        pool->activeSet.insert(request);
        pool->activeCount++;
        starting.append(request);
      }
    }
    while (httprequest *request = starting.take()) {
      glinto::http::pool_notify(request, request->cacher, CACHER_EVENT_NETWORK);
      if (curl_multi_add_handle(pool->multi.get(), request->easy.get()) == CURLM_OK) {
        ++started;
        continue;
      }
      {
        glinto::MutexLock lock(pool->mutex);
        pool->activeSet.erase(request);
        pool->activeCount--;
        pool->resident--;
      }
      httprequest_setstatus(request, HTTPREQUEST_STATUS_FAILED);
      glinto::http::request_fail(request, HTTPREQUEST_FAILURE_OTHER, "libcurl refused to start the transfer");
      glinto::http::pool_complete(pool, request, CACHER_EVENT_DONE);
    }
  } catch (...) {
    return started;
  }
  return started;
}

GLINTO_API int32_t httppool_perform(httppool *pool) noexcept {
  if (!pool || !pool->multi) return -1;
  int32_t result = 0;
  try {
    apply_limits(pool);
    // Due timers first: they start the transfers attached since the last pass, which then
    // take the connections that finished transfers left idle before the ready sockets
    // return more (libcurl closes idle connections beyond its cache size).
    if (pool->timerDue <= Clock::now()) {
      pool->timerDue = Clock::time_point::max();  // libcurl sets it again from inside
      if (socket_action(pool, CURL_SOCKET_TIMEOUT, 0) != 0) result = -1;
    }
    std::vector<std::pair<curl_socket_t, int>> ready;
    ready.swap(pool->ready);
    for (const auto &[socket, events] : ready)
      if (socket_action(pool, socket, events) != 0) result = -1;
    ready.clear();
    if (pool->ready.empty()) ready.swap(pool->ready);  // keep the capacity
  } catch (...) {
    return -1;
  }
  return result < 0 ? -1 : pool->running;
}

GLINTO_API int32_t httppool_iowait(httppool *pool) noexcept {
  if (!pool || !pool->multi) return -1;
  try {
    int64_t wait = glinto::http::pool_timer_ms(pool);
    if (wait < 0) wait = 100;
    if (pool->watched.empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
      return 0;
    }
    std::vector<pollfd> fds(pool->watched);
    int n = ::poll(fds.data(), fds.size(), poll_timeout(wait));
    if (n < 0) return errno == EINTR ? 0 : -1;
    for (const pollfd &fd : fds)
      if (fd.revents) glinto::http::pool_mark_ready(pool, fd.fd, fd.revents);
  } catch (...) {
    return -1;
  }
  httppool_pop(pool);
  return 0;
}

GLINTO_API int32_t httppool_io(httppool *pool) noexcept {
  if (!pool) return -1;
  try {
    if (pool->multi) {
      collect_finished(pool);
      // After the messages: nothing can have finished since, so no message is left
      // behind for a handle removed here.
      abort_cancelled(pool);
    }
    drain_done(pool);
  } catch (...) {
    return -1;
  }
  return 0;
}

GLINTO_API int32_t httppool_fdset(httppool *pool, fd_set *readSet, fd_set *writeSet, fd_set *exceptSet,
                                  int32_t *maxDescriptor) noexcept {
  if (!pool) return -1;
  int highest = -1;
  if (pool->multi && curl_multi_fdset(pool->multi.get(), readSet, writeSet, exceptSet, &highest) != CURLM_OK) return -1;
  if (maxDescriptor) *maxDescriptor = highest;
  return 0;
}

GLINTO_API int32_t httppool_timeout(httppool *pool) noexcept {
  if (!pool || !pool->multi) return -1;
  int64_t ms = glinto::http::pool_timer_ms(pool);
  return ms > INT32_MAX ? INT32_MAX : static_cast<int32_t>(ms);
}

GLINTO_API int32_t httppool_step(httppool *pool, int32_t maxIterations) noexcept {
  if (!pool) return 0;
  if (!pool->multi) httppool_prepare(pool);
  httppool_runcache(pool);
  httppool_pop(pool);
  for (int32_t iteration = 1;; ++iteration) {
    bool active = pool->activeCount.load() > 0;
    bool lookups = pool->lookupsInFlight.load() > 0;
    bool pending = pool->pendingCount.load() > 0;
    if (!active && !lookups && !pending) break;
    if (maxIterations >= 0 && iteration > maxIterations) break;
    int32_t running = pool->multi ? httppool_perform(pool) : 0;
    if (running > 0)
      httppool_iowait(pool);
    else if (!active && !pending)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a cacher answers elsewhere
    httppool_io(pool);
    httppool_pop(pool);
  }
  httppool_cleancancelled(pool);
  return pool->activeCount.load();
}

}  // extern "C"
