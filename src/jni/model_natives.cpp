// The model accessor natives whose rows in src/jni/natives/ carry no columns: they are no
// single field read or written, so tools/jnigen/gen_model_accessors.py leaves them here.
#include <glinto/model.h>

#include "jni/model_access.h"
#include "jni/natives.h"
#include "support/owned.h"

extern "C" jstring native_photoGetUrl(JNIEnv *env, jobject, jlong handle, jint size) noexcept {
  const auto *photo = glinto::jni::model::object<glintoPhoto>(handle);
  if (!photo) return nullptr;
  // A new text of the model's, given back once Java has its copy.
  glinto::OwnedText url(glintoPhoto_url(photo, size));
  return glinto::jni::new_java_string(env, url.get());
}
