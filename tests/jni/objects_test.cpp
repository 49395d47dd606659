// Model objects wrapped in Java objects: the wrapper's reference, and none when no wrapper
// could be made.
#include <glinto/support/memory.h>

#include <gtest/gtest.h>

#include "jni/jvm.h"
#include "jni/natives.h"
#include "jni/objects.h"

namespace glinto::test {
namespace {

class JniBindNewObject : public JniTest {
 protected:
  void SetUp() override {
    JniTest::SetUp();
    object_ = static_cast<nobject *>(nobject_create(sizeof(nobject), nullptr));
    ASSERT_NE(nobject_retain(object_), nullptr);  // the test's own reference
  }
  void TearDown() override {
    nobject_release(object_);
    JniTest::TearDown();
  }
  nobject *object_ = nullptr;
};

TEST_F(JniBindNewObject, TheWrapperOwnsOneReference) {
  const JniState *state = getJniState();
  ASSERT_NE(state, nullptr);
  jobject wrapper = bindNewObject(env, state->GlintoPerson, object_);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(object_->refcount, 2u);
  const jlong handle = long_field(wrapper, "mNativeHandle");
  EXPECT_EQ(handle, convertPointerToJLong(object_));
  // The wrapper's destructor native gives it back.
  native_personDestructor(env, wrapper, handle);
  EXPECT_EQ(object_->refcount, 1u);
  native_personDestructor(env, wrapper, 0);
}

TEST_F(JniBindNewObject, AWrapperThatCannotBeMadeTakesNoReference) {
  jclass throwing = find_class("glintotest/ThrowingModel");
  jmethodID constructor = env->GetMethodID(throwing, "<init>", "(J)V");
  EXPECT_EQ(bindNewObject(env, throwing, constructor, object_), nullptr);
  EXPECT_EQ(object_->refcount, 1u);
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(bindNewObject(env, throwing, constructor, nullptr), nullptr);
}

}  // namespace
}  // namespace glinto::test
