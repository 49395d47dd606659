// The shapes of the model classes' accessor natives. tools/jnigen/gen_model_accessors.py
// writes one native per row of src/jni/natives/<Class>.natives as a call of one of these
// with the row's C accessor, so the compiler checks each accessor's type against its row.
//
// Every shape takes the wrapper's handle (the model object's address, 0 for none) and
// answers the row's handle-0 value when there is no object. None locks the object or
// takes a reference while reading: the wrapper's own reference keeps it alive. None
// leaves a Java exception pending.
#pragma once

#include <glinto/support/array.h>

#include <jni.h>

#include <cstdint>

#include "jni/objects.h"
#include "jni/state.h"
#include "jni/strings.h"
#include "support/owned.h"

namespace glinto::jni::model {

template <class T>
T *object(jlong handle) noexcept {
  return static_cast<T *>(convertJLongToPointer(handle));
}

// ---- getters ------------------------------------------------------------------------

template <class T>
jstring text(JNIEnv *env, jlong handle, const char *(*get)(const T *) noexcept) noexcept {
  const T *o = object<T>(handle);
  return o ? new_java_string(env, get(o)) : nullptr;
}

// A field whose C type fits the Java type J of the signature.
template <class J, class T, class R>
J number(jlong handle, R (*get)(const T *) noexcept, J zero) noexcept {
  const T *o = object<T>(handle);
  return o ? static_cast<J>(get(o)) : zero;
}

// A 64-bit date read as a Java int: its low 32 bits.
template <class T>
jint low32(jlong handle, int64_t (*get)(const T *) noexcept, jint zero) noexcept {
  const T *o = object<T>(handle);
  return o ? static_cast<jint>(static_cast<uint32_t>(static_cast<uint64_t>(get(o)))) : zero;
}

template <class T>
jboolean equals(jlong handle, int32_t (*get)(const T *) noexcept, int32_t value) noexcept {
  const T *o = object<T>(handle);
  return o && get(o) == value ? JNI_TRUE : JNI_FALSE;
}

template <class T>
jboolean nonzero(jlong handle, int32_t (*get)(const T *) noexcept) noexcept {
  const T *o = object<T>(handle);
  return o && get(o) != 0 ? JNI_TRUE : JNI_FALSE;
}

// A new wrapper of the class that JniState::*wrapper caches, with a reference of its own.
template <class T, class R>
jobject ref(JNIEnv *env, jlong handle, R *(*get)(const T *) noexcept, JniClass JniState::*wrapper) noexcept {
  const T *o = object<T>(handle);
  const JniState *state = getJniState();
  return o && state ? bindNewObject(env, state->*wrapper, get(o)) : nullptr;
}

// A Java array of new wrappers over the model objects of list, in order; null for no list.
jobjectArray wrap_list(JNIEnv *env, const NArray *list, JniClass JniState::*wrapper) noexcept;

template <class T>
jobjectArray list(JNIEnv *env, jlong handle, NArray *(*get)(const T *) noexcept, JniClass JniState::*wrapper) noexcept {
  const T *o = object<T>(handle);
  return o ? wrap_list(env, get(o), wrapper) : nullptr;
}

// A String[] of the texts of list (a null text stays null); null for no list, and for an
// empty one unless empty_array.
jobjectArray wrap_texts(JNIEnv *env, const NArray *list, bool empty_array) noexcept;

template <class T>
jobjectArray texts(JNIEnv *env, jlong handle, NArray *(*get)(const T *) noexcept, bool empty_array) noexcept {
  const T *o = object<T>(handle);
  return o ? wrap_texts(env, get(o), empty_array) : nullptr;
}

// ---- setters: true when the model's setter answers 0 ------------------------------------

template <class T, class V, class J>
jboolean set(jlong handle, int32_t (*setter)(T *, V) noexcept, J value) noexcept {
  T *o = object<T>(handle);
  return o && setter(o, static_cast<V>(value)) == 0 ? JNI_TRUE : JNI_FALSE;
}

template <class T>
jboolean set_flag(jlong handle, int32_t (*setter)(T *, int32_t) noexcept, jboolean value) noexcept {
  T *o = object<T>(handle);
  return o && setter(o, value ? 1 : 0) == 0 ? JNI_TRUE : JNI_FALSE;
}

// A null Java string clears the field.
template <class T>
jboolean set_text(JNIEnv *env, jlong handle, int32_t (*setter)(T *, const char *) noexcept, jstring value) noexcept {
  T *o = object<T>(handle);
  if (!o) return JNI_FALSE;
  JavaString text(env, value);
  if (!text.ok()) {
    // The VM's exception (out of memory) is not the caller's to handle: the result says it.
    env->ExceptionClear();
    return JNI_FALSE;
  }
  return setter(o, text.c_str()) == 0 ? JNI_TRUE : JNI_FALSE;
}

// ---- whole objects ----------------------------------------------------------------------

// A wrapper of a fresh copy, which the wrapper's reference then owns alone.
template <class T>
jobject copy(JNIEnv *env, jlong handle, T *(*make_copy)(const T *) noexcept, JniClass JniState::*wrapper) noexcept {
  const T *o = object<T>(handle);
  const JniState *state = getJniState();
  if (!o || !state) return nullptr;
  T *made = make_copy(o);
  if (!made) return nullptr;
  // Held here until the wrapper has its own reference: then the wrapper's is the only one,
  // and without a wrapper the copy is destroyed.
  auto held = Ref<T>::retain(made);
  if (!held) {
    nobject_release(made);
    return nullptr;
  }
  return bindNewObject(env, state->*wrapper, held.get());
}

template <class T>
jint merge(jlong target, jlong source, int32_t (*merge_into)(T *, const T *) noexcept) noexcept {
  return merge_into(object<T>(target), object<T>(source));
}

// Gives back the wrapper's reference.
template <class T>
void release(jlong handle, int32_t (*give_back)(T *) noexcept) noexcept {
  if (T *o = object<T>(handle)) give_back(o);
}

}  // namespace glinto::jni::model
