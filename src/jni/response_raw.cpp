// Reply natives that read the record itself: its response type and the raw body.
#include <glinto/tidewire/request.h>

#include "jni/natives.h"
#include "jni/response.h"

using glinto::jni::CallRecord;

extern "C" {

jint native_responseGetType(JNIEnv *, jobject, jlong handle) noexcept {
  CallRecord record(handle);
  return record ? record->responseType : 0;
}

jbyteArray native_responseGetContent(JNIEnv *env, jobject, jlong handle) noexcept {
  CallRecord record(handle);
  if (!record) return nullptr;
  int32_t length = 0;
  const char *body = httprequest_getcontent(record.request(), &length);
  if (!body || length <= 0) return nullptr;
  jbyteArray content = env->NewByteArray(length);
  if (!content) {
    env->ExceptionClear();
    return nullptr;
  }
  env->SetByteArrayRegion(content, 0, length, reinterpret_cast<const jbyte *>(body));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    env->DeleteLocalRef(content);
    return nullptr;
  }
  return content;
}

}  // extern "C"
