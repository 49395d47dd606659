/*
 * Starts the Java VM through a global gtest environment, calls the library's load hook on it, and
 * gives tests helpers for reaching Java objects by name. The VM pointer, the creating thread's
 * JNIEnv and the hook's result stay in globals for the rest of the process. What the VM prints
 * passes through a hook that collects it in one string under a mutex. JniTest notes that string's
 * length in SetUp and searches what was added since in TearDown, so a test answers for its own
 * stretch of output. The lookup helpers turn a missing class or member and a thrown exception into
 * a test failure and clear the exception, so later JNI calls stay legal.
 */
#include "jni/jvm.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "jni/registration.h"

#if defined(__SANITIZE_ADDRESS__)
// The VM handles these signals itself (implicit null checks, safepoints).
extern "C" __attribute__((used, visibility("default"))) const char *__asan_default_options() {
  return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:allow_user_segv_handler=1";
}
// The VM keeps what it allocates until the process ends; the library's leaks still show.
extern "C" __attribute__((used, visibility("default"))) const char *__lsan_default_suppressions() {
  return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\n";
}
#endif

namespace glinto::test {

namespace {

JavaVM *g_vm = nullptr;
JNIEnv *g_env = nullptr;
jint g_load = 0;
std::mutex g_output_mutex;
std::string g_output;

jint JNICALL capture(FILE *stream, const char *format, va_list args) {
  char line[4096];
  va_list copy;
  // Formatting uses up a va_list, and args is needed again for the real vfprintf below, so the
  // first pass works on a copy.
  va_copy(copy, args);
  const int n = std::vsnprintf(line, sizeof line, format, copy);
  va_end(copy);
  if (n > 0) {
    std::lock_guard lock(g_output_mutex);
    // vsnprintf returns the length the whole text would have had, not what it stored. A message of
    // 5000 characters gives n = 5000 while line holds 4095 and a NUL, so the minimum keeps the
    // append inside the buffer.
    g_output.append(line, std::min<size_t>(static_cast<size_t>(n), sizeof line - 1));
  }
  return std::vfprintf(stream, format, args);
}

class Jvm : public ::testing::Environment {
 public:
  void SetUp() override {
    // The options point into this string's buffer, so it has to live until JNI_CreateJavaVM
    // returns.
    std::string classPath = "-Djava.class.path=" GLINTO_JNI_TEST_CLASSES;
    std::vector<JavaVMOption> options = {
        {classPath.data(), nullptr},
        {const_cast<char *>("-Xcheck:jni"), nullptr},
        {const_cast<char *>("vfprintf"), reinterpret_cast<void *>(&capture)},
    };
    // JNI_FALSE makes the VM refuse to start on an option it does not recognise instead of
    // skipping it.
    JavaVMInitArgs args{JNI_VERSION_1_8, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
    // A failed assertion returns from SetUp, so the load hook is not called without a VM.
    ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void **>(&g_env), &args), JNI_OK);
    g_load = JNI_OnLoad(g_vm, nullptr);
  }
};

// Registered during static initialisation, before the tests are run. gtest takes ownership of the
// object and deletes it.
const auto *const kJvm = ::testing::AddGlobalTestEnvironment(new Jvm);

}  // namespace

JavaVM *jvm() { return g_vm; }
JNIEnv *jni() { return g_env; }
jint load_result() { return g_load; }

std::string jvm_output() {
  std::lock_guard lock(g_output_mutex);
  return g_output;
}

namespace {

// A failed GetMethodID leaves a Java exception pending, so it is cleared here. The failure
// recorded does not stop the test, hence callers must check for null.
jmethodID method_of(JNIEnv *env, jobject target, const char *name, const char *signature) {
  jclass clazz = env->GetObjectClass(target);
  jmethodID id = env->GetMethodID(clazz, name, signature);
  env->DeleteLocalRef(clazz);
  if (!id) {
    env->ExceptionClear();
    ADD_FAILURE() << "no method " << name << signature;
  }
  return id;
}

// Called after each Java call, whose result means nothing if an exception is pending.
bool threw(JNIEnv *env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionDescribe();
  env->ExceptionClear();
  ADD_FAILURE() << "a Java call threw";
  return true;
}

jfieldID field_of(JNIEnv *env, jobject object, const char *name, const char *signature) {
  jclass clazz = env->GetObjectClass(object);
  jfieldID id = env->GetFieldID(clazz, name, signature);
  env->DeleteLocalRef(clazz);
  if (!id) {
    env->ExceptionClear();
    ADD_FAILURE() << "no field " << name;
  }
  return id;
}

}  // namespace

// The local frame opened here collects the references a test makes and is popped in TearDown.
// Fixtures that override SetUp must call this one before they touch Java.
void JniTest::SetUp() {
  ASSERT_NE(env, nullptr) << "no Java VM";
  ASSERT_EQ(env->PushLocalFrame(256), 0);
  said_ = jvm_output().size();
}

void JniTest::TearDown() {
  // gtest runs TearDown even when SetUp failed, so the missing VM has to be handled here as well.
  if (!env) return;
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << "a Java exception was left pending";
  }
  // Frees the local references made since SetUp, including those a fixture keeps in its members,
  // so derived fixtures must finish with them before calling this TearDown.
  env->PopLocalFrame(nullptr);
  const std::string said = jvm_output().substr(said_);
  for (const char *complaint : {"in native method", "JNI local refs", "Calling other JNI functions"})
    EXPECT_EQ(said.find(complaint), std::string::npos) << said;
}

jclass JniTest::find_class(const char *name) {
  jclass found = env->FindClass(name);
  if (!found) {
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << "no class " << name;
  }
  return found;
}

// The variable arguments are read as the signature dictates, with nothing to check them against
// it: each must be passed in its JNI type.
jobject JniTest::make(const char *className, const char *signature, ...) {
  jclass clazz = find_class(className);
  jmethodID constructor = clazz ? env->GetMethodID(clazz, "<init>", signature) : nullptr;
  if (!constructor) {
    // Reached with an exception pending when the constructor is missing, and with none when
    // find_class already cleared it; clearing nothing is harmless.
    env->ExceptionClear();
    ADD_FAILURE() << "no constructor " << className << signature;
    return nullptr;
  }
  va_list args;
  va_start(args, signature);
  jobject made = env->NewObjectV(clazz, constructor, args);
  va_end(args);
  return threw(env) ? nullptr : made;
}

jobject JniTest::call_object(jobject target, const char *name, const char *signature, ...) {
  jmethodID id = method_of(env, target, name, signature);
  if (!id) return nullptr;
  va_list args;
  va_start(args, signature);
  jobject result = env->CallObjectMethodV(target, id, args);
  va_end(args);
  return threw(env) ? nullptr : result;
}

bool JniTest::call_boolean(jobject target, const char *name, const char *signature, ...) {
  jmethodID id = method_of(env, target, name, signature);
  if (!id) return false;
  va_list args;
  va_start(args, signature);
  const bool result = env->CallBooleanMethodV(target, id, args);
  va_end(args);
  // The exception check comes first because a false result would otherwise skip it and leave the
  // exception pending.
  return !threw(env) && result;
}

// Takes no arguments to pass on, so the signature must be one without parameters.
jobject JniTest::call_static_object(const char *className, const char *name, const char *signature) {
  jclass clazz = find_class(className);
  jmethodID id = clazz ? env->GetStaticMethodID(clazz, name, signature) : nullptr;
  if (!id) {
    env->ExceptionClear();
    ADD_FAILURE() << "no method " << name;
    return nullptr;
  }
  jobject result = env->CallStaticObjectMethod(clazz, id);
  return threw(env) ? nullptr : result;
}

jint JniTest::int_field(jobject object, const char *name) {
  jfieldID id = field_of(env, object, name, "I");
  // A missing field also reads as 0; the recorded failure is what tells it from a real zero.
  return id ? env->GetIntField(object, id) : 0;
}

jlong JniTest::long_field(jobject object, const char *name) {
  jfieldID id = field_of(env, object, name, "J");
  return id ? env->GetLongField(object, id) : 0;
}

jobject JniTest::object_field(jobject object, const char *name, const char *signature) {
  jfieldID id = field_of(env, object, name, signature);
  return id ? env->GetObjectField(object, id) : nullptr;
}

void JniTest::set_object_field(jobject object, const char *name, const char *signature, jobject value) {
  if (jfieldID id = field_of(env, object, name, signature)) env->SetObjectField(object, id, value);
}

void JniTest::set_boolean_field(jobject object, const char *name, bool value) {
  if (jfieldID id = field_of(env, object, name, "Z")) env->SetBooleanField(object, id, value);
}

jstring JniTest::java_string(std::u16string_view units) {
  std::vector<jchar> copy(units.begin(), units.end());
  static const jchar none = 0;
  // An empty vector may return a null data(), so an empty string is made from a valid pointer and
  // length 0.
  return env->NewString(copy.empty() ? &none : copy.data(), static_cast<jsize>(copy.size()));
}

std::u16string JniTest::units_of(jstring text) {
  const jsize n = env->GetStringLength(text);
  std::vector<jchar> units(static_cast<size_t>(n));
  // The copy goes by length, so NUL units and lone surrogates come through unchanged.
  if (n > 0) env->GetStringRegion(text, 0, n, units.data());
  return std::u16string(units.begin(), units.end());
}

// System.gc() is only a request to the VM, so it is made three times.
void JniTest::collect_garbage() {
  jclass system = find_class("java/lang/System");
  jmethodID gc = env->GetStaticMethodID(system, "gc", "()V");
  for (int i = 0; i < 3; i++) {
    env->CallStaticVoidMethod(system, gc);
    threw(env);
  }
}

}  // namespace glinto::test
