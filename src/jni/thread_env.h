// The JNI environment of the calling thread, for code that runs outside any native method:
// completion callbacks on a looper thread, Java stream channels read or written there.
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

}  // namespace glinto::jni
