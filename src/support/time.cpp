#include <glinto/support/time.h>

#include <sys/time.h>
#include <time.h>

extern "C" {

GLINTO_API int32_t Ntime_init(void) noexcept { return 0; }

GLINTO_API uint64_t Ntime(int32_t clock) noexcept {
  struct timespec now;
  if (clock_gettime(clock == NTIME_MONOTONIC ? CLOCK_MONOTONIC : CLOCK_REALTIME, &now) == 0)
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
  // Only real time is left to fall back on, whatever clock was asked for.
  struct timeval wall;
  gettimeofday(&wall, nullptr);
  return static_cast<uint64_t>(wall.tv_sec) * 1000000000u + static_cast<uint64_t>(wall.tv_usec) * 1000u;
}

GLINTO_API uint64_t Ntime_epoch(void) noexcept { return Ntime(NTIME_REALTIME) / 1000000000u; }
}
