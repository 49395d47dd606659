// Reply natives that read the record itself: its response type and the raw body.
#include <glinto/http/request.h>

#include "jni/callback.h"
#include "jni/handles.h"
#include "jni/natives.h"

using glinto::jni::HandleKind;
using glinto::jni::handles;

extern "C" {

jint native_responseGetType(JNIEnv *, jobject, jlong handle) noexcept {
  glinto::jni::Lease lease = handles().pin(handle, HandleKind::call);
  const jniCallback *record = lease.as<jniCallback>();
  return record && record->request ? record->responseType : 0;
}

jbyteArray native_responseGetContent(JNIEnv *env, jobject, jlong handle) noexcept {
  glinto::jni::Lease lease = handles().pin(handle, HandleKind::call);
  const jniCallback *record = lease.as<jniCallback>();
  if (!record || !record->request) return nullptr;
  int32_t length = 0;
  const char *body = httprequest_getcontent(record->request, &length);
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
