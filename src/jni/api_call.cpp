// native_call: any service method by name, with parameters as alternating keys and values.
#include <glinto/client/call.h>
#include <glinto/http/urlparams.h>

#include <new>
#include <vector>

#include "jni/callback.h"
#include "jni/natives.h"
#include "jni/objects.h"
#include "jni/strings.h"
#include "support/owned.h"

using glinto::jni::JavaString;

namespace {

using Params = glinto::Owned<&urlparams_release>;

// The converted elements of a String[] of keys and values; false (start nothing) for an
// odd length, a null element or a failed conversion.
bool read_pairs(JNIEnv *env, jobjectArray array, std::vector<JavaString> &texts) noexcept {
  const jsize count = env->GetArrayLength(array);
  if (env->ExceptionCheck() || count % 2 != 0) return false;
  try {
    // Reserved, so that no element moves once its bytes are lent to the parameter list.
    texts.reserve(static_cast<size_t>(count));
  } catch (const std::bad_alloc &) {
    return false;
  }
  for (jsize i = 0; i < count; i++) {
    auto element = static_cast<jstring>(env->GetObjectArrayElement(array, i));
    if (env->ExceptionCheck()) return false;
    if (!element) return false;
    texts.emplace_back(env, element);
    env->DeleteLocalRef(element);
    if (!texts.back().ok()) return false;
  }
  return true;
}

}  // namespace

extern "C" jlong native_call(JNIEnv *env, jobject self, jobject listener, jstring method,
                             jobjectArray parameters) noexcept {
  glinto::jni::Lease lease = getGlintoEnv(env, self);
  if (!lease) return 0;
  std::vector<JavaString> texts;
  Params params;
  if (parameters) {
    if (!read_pairs(env, parameters, texts)) return 0;
    if (!texts.empty()) {
      params.reset(urlparams_create());
      if (!params) return 0;
      // Borrowed: the call copies the list before the strings go.
      for (size_t i = 0; i < texts.size(); i += 2) {
        const JavaString &key = texts[i], &value = texts[i + 1];
        if (urlparams_addBlob(params.get(), key.bytes().data(), key.length(), 1, value.bytes().data(), value.length(),
                              1) != 0)
          return 0;
      }
    }
  }
  JavaString name(env, method);
  if (!name.ok() || !name.c_str()) return 0;
  glinto::jni::PendingCall call(env, self, listener, 0);
  if (!call) return 0;
  return call.start(glintoEnv_apiCall(lease.as<glintoEnv>(), name.c_str(), params.get(), apiCallback, call.record()));
}
