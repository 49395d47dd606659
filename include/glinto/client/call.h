/* Service calls through an environment, and the call context of a pushed request.
 *
 * A call builds a GET (or multipart POST) to the REST endpoint with the caller's
 * parameters followed by "method", "format" = "json" and "nojsoncallback" = "1",
 * signs it with OAuth 1.0 when the environment has an application key and secret
 * (and with the user's token when one is set), and puts it at the front of the API
 * pool's queue. The user callback runs exactly once, on the thread that drives the
 * pool, when the request completes (also when it failed or was cancelled): it
 * receives the decoded reply, or null when the body is missing or not JSON. The JSON
 * value is freed when the callback returns (json_incref keeps it); the request's
 * status, code, body and telemetry are readable meanwhile; the callback must not
 * release the request, and may start new calls.
 *
 * The calls take the environment's mutex while they copy its endpoint and
 * credentials: a caller that holds glintoEnv_lock must let go before calling. */
#ifndef GLINTO_CLIENT_CALL_H
#define GLINTO_CLIENT_CALL_H

#include <stdint.h>
#include <jansson.h>
#include <glinto/export.h>
#include <glinto/http/request.h>
#include <glinto/http/urlparams.h>
#include <glinto/client/env.h>

GLINTO_BEGIN_DECLS

/* The result is ignored. */
typedef int32_t (*glintoUserCallback)(glintoEnv *env, httprequest *request, json_t *json, void *userData);

/* How the completion hands the body over. */
#define GLINTO_DATA_RAW 0
#define GLINTO_DATA_JSON 1
#define GLINTO_DATA_UPLOAD 3

/* The call context, owned by its request from the push until its completion. All
 * operations accept a null context and then return null or 0; setters return the
 * previous value. */
typedef struct glintoCallback glintoCallback;

GLINTO_API glintoCallback *glintoCallback_create(void) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoCallback_release(glintoCallback *context) GLINTO_NOEXCEPT;
GLINTO_API glintoEnv *glintoCallback_setGlintoEnv(glintoCallback *context, glintoEnv *env) GLINTO_NOEXCEPT;
GLINTO_API glintoUserCallback glintoCallback_setUserCallback(glintoCallback *context,
                                                             glintoUserCallback callback) GLINTO_NOEXCEPT;
GLINTO_API void *glintoCallback_setUserData(glintoCallback *context, void *userData) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoCallback_setDataType(glintoCallback *context, int32_t dataType) GLINTO_NOEXCEPT;
GLINTO_API glintoEnv *glintoCallback_getGlintoEnv(const glintoCallback *context) GLINTO_NOEXCEPT;
GLINTO_API glintoUserCallback glintoCallback_getUserCallback(const glintoCallback *context) GLINTO_NOEXCEPT;
GLINTO_API void *glintoCallback_getUserData(const glintoCallback *context) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoCallback_getDataType(const glintoCallback *context) GLINTO_NOEXCEPT;

/* Queues a request the caller built, at the front of the API pool (decoded as JSON,
 * or raw) or of the upload pool (raw). The pool owns it from then on. Returns the
 * request, or null (the request stays the caller's) when an argument is null or no
 * context can be made. */
GLINTO_API httprequest *glintoEnv_apiPush(glintoEnv *env, httprequest *request, glintoUserCallback userCallback,
                                          void *userData) GLINTO_NOEXCEPT;
GLINTO_API httprequest *glintoEnv_rawPush(glintoEnv *env, httprequest *request, glintoUserCallback userCallback,
                                          void *userData) GLINTO_NOEXCEPT;
GLINTO_API httprequest *glintoEnv_uploadPush(glintoEnv *env, httprequest *request, glintoUserCallback userCallback,
                                             void *userData) GLINTO_NOEXCEPT;

/* A call of the service method methodName with a copy of params (which stay the
 * caller's; null means none). Returns the queued request, valid until its user
 * callback has returned (use it to cancel or recognise the call, never release it),
 * or null when nothing was queued. A transfer slower than 1024 bytes/s for 15 s
 * fails; the timeout variant takes that time in seconds (15 when below 1). */
GLINTO_API httprequest *glintoEnv_apiCall(glintoEnv *env, const char *methodName, const urlparams *params,
                                          glintoUserCallback userCallback, void *userData) GLINTO_NOEXCEPT;
GLINTO_API httprequest *glintoEnv_apiCallTimeout(glintoEnv *env, const char *methodName, const urlparams *params,
                                                 int32_t seconds, glintoUserCallback userCallback,
                                                 void *userData) GLINTO_NOEXCEPT;
/* The same as a multipart form POST: the parameters, OAuth ones included, are fields. */
GLINTO_API httprequest *glintoEnv_apiCallFormPost(glintoEnv *env, const char *methodName, const urlparams *params,
                                                  glintoUserCallback userCallback, void *userData) GLINTO_NOEXCEPT;

/* Signs a request the caller built (after its last parameter, before pushing it),
 * holding glintoEnv_lock: with the application key and secret only, or with the
 * user's token as well. 0; -1 when the request cannot be signed, and for the logged
 * in variant when any of the four credentials is missing (with a log line). */
GLINTO_API int32_t glintoEnv_oauthSign(glintoEnv *env, httprequest *request) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEnv_oauthSignLoggedIn(glintoEnv *env, httprequest *request) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
