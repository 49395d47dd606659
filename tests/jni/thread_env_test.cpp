// A native thread is attached once, as a named daemon, and detached when it ends; a thread
// the VM already knows is left as it is.
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "jni/jvm.h"
#include "jni/strings.h"
#include "support/jni_utils.h"

namespace glinto::test {
namespace {

class JniThreadEnv : public JniTest {
 protected:
  // Thread.currentThread() of the calling thread, as a global reference.
  static jobject current_thread(JNIEnv *e) {
    // Uses the JNIEnv passed in, because the fixture's env belongs to the main thread and must not
    // be used from another.
    jclass threadClass = e->FindClass("java/lang/Thread");
    jmethodID current = e->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    jobject local = e->CallStaticObjectMethod(threadClass, current);
    if (e->ExceptionCheck()) return nullptr;
    // A global reference outlives the detaching of its thread, which frees that thread's local
    // ones, so the main thread can still inspect the object.
    jobject global = e->NewGlobalRef(local);
    e->DeleteLocalRef(local);
    e->DeleteLocalRef(threadClass);
    return global;
  }
  std::string name_of(jobject thread) {
    auto name = static_cast<jstring>(call_object(thread, "getName", "()Ljava/lang/String;"));
    return std::string(jni::JavaString(env, name).bytes());
  }
};

TEST_F(JniThreadEnv, NativeThreadIsAttachedOnceAndDetachedAtItsEnd) {
  jobject first = nullptr, last = nullptr;
  bool sameEnv = true, sameThread = false;
  std::thread worker([&] {
    JNIEnv *e = jni::thread_env(jvm());
    // Inside the lambda a failed assertion only leaves the worker. The null left in first then
    // stops the test after the join.
    ASSERT_NE(e, nullptr);
    first = current_thread(e);
    for (int i = 0; i < 1000; i++) sameEnv = sameEnv && jni::thread_env(jvm()) == e;
    last = current_thread(e);
    // Compares the Java thread objects as well, since detaching and attaching again would make a
    // new one even if the JNIEnv happened to have the same address.
    sameThread = e->IsSameObject(first, last);
  });
  // The join makes the worker's writes visible here and ensures that its detaching at thread end
  // is over before isAlive is asked.
  worker.join();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(sameEnv);
  EXPECT_TRUE(sameThread) << "re-attached: a new Java thread between calls";
  EXPECT_EQ(name_of(first), jni::kNativeThreadName);
  EXPECT_TRUE(call_boolean(first, "isDaemon", "()Z")) << "a non-daemon thread keeps the VM from exiting";
  EXPECT_FALSE(call_boolean(first, "isAlive", "()Z")) << "still attached after the thread ended";
  env->DeleteGlobalRef(first);
  env->DeleteGlobalRef(last);
}

TEST_F(JniThreadEnv, ThreadTheVmKnowsIsLeftAlone) {
  jobject before = current_thread(env);
  EXPECT_EQ(jni::thread_env(jvm()), env);
  jobject after = current_thread(env);
  EXPECT_TRUE(env->IsSameObject(before, after));
  // The thread that created the VM is called main in Java; attaching it anew under the native
  // thread name would show here.
  EXPECT_EQ(name_of(after), "main");
  EXPECT_EQ(jni::thread_env(nullptr), nullptr);
  env->DeleteGlobalRef(before);
  env->DeleteGlobalRef(after);
}

}  // namespace
}  // namespace glinto::test
