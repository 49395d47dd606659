// The looper: one thread that drives a snapshot of pools and sleeps in one poll over
// all their sockets and a wake-up pipe.
#include "http/looper.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "http/pool.h"
#include "support/log.h"
#include "support/owned.h"

using glinto::http::kLooperLogTag;

namespace {

struct Registered {
  int64_t order;
  httppool *pool;
};

void drain_pipe(httppoollooper *looper) noexcept {
  char bytes[64];
  while (::read(looper->wakeRead, bytes, sizeof bytes) > 0) {
  }
}

int32_t grow_idle_wait(httppoollooper *looper) noexcept {
  int32_t wait = looper->idleWait;
  looper->idleWait = std::min(looper->idleWait + 1, glinto::http::kIdleWaitGrowthCapMs);
  return wait;
}

bool all_pools_empty(const httppoollooper *looper) noexcept {
  for (httppool *pool : looper->snapshot)
    if (httppool_empty(pool) != 1) return false;
  return true;
}

// One pass over every pool; the transfers libcurl reports running.
int32_t drive_pools(httppoollooper *looper) noexcept {
  int32_t running = 0;
  for (httppool *pool : looper->snapshot) {
    if (!glinto::http::pool_prepared(pool) && httppool_prepare(pool) != 0) continue;
    httppool_runcache(pool);
    httppool_pop(pool);
    int32_t n = httppool_perform(pool);
    httppool_io(pool);
    // Slots that finished transfers freed go to waiting requests before the thread
    // sleeps, and those start now; what this drops as cancelled is completed right after.
    if (httppool_pop(pool) > 0) {
      n = httppool_perform(pool);
      httppool_io(pool);  // transfers that failed at once
    }
    if (n > 0) running += n;
    httppool_cleancancelled(pool);
  }
  return running;
}

// Builds the poll set (the pipe first, then every pool's sockets); the soonest libcurl
// timer of any pool, -1 for none.
int64_t gather(httppoollooper *looper) {
  looper->fds.clear();
  looper->fdOwners.clear();
  looper->fds.push_back(pollfd{looper->wakeRead, POLLIN, 0});
  int64_t soonest = -1;
  for (httppool *pool : looper->snapshot) {
    if (!glinto::http::pool_prepared(pool)) continue;
    glinto::http::pool_append_pollfds(pool, looper->fds);
    looper->fdOwners.resize(looper->fds.size() - 1, pool);
    int64_t t = glinto::http::pool_timer_ms(pool);
    if (t >= 0 && (soonest < 0 || t < soonest)) soonest = t;
  }
  return soonest;
}

int clamp_wait(int64_t wait, int64_t timer) noexcept {
  if (timer >= 0 && timer < wait) wait = timer;
  return static_cast<int>(wait);
}

// One pass: drive the pools, then wait for their sockets, a timer or a nudge. False when
// the thread is to end.
bool pass(httppoollooper *looper, bool &pipeReadable) {
  {
    glinto::MutexLock lock(looper->mutex);
    if (looper->stopRequested) return false;
  }
  // Cleared before the pools are looked at: a nudge after this point writes a byte
  // that ends the coming wait at once.
  looper->wakePending.exchange(false, std::memory_order_acq_rel);
  if (pipeReadable) drain_pipe(looper);
  pipeReadable = false;

  int32_t running = drive_pools(looper);
  int64_t timer = gather(looper);
  int wait;
  if (looper->fds.size() > 1) {
    looper->idleWait = 1;
    wait = clamp_wait(glinto::http::kBusyWaitCapMs, timer);
  } else if (running > 0) {
    wait = clamp_wait(grow_idle_wait(looper), timer);
  } else {
    bool empty = all_pools_empty(looper);
    {
      glinto::MutexLock lock(looper->mutex);
      if (looper->softStopRequested && empty) return false;
    }
    if (empty) {
      looper->idleWait = 1;
      wait = clamp_wait(glinto::http::kIdleWaitMs, timer);
    } else {
      wait = clamp_wait(grow_idle_wait(looper), timer);
    }
  }

  // A nudge from this thread itself (a completion callback adding a request) sets
  // the flag without writing: look again at once.
  if (looper->wakePending.load(std::memory_order_acquire)) wait = 0;
  int n = ::poll(looper->fds.data(), looper->fds.size(), wait);
  if (n < 0) {
    if (errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return true;
  }
  if (looper->fds[0].revents) {
    pipeReadable = true;
    --n;
  }
  for (size_t i = 1; i < looper->fds.size() && n > 0; ++i) {
    if (!looper->fds[i].revents) continue;
    --n;
    glinto::http::pool_mark_ready(looper->fdOwners[i - 1], looper->fds[i].fd, looper->fds[i].revents);
  }
  return true;
}

void run(httppoollooper *looper) noexcept {
  looper->threadId.store(std::this_thread::get_id());
  for (httppool *pool : looper->snapshot) httppool_prepare(pool);
  bool pipeReadable = true;  // bytes may have come before the start
  bool failing = false;      // logged once until a pass succeeds again
  for (;;) {
    try {
      if (!pass(looper, pipeReadable)) break;
      failing = false;
    } catch (...) {
      // Memory ran out growing the poll set or the ready list: the thread must live on,
      // or nothing would complete while the looper still counts as running.
      if (!failing) glinto::log_error(kLooperLogTag, "looper pass failed: out of memory");
      failing = true;
      pipeReadable = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  looper->exited.store(true);
}

void request_stop(httppoollooper *looper, bool soft) {
  {
    glinto::MutexLock lock(looper->mutex);
    (soft ? looper->softStopRequested : looper->stopRequested) = true;
  }
  httppoollooper_nudge(looper);
}

// Joins the thread; false on failure. The stop flags stay set until the next start clears
// them.
bool join(httppoollooper *looper) noexcept REQUIRES(looper->control) {
  bool joined = true;
  try {
    if (looper->thread.joinable()) looper->thread.join();
  } catch (...) {
    joined = false;
  }
  if (joined) {
    looper->threadId.store(std::thread::id{});
    looper->running.store(0);
  }
  return joined;
}

int32_t stop(httppoollooper *looper, bool soft, bool wait) noexcept {
  if (!looper) return -1;
  try {
    if (glinto::http::looper_on_own_thread(looper)) {
      // From a completion callback: the thread cannot wait for itself.
      if (soft || wait) {
        glinto::log_error(kLooperLogTag, "looper cannot wait for its own thread");
        return -1;
      }
      request_stop(looper, false);
      return 0;
    }
    glinto::MutexLock control(looper->control);
    if (!looper->running.load()) {
      glinto::log_error(kLooperLogTag, "looper not started");
      return -1;
    }
    request_stop(looper, soft);
    if (!wait) return 0;
    return join(looper) ? 0 : -1;
  } catch (...) {
    return -1;
  }
}

// Release stops and joins the thread with the control lock or, refused it, without: no start
// or stop may race a release, and a joinable thread destroyed with the looper would end
// the process. False when the thread is still there.
bool stop_for_release(httppoollooper *looper) noexcept NO_THREAD_SAFETY_ANALYSIS {
  if (looper->thread.joinable()) {
    bool told = true;
    try {
      request_stop(looper, false);
    } catch (const std::system_error &) {
      told = false;
    }
    if (told) join(looper);
  }
  return !looper->thread.joinable();
}

}  // namespace

bool glinto::http::looper_on_own_thread(const httppoollooper *looper) noexcept {
  return looper && looper->threadId.load() == std::this_thread::get_id();
}

httppoollooper::httppoollooper() noexcept = default;

httppoollooper::~httppoollooper() {
  if (wakeRead >= 0) ::close(wakeRead);
  if (wakeWrite >= 0) ::close(wakeWrite);
  Nhashmap_release(pools);
}

extern "C" {

GLINTO_API httppoollooper *httppoollooper_create(void) noexcept {
  std::unique_ptr<httppoollooper> looper(new (std::nothrow) httppoollooper);
  if (!looper) return nullptr;
  looper->pools = Nhashmap_create(8);
  int ends[2];
  if (!looper->pools || ::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return nullptr;
  looper->wakeRead = ends[0];
  looper->wakeWrite = ends[1];
  return looper.release();
}

GLINTO_API int32_t httppoollooper_release(httppoollooper *looper) noexcept {
  if (!looper) return 0;
  // From a completion callback: the thread can neither join itself nor run on freed memory.
  if (glinto::http::looper_on_own_thread(looper)) {
    glinto::log_error(kLooperLogTag, "looper cannot be released from its own thread");
    return -1;
  }
  {
    glinto::MutexLock control(looper->control, glinto::defer_lock);
    (void)control.acquire();  // refused, the thread is stopped all the same
    if (!stop_for_release(looper)) {
      // Not told to stop, or not joined: the looper stays, since its thread runs on it.
      glinto::log_error(kLooperLogTag, "looper thread could not be stopped: the looper is kept");
      return -1;
    }
  }
  // Pools outlive their looper in some shutdown orders: they must not nudge it after this.
  // A refused registry lock does not spare them that: they are detached all the same,
  // since nothing may add to or remove from a looper under release.
  bool locked = Nhashmap_lock(looper->pools) == 0;
  Nhashmap_iterator it;
  for (Nhashmap_entry *e = Nhashmap_first(looper->pools, &it); e; e = Nhashmap_next(&it)) {
    httppool *pool = nullptr;
    std::memcpy(&pool, Nhashmap_key(e, nullptr), sizeof pool);
    httppoollooper *self = looper;
    pool->looper.compare_exchange_strong(self, nullptr);
  }
  if (locked) Nhashmap_unlock(looper->pools);
  delete looper;
  return 0;
}

GLINTO_API int32_t httppoollooper_addPool(httppoollooper *looper, httppool *pool) noexcept {
  if (!looper || !pool) return -1;
  if (Nhashmap_lock(looper->pools) != 0) return -1;
  int32_t result = -1;
  if (httppool_looper_attached(pool, looper) == 0) {
    int32_t created = 0;
    Nhashmap_entry *entry = Nhashmap_put(looper->pools, &pool, sizeof pool, &created);
    int64_t order = looper->nextOrder++;
    if (entry && Nhashmap_setvalue(entry, &order, sizeof order) == 0) {
      result = 0;
    } else {
      if (entry) Nhashmap_remove(looper->pools, entry);
      httppool_looper_detached(pool);
    }
  }
  Nhashmap_unlock(looper->pools);
  return result;
}

GLINTO_API int32_t httppoollooper_removePool(httppoollooper *looper, httppool *pool) noexcept {
  if (!looper || !pool) return -1;
  if (Nhashmap_lock(looper->pools) != 0) return -1;
  int32_t result = Nhashmap_removekey(looper->pools, &pool, sizeof pool) == 0 ? 0 : -1;
  if (result == 0) {
    httppoollooper *self = looper;
    pool->looper.compare_exchange_strong(self, nullptr);
  }
  Nhashmap_unlock(looper->pools);
  return result;
}

GLINTO_API int32_t httppoollooper_start(httppoollooper *looper) noexcept {
  if (!looper) return -1;
  try {
    glinto::MutexLock control(looper->control);
    if (looper->running.load()) {
      // A thread asked to stop without waiting is joined here.
      if (!looper->exited.load()) {
        glinto::log_error(kLooperLogTag, "looper already started");
        return -1;
      }
      if (!join(looper)) return -1;
    }
    if (looper->thread.joinable() && !join(looper)) return -1;

    std::vector<Registered> registered;
    if (Nhashmap_lock(looper->pools) != 0) return -1;
    Nhashmap_iterator it;
    for (Nhashmap_entry *e = Nhashmap_first(looper->pools, &it); e; e = Nhashmap_next(&it)) {
      Registered r{};
      std::memcpy(&r.pool, Nhashmap_key(e, nullptr), sizeof r.pool);
      std::memcpy(&r.order, Nhashmap_value(e, nullptr), sizeof r.order);
      try {
        registered.push_back(r);
      } catch (...) {
        Nhashmap_unlock(looper->pools);
        return -1;
      }
    }
    Nhashmap_unlock(looper->pools);
    std::sort(registered.begin(), registered.end(),
              [](const Registered &a, const Registered &b) { return a.order < b.order; });
    looper->snapshot.clear();
    for (const Registered &r : registered) looper->snapshot.push_back(r.pool);

    // Flags left set by the last stop would end the new thread at once.
    {
      glinto::MutexLock flags(looper->mutex, glinto::defer_lock);
      if (!flags.acquire()) return -1;
      looper->stopRequested = false;
      looper->softStopRequested = false;
    }
    looper->exited.store(false);
    looper->idleWait = 1;
    looper->thread = std::thread(run, looper);
    looper->running.store(1);
  } catch (...) {
    return -1;
  }
  return 0;
}

GLINTO_API int32_t httppoollooper_nudge(httppoollooper *looper) noexcept {
  if (!looper) return -1;
  // One byte in the pipe is enough to end the wait; later nudges before the thread
  // looks again need no system call.
  if (looper->wakePending.exchange(true, std::memory_order_acq_rel)) return 0;
  if (glinto::http::looper_on_own_thread(looper)) return 0;  // it checks the flag before it sleeps
  char byte = 'a';
  return ::write(looper->wakeWrite, &byte, 1) == 1 ? 0 : -1;
}

GLINTO_API int32_t httppoollooper_stop(httppoollooper *looper, int32_t wait) noexcept {
  return stop(looper, false, wait != 0);
}

GLINTO_API int32_t httppoollooper_softstop(httppoollooper *looper) noexcept { return stop(looper, true, true); }

GLINTO_API int32_t httppoollooper_running(const httppoollooper *looper) noexcept {
  return looper ? looper->running.load() : 0;
}

}  // extern "C"
