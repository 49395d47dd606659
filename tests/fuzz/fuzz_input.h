// Splitting one fuzz input into the pieces a target needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace glinto::fuzz {

inline std::string_view as_text(const uint8_t *data, size_t size) noexcept {
  return {reinterpret_cast<const char *>(data), size};
}

// The pieces between separators (empty ones kept).
inline std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    size_t at = text.find(separator);
    pieces.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + 1);
  }
}

// Takes the first byte of text (0 when empty).
inline uint8_t take_byte(std::string_view &text) noexcept {
  if (text.empty()) return 0;
  auto byte = static_cast<uint8_t>(text.front());
  text.remove_prefix(1);
  return byte;
}

// Takes the text up to the first line feed, and the line feed.
inline std::string_view take_line(std::string_view &text) noexcept {
  size_t at = text.find('\n');
  std::string_view line = text.substr(0, at);
  text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
  return line;
}

inline int32_t length_of(std::string_view text) noexcept { return static_cast<int32_t>(text.size()); }

}  // namespace glinto::fuzz
