/* MD5 and SHA-1 digests, HMAC, hex and Base64. */
#ifndef GLINTO_SUPPORT_DIGEST_H
#define GLINTO_SUPPORT_DIGEST_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

/* Digest modes. */
#define NDIGEST_MD5 1
#define NDIGEST_SHA1 2
#define NDIGEST_HMAC_MD5 11
#define NDIGEST_HMAC_SHA1 12

/* Sizes of results, in bytes: raw digests, and hex text with its NUL. */
#define NDIGEST_MD5_LENGTH 16
#define NDIGEST_SHA1_LENGTH 20
#define NDIGEST_MD5_HEX_SIZE 33
#define NDIGEST_SHA1_HEX_SIZE 41

/* One MD5 or SHA-1 computation, plain or HMAC (RFC 2104), owned by its creator. */
typedef struct Ndigest Ndigest;

/* A started digest of the mode; null for an unknown mode. HMAC modes made here use the empty key. */
GLINTO_API Ndigest *Ndigest_create(int32_t mode) GLINTO_NOEXCEPT;
/* An HMAC digest (mode 11 or 12) that has absorbed the key; a negative keyLength means strlen(key). */
GLINTO_API Ndigest *Ndigest_create_mac(int32_t mode, const void *key, int32_t keyLength) GLINTO_NOEXCEPT;
/* Restarts the digest in the mode; an HMAC digest keeps its key. 0, or -1 with the digest unchanged. */
GLINTO_API int32_t Ndigest_reset(Ndigest *digest, int32_t mode) GLINTO_NOEXCEPT;
/* Feeds bytes; a negative length means strlen(bytes). -1 once the digest is finished. */
GLINTO_API int32_t Ndigest_update(Ndigest *digest, const void *bytes, int32_t length) GLINTO_NOEXCEPT;
/* Computes the final value once; later calls return 0 and keep it. */
GLINTO_API int32_t Ndigest_final(Ndigest *digest) GLINTO_NOEXCEPT;
/* Finishes when needed; returns the length (16 or 20) and copies the bytes into output when given. */
GLINTO_API int32_t Ndigest_digest(Ndigest *digest, void *output) GLINTO_NOEXCEPT;
/* Finishes when needed; returns 2 * length + 1 and writes lowercase hex and a NUL into output when given. */
GLINTO_API int32_t Ndigest_hex(Ndigest *digest, char *output) GLINTO_NOEXCEPT;
GLINTO_API int32_t Ndigest_release(Ndigest *digest) GLINTO_NOEXCEPT;

/* Base64 (RFC 4648, "=" padding, no line breaks) as a new string freed with Nmem_free;
 * a negative length means strlen(bytes). Null for null bytes or when memory runs out. */
GLINTO_API char *Nbase64_encode(const void *bytes, int32_t length) GLINTO_NOEXCEPT;

/* Streaming Base64 encoder: the caller holds the state, so input may be split anywhere. */
typedef struct base64_encodestate {
  int32_t step;    /* position of the next byte in its group of three: 0, 1 or 2 */
  uint8_t pending; /* bits of the partly emitted character, already in place */
  int32_t groups;  /* completed groups of four characters */
} base64_encodestate;

GLINTO_API void base64_init_encodestate(base64_encodestate *state) GLINTO_NOEXCEPT;
/* Encodes length bytes (negative: strlen) into output, which needs room for
 * 4 * ((length + 2) / 3) characters; returns the number written. No NUL is added. */
GLINTO_API int32_t base64_encode_block(const void *input, int32_t length, char *output,
                                       base64_encodestate *state) GLINTO_NOEXCEPT;
/* Writes the last character and padding of an unfinished group (at most 3); returns their number. */
GLINTO_API int32_t base64_encode_blockend(char *output, base64_encodestate *state) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
