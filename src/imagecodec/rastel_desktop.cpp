// The desktop flavour: the stand-in android.graphics.Bitmap, through its public methods.
#ifndef GLINTO_ANDROID

#include <algorithm>

#include "imagecodec/rastel.h"

namespace glinto::imagecodec {

namespace {

// Pixels per setPixels call: a band of whole rows, so that large images take few calls.
constexpr int32_t kBandPixels = 1 << 16;

// Calls a no-argument int getter by its name. Each JNI step is checked before the next, since most
// JNI calls must not run with an exception pending; value is written only on success.
bool int_method(JNIEnv *env, jobject object, const char *name, int32_t *value) noexcept {
  LocalRef type(env, env->GetObjectClass(object));
  if (jni_threw(env) || !type) return false;
  jmethodID method = env->GetMethodID(type.get<jclass>(), name, "()I");
  if (jni_threw(env) || !method) return false;
  jint result = env->CallIntMethod(object, method);
  if (jni_threw(env)) return false;
  *value = result;
  return true;
}

}  // namespace

// Without a given bitmap this succeeds with 0 by 0, which keeps "no size fixed yet" apart from
// failure. When false comes back, width may already be set.
bool rastel_box(Rastel *target, int32_t *width, int32_t *height) noexcept {
  *width = *height = 0;
  if (!target->given) return true;
  JNIEnv *env = target->env;
  return int_method(env, target->bitmap, "getWidth", width) && int_method(env, target->bitmap, "getHeight", height);
}

bool rastel_store(Rastel *target, const Image &image) noexcept {
  JNIEnv *env = target->env;
  LocalRef made(env, target->given ? nullptr : create_bitmap(env, image.width, image.height));
  if (!target->given && !made) return false;
  jobject bitmap = target->given ? target->bitmap : made.get();

  LocalRef type(env, env->GetObjectClass(bitmap));
  if (jni_threw(env) || !type) return false;
  jmethodID setPixels = env->GetMethodID(type.get<jclass>(), "setPixels", "([IIIIIII)V");
  if (jni_threw(env) || !setPixels) return false;
  // Whole rows per band, at least one and at most the image's height: a width of 1000 gives 65
  // rows, a width of 100000 gives 1. Both dimensions must be positive, as width is a divisor and
  // height an upper bound.
  const int32_t band = std::clamp(kBandPixels / image.width, 1, image.height);
  LocalRef buffer(env, env->NewIntArray(band * image.width));  // reused for every band
  if (jni_threw(env) || !buffer) return false;
  for (int32_t y = 0; y < image.height; y += band) {
    const int32_t rows = std::min(band, image.height - y);
    // Copies the band's rows in one go from the start of row y, so the image's rows must lie end
    // to end without padding.
    env->SetIntArrayRegion(buffer.get<jintArray>(), 0, rows * image.width,
                           reinterpret_cast<const jint *>(image.row(y)));
    if (jni_threw(env)) return false;
    env->CallVoidMethod(bitmap, setPixels, buffer.get<jintArray>(), 0, image.width, 0, y, image.width, rows);
    if (jni_threw(env)) return false;
  }
  // A bitmap made here reaches the target only after every band is stored, so a failure above
  // leaves the target as it was. One from an earlier store is dropped first.
  if (!target->given) {
    if (target->bitmap) env->DeleteLocalRef(target->bitmap);
    target->bitmap = made.release();
  }
  return true;
}

}  // namespace glinto::imagecodec

#endif
