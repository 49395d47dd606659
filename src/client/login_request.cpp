// The login services' requests.
#include <glinto/support/memory.h>

#include "client/env.h"
#include "client/login.h"

namespace glinto::client {

httprequest *build_https_request(const char *host, const char *path, const LoginParam *params, int32_t count) noexcept {
  if (!host || !*host || !path) return nullptr;
  // Checked before anything is allocated, so a null account, password or token needs no cleanup.
  // Only values are checked; the names must be non-null.
  for (int32_t i = 0; i < count; i++)
    if (!params[i].value) return nullptr;
  // Always HTTPS: these requests carry the account's password and session cookies.
  Nbuffer *buffer = Nbuffer_init(64);
  if (!buffer) return nullptr;
  Nbuffer_append(buffer, "https://", -1);
  Nbuffer_append(buffer, host, -1);
  Nbuffer_append(buffer, path, -1);
  // One check covers the three appends above, whose own results are not looked at.
  if (Nbuffer_status(buffer) != 0) {
    Nbuffer_fini(buffer);
    return nullptr;
  }
  OwnedText url(Nbuffer_detach(buffer, nullptr));
  RequestPtr request(httprequest_create(url.get()));
  urlparams *list = httprequest_getParams(request.get());
  if (!list) return nullptr;
  // On a failed add, RequestPtr releases the half-filled request; only release() below passes
  // ownership to the caller.
  for (int32_t i = 0; i < count; i++)
    if (urlparams_add(list, params[i].name, params[i].value) != 0) return nullptr;
  return request.release();
}

}  // namespace glinto::client

using glinto::client::build_https_request;
using glinto::client::LoginParam;

extern "C" {

// The count passed on must match the array's length. A null host, which login_host gives when the
// environment's lock fails, ends in a null request.
GLINTO_API httprequest *httprequest_nauth_build_token_request_at(const char *loginHost, const char *account,
                                                                 const char *password, const char *source) noexcept {
  const LoginParam params[] = {{"login", account}, {"passwd", password}, {"src", source}, {"v", "2"}};
  return build_https_request(loginHost, "/config/pwtoken_get", params, 4);
}

GLINTO_API httprequest *httprequest_nauth_build_token_request(const char *account, const char *password,
                                                              const char *source) noexcept {
  return httprequest_nauth_build_token_request_at(GLINTO_DEFAULT_LOGIN_HOST, account, password, source);
}

// In the login chain, partnerToken is the text that httprequest_nauth_token_extract took from the
// previous step's reply.
GLINTO_API httprequest *httprequest_nauth_build_nt_request_at(const char *loginHost, const char *source,
                                                              const char *partnerToken) noexcept {
  const LoginParam params[] = {{"src", source}, {"token", partnerToken}, {"persistent", "1"}, {"v", "2"}};
  return build_https_request(loginHost, "/config/pwtoken_login", params, 4);
}

GLINTO_API httprequest *httprequest_nauth_build_nt_request(const char *source, const char *partnerToken) noexcept {
  return httprequest_nauth_build_nt_request_at(GLINTO_DEFAULT_LOGIN_HOST, source, partnerToken);
}

}  // extern "C"
