// The login chain: partner token, then the account's cookie pair, then the OAuth
// token pair. Each step starts the next from its completion; the login completion
// travels along as the requests' user data and is called once, by the step that ends
// the chain.
#include <cstring>
#include <string_view>

#include "client/env.h"
#include "client/login.h"
#include "support/log.h"

namespace glinto::client {
namespace {

constexpr char kAuthTag[] = "glinto::auth";

void *as_user_data(glintoLoginCallback completion) noexcept { return reinterpret_cast<void *>(completion); }

glintoLoginCallback as_completion(void *userData) noexcept { return reinterpret_cast<glintoLoginCallback>(userData); }

void finish(glintoEnv *env, glintoLoginCallback completion, int32_t success) noexcept {
  if (completion) completion(env, success);
}

// The common tail of every step: the environment's TLS rule, telemetry, and the API
// pool without JSON decoding. Null (the request released) when it cannot be queued.
httprequest *start_step(glintoEnv *env, httprequest *request, glintoUserCallback step,
                        glintoLoginCallback completion) noexcept {
  if (!request) return nullptr;
  httprequest_setsslverify(request, glintoEnv_getSSLverify(env));
  httprequest_settelemetrylevel(request, 1);
  if (!glintoEnv_rawPush(env, request, step, as_user_data(completion))) {
    httprequest_release(request);
    return nullptr;
  }
  return request;
}

// Null when the environment's lock fails: without a host no request is built.
OwnedText login_host(glintoEnv *env) noexcept {
  try {
    glinto::MutexLock lock(env->mutex);
    return copy_string(env->loginHost.get());
  } catch (...) {
    return nullptr;
  }
}

int32_t partnerTokenCallback(glintoEnv *env, httprequest *request, json_t *, void *userData) noexcept {
  glintoLoginCallback completion = as_completion(userData);
  int32_t length = 0;
  const char *body = httprequest_getcontent(request, &length);
  OwnedText token(httprequest_nauth_token_extract(body, length, GLINTO_LOGIN_SOURCE));
  if (!token) {
    log_error(kAuthTag, "failed to get a partner token");
    finish(env, completion, 0);
    return 0;
  }
  if (!glintoEnv_getNTCookie(env, token.get(), completion)) finish(env, completion, 0);
  return 0;
}

int32_t ntCookieCallback(glintoEnv *env, httprequest *request, json_t *, void *userData) noexcept {
  glintoLoginCallback completion = as_completion(userData);
  int32_t length = 0;
  const char *body = httprequest_getcontent(request, &length);
  httprequest_nauth_nt *cookies = httprequest_nauth_nt_extract(body, length);
  if (!cookies) {
    log_error(kAuthTag, "failed to get NT cookie");
    finish(env, completion, 0);
    return 0;
  }
  if (!glintoEnv_getOAuth(env, cookies->n, cookies->t, completion)) finish(env, completion, 0);
  httprequest_nauth_nt_release(cookies);
  return 0;
}

// The value of the last pair named name (exact bytes), or null; null too when that value
// holds a NUL (%00), which would cut it short as a C string.
const char *find_last(const urlparams *list, std::string_view name) noexcept {
  const char *found = nullptr;
  int32_t foundLength = 0;
  for (int32_t i = 0, n = urlparams_length(list); i < n; i++) {
    int32_t keyLength = 0;
    const char *key = urlparams_key(list, i, &keyLength);
    if (key && std::string_view(key, static_cast<size_t>(keyLength)) == name)
      found = urlparams_value(list, i, &foundLength);
  }
  if (found && std::strlen(found) != static_cast<size_t>(foundLength)) return nullptr;
  return found;
}

int32_t oauthTokenCallback(glintoEnv *env, httprequest *request, json_t *, void *userData) noexcept {
  glintoLoginCallback completion = as_completion(userData);
  int32_t length = 0;
  const char *body = httprequest_getcontent(request, &length);
  urlparams *reply = parse_form_reply(body, length);
  const char *token = find_last(reply, "oauth_token");
  const char *secret = find_last(reply, "oauth_token_secret");
  // An empty token or secret signs nothing the service accepts.
  bool ok = token && secret && *token && *secret;
  int32_t stored = -1;
  try {
    glinto::MutexLock lock(env->mutex);
    stored = glintoEnv_setToken(env, ok ? token : nullptr, ok ? secret : nullptr);
  } catch (...) {
  }
  urlparams_release(reply);
  finish(env, completion, ok && stored == 0 ? 1 : 0);
  return 0;
}

}  // namespace
}  // namespace glinto::client

using namespace glinto::client;
using glinto::OwnedText;

extern "C" {

GLINTO_API httprequest *glintoEnv_getPartnerToken(glintoEnv *env, const char *account, const char *password,
                                                  glintoLoginCallback completion) noexcept {
  if (!env) return nullptr;
  OwnedText host = login_host(env);
  return start_step(env, httprequest_nauth_build_token_request_at(host.get(), account, password, GLINTO_LOGIN_SOURCE),
                    partnerTokenCallback, completion);
}

GLINTO_API httprequest *glintoEnv_login(glintoEnv *env, const char *account, const char *password,
                                        glintoLoginCallback completion) noexcept {
  return glintoEnv_getPartnerToken(env, account, password, completion);
}

GLINTO_API httprequest *glintoEnv_getNTCookie(glintoEnv *env, const char *partnerToken,
                                              glintoLoginCallback completion) noexcept {
  if (!env) return nullptr;
  OwnedText host = login_host(env);
  return start_step(env, httprequest_nauth_build_nt_request_at(host.get(), GLINTO_LOGIN_SOURCE, partnerToken),
                    ntCookieCallback, completion);
}

GLINTO_API httprequest *glintoEnv_getOAuth(glintoEnv *env, const char *nCookie, const char *tCookie,
                                           glintoLoginCallback completion) noexcept {
  if (!env) return nullptr;
  const LoginParam params[] = {{"N", nCookie}, {"T", tCookie}, {"perms", "delete"}};
  RequestPtr request;
  try {
    glinto::MutexLock lock(env->mutex);
    request.reset(build_https_request(env->secureHost.get(), "/services/oauth/authorize_cookies", params, 3));
    // Signed as the application alone: the user's token is what this request asks for.
    if (!request || glintoEnv_oauthSign(env, request.get()) != 0) return nullptr;
  } catch (...) {
    return nullptr;
  }
  return start_step(env, request.release(), oauthTokenCallback, completion);
}

}  // extern "C"
