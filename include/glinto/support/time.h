/* Clocks, the process-wide random generator and library start-up. */
#ifndef GLINTO_SUPPORT_TIME_H
#define GLINTO_SUPPORT_TIME_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

#define NTIME_REALTIME 0
#define NTIME_MONOTONIC 1

/* One-time start-up of the support library (seeds the random generator); returns 1, or -1
 * when its lock is refused (the start-up is tried again at the next call). */
GLINTO_API int32_t Corva_init(void) GLINTO_NOEXCEPT;

GLINTO_API int32_t Ntime_init(void) GLINTO_NOEXCEPT;
/* Nanoseconds of the monotonic clock for 1, of the real-time clock for anything else. */
GLINTO_API uint64_t Ntime(int32_t clock) GLINTO_NOEXCEPT;
/* Whole seconds since 1970. */
GLINTO_API uint64_t Ntime_epoch(void) GLINTO_NOEXCEPT;

/* Seeds the generator from the kernel's random device, the process id and the clock; 0, or
 * -1 when the generator's lock is refused. */
GLINTO_API int32_t Nrandom_init(void) GLINTO_NOEXCEPT;
/* The next value of the 48-bit generator (lrand48's sequence): 0 to 2^31 - 1, or -1 when the
 * generator's lock is refused. Safe from any thread. */
GLINTO_API int32_t Nrandom(void) GLINTO_NOEXCEPT;
/* Fills size - 1 random lowercase hex digits and a NUL; 0, or -1 for a null buffer or a
 * refused draw (the buffer then holds the empty string). */
GLINTO_API int32_t Nrandom_hexstring(char *buffer, int32_t size) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
