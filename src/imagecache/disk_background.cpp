// What the two background threads share: low priority and the stop flag.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "imagecache/disk_cache.h"

namespace glinto::imagecache {

bool disk_lower_priority() noexcept {
  // The nice value belongs to the thread, so only this thread slows down.
  auto self = static_cast<id_t>(::syscall(SYS_gettid));
  return ::setpriority(PRIO_PROCESS, self, 19) == 0 || ::setpriority(PRIO_PROCESS, self, 10) == 0;
}

}  // namespace glinto::imagecache

bool staticimagediskcache::proceed(bool backoff) noexcept {
  // A refused lock ends the thread's work.
  glinto::MutexLock lock(mutex, glinto::defer_lock);
  if (!lock.acquire()) return false;
  if (stop) return false;
  if (backoff) wakeup.wait_for(lock, backoffDelay, [this] { return stop.load(); });
  return !stop;
}
