#include "jni/model_access.h"

namespace glinto::jni::model {

namespace {

// A failed array store (never expected: the element classes match) must not stay pending
// into the next element's JNI calls.
void clear_pending(JNIEnv *env) noexcept {
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    env->ExceptionClear();
  }
}

jobjectArray new_array(JNIEnv *env, int32_t length, jclass element) noexcept {
  if (!element || length < 0) return nullptr;
  jobjectArray array = env->NewObjectArray(length, element, nullptr);
  if (!array) env->ExceptionClear();
  return array;
}

}  // namespace

jobjectArray wrap_list(JNIEnv *env, const NArray *list, JniClass JniState::*wrapper) noexcept {
  const JniState *state = getJniState();
  if (!env || !list || !state) return nullptr;
  const JniClass &element = state->*wrapper;
  const int32_t length = NArray_length(list);
  jobjectArray array = new_array(env, length, element.clazz);
  if (!array) return nullptr;
  for (int32_t i = 0; i < length; i++) {
    // The list keeps its element; the wrapper gets a reference of its own.
    jobject wrapped = bindNewObject(env, element, NArray_get(list, i));
    if (!wrapped) continue;
    env->SetObjectArrayElement(array, i, wrapped);
    clear_pending(env);
    env->DeleteLocalRef(wrapped);
  }
  return array;
}

jobjectArray wrap_texts(JNIEnv *env, const NArray *list, bool empty_array) noexcept {
  const JniState *state = getJniState();
  if (!env || !list || !state) return nullptr;
  const int32_t length = NArray_length(list);
  if (length == 0 && !empty_array) return nullptr;
  jobjectArray array = new_array(env, length, state->String.clazz);
  if (!array) return nullptr;
  for (int32_t i = 0; i < length; i++) {
    jstring text = new_java_string(env, static_cast<const char *>(NArray_get(list, i)));
    if (!text) continue;
    env->SetObjectArrayElement(array, i, text);
    clear_pending(env);
    env->DeleteLocalRef(text);
  }
  return array;
}

}  // namespace glinto::jni::model
