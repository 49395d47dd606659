// The load hook and the registration routines: what they bind, and how they fail without
// leaving a Java exception behind (which would fail System.loadLibrary).
#include <cstring>

#include <gtest/gtest.h>

#include "common/log_capture.h"
#include "jni/jvm.h"
#include "jni/natives.h"
#include "jni/registration.h"

namespace glinto::test {
namespace {

class JniRegistration : public JniTest {};

// Gives the method table a valid function address. It is not called, since both registrations that
// use it are meant to fail.
void nothing(JNIEnv *, jobject) {}

TEST_F(JniRegistration, TheLoadBindsThePackage) {
  ASSERT_EQ(load_result(), JNI_VERSION_1_4);
  const JniState *state = getJniState();
  ASSERT_NE(state, nullptr);
  EXPECT_STREQ(state->mainClassName, jni::kMainClassName);
  // Walks over pointers so that the entries checked are those in the shared state itself, not
  // copies.
  for (const JniClass *model : {&state->GlintoPhoto, &state->GlintoPerson, &state->GlintoExperiment}) {
    EXPECT_NE(model->clazz, nullptr) << model->name;
    EXPECT_NE(model->constructor, nullptr) << model->name;
  }
  EXPECT_NE(state->GlintoResponseListenerCallback, nullptr);
  EXPECT_NE(state->vm, nullptr);
  // The state was set up by the load, so a later call with another class name still reports
  // success and does not look that class up.
  EXPECT_EQ(jni_state_init(env, "ignored/Now"), 1) << "settled by the first call";

  // The registered natives answer through Java: a Glinto without an environment.
  jobject glinto = make(jni::kMainClassName);
  jmethodID start = env->GetMethodID(find_class(jni::kMainClassName), "native_envStart", "()I");
  // Goes through the VM's binding instead of calling the C++ function directly. Without a
  // registered native this call would leave an UnsatisfiedLinkError pending, which the next check
  // would catch.
  EXPECT_EQ(env->CallIntMethod(glinto, start), -1);
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniRegistration, AMissingMainClassLoadsAndBindsNothing) {
  // The version is returned even so, because any value the VM does not accept would make
  // System.loadLibrary fail.
  EXPECT_EQ(jni::load_library(jvm(), "no/such/Main"), JNI_VERSION_1_4);
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniRegistration, FailuresAreReportedAndCleared) {
  LogCapture log;
  const JNINativeMethod absent[] = {
      {const_cast<char *>("absent"), const_cast<char *>("()V"), reinterpret_cast<void *>(&nothing)}};
  // Registration reports failure as 0, while the field lookups and the class initialiser below
  // report it as -1.
  EXPECT_EQ(jniutils_registerNativeMethods(env, "no/such/Class", absent, 1), 0);
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_TRUE(log.contains("corva::jni", "Native registration unable to find class 'no/such/Class'"));
  // This class is found but has no method called absent, so the failure comes from RegisterNatives
  // and not from the class lookup.
  EXPECT_EQ(jniutils_registerNativeMethods(env, "glintotest/Plain", absent, 1), 0);
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_TRUE(log.contains("corva::jni", "RegisterNatives failed for 'glintotest/Plain'"));

  jfieldID found = nullptr, unset = nullptr;
  const JniFieldLookup lookups[] = {{"glintotest/Plain", "handle", "J", &found},
                                    {"glintotest/Plain", "missing", "J", &unset}};
  // The count limits the search to the first entry, which exists; with 2 the same table reaches
  // the missing field and fails.
  EXPECT_EQ(jniutils_findFields(env, lookups, 1), 0);
  EXPECT_NE(found, nullptr);
  EXPECT_EQ(jniutils_findFields(env, lookups, 2), -1);
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_TRUE(log.contains("corva::jni", "Can't find glintotest/Plain.missing"));
  const JniFieldLookup noClass[] = {{"no/such/Class", "x", "J", &unset}};
  EXPECT_EQ(jniutils_findFields(env, noClass, 1), -1);
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_TRUE(log.contains("corva::jni", "Can't find no/such/Class"));

  // A self-registering class that is missing, or that lacks the natives of its table.
  JniState scratch{};
  // Works on a scratch state so that the failures leave the shared one, which other tests use,
  // untouched.
  EXPECT_EQ(initjnistate_GlintoPerson(env, &scratch, "no/such/Class"), -1);
  EXPECT_STREQ(scratch.GlintoPerson.name, "no/such/Class");
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(initjnistate_GlintoPerson(env, &scratch, "glintotest/Plain"), -1);
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(initjnistate_GlintoPerson(env, nullptr, "glintotest/Plain"), -1);
  // A class that was found may have left a global reference in the scratch state, and nothing else
  // would free it.
  if (scratch.GlintoPerson.clazz) env->DeleteGlobalRef(scratch.GlintoPerson.clazz);
}

}  // namespace
}  // namespace glinto::test
