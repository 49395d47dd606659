// The login chain's internals shared by its translation units and tests.
#pragma once

#include <glinto/client/login.h>
#include <glinto/http/urlparams.h>

#include <cstdint>

namespace glinto::client {

// The pairs of a form-encoded reply ("a=1&b=%20"), percent-decoded, as owned copies in
// a new list; pairs with an empty key are skipped, a pair without "=" has an empty
// value. Only the bytes before length and before any NUL are read. An empty list for
// an empty body; null when memory runs out.
urlparams *parse_form_reply(const char *body, int32_t length) noexcept;

// The unsent request to https://host path with these parameters in this order; null
// when an argument is null or memory runs out.
struct LoginParam {
  const char *name;
  const char *value;
};
httprequest *build_https_request(const char *host, const char *path, const LoginParam *params, int32_t count) noexcept;

}  // namespace glinto::client
