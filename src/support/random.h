// The process-wide random generator's parts, for start-up and tests.
#pragma once

#include <cstdint>

namespace glinto {

// The seed Nrandom_init derives: 4 bytes of `device` (0 unless exactly 4 arrive)
// XOR (process id + 11 * the low 32 bits of the real-time clock).
uint32_t random_seed_from(const char *device) noexcept;

// Seeds the generator as srand48 would; false when its lock is refused (the state stays).
bool random_seed(uint32_t seed) noexcept;

// The next value of lrand48's sequence from the generator, without start-up; -1 when
// its lock is refused.
int32_t random_next() noexcept;

}  // namespace glinto
