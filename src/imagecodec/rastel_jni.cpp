// The target's life, and the JNI steps both flavours take.
#include <memory>
#include <new>

#include "imagecodec/rastel.h"

namespace glinto::imagecodec {

// Tells whether an exception was pending, and prints and clears it, so that callers may go on
// using JNI and the failure travels only as a return value.
bool jni_threw(JNIEnv *env) noexcept {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionDescribe();
  env->ExceptionClear();
  return true;
}

// Returns a local reference that the caller must delete or hand on, or null on failure. The config
// argument is an enum constant, hence read as a static field of the nested class.
jobject create_bitmap(JNIEnv *env, int32_t width, int32_t height) noexcept {
  LocalRef bitmapClass(env, env->FindClass("android/graphics/Bitmap"));
  if (jni_threw(env) || !bitmapClass) return nullptr;
  LocalRef configClass(env, env->FindClass("android/graphics/Bitmap$Config"));
  if (jni_threw(env) || !configClass) return nullptr;
  jfieldID argb = env->GetStaticFieldID(configClass.get<jclass>(), "ARGB_8888", "Landroid/graphics/Bitmap$Config;");
  if (jni_threw(env) || !argb) return nullptr;
  LocalRef config(env, env->GetStaticObjectField(configClass.get<jclass>(), argb));
  if (jni_threw(env) || !config) return nullptr;
  jmethodID create = env->GetStaticMethodID(bitmapClass.get<jclass>(), "createBitmap",
                                            "(IILandroid/graphics/Bitmap$Config;)Landroid/graphics/Bitmap;");
  if (jni_threw(env) || !create) return nullptr;
  LocalRef bitmap(env, env->CallStaticObjectMethod(bitmapClass.get<jclass>(), create, static_cast<jint>(width),
                                                   static_cast<jint>(height), config.get()));
  if (jni_threw(env)) return nullptr;
  return bitmap.release();
}

}  // namespace glinto::imagecodec

// A null bitmap is no error: the target starts empty with given unset, and rastel_store then
// creates the bitmap itself.
Rastel *RastelInitAndroid(JNIEnv *env, jobject bitmap) noexcept {
  if (!env) return nullptr;
  std::unique_ptr<Rastel> target(new (std::nothrow) Rastel);
  if (!target) return nullptr;
  target->env = env;
  if (bitmap) {
    // Ours, so that release can drop it whichever way the bitmap came.
    target->bitmap = env->NewLocalRef(bitmap);
    if (!target->bitmap) return nullptr;
    target->given = true;
  }
  return target.release();
}

// The caller gets a local reference of its own, so the result stays usable after RastelRelease.
jobject RastelGetAndroid(Rastel *target) noexcept {
  if (!target || !target->bitmap) return nullptr;
  return target->env->NewLocalRef(target->bitmap);
}

// Deletes a local reference through the stored env, so it must run on the thread that made the
// target, before that native call returns to Java.
void RastelRelease(Rastel *target) noexcept {
  if (!target) return;
  if (target->bitmap) target->env->DeleteLocalRef(target->bitmap);
  delete target;
}
