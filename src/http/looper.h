// The looper's record.
#pragma once

#include <poll.h>

#include <glinto/support/hashmap.h>
#include <glinto/http/looper.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "http/http.h"  // looper_on_own_thread, which other layers use
#include "support/thread_annotations.h"

namespace glinto::http {

constexpr char kLooperLogTag[] = "tidewire::httppoollooper";
// With sockets to watch the thread still looks round at least once a second; with
// nothing at all to do it sleeps up to a minute, woken at once by the pipe.
constexpr int kBusyWaitCapMs = 1000;
constexpr int kIdleWaitMs = 60000;
constexpr int kIdleWaitGrowthCapMs = 1000;

}  // namespace glinto::http

struct httppoollooper {
  httppoollooper() noexcept;
  ~httppoollooper();

  // Registered pools: keyed by the whole pool pointer, valued by the order of
  // registration, so that the thread drives them in the order they were added.
  Nhashmap *pools = nullptr;  // its own lock
  int64_t nextOrder = 0;

  std::vector<httppool *> snapshot;  // what the thread drives; taken at start
  glinto::Mutex control;             // serialises start, stop, soft stop and release
  std::thread thread GUARDED_BY(control);
  std::atomic<std::thread::id> threadId{};
  std::atomic<int32_t> running{0};
  std::atomic<bool> exited{false};  // the thread has returned (joined or not)

  glinto::Mutex mutex;
  bool stopRequested GUARDED_BY(mutex) = false;
  bool softStopRequested GUARDED_BY(mutex) = false;

  int wakeRead = -1;
  int wakeWrite = -1;
  // Set by the first nudge after the thread last looked: later nudges need no write.
  std::atomic<bool> wakePending{false};

  int32_t idleWait = 1;              // thread only
  std::vector<pollfd> fds;           // thread only
  std::vector<httppool *> fdOwners;  // thread only: the pool of each fds entry after the pipe
};
