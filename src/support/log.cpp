/*
 * Formats printf-style messages and sends each as one error line to an installable sink, or to the
 * platform log or stderr when none is set. Both variadic entry points start a va_list and go
 * through vlog, which formats and hands the text to emit. The sink and its userData are shared by
 * all threads and read or replaced together under one mutex.
 */
#include "support/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "support/owned.h"

#ifdef GLINTO_ANDROID
#include <android/log.h>
#endif

namespace glinto {
namespace {

struct Sink {
  std::mutex mutex;
  Nlog_sink sink = nullptr;
  void *userData = nullptr;
};

// Built on first use, so a message logged during static initialisation still finds a constructed
// mutex.
Sink &sink_state() {
  static Sink state;
  return state;
}

void emit(const char *tag, const char *message) noexcept {
  Nlog_sink sink = nullptr;
  void *userData = nullptr;
  // A refused lock sends the line to the default destination rather than lose it.
  auto &state = sink_state();
  (void)with_lock(state.mutex, [&] {
    // Only the copy happens under the lock. The sink runs after it is dropped, so it may log or
    // call Nlog_setSink itself without deadlock, but a call already under way can still use the
    // old pair after a replacement.
    sink = state.sink;
    userData = state.userData;
  });
  if (!tag) tag = "";
  if (sink) {
    sink(NLOG_PRIORITY_ERROR, tag, message, userData);
    return;
  }
#ifdef GLINTO_ANDROID
  // The message goes through "%s" so that percent signs in it are not read as conversions.
  __android_log_print(ANDROID_LOG_ERROR, tag, "%s", message);
#else
  std::fprintf(stderr, "E/%s: %s\n", tag, message);
#endif
}

void vlog(const char *tag, const char *format, va_list args) noexcept {
  char small[512];
  va_list copy;
  // The first vsnprintf consumes the copy, which leaves args intact for a second pass over a long
  // line.
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, format ? format : "", copy);
  va_end(copy);
  if (n < 0) return;
  // n leaves out the terminator: 511 characters fit in small, 512 take the string path.
  if (static_cast<size_t>(n) < sizeof small) {
    emit(tag, small);
    return;
  }
  // Long lines are rare; they still go out whole.
  std::string line;
  try {
    line.resize(static_cast<size_t>(n) + 1);
  } catch (...) {
    // Without memory for the whole line, its first 511 characters still go out.
    emit(tag, small);
    return;
  }
  std::vsnprintf(line.data(), line.size(), format, args);
  line.resize(static_cast<size_t>(n));
  emit(tag, line.c_str());
}

}  // namespace

void log_error(const char *tag, const char *format, ...) noexcept {
  va_list args;
  va_start(args, format);
  vlog(tag, format, args);
  va_end(args);
}

}  // namespace glinto

extern "C" {

// A null sink brings back the default destination.
GLINTO_API void Nlog_setSink(Nlog_sink sink, void *userData) noexcept {
  auto &state = glinto::sink_state();
  // No result to report a refused lock through: the sink stays as it was.
  (void)glinto::with_lock(state.mutex, [&] {
    state.sink = sink;
    state.userData = userData;
  });
}

GLINTO_API void Nlog_error(const char *tag, const char *format, ...) noexcept {
  va_list args;
  va_start(args, format);
  glinto::vlog(tag, format, args);
  va_end(args);
}
}
