// The environment's configuration: transfer settings handed to its pools, the
// credentials, the endpoints and the login hosts.
#include "client/env.h"

namespace glinto::client {
namespace {

// Configures an environment in two ways: transfer settings are handed on to the pools, while
// credentials, endpoints and hosts are kept as the environment's own copies. The pool setters
// return 1 for success, but the setters of copied text return 0 for success and -1 when a copy
// fails. The text functions rely on the caller holding glintoEnv_lock. Their getters return
// pointers into the stored copies, so a pointer is good only until that field is set again or the
// environment is released.
template <typename Setter>
int32_t all_pools(glintoEnv *env, Setter set) noexcept {
  // A refusal does not end the loop. If one pool of three refuses, failures is 1 and the result 0,
  // but the other two keep the new setting.
  int32_t failures = 0;
  for (httppool *pool : {env->apiPool.get(), env->photoPool.get(), env->uploadPool.get()})
    if (set(pool) != 0) failures++;
  return failures == 0 ? 1 : 0;
}

// Replaces value with a copy of text, or of fallback when text is null; the old value
// stays when the copy fails.
int32_t replace(OwnedText &value, const char *text, const char *fallback) noexcept {
  // The copy is made before the old text is freed, so text may be the pointer that the matching
  // getter returned.
  OwnedText copy = copy_string(text ? text : fallback);
  // The fallback is never null here, so a null copy can only mean that memory ran out.
  if (!copy) return -1;
  value = std::move(copy);
  return 0;
}

}  // namespace
}  // namespace glinto::client

using glinto::OwnedText;
using glinto::client::all_pools;
using glinto::client::copy_string;
using glinto::client::replace;

extern "C" {

// The 1 says that the environment was given; a pool that refuses the timeout does not show in the
// result.
GLINTO_API int32_t glintoEnv_setDnsCacheTimeout(glintoEnv *env, int32_t seconds) noexcept {
  if (!env) return 0;
  all_pools(env, [&](httppool *pool) { return httppool_setdnscachetimeout(pool, seconds); });
  return 1;
}

GLINTO_API int32_t glintoEnv_setPipelining(glintoEnv *env, int32_t flag, int32_t threshold) noexcept {
  if (!env) return 0;
  // Uploads keep one transfer per connection: a large body would hold up the others.
  httppool_setpipelining(env->apiPool.get(), flag, threshold);
  httppool_setpipelining(env->photoPool.get(), flag, threshold);
  return 1;
}

GLINTO_API int32_t glintoEnv_setSslFalseStart(glintoEnv *env, int32_t flag) noexcept {
  if (!env) return 0;
  all_pools(env, [&](httppool *pool) { return httppool_setsslfalsestart(pool, flag); });
  return 1;
}

GLINTO_API int32_t glintoEnv_setUserAgent(glintoEnv *env, const char *text) noexcept {
  if (!env) return 0;
  return all_pools(env, [&](httppool *pool) { return httppool_setuseragent(pool, text); });
}

// The count goes to each pool and is not divided among them. A count of 8 replaces the 10 of the
// API pool and the 20 of the photo pool, and the upload pool gets 8 as well.
GLINTO_API int32_t glintoEnv_setMaxTotConnections(glintoEnv *env, int32_t count) noexcept {
  if (!env) return 0;
  return all_pools(env, [&](httppool *pool) { return httppool_setmaxconnections(pool, count); });
}

// Replaces the limits per host that glintoEnv_create chose, 5 for the API pool and 10 for the
// photo pool, with one value for all three pools.
GLINTO_API int32_t glintoEnv_setMaxHostConnections(glintoEnv *env, int32_t count) noexcept {
  if (!env) return 0;
  return all_pools(env, [&](httppool *pool) { return httppool_setmaxhostconnections(pool, count); });
}

// These run under the caller's glintoEnv_lock, which the analysis cannot follow across
// the C API.
GLINTO_API int32_t glintoEnv_setApplication(glintoEnv *env, const char *key,
                                            const char *secret) noexcept NO_THREAD_SAFETY_ANALYSIS {
  if (!env) return -1;
  // Both copies exist before either field changes, so a failure leaves the old key and secret in
  // place as a pair.
  OwnedText newKey = copy_string(key), newSecret = copy_string(secret);
  // Null is a valid argument and clears the field; only a given text without a copy is a failure.
  // With either field cleared, service_call sends its requests unsigned.
  if ((key && !newKey) || (secret && !newSecret)) return -1;
  env->appKey = std::move(newKey);
  env->appSecret = std::move(newSecret);
  return 0;
}

GLINTO_API int32_t glintoEnv_setToken(glintoEnv *env, const char *token,
                                      const char *secret) noexcept NO_THREAD_SAFETY_ANALYSIS {
  if (!env) return -1;
  // The old pair goes first, so a failed copy leaves no token at all, whereas
  // glintoEnv_setApplication keeps the old values. Null arguments therefore log out, and
  // glintoEnv_oauthSignLoggedIn then refuses to sign.
  env->token.reset();
  env->tokenSecret.reset();
  OwnedText newToken = copy_string(token), newSecret = copy_string(secret);
  // Half a pair would sign requests that the service refuses: keep neither.
  if ((token && !newToken) || (secret && !newSecret)) return -1;
  env->token = std::move(newToken);
  env->tokenSecret = std::move(newSecret);
  return 0;
}

// Keep the lock for as long as the text is in use, since glintoEnv_setToken on another thread
// frees it.
GLINTO_API const char *glintoEnv_getToken(const glintoEnv *env) noexcept NO_THREAD_SAFETY_ANALYSIS {
  return env ? env->token.get() : nullptr;
}

GLINTO_API const char *glintoEnv_getTokenSecret(const glintoEnv *env) noexcept NO_THREAD_SAFETY_ANALYSIS {
  return env ? env->tokenSecret.get() : nullptr;
}

// These run under the caller's glintoEnv_lock, which the analysis cannot follow across
// the C API.
GLINTO_API int32_t glintoEnv_setApiEndpoint(glintoEnv *env, const char *url) noexcept NO_THREAD_SAFETY_ANALYSIS {
  // service_call reads this field when it creates a request, so a new endpoint applies to later
  // calls and not to those already queued.
  return env ? replace(env->apiEndpoint, url, GLINTO_DEFAULT_API_ENDPOINT) : 0;
}

GLINTO_API int32_t glintoEnv_setUploadEndpoint(glintoEnv *env, const char *url) noexcept NO_THREAD_SAFETY_ANALYSIS {
  return env ? replace(env->uploadEndpoint, url, GLINTO_DEFAULT_UPLOAD_ENDPOINT) : 0;
}

GLINTO_API int32_t glintoEnv_setAutoUploadEndpoint(glintoEnv *env, const char *url) noexcept NO_THREAD_SAFETY_ANALYSIS {
  return env ? replace(env->autoUploadEndpoint, url, GLINTO_DEFAULT_AUTO_UPLOAD_ENDPOINT) : 0;
}

GLINTO_API int32_t glintoEnv_setResumableUploadEndpoint(glintoEnv *env,
                                                        const char *url) noexcept NO_THREAD_SAFETY_ANALYSIS {
  return env ? replace(env->resumableUploadEndpoint, url, GLINTO_DEFAULT_RESUMABLE_UPLOAD_ENDPOINT) : 0;
}

GLINTO_API int32_t glintoEnv_setLoginHost(glintoEnv *env, const char *host) noexcept NO_THREAD_SAFETY_ANALYSIS {
  return env ? replace(env->loginHost, host, GLINTO_DEFAULT_LOGIN_HOST) : 0;
}

GLINTO_API int32_t glintoEnv_setSecureHost(glintoEnv *env, const char *host) noexcept NO_THREAD_SAFETY_ANALYSIS {
  return env ? replace(env->secureHost, host, GLINTO_DEFAULT_SECURE_HOST) : 0;
}

// Null only for a null environment: glintoEnv_create fails unless all the endpoints and hosts are
// filled, and replace keeps the old text when a copy fails.
GLINTO_API const char *glintoEnv_getApiEndpoint(const glintoEnv *env) noexcept NO_THREAD_SAFETY_ANALYSIS {
  return env ? env->apiEndpoint.get() : nullptr;
}

GLINTO_API const char *glintoEnv_getUploadEndpoint(const glintoEnv *env) noexcept NO_THREAD_SAFETY_ANALYSIS {
  return env ? env->uploadEndpoint.get() : nullptr;
}

GLINTO_API const char *glintoEnv_getAutoUploadEndpoint(const glintoEnv *env) noexcept NO_THREAD_SAFETY_ANALYSIS {
  return env ? env->autoUploadEndpoint.get() : nullptr;
}

GLINTO_API const char *glintoEnv_getResumableUploadEndpoint(const glintoEnv *env) noexcept NO_THREAD_SAFETY_ANALYSIS {
  return env ? env->resumableUploadEndpoint.get() : nullptr;
}

GLINTO_API const char *glintoEnv_getLoginHost(const glintoEnv *env) noexcept NO_THREAD_SAFETY_ANALYSIS {
  return env ? env->loginHost.get() : nullptr;
}

GLINTO_API const char *glintoEnv_getSecureHost(const glintoEnv *env) noexcept NO_THREAD_SAFETY_ANALYSIS {
  return env ? env->secureHost.get() : nullptr;
}

}  // extern "C"
