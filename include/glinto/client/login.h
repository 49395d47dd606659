/* Logging a user in with an account name and password, without a browser.
 *
 * glintoEnv_login runs three requests, each started by the completion of the one
 * before: a partner token from the account service's login host for the account
 * name and password, the account's N and T cookies for that partner token, and an
 * OAuth token and secret from the photo service's secure host for those cookies
 * (signed with the application key and secret). On success the pair is stored with
 * glintoEnv_setToken; a failed last step clears the stored pair. The completion is
 * called exactly once per started chain, on the thread that drives the API pool,
 * with 1 when the pair was stored and 0 on any failure. The password goes only to
 * the login host, over HTTPS; nothing of it or of the tokens is ever logged.
 * Like the service calls, the steps take the environment's mutex themselves. */
#ifndef GLINTO_CLIENT_LOGIN_H
#define GLINTO_CLIENT_LOGIN_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/http/request.h>
#include <glinto/client/env.h>

GLINTO_BEGIN_DECLS

typedef void (*glintoLoginCallback)(glintoEnv *env, int32_t success);

/* The same completion with the caller's data, and the request of the step that ended
 * the chain (readable while the completion runs: httprequest_getfailure tells a
 * transfer that failed from a reply that was refused; never released by the caller). */
typedef void (*glintoLoginUserCallback)(glintoEnv *env, int32_t success, httprequest *request, void *userData);

/* The source identifier sent as "src" and used as the key of the partner-token reply. */
#define GLINTO_LOGIN_SOURCE "glintonsc"

/* The chain; the first request, or null (nothing called) when it could not be started. */
GLINTO_API httprequest *glintoEnv_login(glintoEnv *env, const char *account, const char *password,
                                        glintoLoginCallback completion) GLINTO_NOEXCEPT;
/* glintoEnv_login whose completion receives userData. */
GLINTO_API httprequest *glintoEnv_loginWithUserData(glintoEnv *env, const char *account, const char *password,
                                                    glintoLoginUserCallback completion,
                                                    void *userData) GLINTO_NOEXCEPT;
/* Its steps, each on its own; the queued request, or null (nothing called). */
GLINTO_API httprequest *glintoEnv_getPartnerToken(glintoEnv *env, const char *account, const char *password,
                                                  glintoLoginCallback completion) GLINTO_NOEXCEPT;
GLINTO_API httprequest *glintoEnv_getNTCookie(glintoEnv *env, const char *partnerToken,
                                              glintoLoginCallback completion) GLINTO_NOEXCEPT;
GLINTO_API httprequest *glintoEnv_getOAuth(glintoEnv *env, const char *nCookie, const char *tCookie,
                                           glintoLoginCallback completion) GLINTO_NOEXCEPT;

/* Unsent requests to the built-in login host (the _at variants: to loginHost, as
 * host or host:port, over HTTPS); null when an argument is null or memory runs out. */
GLINTO_API httprequest *httprequest_nauth_build_token_request(const char *account, const char *password,
                                                              const char *source) GLINTO_NOEXCEPT;
GLINTO_API httprequest *httprequest_nauth_build_token_request_at(const char *loginHost, const char *account,
                                                                 const char *password,
                                                                 const char *source) GLINTO_NOEXCEPT;
GLINTO_API httprequest *httprequest_nauth_build_nt_request(const char *source,
                                                           const char *partnerToken) GLINTO_NOEXCEPT;
GLINTO_API httprequest *httprequest_nauth_build_nt_request_at(const char *loginHost, const char *source,
                                                              const char *partnerToken) GLINTO_NOEXCEPT;

/* The partner token of a reply "0" CR LF source "=" token [CR LF ...], as a new
 * string (Nmem_free); null for anything else, an empty token included. */
GLINTO_API char *httprequest_nauth_token_extract(const char *body, int32_t length, const char *source) GLINTO_NOEXCEPT;

/* The cookie pair of a reply "0" CR LF "N=" value ";" ... LF "T=" value ";" ... */
typedef struct httprequest_nauth_nt {
  char *n; /* the N cookie's value */
  char *t; /* the T cookie's value */
} httprequest_nauth_nt;

/* A new record (httprequest_nauth_nt_release), or null when the body does not hold
 * both values. */
GLINTO_API httprequest_nauth_nt *httprequest_nauth_nt_extract(const char *body, int32_t length) GLINTO_NOEXCEPT;
/* Frees both strings and the record; 0. */
GLINTO_API int32_t httprequest_nauth_nt_release(httprequest_nauth_nt *record) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
