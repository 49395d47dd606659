// Requests started from Java: the listener's call, the life of its call handle, the thread
// it runs on, and the call record's references.
#include <jansson.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "common/servers.h"
#include "jni/callback.h"
#include "jni/handles.h"
#include "jni/jvm.h"
#include "jni/natives.h"
#include "jni/state.h"
#include "jni/strings.h"
#include "support/jni_utils.h"

namespace glinto::test {
namespace {

constexpr char kListener[] = "com/kelva/mobile/client/android/share/glinto/TestListener";

// The server is shared by the whole suite, while each test gets its own Glinto object and native
// environment. A test starts a request with call, then either drives it itself with step_until or,
// once native_envStart has run, blocks in await.
class JniCalls : public JniTest {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<TestHttpServer>(); }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    JniTest::SetUp();
    GLINTO_REQUIRE_SERVER(*server_);
    glinto_ = make(jni::kMainClassName);
    ASSERT_NE(native_envCreate(env, glinto_), 0);
    // The echo address sends the request's arguments back, which lets a test check what really
    // went over the wire.
    ASSERT_TRUE(native_envSetApiEndpoint(env, glinto_, jni::new_java_string(env, server_->url("/echo").c_str())));
  }
  void TearDown() override {
    // Still null if SetUp ended before making the object, in which case there is no environment to
    // release.
    if (glinto_) {
      // Stopping comes before releasing, also for tests that only stepped the environment by hand.
      native_envStop(env, glinto_);
      EXPECT_EQ(native_envRelease(env, glinto_), 0);
    }
    JniTest::TearDown();
  }

  // For request parameters the items alternate between key and value.
  jobjectArray strings(std::initializer_list<std::u16string_view> items) {
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(items.size()), find_class("java/lang/String"), nullptr);
    jsize i = 0;
    for (std::u16string_view item : items) env->SetObjectArrayElement(array, i++, java_string(item));
    return array;
  }
  // Gives the request's handle, or 0 when nothing was started.
  jlong call(jobject listener, jobjectArray params = nullptr) {
    return native_call(env, glinto_, listener, jni::new_java_string(env, "glinto.test.echo"), params);
  }
  // Drives the pools on this thread until the listener has been called count times.
  bool step_until(jobject listener, int count) {
    // The rounds are bounded so that a lost callback fails the test instead of hanging it: 4000
    // sleeps of 2 ms make at least 8 seconds.
    for (int i = 0; i < 4000 && int_field(listener, "calls") < count; i++) {
      native_envStep(env, glinto_, 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return int_field(listener, "calls") >= count;
  }
  // The signature takes a Java long as its second argument, hence the explicit jlong.
  bool await(jobject listener, int count) { return call_boolean(listener, "await", "(IJ)Z", count, jlong{20000}); }
  jobject weak(jobject target) { return make("java/lang/ref/WeakReference", "(Ljava/lang/Object;)V", target); }
  bool cleared(jobject reference) {
    jobject target = call_object(reference, "get", "()Ljava/lang/Object;");
    // get returns a strong local reference, which would itself keep the target alive through a
    // later collection. Only the null test of the old value follows.
    env->DeleteLocalRef(target);
    return target == nullptr;
  }

  static inline std::unique_ptr<TestHttpServer> server_;
  jobject glinto_ = nullptr;
};

// The echo lists its arguments as pairs of name and value, and the first match wins. The fallback
// text tells a missing argument from an empty one. The result is a copy, so it outlives the parsed
// reply.
std::string query_value(const std::string &echo, const char *name) {
  JsonPtr reply(json_loads(echo.c_str(), 0, nullptr));
  size_t i;
  json_t *pair;
  json_array_foreach(json_object_get(reply.get(), "args"), i, pair) {
    if (std::string(json_string_value(json_array_get(pair, 0))) == name)
      return json_string_value(json_array_get(pair, 1));
  }
  return "(absent)";
}

TEST_F(JniCalls, TheCallHandleDiesWhenTheListenerReturns) {
  jobject listener = make(kListener);
  const jlong request = call(listener, strings({u"note", u"\U0001F600 caf\u00e9"}));
  ASSERT_NE(request, 0);
  // No pool threads were started here, so the request advances only while this thread steps it.
  ASSERT_TRUE(step_until(listener, 1));
  EXPECT_EQ(int_field(listener, "status"), 3) << "a JSON reply without stat";
  EXPECT_EQ(int_field(listener, "code"), 200);

  // Inside the callback the handle read the reply; the text outside the BMP went out as
  // UTF-8 (CESU-8 would arrive as replacement characters).
  auto content = static_cast<jbyteArray>(object_field(listener, "content", "[B"));
  // Asking JNI for the length of a null array would crash the whole run, so the test stops here
  // instead.
  ASSERT_NE(content, nullptr);
  std::string body(static_cast<size_t>(env->GetArrayLength(content)), '\0');
  env->GetByteArrayRegion(content, 0, static_cast<jsize>(body.size()), reinterpret_cast<jbyte *>(body.data()));
  // U+1F600 is a surrogate pair in the Java string and must leave as the four bytes F0 9F 98 80.
  // CESU-8 would encode each half separately as three bytes.
  EXPECT_EQ(query_value(body, "note"), "\xF0\x9F\x98\x80 caf\xC3\xA9");

  // Afterwards the same handle is refused, and so is the finished request's.
  const jlong handle = long_field(listener, "handle");
  // Shows that the listener did receive a real handle, so the refusals below are about its age and
  // not about a zero.
  EXPECT_NE(handle, 0);
  EXPECT_EQ(native_responseGetContent(env, listener, handle), nullptr);
  EXPECT_EQ(native_responseGetType(env, listener, handle), 0);
  EXPECT_FALSE(jni::handles().pin(request, jni::HandleKind::request));
}

TEST_F(JniCalls, ListenersRunOnOneDaemonThreadAttachedOnce) {
  // From here the environment's own threads do the work, so this test waits with await and does
  // not step.
  ASSERT_EQ(native_envStart(env, glinto_), 0);
  jobject listener = make(kListener);
  set_boolean_field(listener, "fail", true);  // a throwing listener costs only its own call
  ASSERT_NE(call(listener), 0);
  // Waiting before the flag is cleared keeps the two calls apart. Otherwise the first might
  // already see a listener that no longer throws.
  ASSERT_TRUE(await(listener, 1));
  set_boolean_field(listener, "fail", false);
  ASSERT_NE(call(listener), 0);
  ASSERT_TRUE(await(listener, 2));

  jobject threads = object_field(listener, "threads", "Ljava/util/List;");
  jobject first = call_object(threads, "get", "(I)Ljava/lang/Object;", 0);
  jobject second = call_object(threads, "get", "(I)Ljava/lang/Object;", 1);
  // A thread attached a second time would get a new Thread object. Two local references to one
  // object may differ as pointers, so the comparison goes through JNI.
  EXPECT_TRUE(env->IsSameObject(first, second)) << "attached anew for the second call";
  EXPECT_TRUE(call_boolean(first, "isDaemon", "()Z"));
  auto name = static_cast<jstring>(call_object(first, "getName", "()Ljava/lang/String;"));
  EXPECT_EQ(jni::JavaString(env, name).bytes(), jni::kNativeThreadName);
}

// Each refused call must return 0 and also drop what it had pinned. The weak references show the
// second part, once the test's own references are gone.
TEST_F(JniCalls, CallsThatStartNothingPinNothing) {
  jobject listener = make(kListener);
  jobject listenerGone = weak(listener);
  // A lone string has no value to pair with.
  EXPECT_EQ(call(listener, strings({u"odd"})), 0);
  jobjectArray withNull = strings({u"key", u"value"});
  env->SetObjectArrayElement(withNull, 1, nullptr);
  EXPECT_EQ(call(listener, withNull), 0);
  EXPECT_EQ(native_call(env, glinto_, listener, nullptr, nullptr), 0) << "no method name";

  // A request that completes without a request object still lets go of its record.
  jobject owner = make("java/lang/Object");
  jobject ownerGone = weak(owner);
  // The record is made by hand and passed straight to the completion callback, with null in place
  // of the request.
  jniCallback *record = jniCallbackRegister(env, owner, listener);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(apiCallback(nullptr, nullptr, nullptr, record), -1);

  // These local references would keep both objects alive by themselves. Once they are deleted,
  // only a reference left behind by a call or record could stop the collection.
  env->DeleteLocalRef(owner);
  env->DeleteLocalRef(listener);
  collect_garbage();
  EXPECT_TRUE(cleared(ownerGone)) << "the record's owner is still pinned";
  EXPECT_TRUE(cleared(listenerGone)) << "a call record still pins the listener";
}

}  // namespace
}  // namespace glinto::test
