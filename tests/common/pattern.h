// The deterministic bytes that the test server's /bytes endpoint sends, and digests to compare
// bodies with what a server recorded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace glinto::test {

// Bytes [offset, offset + n) of the pattern for seed; the same as /bytes?n=N&seed=S at offset 0.
std::string pattern_bytes(size_t n, uint32_t seed = 0, size_t offset = 0);

// Lowercase hex digests.
std::string sha1_hex(std::string_view bytes);
std::string md5_hex(std::string_view bytes);

}  // namespace glinto::test
