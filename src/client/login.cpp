// The login chain: partner token, then the account's cookie pair, then the OAuth
// token pair. Each step starts the next from its completion; the login completion
// travels along as the requests' user data and is called once, by the step that ends
// the chain.
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "client/env.h"
#include "client/login.h"
#include "support/log.h"

namespace glinto::client {
namespace {

constexpr char kAuthTag[] = "glinto::auth";

// What the chain reports to, carried as each step's user data and freed by the step
// that ends the chain.
struct LoginChain {
  glintoLoginCallback completion = nullptr;
  glintoLoginUserCallback userCompletion = nullptr;
  void *userData = nullptr;
};

// request: the step that ends the chain, readable while the completion runs.
void finish(glintoEnv *env, LoginChain *chain, int32_t success, httprequest *request) noexcept {
  std::unique_ptr<LoginChain> owned(chain);
  if (!chain) return;
  if (chain->completion) chain->completion(env, success);
  if (chain->userCompletion) chain->userCompletion(env, success, request, chain->userData);
}

// The common tail of every step: the environment's TLS rule, telemetry, and the API
// pool without JSON decoding. Null (the request released, the chain still the
// caller's) when it cannot be queued.
httprequest *start_step(glintoEnv *env, httprequest *request, glintoUserCallback step, LoginChain *chain) noexcept {
  if (!request) return nullptr;
  httprequest_setsslverify(request, glintoEnv_getSSLverify(env));
  httprequest_settelemetrylevel(request, 1);
  if (!glintoEnv_rawPush(env, request, step, chain)) {
    httprequest_release(request);
    return nullptr;
  }
  return request;
}

// Null when the environment's lock fails: without a host no request is built.
OwnedText login_host(glintoEnv *env) noexcept {
  try {
    glinto::client::EnvFieldsLock lock(env);
    return copy_string(env->loginHost.get());
  } catch (...) {
    return nullptr;
  }
}

int32_t partnerTokenCallback(glintoEnv *env, httprequest *request, json_t *, void *userData) noexcept;
int32_t ntCookieCallback(glintoEnv *env, httprequest *request, json_t *, void *userData) noexcept;
int32_t oauthTokenCallback(glintoEnv *env, httprequest *request, json_t *, void *userData) noexcept;

httprequest *partner_token(glintoEnv *env, const char *account, const char *password, LoginChain *chain) noexcept {
  if (!env) return nullptr;
  OwnedText host = login_host(env);
  return start_step(env, httprequest_nauth_build_token_request_at(host.get(), account, password, GLINTO_LOGIN_SOURCE),
                    partnerTokenCallback, chain);
}

httprequest *nt_cookie(glintoEnv *env, const char *partnerToken, LoginChain *chain) noexcept {
  if (!env) return nullptr;
  OwnedText host = login_host(env);
  return start_step(env, httprequest_nauth_build_nt_request_at(host.get(), GLINTO_LOGIN_SOURCE, partnerToken),
                    ntCookieCallback, chain);
}

httprequest *oauth_token(glintoEnv *env, const char *nCookie, const char *tCookie, LoginChain *chain) noexcept {
  if (!env) return nullptr;
  const LoginParam params[] = {{"N", nCookie}, {"T", tCookie}, {"perms", "delete"}};
  RequestPtr request;
  try {
    glinto::client::EnvFieldsLock lock(env);
    request.reset(build_https_request(env->secureHost.get(), "/services/oauth/authorize_cookies", params, 3));
    // Signed as the application alone: the user's token is what this request asks for.
    if (!request || glintoEnv_oauthSign(env, request.get()) != 0) return nullptr;
  } catch (...) {
    return nullptr;
  }
  return start_step(env, request.release(), oauthTokenCallback, chain);
}

// The reason logged with a step's failure: the transfer's when it failed, else the reply's.
// The URL goes without its query, which carries the account's password on this road.
void log_step_failure(const char *what, httprequest *request) noexcept {
  const char *url = httprequest_geturl(request);
  if (!url) url = "";
  int length = static_cast<int>(std::strcspn(url, "?#"));
  if (httprequest_getfailure(request) != HTTPREQUEST_FAILURE_NONE)
    log_error(kAuthTag, "%s (%.*s: %s)", what, length, url, httprequest_getfailuretext(request));
  else
    log_error(kAuthTag, "%s", what);
}

int32_t partnerTokenCallback(glintoEnv *env, httprequest *request, json_t *, void *userData) noexcept {
  auto *chain = static_cast<LoginChain *>(userData);
  int32_t length = 0;
  const char *body = httprequest_getcontent(request, &length);
  OwnedText token(httprequest_nauth_token_extract(body, length, GLINTO_LOGIN_SOURCE));
  if (!token) {
    log_step_failure("failed to get a partner token", request);
    finish(env, chain, 0, request);
    return 0;
  }
  if (!nt_cookie(env, token.get(), chain)) finish(env, chain, 0, request);
  return 0;
}

int32_t ntCookieCallback(glintoEnv *env, httprequest *request, json_t *, void *userData) noexcept {
  auto *chain = static_cast<LoginChain *>(userData);
  int32_t length = 0;
  const char *body = httprequest_getcontent(request, &length);
  httprequest_nauth_nt *cookies = httprequest_nauth_nt_extract(body, length);
  if (!cookies) {
    log_step_failure("failed to get NT cookie", request);
    finish(env, chain, 0, request);
    return 0;
  }
  if (!oauth_token(env, cookies->n, cookies->t, chain)) finish(env, chain, 0, request);
  httprequest_nauth_nt_release(cookies);
  return 0;
}

// The value of the last pair named name (exact bytes), or null.
const char *find_last(const urlparams *list, std::string_view name) noexcept {
  const char *found = nullptr;
  for (int32_t i = 0, n = urlparams_length(list); i < n; i++) {
    int32_t keyLength = 0;
    const char *key = urlparams_key(list, i, &keyLength);
    if (key && std::string_view(key, static_cast<size_t>(keyLength)) == name) found = urlparams_value(list, i, nullptr);
  }
  return found;
}

int32_t oauthTokenCallback(glintoEnv *env, httprequest *request, json_t *, void *userData) noexcept {
  auto *chain = static_cast<LoginChain *>(userData);
  int32_t length = 0;
  const char *body = httprequest_getcontent(request, &length);
  urlparams *reply = parse_form_reply(body, length);
  const char *token = find_last(reply, "oauth_token");
  const char *secret = find_last(reply, "oauth_token_secret");
  // An empty token or secret signs nothing the service accepts.
  bool ok = token && secret && *token && *secret;
  int32_t stored = -1;
  try {
    glinto::client::EnvFieldsLock lock(env);
    stored = glintoEnv_setToken(env, ok ? token : nullptr, ok ? secret : nullptr);
  } catch (...) {
  }
  urlparams_release(reply);
  finish(env, chain, ok && stored == 0 ? 1 : 0, request);
  return 0;
}

}  // namespace
}  // namespace glinto::client

using namespace glinto::client;
using glinto::OwnedText;

namespace {

// A chain for one public entry point; null when memory runs out.
LoginChain *new_chain(glintoLoginCallback completion, glintoLoginUserCallback userCompletion, void *userData) noexcept {
  auto *chain = new (std::nothrow) LoginChain;
  if (chain) *chain = LoginChain{completion, userCompletion, userData};
  return chain;
}

// Runs start with a new chain; the chain goes with the request, or is freed with nothing called.
template <typename Start>
httprequest *with_chain(LoginChain *chain, Start &&start) noexcept {
  if (!chain) return nullptr;
  httprequest *request = start(chain);
  if (!request) delete chain;
  return request;
}

}  // namespace

extern "C" {

GLINTO_API httprequest *glintoEnv_getPartnerToken(glintoEnv *env, const char *account, const char *password,
                                                  glintoLoginCallback completion) noexcept {
  if (!env) return nullptr;
  return with_chain(new_chain(completion, nullptr, nullptr),
                    [&](LoginChain *chain) { return partner_token(env, account, password, chain); });
}

GLINTO_API httprequest *glintoEnv_login(glintoEnv *env, const char *account, const char *password,
                                        glintoLoginCallback completion) noexcept {
  return glintoEnv_getPartnerToken(env, account, password, completion);
}

GLINTO_API httprequest *glintoEnv_loginWithUserData(glintoEnv *env, const char *account, const char *password,
                                                    glintoLoginUserCallback completion, void *userData) noexcept {
  if (!env) return nullptr;
  return with_chain(new_chain(nullptr, completion, userData),
                    [&](LoginChain *chain) { return partner_token(env, account, password, chain); });
}

GLINTO_API httprequest *glintoEnv_getNTCookie(glintoEnv *env, const char *partnerToken,
                                              glintoLoginCallback completion) noexcept {
  if (!env) return nullptr;
  return with_chain(new_chain(completion, nullptr, nullptr),
                    [&](LoginChain *chain) { return nt_cookie(env, partnerToken, chain); });
}

GLINTO_API httprequest *glintoEnv_getOAuth(glintoEnv *env, const char *nCookie, const char *tCookie,
                                           glintoLoginCallback completion) noexcept {
  if (!env) return nullptr;
  return with_chain(new_chain(completion, nullptr, nullptr),
                    [&](LoginChain *chain) { return oauth_token(env, nCookie, tCookie, chain); });
}

}  // extern "C"
