// Native threads attached to the Java VM once, for their whole life.
#include "support/jni_utils.h"

#include <pthread.h>

namespace glinto::jni {

namespace {

// Runs when a thread that we attached ends; the VM keeps its own thread record usable for
// such destructors.
void detach_at_exit(void *vm) noexcept { static_cast<JavaVM *>(vm)->DetachCurrentThread(); }

struct AttachKey {
  pthread_key_t key{};
  bool made = pthread_key_create(&key, detach_at_exit) == 0;
};

const AttachKey &attach_key() noexcept {
  static const AttachKey key;
  return key;
}

}  // namespace

JNIEnv *thread_env(JavaVM *vm) noexcept {
  if (!vm) return nullptr;
  JNIEnv *env = nullptr;
  const jint known = vm->GetEnv(reinterpret_cast<void **>(&env), JNI_VERSION_1_6);
  if (known == JNI_OK) return env;
  if (known != JNI_EDETACHED) return nullptr;
  // Without the key the thread could not be detached when it ends.
  const AttachKey &key = attach_key();
  if (!key.made) return nullptr;
  JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char *>(kNativeThreadName), nullptr};
  if (attach_as_daemon(vm, &env, &args) != JNI_OK) return nullptr;
  if (pthread_setspecific(key.key, vm) != 0) {
    vm->DetachCurrentThread();
    return nullptr;
  }
  return env;
}

}  // namespace glinto::jni
