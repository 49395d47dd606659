// Collects the library's log lines while alive (one at a time: it owns the process's log sink).
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glinto::test {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture &) = delete;
  LogCapture &operator=(const LogCapture &) = delete;

  // (tag, message) pairs in the order logged.
  std::vector<std::pair<std::string, std::string>> lines() const;
  // Whether a message holds text.
  bool contains(std::string_view text) const;
  // Whether a message logged under tag holds text.
  bool contains(std::string_view tag, std::string_view text) const;
  size_t count(std::string_view tag) const;
  // The first line whose tag or message holds text, as "tag: message", or empty.
  std::string containing(std::string_view text) const;
  void clear();

 private:
  static void sink(int32_t priority, const char *tag, const char *message, void *self);
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> lines_;
};

}  // namespace glinto::test
