// The OAuth signature base string and signature: a URL, a method and the parameters of
// a form-like input. Checks the base string's three parts against what went in, and the
// signature against OpenSSL's HMAC-SHA1 of the same base string and key.
#include <glinto/http/oauth.h>
#include <glinto/support/digest.h>
#include <glinto/support/memory.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "http/oauth.h"
#include "support/owned.h"

namespace {

using namespace glinto::fuzz;

// Traps instead of asserting, so a failed check still ends the run when NDEBUG is defined.
void require(bool condition) {
  if (!condition) __builtin_trap();
}

// The result is copied out by length, not as a C string, so a NUL decoded from %00 stays in it and
// reaches the comparison.
std::string decoded(std::string_view text) {
  Nbuffer *buffer = Nbuffer_init(16);
  require(buffer && urlparams_decode(buffer, text.data(), length_of(text)) >= 0);
  std::string out(Nbuffer_data(buffer), static_cast<size_t>(Nbuffer_length(buffer)));
  Nbuffer_fini(buffer);
  return out;
}

// The URL and the secrets are passed on as C strings, so what follows a NUL would be lost there
// and the URL could not compare equal later. Text without a NUL is kept whole, since substr
// accepts npos.
std::string nul_terminated(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view in = as_text(data, size);
  int32_t method = take_byte(in) % 4;  // 3 is no method
  std::string url = nul_terminated(take_line(in));
  std::string consumerSecret = nul_terminated(take_line(in));
  std::string tokenSecret = nul_terminated(take_line(in));
  glinto::Owned<&urlparams_release> params(urlparams_create());
  for (std::string_view pair : split(in, '&')) {
    // Only the first '=' splits: "a=b=c" is key "a" with value "b=c". A lone "a" is added with a
    // null value, "a=" with an empty one.
    size_t eq = pair.find('=');
    std::string_view key = pair.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
    urlparams_addBlob(params.get(), key.data(), length_of(key), 0,
                      eq == std::string_view::npos ? nullptr : value.data(), length_of(value), 0);
  }

  Nbuffer *base = buildSignatureBase(url.c_str(), method, params.get());
  if (method == 3) {
    require(!base);
    return 0;
  }
  require(base != nullptr);
  std::string text(Nbuffer_data(base), static_cast<size_t>(Nbuffer_length(base)));
  auto parts = split(text, '&');
  // An '&' inside the URL or the parameters must have been percent-encoded, or the split would
  // give more than three parts.
  require(parts.size() == 3);
  require(parts[0] == (method == 0 ? "GET" : "POST"));
  require(decoded(parts[1]) == url);
  // Formatting before the base string was built could give another order than parts[2]. A null
  // result stands for an empty text.
  glinto::OwnedText query(urlparams_format(params.get()));  // sorted by now
  require(decoded(parts[2]) == (query ? query.get() : ""));

  char *key = glinto::http::oauth_signing_key(consumerSecret.empty() ? nullptr : consumerSecret.c_str(),
                                              tokenSecret.empty() ? nullptr : tokenSecret.c_str());
  require(key != nullptr);
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int macLength = 0;
  HMAC(EVP_sha1(), key, static_cast<int>(std::strlen(key)), reinterpret_cast<const unsigned char *>(text.data()),
       text.size(), mac, &macLength);
  // SHA-1's 20 bytes encode to 28 Base64 characters, and EVP_EncodeBlock adds the NUL that strcmp
  // needs, so 29 of the 64 bytes are used.
  unsigned char expected[64];
  EVP_EncodeBlock(expected, mac, static_cast<int>(macLength));
  glinto::OwnedText signature(computeSignature(base, NDIGEST_HMAC_SHA1, key));
  glinto::http::free_secret(key);
  require(signature && std::strcmp(signature.get(), reinterpret_cast<const char *>(expected)) == 0);
  return 0;
}
