/*
 * Resolves Java classes by name, to register native methods on them or to look up field IDs. Both
 * exported functions go through find_class, clear the exception a failed JNI call leaves, and then
 * log and report the failure in their result.
 */
#include "support/jni_utils.h"

#include "support/log.h"

namespace {

constexpr char kTag[] = "corva::jni";

// A failed lookup leaves NoClassDefFoundError or NoSuchFieldError pending; the caller
// reports the failure through its result, and the VM must not see the exception when the
// load hook returns (it would fail System.loadLibrary).
jclass find_class(JNIEnv *env, const char *name) noexcept {
  jclass found = name ? env->FindClass(name) : nullptr;
  if (!found) env->ExceptionClear();
  return found;
}

}  // namespace

extern "C" {

int jniutils_registerNativeMethods(JNIEnv *env, const char *className, const JNINativeMethod *methods,
                                   int count) noexcept {
  if (!env) return 0;
  jclass target = find_class(env, className);
  if (!target) {
    glinto::log_error(kTag, "Native registration unable to find class '%s'", className ? className : "(null)");
    return 0;
  }
  const jint registered = env->RegisterNatives(target, methods, count);
  if (registered < 0) env->ExceptionClear();
  env->DeleteLocalRef(target);
  if (registered < 0) {
    glinto::log_error(kTag, "RegisterNatives failed for '%s'", className);
    return 0;
  }
  return 1;
}

int jniutils_findFields(JNIEnv *env, const JniFieldLookup *lookups, int count) noexcept {
  if (!env || (count > 0 && !lookups)) return -1;
  // Stops at the first failure; IDs stored by earlier rounds stay written.
  for (int i = 0; i < count; i++) {
    const JniFieldLookup &lookup = lookups[i];
    jclass owner = find_class(env, lookup.className);
    if (!owner) {
      glinto::log_error(kTag, "Can't find %s", lookup.className ? lookup.className : "(null)");
      return -1;
    }
    // GetFieldID finds instance fields only; a static field counts as missing.
    jfieldID field =
        lookup.fieldName && lookup.signature ? env->GetFieldID(owner, lookup.fieldName, lookup.signature) : nullptr;
    if (!field) env->ExceptionClear();
    // Released in each round, so a long table does not pile up local references.
    env->DeleteLocalRef(owner);
    if (!field) {
      glinto::log_error(kTag, "Can't find %s.%s", lookup.className, lookup.fieldName ? lookup.fieldName : "(null)");
      return -1;
    }
    // A null destination only checks that the field exists.
    if (lookup.field) *lookup.field = field;
  }
  return 0;
}

}  // extern "C"
