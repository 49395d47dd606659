// Queueing requests with a call context, and the completion that hands their reply
// to the user callback.
#include <jansson.h>

#include "client/env.h"
#include "support/log.h"

namespace glinto::client {

// Queues requests together with a call context and later delivers their replies. The context and
// the completion are attached before the request enters the pool, because a looper thread may
// finish it as soon as it is in. From then on json_completion owns the context and frees it after
// the user callback. The exported functions differ only in the pool they use and the data type
// they record.
httprequest *push(glintoEnv *env, httppool *pool, httprequest *request, glintoUserCallback userCallback, void *userData,
                  int32_t dataType, httprequest_callback completion) noexcept {
  if (!env || !pool || !request || env->closing) return nullptr;
  glintoCallback *context = glintoCallback_create();
  if (!context) return nullptr;
  glintoCallback_setGlintoEnv(context, env);
  glintoCallback_setUserCallback(context, userCallback);
  glintoCallback_setUserData(context, userData);
  glintoCallback_setDataType(context, dataType);
  httprequest_setprivate(request, context);
  httprequest_setcallback(request, completion);
  // Priority: the latest call goes first when calls have to wait.
  if (httppool_insert(pool, request, 1) != 0) {
    // The request goes back to its caller as it came, without our completion.
    httprequest_setcallback(request, nullptr);
    httprequest_setprivate(request, nullptr);
    glintoCallback_release(context);
    return nullptr;
  }
  return request;
}

int32_t json_completion(httprequest *request) noexcept {
  auto *context = static_cast<glintoCallback *>(httprequest_getprivate(request));
  // The slot is cleared further down, so a completion that runs again for the same request stops
  // here and the user is not called twice.
  if (!context) return 0;
  json_t *json = nullptr;
  // Raw and upload replies skip the parser: their callback gets a null json and can read the body
  // from the request.
  if (glintoCallback_getDataType(context) == GLINTO_DATA_JSON) {
    int32_t length = 0;
    const char *body = httprequest_getcontent(request, &length);
    if (body && length > 0) {
      json_error_t error;
      // The length is passed because the body need not end in a null byte. When parsing fails the
      // user callback still runs, with a null json.
      json = json_loadb(body, static_cast<size_t>(length), 0, &error);
      if (!json) log_error("glintoapi", "error: on line %d: %s\n", error.line, error.text);
    }
  }
  if (glintoUserCallback callback = glintoCallback_getUserCallback(context))
    callback(glintoCallback_getGlintoEnv(context), request, json, glintoCallback_getUserData(context));
  // The callback only borrows json; one that wants to keep it must take its own reference. A null
  // json is accepted here.
  json_decref(json);
  httprequest_setprivate(request, nullptr);
  glintoCallback_release(context);
  return 0;
}

}  // namespace glinto::client

using glinto::client::json_completion;
using glinto::client::push;

extern "C" {

GLINTO_API httprequest *glintoEnv_apiPush(glintoEnv *env, httprequest *request, glintoUserCallback userCallback,
                                          void *userData) noexcept {
  // Tested here although push tests it too, because env->apiPool is read before push is entered.
  if (!env) return nullptr;
  return push(env, env->apiPool.get(), request, userCallback, userData, GLINTO_DATA_JSON, json_completion);
}

GLINTO_API httprequest *glintoEnv_rawPush(glintoEnv *env, httprequest *request, glintoUserCallback userCallback,
                                          void *userData) noexcept {
  if (!env) return nullptr;
  return push(env, env->apiPool.get(), request, userCallback, userData, GLINTO_DATA_RAW, json_completion);
}

// Uses the upload pool, so uploads do not take up the connections of the API pool.
GLINTO_API httprequest *glintoEnv_uploadPush(glintoEnv *env, httprequest *request, glintoUserCallback userCallback,
                                             void *userData) noexcept {
  if (!env) return nullptr;
  return push(env, env->uploadPool.get(), request, userCallback, userData, GLINTO_DATA_UPLOAD, json_completion);
}

}  // extern "C"
