// One-time start-up, safe to race from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "support/owned.h"

namespace glinto {

class StartUp {
 public:
  using Step = void (*)() noexcept;

  constexpr explicit StartUp(Step step) noexcept : step_(step) {}

  // Runs the step once per object and returns the state (1), or -1 when the lock is
  // refused: the step has not run, and the next call tries again. Callers that find
  // the state settled take no lock; the acquire pairs with the release below, so
  // they also see everything the step wrote.
  int32_t run() noexcept {
    int32_t state = state_.load(std::memory_order_acquire);
    if (state >= 0) return state;
    if (!with_lock(mutex_, [&] {
          state = state_.load(std::memory_order_relaxed);
          if (state < 0) {
            step_();
            state = 1;
            state_.store(state, std::memory_order_release);
          }
        }))
      return -1;
    return state;
  }

 private:
  std::atomic<int32_t> state_{-1};
  std::mutex mutex_;
  Step step_;
};

}  // namespace glinto
