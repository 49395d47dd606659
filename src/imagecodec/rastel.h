// A decode target over a Java bitmap, and the JNI helpers its two flavours share: the
// desktop one writes through the stand-in Bitmap's methods, the Android one through the
// NDK's bitmap functions.
#pragma once

#include <jni.h>

#include <cstdint>
#include <utility>

#include "imagecodec/codec.h"
#include "imagecodec/imvex.h"

struct Rastel {
  JNIEnv *env = nullptr;
  jobject bitmap = nullptr;  // a local reference of ours: the given bitmap, or the last one made
  bool given = false;
};

namespace glinto::imagecodec {

// After a JNI call that may throw: true when it did, the exception described and cleared.
bool jni_threw(JNIEnv *env) noexcept;

// Deletes a local reference at scope end.
class LocalRef {
 public:
  LocalRef(JNIEnv *env, jobject ref) noexcept : env_(env), ref_(ref) {}
  ~LocalRef() {
    if (ref_) env_->DeleteLocalRef(ref_);
  }
  LocalRef(const LocalRef &) = delete;
  LocalRef &operator=(const LocalRef &) = delete;
  template <class T = jobject>
  T get() const noexcept {
    return static_cast<T>(ref_);
  }
  explicit operator bool() const noexcept { return ref_ != nullptr; }
  [[nodiscard]] jobject release() noexcept { return std::exchange(ref_, nullptr); }

 private:
  JNIEnv *env_;
  jobject ref_;
};

// Bitmap.createBitmap(width, height, Config.ARGB_8888) as a local reference; null on failure.
jobject create_bitmap(JNIEnv *env, int32_t width, int32_t height) noexcept;

// Per flavour. The given bitmap's size, or 0 x 0 when the target makes its own; false when
// the bitmap cannot be asked.
bool rastel_box(Rastel *target, int32_t *width, int32_t *height) noexcept;
// Writes the image into the given bitmap (of the image's size), or into a new one that
// becomes the target's.
bool rastel_store(Rastel *target, const Image &image) noexcept;

}  // namespace glinto::imagecodec
