// Requests started from Java: the call record that pins the Java owner and listener while
// a request is in flight, the completion that hands the result to the listener, and the
// frame that a request native builds a call in.
#pragma once

#include <jni.h>

#include <glinto/client/call.h>
#include <glinto/support/channel.h>

#include <cstdint>

namespace glinto::jni {
class DownloadFile;
}

// One request started from Java. The listener reads it through the call handle that
// apiCallback passes, while its callback runs.
struct jniCallback {
  jobject owner = nullptr;         // global reference: the Glinto object
  jobject listener = nullptr;      // global reference: its GlintoResponseListener
  int32_t responseType = 0;        // what the reply holds, for the typed reply natives
  httprequest *request = nullptr;  // set when the reply arrives
  json_t *reply = nullptr;         // borrowed, during the listener's callback only
  jlong requestHandle = 0;         // the handle the starting native returned
  // A download's sink, owned by its request (borrowed here), and its engine when it is a
  // file: the completion checks the sink and moves the file into place before the listener.
  Nchannel *sink = nullptr;
  glinto::jni::DownloadFile *file = nullptr;
};

// A record pinning owner and listener (either may be null); null on failure.
jniCallback *jniCallbackRegister(JNIEnv *env, jobject owner, jobject listener) noexcept;
// Keeps the request's final progress, ends the request handle, deletes the global
// references and frees the record; 0, also for null. Without env the references cannot be
// deleted (logged once).
int32_t jniCallbackRelease(JNIEnv *env, jniCallback *record) noexcept;
// The completion of every request started from Java: calls the listener's callback with
// the call handle, a status, the HTTP code and the telemetry, then releases the record.
// 0 when a decoded reply was passed, else -1.
int32_t apiCallback(glintoEnv *environment, httprequest *request, json_t *reply, void *record) noexcept;

namespace glinto::jni {

// The record and request handle of a request native, until a builder starts the request.
//
//   PendingCall call(env, self, listener, 2);
//   if (!call) return 0;
//   return call.start(glintoPhotoGetInfo(glinto, id.c_str(), ..., apiCallback, call.record()));
//
// A call that never starts releases its record, and its download's sink (a Java stream
// is left open, a file removed).
class PendingCall {
 public:
  PendingCall(JNIEnv *env, jobject owner, jobject listener, int32_t responseType) noexcept;
  ~PendingCall();
  PendingCall(const PendingCall &) = delete;
  PendingCall &operator=(const PendingCall &) = delete;

  explicit operator bool() const noexcept { return record_ != nullptr; }
  // The builder's user data.
  jniCallback *record() const noexcept { return record_; }
  // A download's sink, handed to the builder as owned: from start on the request's (the
  // builder's rule: on null it is still ours).
  void set_sink(Nchannel *sink, DownloadFile *file = nullptr) noexcept;
  // The builder's result: the request's handle, the record now apiCallback's; 0 for null.
  // The request may have completed already: its handle is then stale, which is its due.
  jlong start(httprequest *request) noexcept;

 private:
  JNIEnv *env_;
  jniCallback *record_;
  jlong handle_ = 0;
};

}  // namespace glinto::jni
