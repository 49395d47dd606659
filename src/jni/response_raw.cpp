// Reply natives that read the record itself: its response type, the raw body, and the
// body decoded into a bitmap.
#include <glinto/support/channel.h>
#include <glinto/http/request.h>

#include "imagecodec/imvex.h"
#include "jni/natives.h"
#include "jni/response.h"
#include "support/owned.h"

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

// The body decoded into the given bitmap, or into a new one when it is null; the three ints
// are the decoder's resize request: width, height and mode (IMVEX_RESIZE_*). Null when there
// is no body or it is no image the decoder reads whole.
jobject native_responseGetBitmap(JNIEnv *env, jobject, jlong handle, jobject bitmap, jint width, jint height,
                                 jint mode) noexcept {
  CallRecord record(handle);
  if (!record) return nullptr;
  int32_t length = 0;
  const char *body = httprequest_getcontent(record.request(), &length);
  if (!body || length <= 0) return nullptr;
  // The channel borrows the request's body: it forgets it before its release.
  auto forget = [](Nchannel *channel) {
    NchannelResetBuffer(channel);
    NchannelRelease(channel);
  };
  std::unique_ptr<Nchannel, decltype(forget)> channel(NchannelInitByteArray(const_cast<char *>(body), length), forget);
  if (!channel) return nullptr;
  glinto::Owned<&RastelRelease> target(RastelInitAndroid(env, bitmap));
  if (!target) return nullptr;
  glinto::Owned<&ImvexFormatOptions_Release> options(ImvexFormatOptions_Create());
  if (!options) return nullptr;
  ImvexFormatOptions_setResize(options.get(), width, height, mode);
  if (ImvexDecode(target.get(), channel.get(), options.get()) != 0) return nullptr;
  return RastelGetAndroid(target.get());
}

}  // extern "C"
