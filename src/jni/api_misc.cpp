// The request natives of Glinto that are not one builder call: view counting over a
// String[], cancellation by tag, a file's checksum, and the progress of a request.
#include <glinto/api/photos.h>
#include <glinto/support/digest.h>
#include <glinto/http/pool.h>
#include <glinto/upload.h>

#include <new>
#include <string>
#include <vector>

#include "jni/callback.h"
#include "jni/natives.h"
#include "jni/objects.h"
#include "jni/progress.h"
#include "jni/strings.h"
#include "support/owned.h"

using glinto::jni::JavaString;
using glinto::jni::Lease;
using glinto::jni::PendingCall;

namespace {

using Digest = glinto::Owned<&Ndigest_release>;

// The non-null, convertible elements of ids, each element's local reference deleted at
// once (a long array would exhaust them); false on a JNI failure (exception cleared).
bool read_ids(JNIEnv *env, jobjectArray ids, std::vector<std::string> &out) noexcept {
  const jsize count = env->GetArrayLength(ids);
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return false;
  }
  try {
    out.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (jsize i = 0; i < count; i++) {
      auto element = static_cast<jstring>(env->GetObjectArrayElement(ids, i));
      if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return false;
      }
      if (!element) continue;
      JavaString id(env, element);
      env->DeleteLocalRef(element);
      if (!id.ok()) {
        // The conversion failed for want of memory: this id is skipped like a null one.
        env->ExceptionClear();
        continue;
      }
      out.emplace_back(id.bytes());
    }
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

jint cancel_tag(JNIEnv *env, jobject self, jint tag, httppool *(*pool_of)(const glintoEnv *),
                bool only_costly) noexcept {
  if (tag < 0) return -1;
  Lease lease = getGlintoEnv(env, self);
  if (!lease) return -1;
  httppool *pool = pool_of(lease.as<glintoEnv>());
  if (!pool) return -1;
  return only_costly ? httppool_canceltagifcostly(pool, tag, 51200, 1500) : httppool_canceltag(pool, tag);
}

// A 32-bit count read as unsigned.
jlong widen(int32_t count) noexcept { return static_cast<jlong>(static_cast<uint32_t>(count)); }

}  // namespace

extern "C" {

jlong native_photoAddViews(JNIEnv *env, jobject self, jobject listener, jobjectArray photoIds) noexcept {
  if (!photoIds) return 0;
  Lease lease = getGlintoEnv(env, self);
  if (!lease) return 0;
  std::vector<std::string> ids;
  if (!read_ids(env, photoIds, ids) || ids.empty()) return 0;
  std::vector<const char *> texts;
  try {
    for (const std::string &id : ids) texts.push_back(id.c_str());
  } catch (const std::bad_alloc &) {
    return 0;
  }
  PendingCall call(env, self, listener, 7);
  if (!call) return 0;
  return call.start(glintoPhotoAddViews(lease.as<glintoEnv>(), texts.data(), static_cast<int32_t>(texts.size()),
                                        apiCallback, call.record()));
}

jint native_cancelGetPhoto(JNIEnv *env, jobject self, jint tag) noexcept {
  return cancel_tag(env, self, tag, &glintoEnv_getPhotoPool, true);
}

jint native_cancelUpload(JNIEnv *env, jobject self, jint tag) noexcept {
  return cancel_tag(env, self, tag, &glintoEnv_getUploadPool, false);
}

jstring native_uploadComputeFileChecksum(JNIEnv *env, jobject, jstring path) noexcept {
  JavaString file(env, path);
  if (!file.ok() || !file.c_str()) return nullptr;
  Digest digest(Ndigest_create(NDIGEST_MD5));
  if (!digest || glintoUploadComputeFileChecksum(file.c_str(), digest.get()) != 1) return nullptr;
  char hex[NDIGEST_MD5_HEX_SIZE];
  if (Ndigest_hex(digest.get(), hex) != NDIGEST_MD5_HEX_SIZE) return nullptr;
  return glinto::jni::new_java_string(env, hex);
}

// Requests of other kinds, stale values and requests long gone read 0; a request that
// finished a moment ago reads its final counts.
jlong native_getPostLength(JNIEnv *, jobject, jlong request) noexcept {
  return widen(glinto::jni::progress_of(request).postLength);
}

jlong native_getPostProgress(JNIEnv *, jobject, jlong request) noexcept {
  return widen(glinto::jni::progress_of(request).postProgress);
}

jlong native_getResponseLength(JNIEnv *, jobject, jlong request) noexcept {
  return widen(glinto::jni::progress_of(request).responseLength);
}

jlong native_getResponseProgress(JNIEnv *, jobject, jlong request) noexcept {
  return widen(glinto::jni::progress_of(request).responseProgress);
}

}  // extern "C"
