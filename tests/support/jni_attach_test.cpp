// A native thread attaches with either jni.h: the JDK's AttachCurrentThreadAsDaemon takes
// the environment through a void **, the Android NDK's through a JNIEnv **, and code
// written for one does not compile with the other.
#include <gtest/gtest.h>

#include "support/jni_utils.h"

namespace {

JNIEnv given{};

// The two declarations, on a VM that hands out a known environment.
struct JdkDeclared {
  void *args = nullptr;
  jint AttachCurrentThreadAsDaemon(void **env, void *thread_args) {
    *env = &given;
    args = thread_args;
    return JNI_OK;
  }
};
struct NdkDeclared {
  void *args = nullptr;
  jint AttachCurrentThreadAsDaemon(JNIEnv **env, void *thread_args) {
    *env = &given;
    args = thread_args;
    return JNI_OK;
  }
};

template <class VM>
void attaches() {
  VM vm;
  JNIEnv *env = nullptr;
  JavaVMAttachArgs args{JNI_VERSION_1_6, nullptr, nullptr};
  EXPECT_EQ(glinto::jni::attach_as_daemon(&vm, &env, &args), JNI_OK);
  EXPECT_EQ(env, &given);
  EXPECT_EQ(vm.args, &args);
}

TEST(JniAttach, EitherDeclarationOfTheVm) {
  attaches<JdkDeclared>();
  attaches<NdkDeclared>();
}

}  // namespace
