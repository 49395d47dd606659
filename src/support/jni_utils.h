// The support library's JNI routines: registering a table of natives on a class, and
// resolving a table of field IDs.
#pragma once

#include <jni.h>

extern "C" {

// One field to resolve: its class, name and type signature, and where its ID goes.
struct JniFieldLookup {
  const char *className;
  const char *fieldName;
  const char *signature;
  jfieldID *field;
};

// Looks the class up and registers count natives on it: 1, or 0 (logged) when the class
// is missing or the VM refuses the table. Leaves no Java exception pending.
int jniutils_registerNativeMethods(JNIEnv *env, const char *className, const JNINativeMethod *methods,
                                   int count) noexcept;
// Resolves every lookup in order: 0, or -1 (logged) at the first class or field that is
// missing. Leaves no Java exception pending.
int jniutils_findFields(JNIEnv *env, const JniFieldLookup *lookups, int count) noexcept;

}
