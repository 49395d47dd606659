// The load hook: the VM calls it once when System.loadLibrary loads the library.
#include <glinto/export.h>

#include "jni/registration.h"
#include "support/log.h"

namespace {

constexpr char kTag[] = "glinto::jni";
constexpr jint kVersion = JNI_VERSION_1_4;

}  // namespace

namespace glinto::jni {

jint load_library(JavaVM *vm, const char *mainClassName) noexcept {
  JNIEnv *env = nullptr;
  if (!vm || vm->GetEnv(reinterpret_cast<void **>(&env), kVersion) != JNI_OK || !env) {
    log_error(kTag, "ERROR: GetEnv failed");
    return -1;
  }
  // Loaded by a program without the bridge's classes: nothing to bind. The lookup's
  // NoClassDefFoundError must not outlive the hook, or the VM fails the load with it.
  jclass main = mainClassName ? env->FindClass(mainClassName) : nullptr;
  if (!main) {
    env->ExceptionClear();
    return kVersion;
  }
  env->DeleteLocalRef(main);
  if (jni_state_init(env, mainClassName) <= 0) {
    log_error(kTag, "jni state init failed");
    return -1;
  }
  if (register_Glinto(env) != 1) {
    log_error(kTag, "Glinto SDK native registration failed");
    return -1;
  }
  return kVersion;
}

}  // namespace glinto::jni

extern "C" GLINTO_API jint JNI_OnLoad(JavaVM *vm, void *) {
  return glinto::jni::load_library(vm, glinto::jni::kMainClassName);
}
