// Service calls to the REST endpoint, and signing with the environment's credentials.
#include <glinto/http/oauth.h>

#include "client/env.h"
#include "support/log.h"

namespace glinto::client {
namespace {

// Fills the list in the order the service expects: the caller's parameters first,
// then the call's own.
bool fill_params(urlparams *list, const urlparams *params, const char *methodName) noexcept {
  return list && urlparams_merge(list, params) >= 0 && urlparams_add(list, "method", methodName) == 0 &&
         urlparams_add(list, "format", "json") == 0 && urlparams_add(list, "nojsoncallback", "1") == 0;
}

httprequest *service_call(glintoEnv *env, const char *methodName, const urlparams *params, int32_t seconds,
                          int32_t method, glintoUserCallback userCallback, void *userData) noexcept {
  if (!env || !env->apiPool || !methodName || env->closing) return nullptr;
  RequestPtr request;
  try {
    glinto::client::EnvFieldsLock lock(env);
    request.reset(httprequest_create(env->apiEndpoint.get()));
    if (!request) return nullptr;
    httprequest_setsslverify(request.get(), env->sslVerify);
    httprequest_setMinSpeed(request.get(), HTTPREQUEST_DEFAULT_LOW_SPEED_LIMIT, seconds);
    httprequest_setMethod(request.get(), method);
    if (!fill_params(httprequest_getParams(request.get()), params, methodName)) return nullptr;
    // A request that should carry a signature and has none would be refused by the
    // service; better not to send it at all.
    if (env->appKey && env->appSecret &&
        httprequest_oauthSign(request.get(), env->appKey.get(), env->appSecret.get(), env->token.get(),
                              env->tokenSecret.get()) != 0)
      return nullptr;
  } catch (...) {
    return nullptr;  // the environment's lock failed
  }
  httprequest_settelemetrylevel(request.get(), 1);
  if (!glintoEnv_apiPush(env, request.get(), userCallback, userData)) return nullptr;
  return request.release();
}

}  // namespace
}  // namespace glinto::client

using glinto::client::service_call;

extern "C" {

GLINTO_API httprequest *glintoEnv_apiCall(glintoEnv *env, const char *methodName, const urlparams *params,
                                          glintoUserCallback userCallback, void *userData) noexcept {
  return service_call(env, methodName, params, 0, HTTPREQUEST_METHOD_GET, userCallback, userData);
}

GLINTO_API httprequest *glintoEnv_apiCallTimeout(glintoEnv *env, const char *methodName, const urlparams *params,
                                                 int32_t seconds, glintoUserCallback userCallback,
                                                 void *userData) noexcept {
  return service_call(env, methodName, params, seconds, HTTPREQUEST_METHOD_GET, userCallback, userData);
}

GLINTO_API httprequest *glintoEnv_apiCallFormPost(glintoEnv *env, const char *methodName, const urlparams *params,
                                                  glintoUserCallback userCallback, void *userData) noexcept {
  return service_call(env, methodName, params, 0, HTTPREQUEST_METHOD_MULTIPART, userCallback, userData);
}

// The caller holds glintoEnv_lock, which the analysis cannot follow across the C API.
GLINTO_API int32_t glintoEnv_oauthSign(glintoEnv *env, httprequest *request) noexcept NO_THREAD_SAFETY_ANALYSIS {
  if (!env || !request) return -1;
  return httprequest_oauthSign(request, env->appKey.get(), env->appSecret.get(), nullptr, nullptr) == 0 ? 0 : -1;
}

// The caller holds glintoEnv_lock, which the analysis cannot follow across the C API.
GLINTO_API int32_t glintoEnv_oauthSignLoggedIn(glintoEnv *env,
                                               httprequest *request) noexcept NO_THREAD_SAFETY_ANALYSIS {
  if (!env || !request) return -1;
  if (!env->appKey || !env->appSecret || !env->token || !env->tokenSecret) {
    glinto::log_error("glintoapi", "insufficient information to sign a logged in request");
    return -1;
  }
  return httprequest_oauthSign(request, env->appKey.get(), env->appSecret.get(), env->token.get(),
                               env->tokenSecret.get()) == 0
             ? 0
             : -1;
}

}  // extern "C"
