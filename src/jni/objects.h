// Native objects as Java sees them: model objects wrapped in Java objects by address, the
// environment of a Glinto object and the photo of a GlintoPhoto.
#pragma once

#include <jni.h>

#include <cstdint>

#include "jni/handles.h"
#include "jni/state.h"

typedef struct glintoPhoto glintoPhoto;

// A model object's handle is its address: the Java wrapper owns a reference, so it stays
// valid until the wrapper's destructor native gives that back. 0 is null; a value with a
// bit above the pointer's width is no address of ours and reads as null.
inline jlong convertPointerToJLong(const void *pointer) noexcept {
  return static_cast<jlong>(reinterpret_cast<uintptr_t>(pointer));
}
inline void *convertJLongToPointer(jlong handle) noexcept {
  const auto bits = static_cast<uint64_t>(handle);
  // Two shifts: one by the full width would be undefined where a pointer is 64 bits.
  if ((bits >> (sizeof(uintptr_t) * 8 - 1)) >> 1) return nullptr;
  return reinterpret_cast<void *>(static_cast<uintptr_t>(bits));
}

// A new Java object of class wrapping the model object (an nobject), which gains one
// reference for it; null for a null object, and when the Java object cannot be made (the
// reference is then given back and the exception described and cleared).
jobject bindNewObject(JNIEnv *env, jclass clazz, jmethodID constructor, void *object) noexcept;
inline jobject bindNewObject(JNIEnv *env, const JniClass &model, void *object) noexcept {
  return bindNewObject(env, model.clazz, model.constructor, object);
}

// The environment of a Glinto object, pinned while the lease lives: hold it for the whole
// native. Null when the object has none (or it was released meanwhile).
glinto::jni::Lease getGlintoEnv(JNIEnv *env, jobject glinto) noexcept;
// The native photo of a GlintoPhoto object, or null.
glintoPhoto *getGlintoPhoto(JNIEnv *env, jobject photo) noexcept;
