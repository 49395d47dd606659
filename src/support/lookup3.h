// Bob Jenkins' lookup3 hash (2006, public domain), byte-oriented hashlittle.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glinto {

// Same results as the published hashlittle on every platform: bytes are read one at a
// time, little-endian, so alignment and host byte order do not matter.
uint32_t hashlittle(const void *key, size_t length, uint32_t initval) noexcept;

}  // namespace glinto
