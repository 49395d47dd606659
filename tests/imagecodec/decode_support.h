// Decoding test images held in strings, and comparing colours.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "imagecodec/codec.h"

namespace glinto::imagecodec {
// Lets gtest print a status by name in a failed comparison. It has to sit in the namespace of
// Status, where argument-dependent lookup finds it.
inline std::ostream &operator<<(std::ostream &out, Status status) { return out << status_name(status); }
}  // namespace glinto::imagecodec

namespace imagecodec_test {

// Passes the string's own memory with its size, so zero bytes inside an image do not cut it short.
inline glinto::imagecodec::Result decode(const std::string &bytes, glinto::imagecodec::Resize resize = {},
                                         int32_t boxWidth = 0, int32_t boxHeight = 0) {
  return glinto::imagecodec::decode_image({reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()}, resize,
                                          boxWidth, boxHeight);
}

// Every channel of actual within tolerance of expected.
inline ::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance) {
  // The shifts 0, 8, 16 and 24 take in blue, green, red and alpha, so a wrong alpha fails as well.
  // With tolerance 4, 0x50 matches 0x4C but 0x51 does not.
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    if (std::abs(a - e) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not within " << std::dec << tolerance
                                           << " of 0x" << std::hex << expected;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace imagecodec_test
