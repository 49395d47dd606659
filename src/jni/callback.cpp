#include "jni/callback.h"

#include <glinto/model/reply.h>
#include <glinto/http/telemetry.h>

#include <atomic>
#include <memory>
#include <new>
#include <utility>

#include "jni/download_file.h"
#include "jni/handles.h"
#include "jni/progress.h"
#include "jni/state.h"
#include "support/channel_java.h"
#include "support/jni_utils.h"
#include "support/log.h"
#include "support/owned.h"

using glinto::jni::HandleKind;
using glinto::jni::handles;

namespace {

constexpr char kTag[] = "glinto::jni";

void log_once(std::atomic<bool> &logged, const char *message) noexcept {
  if (!logged.exchange(true)) glinto::log_error(kTag, "%s", message);
}

// 0 ok; 1 HTTP code other than 200; 2 a JSON reply that did not decode; 3 no "stat";
// 4 a "stat" other than "ok" (in any case). Replies that are not JSON count as ok.
jint status_of(httprequest *request, const json_t *reply) noexcept {
  if (httprequest_getcode(request) != 200) return 1;
  const auto *context = static_cast<const glintoCallback *>(httprequest_getprivate(request));
  if (glintoCallback_getDataType(context) != GLINTO_DATA_JSON) return 0;
  if (!reply) return 2;
  const char *stat = glintoGetResultStat(reply);
  if (!stat) return 3;
  const bool ok = (stat[0] == 'o' || stat[0] == 'O') && (stat[1] == 'k' || stat[1] == 'K') && stat[2] == '\0';
  return ok ? 0 : 4;
}

struct Telemetry {
  jint dns = 0, connect = 0, tls = 0, firstByte = 0, total = 0, upload = 0, download = 0;
};

Telemetry telemetry_of(const httprequest *request) noexcept {
  // The getter retains the record for us.
  auto record = glinto::Ref<httptelemetry>::adopt(httprequest_gettelemetry(request));
  if (!record) return {};
  auto i = [](uint32_t value) { return static_cast<jint>(value); };
  return {i(record->dnsTime),   i(record->connectTime), i(record->tlsHandshakeTime), i(record->firstByteTime),
          i(record->totalTime), i(record->uploadSize),  i(record->downloadSize)};
}

}  // namespace

jniCallback *jniCallbackRegister(JNIEnv *env, jobject owner, jobject listener) noexcept {
  if (!env) return nullptr;
  std::unique_ptr<jniCallback> record(new (std::nothrow) jniCallback);
  if (!record) return nullptr;
  if (owner && !(record->owner = env->NewGlobalRef(owner))) return nullptr;
  if (listener && !(record->listener = env->NewGlobalRef(listener))) {
    env->DeleteGlobalRef(record->owner);
    return nullptr;
  }
  return record.release();
}

int32_t jniCallbackRelease(JNIEnv *env, jniCallback *record) noexcept {
  if (!record) return 0;
  std::unique_ptr<jniCallback> owned(record);
  if (record->requestHandle) {
    // Before the handle ends, so that a poller sees live counts, then the final ones.
    glinto::jni::remember_final_progress(record->requestHandle, record->request);
    handles().retire(record->requestHandle, HandleKind::request);
  }
  if (env) {
    if (record->listener) env->DeleteGlobalRef(record->listener);
    if (record->owner) env->DeleteGlobalRef(record->owner);
  } else if (record->listener || record->owner) {
    static std::atomic<bool> logged{false};
    log_once(logged, "no JNI environment on this thread: a call's global references are lost");
  }
  return 0;
}

int32_t apiCallback(glintoEnv *, httprequest *request, json_t *reply, void *userData) noexcept {
  const int32_t result = reply ? 0 : -1;
  auto *record = static_cast<jniCallback *>(userData);
  if (!record) return result;
  const JniState *state = getJniState();
  JNIEnv *env = state ? glinto::jni::thread_env(state->vm) : nullptr;
  if (!request) {
    jniCallbackRelease(env, record);
    return result;
  }
  record->request = request;
  jint status = status_of(request, reply);
  // The HTTP engine carries on past a sink that fails: a download whose stream threw, or
  // whose file could not be written whole, did not arrive, whatever the transfer says.
  // A file is in place (or gone) before the listener hears of it.
  if (record->sink && glinto::java_stream_failed(record->sink)) status = 1;
  if (record->file && !record->file->finish(status == 0)) status = 1;
  if (!env) {
    static std::atomic<bool> logged{false};
    log_once(logged, "no JNI environment for a completing request: its listener is not called");
    jniCallbackRelease(nullptr, record);
    return result;
  }
  record->reply = reply;
  if (record->listener && state->GlintoResponseListenerCallback) {
    const Telemetry t = telemetry_of(request);
    // The call handle dies when the listener returns: a reply native that gets it later,
    // from another thread, is refused instead of reading a freed record.
    const jlong handle = handles().issue(HandleKind::call, record);
    env->CallIntMethod(record->listener, state->GlintoResponseListenerCallback, handle, status,
                       static_cast<jint>(httprequest_getcode(request)), t.dns, t.connect, t.tls, t.firstByte, t.total,
                       t.upload, t.download);
    if (env->ExceptionCheck()) {
      env->ExceptionDescribe();
      env->ExceptionClear();
    }
    handles().retire(handle, HandleKind::call);
  }
  record->reply = nullptr;
  jniCallbackRelease(env, record);
  return result;
}

namespace glinto::jni {

PendingCall::PendingCall(JNIEnv *env, jobject owner, jobject listener, int32_t responseType) noexcept
    : env_(env), record_(jniCallbackRegister(env, owner, listener)) {
  if (!record_) return;
  record_->responseType = responseType;
  handle_ = record_->requestHandle = handles().reserve(HandleKind::request);
  if (!handle_) jniCallbackRelease(env_, std::exchange(record_, nullptr));
}

PendingCall::~PendingCall() {
  if (!record_) return;
  if (record_->sink) {
    // Never started: the caller's stream stays open; a file engine removes its file.
    NchannelSetAutoRelease(record_->sink, 0);
    NchannelRelease(record_->sink);
  }
  jniCallbackRelease(env_, record_);
}

void PendingCall::set_sink(Nchannel *sink, DownloadFile *file) noexcept {
  if (!record_) return;
  record_->sink = sink;
  record_->file = file;
}

jlong PendingCall::start(httprequest *request) noexcept {
  if (!request || !record_) return 0;
  // From here on the record is apiCallback's, which may have freed it already.
  record_ = nullptr;
  handles().bind(handle_, request);
  return handle_;
}

}  // namespace glinto::jni
