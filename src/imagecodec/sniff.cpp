// Telling the formats apart by their signatures.
#include "imagecodec/codec.h"

#include <cstring>

namespace glinto::imagecodec {

// Each length check precedes its memcmp, so empty or short input reads nothing out of range and
// yields unknown. Only the leading bytes count; a match does not prove the image decodes.
Format sniff_format(std::span<const uint8_t> bytes) noexcept {
  static constexpr uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0) return Format::png;
  if (bytes.size() >= sizeof kJpeg && std::memcmp(bytes.data(), kJpeg, sizeof kJpeg) == 0) return Format::jpeg;
  return Format::unknown;
}

}  // namespace glinto::imagecodec
