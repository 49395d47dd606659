/*
 * Wraps native model objects in Java objects, and finds the native side of Java objects again
 * through field ids cached in the JNI state. A wrapper made here carries the object's address and
 * owns one reference to it. An environment's handle, by contrast, is looked up in the handle table
 * and comes back as a lease, so the two kinds of handle are not interchangeable.
 */
#include "jni/objects.h"

#include <glinto/support/memory.h>

using glinto::jni::HandleKind;
using glinto::jni::handles;
using glinto::jni::Lease;

jobject bindNewObject(JNIEnv *env, jclass clazz, jmethodID constructor, void *object) noexcept {
  if (!object) return nullptr;
  if (!env || !clazz || !constructor) return nullptr;
  // Retained before the constructor runs, so that Java code never holds an address without a
  // reference behind it.
  if (!nobject_retain(object)) return nullptr;
  jobject wrapper = env->NewObject(clazz, constructor, convertPointerToJLong(object));
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    env->ExceptionClear();
  }
  if (!wrapper) nobject_release(object);  // no Java object owns the reference
  return wrapper;
}

Lease getGlintoEnv(JNIEnv *env, jobject glinto) noexcept {
  const JniState *state = getJniState();
  if (!env || !glinto || !state || !state->GlintoNativeHandle) return {};
  return handles().pin(env->GetLongField(glinto, state->GlintoNativeHandle), HandleKind::environment);
}

glintoPhoto *getGlintoPhoto(JNIEnv *env, jobject photo) noexcept {
  const JniState *state = getJniState();
  if (!env || !photo || !state || !state->GlintoPhotoNativeHandle) return nullptr;
  // A borrowed pointer: no reference is taken, so it is good only while the Java photo keeps its
  // own.
  return static_cast<glintoPhoto *>(convertJLongToPointer(env->GetLongField(photo, state->GlintoPhotoNativeHandle)));
}
