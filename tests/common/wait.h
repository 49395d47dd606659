// Waiting in tests for state that another thread or process changes: a bounded poll, so
// that a test neither sleeps longer than it must nor hangs when the state never comes.
//
//   ASSERT_TRUE(wait_until([&] { return tracker.completed() == 2; }, std::chrono::seconds(20)));
#pragma once

#include <chrono>
#include <thread>

namespace glinto::test {

// Checks condition every `every` until it holds or timeout has passed; whether it held.
template <class Condition>
bool wait_until(Condition &&condition, std::chrono::milliseconds timeout,
                std::chrono::milliseconds every = std::chrono::milliseconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(every);
  }
  return true;
}

}  // namespace glinto::test
