// Downloads started from Java whose body goes into a Java OutputStream or a file: a URL, or
// a photo at a size.
#include <glinto/client/photos.h>
#include <glinto/support/jnichannel.h>
#include <glinto/model/photo.h>

#include "jni/callback.h"
#include "jni/download_file.h"
#include "jni/natives.h"
#include "jni/objects.h"
#include "jni/strings.h"
#include "support/owned.h"

using glinto::jni::DownloadFile;
using glinto::jni::JavaString;
using glinto::jni::Lease;
using glinto::jni::PendingCall;

namespace {

// Hands the sink to the download as owned. By the builder's rule a null result leaves it
// ours, and the call's end then releases it: the stream stays open, a file goes.
jlong start_download(JNIEnv *env, jobject self, jobject listener, const Lease &lease, const char *url, Nchannel *sink,
                     DownloadFile *file, jint tag) noexcept {
  PendingCall call(env, self, listener, 0);
  if (!call) {
    NchannelSetAutoRelease(sink, 0);
    NchannelRelease(sink);
    return 0;
  }
  call.set_sink(sink, file);
  return call.start(glintoEnv_downloadFromUrl(lease.as<glintoEnv>(), url, sink, 1, tag, apiCallback, call.record()));
}

// Closes the stream when the request lets go of it, after the listener's callback.
jlong download_to_stream(JNIEnv *env, jobject self, jobject listener, const Lease &lease, const char *url,
                         jobject stream, jint tag) noexcept {
  Nchannel *sink = NchannelInitJavaOutputStream(env, stream);
  if (!sink) return 0;
  NchannelSetAutoRelease(sink, 1);
  return start_download(env, self, listener, lease, url, sink, nullptr, tag);
}

// The URL of a photo wrapper's native photo at size; null without a photo.
glinto::OwnedText photo_url(JNIEnv *env, jobject photo, jint size) noexcept {
  const glintoPhoto *native = getGlintoPhoto(env, photo);
  return glinto::OwnedText(native ? glintoPhoto_url(native, size) : nullptr);
}

}  // namespace

extern "C" {

jlong native_downloadUrl(JNIEnv *env, jobject self, jstring url, jobject stream, jint tag, jobject listener) noexcept {
  if (!stream) return 0;
  JavaString address(env, url);
  if (!address.ok() || !address.c_str()) return 0;
  Lease lease = getGlintoEnv(env, self);
  if (!lease) return 0;
  return download_to_stream(env, self, listener, lease, address.c_str(), stream, tag);
}

jlong glintoEnv_downloadPhoto(JNIEnv *env, jobject self, jobject photo, jint size, jobject stream, jint tag,
                              jobject listener) noexcept {
  if (!stream) return 0;
  Lease lease = getGlintoEnv(env, self);
  if (!lease || !glintoEnv_getPhotoPool(lease.as<glintoEnv>())) return 0;
  glinto::OwnedText url = photo_url(env, photo, size);
  if (!url) return 0;
  return download_to_stream(env, self, listener, lease, url.get(), stream, tag);
}

// Never over the file in place: the body goes to a temporary file beside it, which replaces
// it only when the download succeeded, so that a shorter image leaves no stale bytes and a
// failed one no partial file.
jlong glintoEnv_downloadPhotoToPath(JNIEnv *env, jobject self, jobject photo, jint size, jstring path, jint tag,
                                    jobject listener) noexcept {
  JavaString target(env, path);
  if (!target.ok() || !target.c_str()) return 0;
  Lease lease = getGlintoEnv(env, self);
  if (!lease || !glintoEnv_getPhotoPool(lease.as<glintoEnv>())) return 0;
  glinto::OwnedText url = photo_url(env, photo, size);
  if (!url) return 0;
  DownloadFile *file = nullptr;
  Nchannel *sink = DownloadFile::open(target.c_str(), &file);
  if (!sink) return 0;
  return start_download(env, self, listener, lease, url.get(), sink, file, tag);
}

}  // extern "C"
