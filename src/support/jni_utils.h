// The support library's JNI routines: registering a table of natives on a class,
// resolving a table of field IDs, and the JNI environment of code that runs outside any
// native method (completion callbacks on a looper thread, Java stream channels).
#pragma once

#include <jni.h>

namespace glinto::jni {

// The name a native thread has in Java while it is attached.
inline constexpr char kNativeThreadName[] = "glinto-native";

// The calling thread's environment. A thread the VM already knows is used as it is; a
// native thread is attached on its first call, as a daemon (it must not keep the VM from
// exiting), and stays attached until it ends, when it is detached. Attaching costs tens of
// microseconds, too much for every callback and every 16 KiB of a stream. Null when the
// VM cannot give one (no VM, or it refuses to attach).
JNIEnv *thread_env(JavaVM *vm) noexcept;

// AttachCurrentThreadAsDaemon as either jni.h declares it: the JDK's takes the new
// environment through a void **, the Android NDK's through a JNIEnv **.
template <class VM>
jint attach_as_daemon(VM *vm, JNIEnv **env, JavaVMAttachArgs *args) noexcept {
  if constexpr (requires { vm->AttachCurrentThreadAsDaemon(env, args); })
    return vm->AttachCurrentThreadAsDaemon(env, args);
  else
    return vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void **>(env), args);
}

}  // namespace glinto::jni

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
