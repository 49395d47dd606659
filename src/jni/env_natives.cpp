// The environment natives of Glinto: create, configure, run and release the environment
// that the object's mNativeHandle names, and the process-wide network settings.
#include <glinto/client/env.h>
#include <glinto/client/photos.h>
#include <glinto/http/settings.h>

#include <string>

#include "client/env.h"
#include "http/http.h"
#include "jni/natives.h"
#include "jni/objects.h"
#include "jni/strings.h"
#include "support/log.h"
#include "support/owned.h"

using glinto::jni::HandleKind;
using glinto::jni::handles;
using glinto::jni::JavaString;
using glinto::jni::Lease;

namespace {

constexpr char kTag[] = "glinto::env";

// The environment's lock for as long as it lives; null when it cannot be taken.
using EnvLock = glinto::Owned<&glintoEnv_unlock>;
EnvLock lock_env(glintoEnv *env) noexcept { return EnvLock(glintoEnv_lock(env) == 0 ? env : nullptr); }

glintoEnv *env_of(const Lease &lease) noexcept { return lease.as<glintoEnv>(); }

jboolean to_jboolean(bool value) noexcept { return value ? JNI_TRUE : JNI_FALSE; }

// The field reads 0 before the environment starts dying: a listener that the release calls
// with status 7, or another Java thread, then finds no environment instead of a dying one.
// Refused (-1, field untouched) where the release could not finish: on the environment's
// looper thread (its listeners), and inside a native that holds an environment (a listener
// run by native_envStep), whose pin the release would wait for.
jint release_environment(JNIEnv *env, jobject self, jfieldID field, jlong handle) noexcept {
  if (handle == 0) return 0;
  if (handles().pinning_here(HandleKind::environment)) {
    glinto::log_error(kTag, "environment of object %p cannot be released inside a call that uses an environment",
                      static_cast<void *>(self));
    return -1;
  }
  {
    Lease lease = handles().pin(handle, HandleKind::environment);
    if (!lease) {
      env->SetLongField(self, field, 0);  // a handle already released elsewhere
      return 0;
    }
    if (glinto::http::looper_on_own_thread(env_of(lease)->looper.get())) {
      glinto::log_error(kTag, "environment of object %p cannot be released from its own looper thread",
                        static_cast<void *>(self));
      return -1;
    }
  }
  env->SetLongField(self, field, 0);
  // Waits for the natives that other threads run on it; whoever retires it releases it.
  if (auto *dying = static_cast<glintoEnv *>(handles().retire(handle, HandleKind::environment)))
    glintoEnv_release(dying);
  return 0;
}

jfieldID handle_field() noexcept {
  const JniState *state = getJniState();
  return state ? state->GlintoNativeHandle : nullptr;
}

// A setter of an optional string, called under the environment's lock; true when it
// returns 0.
template <auto Set>
jboolean set_locked(JNIEnv *env, jobject self, jstring value) noexcept {
  Lease lease = getGlintoEnv(env, self);
  if (!lease) return JNI_FALSE;
  JavaString text(env, value);
  if (!text.ok()) return JNI_FALSE;
  int32_t result = -1;
  if (EnvLock lock = lock_env(env_of(lease))) result = Set(env_of(lease), text.c_str());
  return to_jboolean(result == 0);
}

}  // namespace

extern "C" {

jlong native_envCreate(JNIEnv *env, jobject self) noexcept {
  const jfieldID field = handle_field();
  if (env && self && field) {
    // An object that already holds an environment gives it up first; when that is refused
    // the object keeps it, and nothing is created.
    if (release_environment(env, self, field, env->GetLongField(self, field)) != 0) return 0;
  }
  glintoEnv *created = glintoEnv_create();
  jlong handle = created ? handles().issue(HandleKind::environment, created) : 0;
  if (created && !handle) glintoEnv_release(created);
  if (env && self && field) env->SetLongField(self, field, handle);
  return handle;
}

jint native_envRelease(JNIEnv *env, jobject self) noexcept {
  const jfieldID field = handle_field();
  if (!env || !self || !field) return 0;
  return release_environment(env, self, field, env->GetLongField(self, field));
}

jint native_envEnablePhotoCache(JNIEnv *env, jobject self, jint memoryBytes, jint diskBytes, jint diskFlag,
                                jstring directory) noexcept {
  Lease lease = getGlintoEnv(env, self);
  if (!lease) return -1;
  JavaString path(env, directory);
  if (!path.ok()) return -1;
  return glintoEnv_enablePhotoCache(env_of(lease), memoryBytes, diskBytes, diskFlag, path.c_str()) == 0 ? 0 : -1;
}

jint native_envStart(JNIEnv *env, jobject self) noexcept {
  Lease lease = getGlintoEnv(env, self);
  return lease ? glintoEnv_start(env_of(lease)) : -1;
}

jint native_envStop(JNIEnv *env, jobject self) noexcept {
  Lease lease = getGlintoEnv(env, self);
  return lease ? glintoEnv_stop(env_of(lease)) : -1;
}

jint native_envStep(JNIEnv *env, jobject self, jint maxIterations) noexcept {
  // Held while the pools complete requests on this thread and their listeners run.
  Lease lease = getGlintoEnv(env, self);
  return lease ? glintoEnv_step(env_of(lease), maxIterations) : -1;
}

jboolean native_envSetDnsCacheTimeout(JNIEnv *env, jobject self, jint seconds) noexcept {
  Lease lease = getGlintoEnv(env, self);
  return to_jboolean(lease && glintoEnv_setDnsCacheTimeout(env_of(lease), seconds) != 0);
}

jboolean native_envSetPipelining(JNIEnv *env, jobject self, jboolean flag, jint threshold) noexcept {
  Lease lease = getGlintoEnv(env, self);
  return to_jboolean(lease && glintoEnv_setPipelining(env_of(lease), flag ? 1 : 0, threshold) != 0);
}

jboolean native_envSetSslFalseStart(JNIEnv *env, jobject self, jboolean flag) noexcept {
  Lease lease = getGlintoEnv(env, self);
  return to_jboolean(lease && glintoEnv_setSslFalseStart(env_of(lease), flag ? 1 : 0) != 0);
}

jboolean native_envSetUserAgent(JNIEnv *env, jobject self, jstring text) noexcept {
  Lease lease = getGlintoEnv(env, self);
  if (!lease) return JNI_FALSE;
  JavaString agent(env, text);
  return to_jboolean(agent.ok() && glintoEnv_setUserAgent(env_of(lease), agent.c_str()) != 0);
}

jint native_envSetApplication(JNIEnv *env, jobject self, jstring key, jstring secret) noexcept {
  Lease lease = getGlintoEnv(env, self);
  if (!lease || !key || !secret) return -1;
  JavaString k(env, key);
  if (!k.ok()) return -1;
  JavaString s(env, secret);
  if (!s.ok()) return -1;
  int32_t result = -1;
  if (EnvLock lock = lock_env(env_of(lease))) result = glintoEnv_setApplication(env_of(lease), k.c_str(), s.c_str());
  return result == 0 ? 0 : -1;
}

jboolean native_envSetApiEndpoint(JNIEnv *env, jobject self, jstring url) noexcept {
  return set_locked<&glintoEnv_setApiEndpoint>(env, self, url);
}

jboolean native_envSetUploadEndpoint(JNIEnv *env, jobject self, jstring url) noexcept {
  return set_locked<&glintoEnv_setUploadEndpoint>(env, self, url);
}

jboolean native_envSetAutoUploadEndpoint(JNIEnv *env, jobject self, jstring url) noexcept {
  return set_locked<&glintoEnv_setAutoUploadEndpoint>(env, self, url);
}

jboolean native_envSetResumableUploadEndpoint(JNIEnv *env, jobject self, jstring url) noexcept {
  return set_locked<&glintoEnv_setResumableUploadEndpoint>(env, self, url);
}

// Logging in from Java is not offered: native callers have the login chain.
jlong native_envLogin(JNIEnv *, jobject, jstring, jstring) noexcept { return -1; }

jint native_envSetToken(JNIEnv *env, jobject self, jstring token, jstring secret) noexcept {
  Lease lease = getGlintoEnv(env, self);
  if (!lease) {
    glinto::log_error(kTag, "setToken failed to get env handle for object %p", static_cast<void *>(self));
    return -1;
  }
  // Both or nothing: a missing half leaves the previous token in place.
  if (!token || !secret) return 0;
  JavaString t(env, token);
  if (!t.ok()) return 0;
  JavaString s(env, secret);
  if (!s.ok()) return 0;
  if (EnvLock lock = lock_env(env_of(lease))) glintoEnv_setToken(env_of(lease), t.c_str(), s.c_str());
  return 0;
}

jstring native_envGetToken(JNIEnv *env, jobject self) noexcept {
  Lease lease = getGlintoEnv(env, self);
  if (!lease) {
    glinto::log_error(kTag, "getToken failed to get env handle for object %p", static_cast<void *>(self));
    return nullptr;
  }
  // Copied under the lock, made into a Java string after it.
  std::string token;
  bool present = false;
  try {
    if (EnvLock lock = lock_env(env_of(lease))) {
      if (const char *value = glintoEnv_getToken(env_of(lease))) {
        token = value;
        present = true;
      }
    }
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
  return present ? glinto::jni::new_java_string(env, token) : nullptr;
}

jboolean native_setProxy(JNIEnv *env, jobject, jstring host, jint port, jstring user, jstring password,
                         jint type) noexcept {
  if (httpsettings_init() != 0) return JNI_FALSE;
  JavaString h(env, host);
  if (!h.ok()) return JNI_FALSE;
  if (h.c_str()) {
    if (httpsettings_set_proxy_hostname(h.c_str()) != 0) return JNI_FALSE;
    if (httpsettings_set_proxy_port(static_cast<uint16_t>(port)) != 0) return JNI_FALSE;
  }
  if (httpsettings_set_proxy_type(type >= 1 && type <= 3 ? type : 0) != 0) return JNI_FALSE;
  JavaString u(env, user);
  if (!u.ok()) return JNI_FALSE;
  if (u.c_str() && httpsettings_set_proxy_username(u.c_str()) != 0) return JNI_FALSE;
  JavaString p(env, password);
  if (!p.ok()) return JNI_FALSE;
  if (!p.c_str()) return JNI_TRUE;
  return to_jboolean(httpsettings_set_proxy_password(p.c_str()) == 0);
}

jboolean native_setCaBundle(JNIEnv *env, jobject, jstring path) noexcept {
  if (!path) return JNI_FALSE;
  JavaString bundle(env, path);
  if (!bundle.ok()) return JNI_FALSE;
  return to_jboolean(httpsettings_init() == 0 && httpsettings_set_cabundle(bundle.c_str()) == 0);
}

jboolean native_setSSLverify(JNIEnv *env, jobject self, jint flag) noexcept {
  Lease lease = getGlintoEnv(env, self);
  if (!lease) {
    glinto::log_error(kTag, "setSSLverify failed to get env handle for object %p", static_cast<void *>(self));
    return JNI_FALSE;
  }
  return to_jboolean(glintoEnv_setSSLverify(env_of(lease), flag) == 0);
}

}  // extern "C"
