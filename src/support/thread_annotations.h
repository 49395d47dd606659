// Locking the compiler checks: clang's thread-safety attributes, and a mutex and a
// scoped lock that carry them. Under clang with -Wthread-safety every access to a
// GUARDED_BY member is proved to hold its mutex; other compilers see no attributes.
//
//   glinto::Mutex mutex_;
//   Queue pending_ GUARDED_BY(mutex_);
//   void drain() REQUIRES(mutex_);
//
//   glinto::MutexLock lock(mutex_, glinto::defer_lock);
//   if (!lock.acquire()) return -1;  // a refused lock is the operation's failure
#pragma once

#include <mutex>
#include <system_error>

#if defined(__clang__)
#define GLINTO_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define GLINTO_THREAD_ATTRIBUTE(x)
#endif

#define CAPABILITY(x) GLINTO_THREAD_ATTRIBUTE(capability(x))
#define SCOPED_CAPABILITY GLINTO_THREAD_ATTRIBUTE(scoped_lockable)
#define GUARDED_BY(x) GLINTO_THREAD_ATTRIBUTE(guarded_by(x))
#define PT_GUARDED_BY(x) GLINTO_THREAD_ATTRIBUTE(pt_guarded_by(x))
#define ACQUIRED_BEFORE(...) GLINTO_THREAD_ATTRIBUTE(acquired_before(__VA_ARGS__))
#define ACQUIRED_AFTER(...) GLINTO_THREAD_ATTRIBUTE(acquired_after(__VA_ARGS__))
#define REQUIRES(...) GLINTO_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#define REQUIRES_SHARED(...) GLINTO_THREAD_ATTRIBUTE(requires_shared_capability(__VA_ARGS__))
#define ACQUIRE(...) GLINTO_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define ACQUIRE_SHARED(...) GLINTO_THREAD_ATTRIBUTE(acquire_shared_capability(__VA_ARGS__))
#define RELEASE(...) GLINTO_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#define RELEASE_SHARED(...) GLINTO_THREAD_ATTRIBUTE(release_shared_capability(__VA_ARGS__))
#define RELEASE_GENERIC(...) GLINTO_THREAD_ATTRIBUTE(release_generic_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) GLINTO_THREAD_ATTRIBUTE(try_acquire_capability(__VA_ARGS__))
#define TRY_ACQUIRE_SHARED(...) GLINTO_THREAD_ATTRIBUTE(try_acquire_shared_capability(__VA_ARGS__))
#define EXCLUDES(...) GLINTO_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))
#define ASSERT_CAPABILITY(x) GLINTO_THREAD_ATTRIBUTE(assert_capability(x))
#define RETURN_CAPABILITY(x) GLINTO_THREAD_ATTRIBUTE(lock_returned(x))
#define NO_THREAD_SAFETY_ANALYSIS GLINTO_THREAD_ATTRIBUTE(no_thread_safety_analysis)

namespace glinto {

// A std::mutex the analysis knows. lock throws std::system_error when the system refuses
// the lock, as std::mutex does; acquire reports that as false instead.
class CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex &) = delete;
  Mutex &operator=(const Mutex &) = delete;

  void lock() ACQUIRE() { mutex_.lock(); }
  void unlock() RELEASE() { mutex_.unlock(); }
  bool try_lock() TRY_ACQUIRE(true) { return mutex_.try_lock(); }
  [[nodiscard]] bool acquire() noexcept TRY_ACQUIRE(true) {
    try {
      mutex_.lock();
    } catch (const std::system_error &) {
      return false;
    }
    return true;
  }

  // The std::mutex underneath, for tests that make it refuse; locking through it is
  // invisible to the analysis.
  std::mutex &native() noexcept { return mutex_; }

 private:
  std::mutex mutex_;
};

struct DeferLock {
  explicit DeferLock() = default;
};
inline constexpr DeferLock defer_lock{};

// A scoped lock over a Mutex. Either taken at construction (throwing when refused, like
// std::lock_guard) or deferred and taken with acquire, whose false is the refusal. lock
// and unlock let a waiting std::condition_variable_any hand the mutex back meanwhile.
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex &mutex) ACQUIRE(mutex) : mutex_(mutex) {
    mutex_.lock();
    owns_ = true;
  }
  MutexLock(Mutex &mutex, DeferLock) EXCLUDES(mutex) : mutex_(mutex) {}
  ~MutexLock() RELEASE() {
    if (owns_) mutex_.unlock();
  }
  MutexLock(const MutexLock &) = delete;
  MutexLock &operator=(const MutexLock &) = delete;

  [[nodiscard]] bool acquire() noexcept TRY_ACQUIRE(true) { return owns_ = mutex_.acquire(); }
  void lock() ACQUIRE() {
    mutex_.lock();
    owns_ = true;
  }
  void unlock() RELEASE() {
    owns_ = false;
    mutex_.unlock();
  }

 private:
  Mutex &mutex_;
  bool owns_ = false;
};

}  // namespace glinto
