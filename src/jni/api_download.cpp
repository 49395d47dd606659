// native_downloadUrl: a GET whose body goes into a Java OutputStream.
#include <glinto/client/photos.h>
#include <glinto/support/jnichannel.h>

#include "jni/callback.h"
#include "jni/natives.h"
#include "jni/objects.h"
#include "jni/strings.h"

using glinto::jni::JavaString;

extern "C" jlong native_downloadUrl(JNIEnv *env, jobject self, jstring url, jobject stream, jint tag,
                                    jobject listener) noexcept {
  glinto::jni::Lease lease = getGlintoEnv(env, self);
  if (!lease || !stream) return 0;
  JavaString address(env, url);
  if (!address.ok() || !address.c_str()) return 0;
  glinto::jni::PendingCall call(env, self, listener, 0);
  if (!call) return 0;
  Nchannel *channel = NchannelInitJavaOutputStream(env, stream);
  if (!channel) return 0;
  // The record owns the channel and releases it after the listener's callback, which then
  // closes the stream; a download that never starts leaves the stream open. The request
  // only borrows it: a request that fails to queue would otherwise release (and close) it
  // without saying so.
  NchannelSetAutoRelease(channel, 1);
  call.record()->channel = channel;
  return call.start(
      glintoEnv_downloadFromUrl(lease.as<glintoEnv>(), address.c_str(), channel, 0, tag, apiCallback, call.record()));
}
