// The signer's pieces, for the environment's login chain and for tests that reproduce
// published examples with a fixed nonce and timestamp.
#pragma once

#include <glinto/http/oauth.h>

#include <cstdint>

namespace glinto::http {

// httprequest_oauthSign with this nonce and timestamp instead of fresh ones.
int32_t oauth_sign(httprequest *request, const char *consumerKey, const char *consumerSecret, const char *token,
                   const char *tokenSecret, const char *nonce, uint64_t timestamp) noexcept;

// The HMAC key: consumer secret, "&", token secret, each as it is (a null consumer secret
// gives nothing before the "&"); without a token secret the consumer secret and "&";
// without either the empty string. A new string for free_secret; null when out of memory.
char *oauth_signing_key(const char *consumerSecret, const char *tokenSecret) noexcept;

// Overwrites a NUL-terminated string that held a secret, then frees it (null ignored).
void free_secret(char *text) noexcept;

// The base string's order: names by raw bytes (a prefix first), equal names by their
// percent-encoded values as RFC 5849 section 3.4.1.3.2 orders them, an absent value first.
void oauth_sort(urlparams &params) noexcept;

}  // namespace glinto::http
