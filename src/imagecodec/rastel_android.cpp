// The Android flavour: the platform's Bitmap, written in place through the NDK.
#ifdef GLINTO_ANDROID

#include <android/bitmap.h>

#include <cstring>

#include "imagecodec/rastel.h"

namespace glinto::imagecodec {

namespace {

// AndroidBitmapInfo.flags: the alpha field and its "unpremultiplied" value.
constexpr uint32_t kAlphaMask = 0x3;
constexpr uint32_t kAlphaUnpremultiplied = 0x2;

// Unlocks on every way out.
class PixelLock {
 public:
  PixelLock(JNIEnv *env, jobject bitmap) noexcept : env_(env), bitmap_(bitmap) {
    const int status = AndroidBitmap_lockPixels(env, bitmap, &pixels_);
    // jni_threw runs first so that an exception is cleared whatever the status. A null pixels_
    // marks the failed lock, and the destructor then skips the unlock.
    if (jni_threw(env) || status != ANDROID_BITMAP_RESULT_SUCCESS) pixels_ = nullptr;
  }
  ~PixelLock() {
    if (pixels_) AndroidBitmap_unlockPixels(env_, bitmap_);
  }
  PixelLock(const PixelLock &) = delete;
  PixelLock &operator=(const PixelLock &) = delete;
  uint8_t *pixels() const noexcept { return static_cast<uint8_t *>(pixels_); }

 private:
  JNIEnv *env_;
  jobject bitmap_;
  void *pixels_ = nullptr;
};

// Turns 0xAARRGGBB words into R, G, B, A bytes. Adding 127 before dividing by 255 rounds to
// nearest: red 201 at alpha 128 gives 25855 / 255 = 101, where plain truncation would give 100.
void write_rgba(const uint32_t *in, uint8_t *out, int32_t count, bool premultiply) noexcept {
  for (int32_t x = 0; x < count; x++) {
    const uint32_t p = in[x], a = p >> 24;
    uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (premultiply && a != 255) {
      r = (r * a + 127) / 255;
      g = (g * a + 127) / 255;
      b = (b * a + 127) / 255;
    }
    out[4 * x] = static_cast<uint8_t>(r);
    out[4 * x + 1] = static_cast<uint8_t>(g);
    out[4 * x + 2] = static_cast<uint8_t>(b);
    out[4 * x + 3] = static_cast<uint8_t>(a);
  }
}

void write_565(const uint32_t *in, uint8_t *out, int32_t count) noexcept {
  for (int32_t x = 0; x < count; x++) {
    const uint32_t p = in[x];
    // Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha: 0xFFFF8040 becomes 31,
    // 32, 8, packed as 0xFC08.
    const auto v = static_cast<uint16_t>(((p >> 19) & 0x1F) << 11 | ((p >> 10) & 0x3F) << 5 | ((p >> 3) & 0x1F));
    std::memcpy(out + 2 * x, &v, 2);
  }
}

}  // namespace

bool rastel_box(Rastel *target, int32_t *width, int32_t *height) noexcept {
  *width = *height = 0;
  if (!target->given) return true;
  AndroidBitmapInfo info;
  const int status = AndroidBitmap_getInfo(target->env, target->bitmap, &info);
  if (jni_threw(target->env) || status != ANDROID_BITMAP_RESULT_SUCCESS) return false;
  // Zero sides are refused because 0 x 0 already tells plan_layout that no bitmap was given.
  if (info.width == 0 || info.height == 0 || info.width > INT32_MAX || info.height > INT32_MAX) return false;
  *width = static_cast<int32_t>(info.width);
  *height = static_cast<int32_t>(info.height);
  return true;
}

bool rastel_store(Rastel *target, const Image &image) noexcept {
  JNIEnv *env = target->env;
  // Owns a newly made bitmap until the end, so every early return deletes it; for a given bitmap
  // it holds null and does nothing.
  LocalRef made(env, target->given ? nullptr : create_bitmap(env, image.width, image.height));
  if (!target->given && !made) return false;
  jobject bitmap = target->given ? target->bitmap : made.get();

  AndroidBitmapInfo info;
  const int status = AndroidBitmap_getInfo(env, bitmap, &info);
  if (jni_threw(env) || status != ANDROID_BITMAP_RESULT_SUCCESS) return false;
  // The row writers go by the image's width and height without clipping, so the sizes must match
  // exactly.
  if (info.width != static_cast<uint32_t>(image.width) || info.height != static_cast<uint32_t>(image.height))
    return false;
  const bool rgba = info.format == ANDROID_BITMAP_FORMAT_RGBA_8888;
  if (!rgba && info.format != ANDROID_BITMAP_FORMAT_RGB_565) return false;
  const bool premultiply = (info.flags & kAlphaMask) != kAlphaUnpremultiplied;
  {
    // The inner scope unlocks the pixels before the bitmap is handed to the target.
    PixelLock lock(env, bitmap);
    if (!lock.pixels()) return false;
    for (int32_t y = 0; y < image.height; y++) {
      // Rows are stride bytes apart, which can be more than the pixels take.
      uint8_t *out = lock.pixels() + static_cast<size_t>(y) * info.stride;
      if (rgba)
        write_rgba(image.row(y), out, image.width, premultiply);
      else
        write_565(image.row(y), out, image.width);
    }
  }
  if (!target->given) {
    // The previous bitmap is dropped only once the new one is fully written, so a failed store
    // leaves the target as it was. release() keeps made from deleting the reference the target now
    // owns.
    if (target->bitmap) env->DeleteLocalRef(target->bitmap);
    target->bitmap = made.release();
  }
  return true;
}

}  // namespace glinto::imagecodec

#endif
