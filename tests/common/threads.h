// The threads of this process as the kernel sees them (Linux /proc/self/task), for tests
// that must wait until a library thread has gone to sleep in a particular call: the idle
// wait of a looper, the back-off of a background thread.
//
//   std::vector<pid_t> before = thread_ids();
//   ... start the thread ...
//   std::vector<pid_t> polling;
//   ASSERT_TRUE(wait_until([&] { return !(polling = sleeping(new_threads(before), sleeping_in_poll)).empty(); },
//                          std::chrono::seconds(10)));
//
// A sanitizer may start a thread of its own along with the first one of the program: pick
// threads by what they sleep in, not by their number.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace glinto::test {

// The kernel ids of this process's threads, ascending.
std::vector<pid_t> thread_ids();
// The threads running now that were not among before (a result of thread_ids()).
std::vector<pid_t> new_threads(const std::vector<pid_t> &before);

// The system call a sleeping thread is blocked in.
struct Blocked {
  long number = -1;  // SYS_poll, SYS_futex, ...
  std::array<uint64_t, 6> arguments{};
};
// Null while the thread runs, when it is not in a system call, or when it cannot be read.
std::optional<Blocked> blocked_in(pid_t tid);

// Asleep in poll or ppoll.
bool sleeping_in_poll(pid_t tid);
// Asleep in a futex wait with a time-out: a condition variable's timed wait, not a lock.
bool sleeping_in_timed_wait(pid_t tid);

// Those of threads that sleep as asleep tells.
std::vector<pid_t> sleeping(const std::vector<pid_t> &threads, bool (*asleep)(pid_t));

}  // namespace glinto::test
