// The OAuth 1.0 signature base string and its HMAC in Base64.
#include <glinto/support/digest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string_view>

#include "http/oauth.h"
#include "http/urlparams.h"
#include "support/buffer.h"
#include "support/owned.h"

namespace glinto::http {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Raw unsigned bytes, an absent side first and a prefix before its extensions.
int compare_raw(std::string_view a, bool a_present, std::string_view b, bool b_present) noexcept {
  if (!a_present || !b_present) return int(a_present) - int(b_present);
  int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Order of the percent-encoded forms without encoding: an escape starts with "%", which
// sorts below every unreserved byte, and upper-case hex digits keep the byte order.
int encoded_rank(unsigned char c) noexcept { return is_unreserved(c) ? 0x100 | c : c; }

int compare_encoded(std::string_view a, bool a_present, std::string_view b, bool b_present) noexcept {
  if (!a_present || !b_present) return int(a_present) - int(b_present);
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int c = encoded_rank(static_cast<unsigned char>(a[i])) - encoded_rank(static_cast<unsigned char>(b[i]));
    if (c != 0) return c;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool signed_before(const UrlParam &a, const UrlParam &b) noexcept {
  int c = compare_raw(a.key_view(), a.key != nullptr, b.key_view(), b.key != nullptr);
  if (c == 0) c = compare_encoded(a.value_view(), a.value != nullptr, b.value_view(), b.value != nullptr);
  return c < 0;
}

// The formatted list goes into the base string encoded once more. Formatting leaves an
// unreserved byte as it is and turns any other byte into "%XY"; encoding that again gives
// "%25XY". The "=" and "&" that formatting adds become "%3D" and "%26".
int64_t twice_encoded_length(std::string_view bytes) noexcept {
  int64_t n = 0;
  for (char c : bytes) n += is_unreserved(static_cast<unsigned char>(c)) ? 1 : 5;
  return n;
}

char *encode_twice(char *dest, std::string_view bytes) noexcept {
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (is_unreserved(byte)) {
      *dest++ = c;
    } else {
      std::memcpy(dest, "%25", 3);
      dest[3] = kHex[byte >> 4];
      dest[4] = kHex[byte & 0x0F];
      dest += 5;
    }
  }
  return dest;
}

char *put(char *dest, std::string_view text) noexcept {
  std::memcpy(dest, text.data(), text.size());
  return dest + text.size();
}

}  // namespace

void oauth_sort(urlparams &params) noexcept {
  if (params.count > 1) std::sort(params.entries, params.entries + params.count, signed_before);
}

}  // namespace glinto::http

extern "C" {

GLINTO_API Nbuffer *buildSignatureBase(const char *url, int32_t method, urlparams *params) noexcept {
  using namespace glinto::http;
  std::string_view verb;
  switch (method) {
    case HTTPREQUEST_METHOD_GET:
      verb = "GET";
      break;
    case HTTPREQUEST_METHOD_POST:
    case HTTPREQUEST_METHOD_MULTIPART:
      verb = "POST";
      break;  // form fields are signed like a body
    default:
      return nullptr;
  }
  std::string_view target = url ? std::string_view(url) : std::string_view();
  if (params) oauth_sort(*params);

  int64_t total = static_cast<int64_t>(verb.size()) + 1 + encoded_length(target) + 1;
  if (params) {
    for (int32_t i = 0; i < params->count; ++i) {
      const UrlParam &e = params->entries[i];
      if (i > 0) total += 3;
      total += twice_encoded_length(e.key_view());
      if (e.value) total += 3 + twice_encoded_length(e.value_view());
    }
  }
  if (total >= INT32_MAX) return nullptr;

  glinto::Owned<&Nbuffer_fini> base(Nbuffer_init(0));
  if (!base) return nullptr;
  char *dest = reserve_tail(*base, total);
  if (!dest) return nullptr;
  dest = put(dest, verb);
  *dest++ = '&';
  dest = encode_to(dest, target);
  *dest++ = '&';
  if (params) {
    for (int32_t i = 0; i < params->count; ++i) {
      const UrlParam &e = params->entries[i];
      if (i > 0) dest = put(dest, "%26");
      dest = encode_twice(dest, e.key_view());
      // An absent value is written as the bare name, an empty one as "name=".
      if (e.value) dest = encode_twice(put(dest, "%3D"), e.value_view());
    }
  }
  commit_tail(*base, dest);
  return base.release();
}

GLINTO_API char *computeSignature(Nbuffer *base, int32_t mode, const char *key) noexcept {
  using namespace glinto::http;
  glinto::Owned<&Nbuffer_fini> owned(base);
  if (!base || Nbuffer_status(base) != 0) return nullptr;
  if (mode != NDIGEST_HMAC_MD5 && mode != NDIGEST_HMAC_SHA1) return nullptr;
  glinto::Owned<&Ndigest_release> mac(Ndigest_create_mac(mode, key ? key : "", -1));
  if (!mac) return nullptr;
  if (Ndigest_update(mac.get(), Nbuffer_data(base), Nbuffer_length(base)) < 0) return nullptr;
  unsigned char digest[NDIGEST_SHA1_LENGTH];
  int32_t length = Ndigest_digest(mac.get(), digest);
  if (length <= 0) return nullptr;
  return Nbase64_encode(digest, length);
}
}
