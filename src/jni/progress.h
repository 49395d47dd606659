// The transfer counts of requests started from Java, readable through their handle while
// the request lives and, for the latest finished ones, after it is gone: a Java thread that
// polls progress may well ask once more after the end.
#pragma once

#include <jni.h>

#include <glinto/http/request.h>

#include <cstdint>

namespace glinto::jni {

struct Progress {
  int32_t postLength = 0;
  int32_t postProgress = 0;
  int32_t responseLength = 0;
  int32_t responseProgress = 0;
};

// Keeps the final counts of a request whose handle is about to end.
void remember_final_progress(jlong handle, const httprequest *request) noexcept;
// The counts of the request of handle: live, or final when it finished recently (the
// latest 1024 are kept); all 0 for any other value.
Progress progress_of(jlong handle) noexcept;

}  // namespace glinto::jni
