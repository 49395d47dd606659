// Signing a request with OAuth 1.0 HMAC-SHA1. The OAuth parameters go into the request's
// own list, so they travel wherever the request sends it (query, form body, multipart
// fields); no Authorization header is used.
#include <glinto/support/digest.h>
#include <glinto/support/time.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

#include "http/oauth.h"
#include "http/urlparams.h"
#include "support/log.h"
#include "support/owned.h"

namespace glinto::http {

namespace {

constexpr char kTag[] = "tidewire::httprequest";
constexpr char kSignature[] = "oauth_signature";

bool has_signature(const urlparams &params) noexcept {
  for (const UrlParam &e : params)
    if (e.key_view() == kSignature) return true;
  return false;
}

// The protocol parameters in their fixed order, each only when given, added to the list
// all at once or not at all.
bool add_protocol_parameters(urlparams &params, const char *consumerKey, const char *token, const char *nonce,
                             uint64_t timestamp) noexcept {
  char when[24];
  std::snprintf(when, sizeof when, "%" PRIu64, timestamp);
  urlparams extra;
  if (urlparams_add(&extra, "oauth_signature_method", "HMAC-SHA1") < 0) return false;
  if (urlparams_add(&extra, "oauth_version", "1.0") < 0) return false;
  if (urlparams_add(&extra, "oauth_nonce", nonce ? nonce : "") < 0) return false;
  if (urlparams_add(&extra, "oauth_timestamp", when) < 0) return false;
  if (consumerKey && urlparams_add(&extra, "oauth_consumer_key", consumerKey) < 0) return false;
  if (token && urlparams_add(&extra, "oauth_token", token) < 0) return false;
  return params.merge(extra) >= 0;
}

}  // namespace

void free_secret(char *text) noexcept {
  if (!text) return;
  // volatile, so that clearing memory about to be freed is not optimised away
  for (volatile char *p = text; *p; ++p) *p = 0;
  Nmem_free(text);
}

char *oauth_signing_key(const char *consumerSecret, const char *tokenSecret) noexcept {
  size_t consumer = consumerSecret ? std::strlen(consumerSecret) : 0;
  size_t tokenPart = tokenSecret ? std::strlen(tokenSecret) : 0;
  bool joined = tokenSecret || consumerSecret;
  size_t total = consumer + (joined ? 1 : 0) + tokenPart;
  if (total >= UINT32_MAX) return nullptr;
  auto *key = static_cast<char *>(Nmem_malloc(static_cast<uint32_t>(total + 1)));
  if (!key) return nullptr;
  char *p = key;
  if (consumer) p = static_cast<char *>(std::memcpy(p, consumerSecret, consumer)) + consumer;
  if (joined) *p++ = '&';
  if (tokenPart) p = static_cast<char *>(std::memcpy(p, tokenSecret, tokenPart)) + tokenPart;
  *p = 0;
  return key;
}

int32_t oauth_sign(httprequest *request, const char *consumerKey, const char *consumerSecret, const char *token,
                   const char *tokenSecret, const char *nonce, uint64_t timestamp) noexcept {
  if (!request) return -1;
  int32_t method = httprequest_getMethod(request);
  if (method != HTTPREQUEST_METHOD_GET && method != HTTPREQUEST_METHOD_POST && method != HTTPREQUEST_METHOD_MULTIPART) {
    log_error(kTag, "cannot sign a request with method %d", method);
    return -1;
  }
  urlparams *params = httprequest_getParams(request);
  if (!params) {
    log_error(kTag, "out of memory while signing a request");
    return -1;
  }
  // A second set of OAuth parameters would make the request unverifiable.
  if (has_signature(*params)) {
    log_error(kTag, "the request is already signed");
    return -1;
  }
  if (!add_protocol_parameters(*params, consumerKey, token, nonce, timestamp)) {
    log_error(kTag, "out of memory while signing a request");
    return -1;
  }

  // From here a failure leaves the request without a signature, never with a wrong one.
  Owned<&Nbuffer_fini> base(buildSignatureBase(httprequest_geturl(request), method, params));
  Owned<&free_secret> key(oauth_signing_key(consumerSecret, tokenSecret));
  if (!base || !key) {
    log_error(kTag, "out of memory while signing a request");
    return -1;
  }
  OwnedText signature(computeSignature(base.release(), NDIGEST_HMAC_SHA1, key.get()));
  if (!signature || urlparams_add(params, kSignature, signature.get()) < 0) {
    log_error(kTag, "out of memory while signing a request");
    return -1;
  }
  return 0;
}

}  // namespace glinto::http

extern "C" GLINTO_API int32_t httprequest_oauthSign(httprequest *request, const char *consumerKey,
                                                    const char *consumerSecret, const char *token,
                                                    const char *tokenSecret) noexcept {
  if (!request) return -1;
  // Two draws of the process-wide generator, each below 2^31: eight hex digits apiece.
  int32_t first = Nrandom();
  int32_t second = Nrandom();
  if (first < 0 || second < 0) return -1;  // no nonce, no signature
  char nonce[17];
  std::snprintf(nonce, sizeof nonce, "%08lx%08lx", static_cast<unsigned long>(first),
                static_cast<unsigned long>(second));
  return glinto::http::oauth_sign(request, consumerKey, consumerSecret, token, tokenSecret, nonce, Ntime_epoch());
}
