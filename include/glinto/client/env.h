/* The client environment: the service's endpoints, the application's and the user's
 * OAuth credentials, and the three pools (API calls, photos, uploads) driven by one
 * looper thread.
 *
 *   glintoEnv *env = glintoEnv_create();
 *   glintoEnv_lock(env);
 *   glintoEnv_setApplication(env, key, secret);
 *   glintoEnv_setToken(env, token, tokenSecret);
 *   glintoEnv_unlock(env);
 *   glintoEnv_start(env);
 *   ... glintoEnv_apiCall(...) from any thread ...
 *   glintoEnv_stop(env);
 *   glintoEnv_release(env);
 *
 * Strings handed to setters are copied; getters return borrowed strings that stay
 * valid until the value is replaced. Credentials, endpoints and hosts are guarded by
 * the environment's mutex: the caller of a setter (or of a getter, when other
 * threads may set) holds it with glintoEnv_lock. The mutex is not recursive, and no
 * operation here takes it by itself. Service calls, logins, downloads and uploads read
 * the fields under it: made by the thread that holds glintoEnv_lock, they read them
 * under that hold and never wait for it. */
#ifndef GLINTO_CLIENT_ENV_H
#define GLINTO_CLIENT_ENV_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/http/pool.h>

GLINTO_BEGIN_DECLS

typedef struct glintoEnv glintoEnv;

/* The built-in endpoints and hosts, restored by passing null to their setters. */
#define GLINTO_DEFAULT_API_ENDPOINT "https://api.glinto.kelva.com/services/rest/"
#define GLINTO_DEFAULT_UPLOAD_ENDPOINT "https://up.glinto.kelva.com/services/upload/"
#define GLINTO_DEFAULT_AUTO_UPLOAD_ENDPOINT "https://autoup.glinto.kelva.com/services/upload/"
#define GLINTO_DEFAULT_RESUMABLE_UPLOAD_ENDPOINT "https://resumable.glinto.kelva.com/services/resumable/upload/"
/* The account service's login host and the photo service's secure host, as host or
 * host:port; the login chain always reaches them over HTTPS. */
#define GLINTO_DEFAULT_LOGIN_HOST "login.glinto.kelva.com"
#define GLINTO_DEFAULT_SECURE_HOST "secure.glinto.kelva.com"

/* A looper and three pools (API: 10 connections, 5 per host; photos: 20 and 10;
 * uploads: the pool defaults), the built-in endpoints, no credentials, certificate
 * verification on. Null when anything cannot be made. */
GLINTO_API glintoEnv *glintoEnv_create(void) GLINTO_NOEXCEPT;
/* Releases the looper (stop it first), the pools (requests still in them complete
 * with status 7), the photo caches, the strings and the environment; 0. */
GLINTO_API int32_t glintoEnv_release(glintoEnv *env) GLINTO_NOEXCEPT;

/* The looper thread: 0, or -1 (null environment, already running, not running). */
GLINTO_API int32_t glintoEnv_start(glintoEnv *env) GLINTO_NOEXCEPT;
/* Stops the thread and waits for it; requests still queued stay in their pools. */
GLINTO_API int32_t glintoEnv_stop(glintoEnv *env) GLINTO_NOEXCEPT;
/* Lets the pools drain, then stops the thread and waits for it. */
GLINTO_API int32_t glintoEnv_softstop(glintoEnv *env) GLINTO_NOEXCEPT;
/* Without the looper: steps the API, photo and upload pools in turn (httppool_step)
 * and returns the sum of their running transfers; 0 for a null environment. */
GLINTO_API int32_t glintoEnv_step(glintoEnv *env, int32_t maxIterations) GLINTO_NOEXCEPT;

/* Transfer settings handed to the pools: 1, or 0 for a null environment. */
GLINTO_API int32_t glintoEnv_setDnsCacheTimeout(glintoEnv *env, int32_t seconds) GLINTO_NOEXCEPT;
/* The API and photo pools only; before glintoEnv_start. */
GLINTO_API int32_t glintoEnv_setPipelining(glintoEnv *env, int32_t flag, int32_t threshold) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEnv_setSslFalseStart(glintoEnv *env, int32_t flag) GLINTO_NOEXCEPT;
/* 1 when all three pools took the value, else 0. Null clears the user agent. The
 * connection limits replace the per-pool values set at creation. */
GLINTO_API int32_t glintoEnv_setUserAgent(glintoEnv *env, const char *text) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEnv_setMaxTotConnections(glintoEnv *env, int32_t count) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEnv_setMaxHostConnections(glintoEnv *env, int32_t count) GLINTO_NOEXCEPT;

/* Credentials (under glintoEnv_lock). setApplication replaces both, a null argument
 * clearing that one; setToken clears both, then stores the non-null ones. 0, or -1
 * when a copy fails (nothing changed) or for a null environment. */
GLINTO_API int32_t glintoEnv_setApplication(glintoEnv *env, const char *key, const char *secret) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEnv_setToken(glintoEnv *env, const char *token, const char *secret) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEnv_getToken(const glintoEnv *env) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEnv_getTokenSecret(const glintoEnv *env) GLINTO_NOEXCEPT;

/* Endpoints and hosts (under glintoEnv_lock): a copy of the argument, or of the
 * built-in default when it is null. 0, or -1 when the copy fails (the old value
 * stays); 0 for a null environment. Getters give null for a null environment. */
GLINTO_API int32_t glintoEnv_setApiEndpoint(glintoEnv *env, const char *url) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEnv_setUploadEndpoint(glintoEnv *env, const char *url) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEnv_setAutoUploadEndpoint(glintoEnv *env, const char *url) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEnv_setResumableUploadEndpoint(glintoEnv *env, const char *url) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEnv_setLoginHost(glintoEnv *env, const char *host) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEnv_setSecureHost(glintoEnv *env, const char *host) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEnv_getApiEndpoint(const glintoEnv *env) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEnv_getUploadEndpoint(const glintoEnv *env) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEnv_getAutoUploadEndpoint(const glintoEnv *env) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEnv_getResumableUploadEndpoint(const glintoEnv *env) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEnv_getLoginHost(const glintoEnv *env) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEnv_getSecureHost(const glintoEnv *env) GLINTO_NOEXCEPT;

/* The environment's mutex: 0, or -1 for a null environment. glintoEnv_lock refuses
 * (-1 and one log line) a thread that holds it already, and glintoEnv_unlock a thread
 * that does not hold it. */
GLINTO_API int32_t glintoEnv_lock(glintoEnv *env) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEnv_unlock(glintoEnv *env) GLINTO_NOEXCEPT;

/* The pools (null for a null environment). */
GLINTO_API httppool *glintoEnv_getApiPool(const glintoEnv *env) GLINTO_NOEXCEPT;
GLINTO_API httppool *glintoEnv_getPhotoPool(const glintoEnv *env) GLINTO_NOEXCEPT;
GLINTO_API httppool *glintoEnv_getUploadPool(const glintoEnv *env) GLINTO_NOEXCEPT;

/* Every request the environment makes verifies the server's certificate and host
 * name: getSSLverify gives 1, and setSSLverify changes nothing (0; -1 for a null
 * environment). */
GLINTO_API int32_t glintoEnv_getSSLverify(const glintoEnv *env) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEnv_setSSLverify(glintoEnv *env, int32_t flag) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
