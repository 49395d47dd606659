// The login chain's reply readers: the partner token reply, the cookie reply and the
// form-encoded OAuth reply, over any bytes (the reply's length is the input's, and no
// NUL terminates it, so a read past it is seen).
#include <glinto/client/login.h>
#include <glinto/http/urlparams.h>
#include <glinto/support/memory.h>

#include <cstring>
#include <vector>

#include "client/login.h"
#include "fuzz_input.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr const char *kSources[] = {"glinto", "", "a=b"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // An exact copy: ASan then knows where the body ends.
  std::vector<char> body(data, data + size);
  const char *bytes = body.empty() ? nullptr : body.data();
  auto length = static_cast<int32_t>(size);
  for (const char *source : kSources) {
    char *token = httprequest_nauth_token_extract(bytes, length, source);
    require(!token || *token);  // an empty token is no token
    Nmem_free(token);
  }
  if (httprequest_nauth_nt *cookies = httprequest_nauth_nt_extract(bytes, length)) {
    require(cookies->n && cookies->t);
    require(std::strlen(cookies->n) < size && std::strlen(cookies->t) < size);
    httprequest_nauth_nt_release(cookies);
  }
  urlparams *pairs = glinto::client::parse_form_reply(bytes, length);
  require(pairs != nullptr);
  for (int32_t i = 0; i < urlparams_length(pairs); i++) {
    int32_t keyLength = 0, valueLength = 0;
    const char *key = urlparams_key(pairs, i, &keyLength);
    const char *value = urlparams_value(pairs, i, &valueLength);
    require(key && keyLength > 0 && keyLength <= length && value && valueLength <= length);
  }
  urlparams_release(pairs);
  return 0;
}
