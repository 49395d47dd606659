// What every reply native starts with: the call record behind a call handle, pinned for the
// native's duration, when it still holds its request (and, for a typed native, its type).
// A handle whose listener has returned is no longer live and is refused.
#pragma once

#include <jni.h>

#include <cstdint>

#include "jni/callback.h"
#include "jni/handles.h"

namespace glinto::jni {

class CallRecord {
 public:
  static constexpr int32_t kAnyType = -1;

  explicit CallRecord(jlong handle, int32_t type = kAnyType) noexcept
      : lease_(handles().pin(handle, HandleKind::call)), record_(lease_.as<jniCallback>()) {
    if (record_ && (!record_->request || (type != kAnyType && record_->responseType != type))) record_ = nullptr;
  }

  explicit operator bool() const noexcept { return record_ != nullptr; }
  const jniCallback *operator->() const noexcept { return record_; }
  httprequest *request() const noexcept { return record_ ? record_->request : nullptr; }
  // The decoded reply; null for a reply that was not JSON or did not decode.
  const json_t *reply() const noexcept { return record_ ? record_->reply : nullptr; }

 private:
  Lease lease_;
  const jniCallback *record_;
};

}  // namespace glinto::jni
