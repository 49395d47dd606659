/* OAuth 1.0 HMAC-SHA1 request signing (RFC 5849, with the differences noted below). */
#ifndef GLINTO_HTTP_OAUTH_H
#define GLINTO_HTTP_OAUTH_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/support/memory.h>
#include <glinto/http/request.h>
#include <glinto/http/urlparams.h>

GLINTO_BEGIN_DECLS

/* Signs the request in place: adds "oauth_signature_method" (HMAC-SHA1), "oauth_version"
 * (1.0), "oauth_nonce" (16 lowercase hex digits), "oauth_timestamp" (seconds since 1970),
 * "oauth_consumer_key" and "oauth_token" (each only when given) to its parameter list,
 * sorts the list, and appends "oauth_signature" last. The parameters travel wherever the
 * request sends its list: the query string, the url-encoded body or the multipart fields.
 * The key is the two secrets joined by "&" as they are, without percent-encoding.
 * Any string may be null. Call once, after every other parameter has been added and
 * before the request goes to a pool. 0 when signed; -1 for a null request, a method that
 * cannot be signed, a request already signed (left as it was), or when memory runs out
 * (the request then carries no signature, never a wrong one). */
GLINTO_API int32_t httprequest_oauthSign(httprequest *request, const char *consumerKey, const char *consumerSecret,
                                         const char *token, const char *tokenSecret) GLINTO_NOEXCEPT;

/* The signature base string of a request with this URL (used verbatim), method
 * (0 GET, 1 POST, 2 multipart POST, signed as POST) and list, as a new buffer.
 * Sorts params in place by name (raw bytes, shorter first on a common prefix), equal
 * names by value; a parameter without a value is written as the bare name.
 * Null for any other method or when memory runs out. */
GLINTO_API Nbuffer *buildSignatureBase(const char *url, int32_t method, urlparams *params) GLINTO_NOEXCEPT;

/* The Base64 text of the HMAC (mode 11 HMAC-MD5 or 12 HMAC-SHA1) of the base string keyed
 * with the NUL-terminated key (null: empty), as a new string freed with Nmem_free.
 * Always consumes base. Null for a null or failed base, another mode, or when memory
 * runs out. */
GLINTO_API char *computeSignature(Nbuffer *base, int32_t mode, const char *key) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
