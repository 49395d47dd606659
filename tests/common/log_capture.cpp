/*
 * Collects log lines through a process-wide sink and answers questions about them. The constructor
 * registers sink() with this object as its context, sink() appends to lines_, and the queries
 * search what has arrived so far. One mutex guards lines_, so lines may arrive from other threads
 * while a test is querying.
 */
#include "common/log_capture.h"

#include <glinto/support/log.h>

namespace glinto::test {

LogCapture::LogCapture() { Nlog_setSink(&LogCapture::sink, this); }

// Unregisters before mutex_ and lines_ are destroyed, since sink() uses both.
LogCapture::~LogCapture() { Nlog_setSink(nullptr, nullptr); }

void LogCapture::sink(int32_t, const char *tag, const char *message, void *self) {
  auto *capture = static_cast<LogCapture *>(self);
  std::lock_guard lock(capture->mutex_);
  // A null tag or message is stored as "", because a std::string cannot be built from null.
  capture->lines_.emplace_back(tag ? tag : "", message ? message : "");
}

std::vector<std::pair<std::string, std::string>> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can walk it unlocked while more lines arrive.
  return lines_;
}

bool LogCapture::contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto &line : lines_)
    if (line.second.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::contains(std::string_view tag, std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto &[t, m] : lines_)
    if (t == tag && m.find(text) != std::string::npos) return true;
  return false;
}

size_t LogCapture::count(std::string_view tag) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto &line : lines_) n += line.first == tag;
  return n;
}

std::string LogCapture::containing(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto &[t, m] : lines_)
    if (t.find(text) != std::string::npos || m.find(text) != std::string::npos) return t + ": " + m;
  return {};
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace glinto::test
