// A std::mutex that refuses the calling thread: the one way a test can make
// std::mutex::lock throw on purpose. The mutex is made error-checking and taken, so that
// a further lock from this thread fails with EDEADLK (std::system_error), as the library
// must expect of any lock. Other threads that lock it meanwhile block, as usual.
//
//   glinto::test::RefusedLock refused(glinto::test::mutex_of(person));
//   EXPECT_EQ(glintoPhoto_setOwner(photo, person), -1);
#pragma once

#include <mutex>

namespace glinto::test {

class RefusedLock {
 public:
  // mutex must be unlocked; it stays error-checking afterwards, which is otherwise the same.
  explicit RefusedLock(std::mutex &mutex);
  ~RefusedLock();
  RefusedLock(const RefusedLock &) = delete;
  RefusedLock &operator=(const RefusedLock &) = delete;

  // For code under test that frees the mutex itself: it goes still held, never unlocked.
  void forget() noexcept { mutex_ = nullptr; }

 private:
  std::mutex *mutex_;
};

// The lock of an nobject (its header's mutex).
std::mutex &mutex_of(void *object);

}  // namespace glinto::test
