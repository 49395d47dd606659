// The environment's life through its natives: the field clears before the environment
// dies, releases that could not finish are refused, a second create replaces the first.
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "common/log_capture.h"
#include "common/servers.h"
#include "jni/handles.h"
#include "jni/jvm.h"
#include "jni/natives.h"
#include "jni/objects.h"
#include "jni/state.h"
#include "jni/strings.h"
#include "support/jni_utils.h"

namespace glinto::test {
namespace {

using namespace std::chrono_literals;
using jni::HandleKind;
using jni::handles;

// The class name in the slash form that FindClass takes, since make() hands it straight to that
// call.
constexpr char kListener[] = "com/kelva/mobile/client/android/share/glinto/TestListener";

// Gives each test a Java Glinto that already holds an environment. A test may release or replace
// that environment itself: TearDown's release still expects 0, which is also what a Glinto with
// nothing left to release answers.
class JniEnvNatives : public JniTest {
 protected:
  void SetUp() override {
    JniTest::SetUp();
    glinto_ = make(jni::kMainClassName);
    ASSERT_NE(native_envCreate(env, glinto_), 0);
  }
  void TearDown() override {
    native_envStop(env, glinto_);
    EXPECT_EQ(native_envRelease(env, glinto_), 0);
    JniTest::TearDown();
  }
  jlong field() { return long_field(glinto_, "mNativeHandle"); }

  jobject glinto_ = nullptr;
};

TEST_F(JniEnvNatives, TheFieldClearsBeforeTheEnvironmentDies) {
  const jlong handle = field();
  // The two threads below need a global reference, because a local one is valid only in the thread
  // that made it.
  jobject shared = env->NewGlobalRef(glinto_);
  // Another thread runs a native on the environment meanwhile.
  std::promise<void> pinned, letGo;
  std::thread user([&] {
    // The lease pins the environment until this lambda returns, standing in for a native that is
    // still running.
    jni::Lease lease = getGlintoEnv(jni::thread_env(jvm()), shared);
    EXPECT_TRUE(lease);
    pinned.set_value();
    letGo.get_future().wait();
  });
  pinned.get_future().wait();
  // The release has to run on a thread of its own: it blocks until the lease ends, and only this
  // thread can let the lease go.
  auto releasing = std::async(std::launch::async, [&] { return native_envRelease(jni::thread_env(jvm()), shared); });
  // Polls for at most about a second (500 rounds of 2 ms) until the release has cleared the field.
  for (int i = 0; i < 500 && field() != 0; i++) std::this_thread::sleep_for(2ms);
  EXPECT_EQ(field(), 0);
  EXPECT_EQ(releasing.wait_for(100ms), std::future_status::timeout) << "released under a running native";
  // The environment is still alive here, yet its handle already refuses new pins, so no further
  // native can get in while the release waits.
  EXPECT_FALSE(handles().pin(handle, HandleKind::environment));
  letGo.set_value();
  user.join();
  EXPECT_EQ(releasing.get(), 0);
  EXPECT_EQ(native_envStart(env, glinto_), -1) << "no environment";
  EXPECT_EQ(native_envRelease(env, glinto_), 0) << "released twice";
  env->DeleteGlobalRef(shared);
}

TEST_F(JniEnvNatives, AReleaseInsideANativeOnTheEnvironmentIsRefused) {
  LogCapture log;
  const jlong handle = field();
  {
    // The braces end this lease before the checks below and before TearDown, whose own release
    // would otherwise be refused too.
    jni::Lease lease = getGlintoEnv(env, glinto_);
    ASSERT_TRUE(lease);
    EXPECT_EQ(native_envRelease(env, glinto_), -1);
    EXPECT_EQ(field(), handle);
    EXPECT_EQ(native_envCreate(env, glinto_), 0) << "replaced the environment in use";
    EXPECT_EQ(field(), handle);
  }
  // Two calls were refused, the release and the create, and two log entries are expected for them.
  EXPECT_EQ(log.count("glinto::env"), 2u);
  EXPECT_TRUE(handles().pin(handle, HandleKind::environment));
}

TEST_F(JniEnvNatives, ACreateReplacesTheEnvironmentItHolds) {
  const jlong first = field();
  // No lease is held here, so the create may retire the first environment, and TearDown has only
  // the second to release.
  const jlong second = native_envCreate(env, glinto_);
  ASSERT_NE(second, 0);
  EXPECT_NE(second, first);
  EXPECT_EQ(field(), second);
  EXPECT_FALSE(handles().pin(first, HandleKind::environment)) << "the first environment lives on";
}

// A listener that releases its own environment: on the looper thread, or inside
// native_envStep on the releasing thread. Either way the environment carries on.
class JniReleaseFromListener : public JniEnvNatives, public ::testing::WithParamInterface<bool> {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<TestHttpServer>(); }
  static void TearDownTestSuite() { server_.reset(); }
  static inline std::unique_ptr<TestHttpServer> server_;
};

// With true the environment is started and the callback comes on its own thread; with false it is
// never started and the loop below drives it by hand.
TEST_P(JniReleaseFromListener, IsRefused) {
  GLINTO_REQUIRE_SERVER(*server_);
  const bool started = GetParam();
  ASSERT_TRUE(native_envSetApiEndpoint(env, glinto_, jni::new_java_string(env, server_->url("/echo").c_str())));
  if (started) {
    ASSERT_EQ(native_envStart(env, glinto_), 0);
  }
  jobject listener = make(kListener);
  set_object_field(listener, "releaseInside", "Lcom/kelva/mobile/client/android/share/glinto/Glinto;", glinto_);
  const jlong handle = field();
  ASSERT_NE(native_call(env, glinto_, listener, jni::new_java_string(env, "m"), nullptr), 0);
  for (int i = 0; i < 4000 && int_field(listener, "calls") < 1; i++) {
    if (started) {
      // The argument must be a jlong: the J in the signature makes JNI read 64 bits from the
      // variable arguments, and a plain 20000 would pass an int.
      call_boolean(listener, "await", "(IJ)Z", 1, jlong{20000});
    } else {
      native_envStep(env, glinto_, 1);
      std::this_thread::sleep_for(2ms);
    }
  }
  ASSERT_EQ(int_field(listener, "calls"), 1);
  EXPECT_EQ(int_field(listener, "releaseResult"), -1);
  EXPECT_EQ(field(), handle);
  EXPECT_TRUE(handles().pin(handle, HandleKind::environment));
}

// Bool() yields false and true, so the suite runs twice, and the lambda turns the flag into the
// end of the test name, as in IsRefused/InsideEnvStep.
INSTANTIATE_TEST_SUITE_P(Drive, JniReleaseFromListener, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "OnTheLooperThread" : "InsideEnvStep"; });

}  // namespace
}  // namespace glinto::test
