// One Java VM for the whole test program (a process can create only one), started before
// the first test with -Xcheck:jni and the classes of tests/jni on its class path, with the
// library loaded into it through its own load hook.
#pragma once

#include <jni.h>

#include <string>

#include <gtest/gtest.h>

namespace glinto::test {

JavaVM *jvm();
// The main thread's environment (the thread that created the VM).
JNIEnv *jni();
// What the load hook returned.
jint load_result();
// Everything the VM printed so far (its vfprintf hook), -Xcheck:jni's warnings included.
std::string jvm_output();

// A test on the main thread: its local references go with it, and it fails when it leaves
// a Java exception pending or -Xcheck:jni complains meanwhile.
class JniTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  jclass find_class(const char *name);
  // A new object through the constructor of that signature.
  jobject make(const char *className, const char *signature = "()V", ...);
  // Instance methods by name, looked up on the object's class; a Java exception fails the test.
  jobject call_object(jobject target, const char *name, const char *signature, ...);
  bool call_boolean(jobject target, const char *name, const char *signature, ...);
  // A static method of className returning an object, or nothing.
  jobject call_static_object(const char *className, const char *name, const char *signature);
  jint int_field(jobject object, const char *name);
  jlong long_field(jobject object, const char *name);
  jobject object_field(jobject object, const char *name, const char *signature);
  void set_object_field(jobject object, const char *name, const char *signature, jobject value);
  void set_boolean_field(jobject object, const char *name, bool value);
  // A Java string of these UTF-16 units.
  jstring java_string(std::u16string_view units);
  // The UTF-16 units of a Java string.
  std::u16string units_of(jstring text);
  // Runs a few collections, for tests that watch weak references clear.
  void collect_garbage();

  JNIEnv *env = jni();

 private:
  size_t said_ = 0;
};

}  // namespace glinto::test
