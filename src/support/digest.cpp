/*
 * Computes MD5 and SHA-1 digests, plain or as HMAC, over bytes fed in pieces. The exported
 * functions check the mode and go through start, feed and finish, which pick the hash, while
 * libcrypto keeps the running state in the context of the Ndigest. A digest is created or reset,
 * updated as often as needed, then finalised; reading it as bytes or as hex finalises it too, and
 * later updates are refused until a reset. For HMAC the key lives on in outerBlock, from which a
 * restart rebuilds the inner block.
 */
#include <glinto/support/digest.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "support/log.h"
#include "support/owned.h"

namespace glinto {
namespace {

constexpr const char *kTag = "corva:digest";
constexpr int kBlock = 64;  // MD5 and SHA-1 block size, as HMAC uses it

}  // namespace

// The running state of one MD5 or SHA-1 computation, held by libcrypto.
struct HashContext {
  Owned<&EVP_MD_CTX_free> evp;
};

// Init / update / final over libcrypto's EVP interface; each returns true on success.
static bool hash_init(HashContext *context, const EVP_MD *md) noexcept {
  // The context is made on first use and kept, so a later init reuses it. If the allocation fails
  // it stays null, and init, update and final all return false.
  if (!context->evp) context->evp.reset(EVP_MD_CTX_new());
  return context->evp && EVP_DigestInit_ex(context->evp.get(), md, nullptr) == 1;
}

static bool hash_update(HashContext *context, const void *bytes, uint32_t length) noexcept {
  return context->evp && EVP_DigestUpdate(context->evp.get(), bytes, length) == 1;
}

// The written length is not asked for, so out must have room for the whole digest: 16 bytes for
// MD5, 20 for SHA-1.
static bool hash_final(unsigned char *out, HashContext *context) noexcept {
  return context->evp && EVP_DigestFinal_ex(context->evp.get(), out, nullptr) == 1;
}

bool _corva_MD5Init(HashContext *context) noexcept { return hash_init(context, EVP_md5()); }
bool _corva_MD5Update(HashContext *context, const void *bytes, uint32_t length) noexcept {
  return hash_update(context, bytes, length);
}
bool _corva_MD5Final(unsigned char digest[16], HashContext *context) noexcept { return hash_final(digest, context); }

bool _corva_SHA1Init(HashContext *context) noexcept { return hash_init(context, EVP_sha1()); }
bool _corva_SHA1Update(HashContext *context, const void *bytes, uint32_t length) noexcept {
  return hash_update(context, bytes, length);
}
bool _corva_SHA1Final(unsigned char digest[20], HashContext *context) noexcept { return hash_final(digest, context); }

namespace {

// 1 is MD5, 2 is SHA-1, 11 is HMAC with MD5 and 12 is HMAC with SHA-1.
bool known_mode(int32_t mode) { return mode == 1 || mode == 2 || mode == 11 || mode == 12; }
bool hmac_mode(int32_t mode) { return mode == 11 || mode == 12; }
// Whatever is not MD5 is treated as SHA-1 by the helpers below, even an unknown mode, so
// known_mode has to be asked first.
bool md5_family(int32_t mode) { return mode == 1 || mode == 11; }

bool start(HashContext *context, int32_t mode) {
  return md5_family(mode) ? _corva_MD5Init(context) : _corva_SHA1Init(context);
}
bool feed(HashContext *context, int32_t mode, const void *bytes, uint32_t length) {
  return md5_family(mode) ? _corva_MD5Update(context, bytes, length) : _corva_SHA1Update(context, bytes, length);
}
bool finish(HashContext *context, int32_t mode, unsigned char *out) {
  return md5_family(mode) ? _corva_MD5Final(out, context) : _corva_SHA1Final(out, context);
}

}  // namespace
}  // namespace glinto

struct Ndigest {
  // Stays 0, which is no known mode, until a restart succeeds; update and final refuse the digest
  // until then.
  int32_t mode = 0;
  int32_t finished = 0;
  int32_t length = 0;
  // Sized for SHA-1; MD5 uses the first 16 bytes. While an HMAC is being finalised it also carries
  // the inner hash.
  unsigned char digest[20] = {};
  // The key padded to a block, XORed with 0x5c; the empty key until a key is set.
  // The inner block is derived from it, so a reset HMAC digest keeps its key.
  unsigned char outerBlock[glinto::kBlock];
  glinto::HashContext context;
  // Set to the HMAC mode whose hash shortened a key longer than a block:
  // that key is only right for the same hash.
  int32_t longKeyMode = 0;

  Ndigest() noexcept { std::memset(outerBlock, 0x5c, sizeof outerBlock); }
  ~Ndigest() {
    OPENSSL_cleanse(outerBlock, sizeof outerBlock);
    OPENSSL_cleanse(digest, sizeof digest);
  }

  // Starts the hash of the mode; HMAC modes absorb the inner key block.
  bool restart(int32_t newMode) noexcept {
    if (!glinto::start(&context, newMode)) return false;
    if (glinto::hmac_mode(newMode)) {
      unsigned char inner[glinto::kBlock];
      // XOR with 0x5c gives back the padded key, and 0x36 turns it into the inner block. For a key
      // byte 0x41, outerBlock holds 0x1d, and 0x1d ^ 0x5c ^ 0x36 = 0x77, the same as 0x41 ^ 0x36.
      for (int i = 0; i < glinto::kBlock; i++) inner[i] = outerBlock[i] ^ 0x5c ^ 0x36;
      bool fed = glinto::feed(&context, newMode, inner, sizeof inner);
      OPENSSL_cleanse(inner, sizeof inner);
      if (!fed) return false;
    }
    mode = newMode;
    length = glinto::md5_family(newMode) ? 16 : 20;
    finished = 0;
    return true;
  }

  // For HMAC the first finish yields the inner hash. The same context is then started again over
  // the outer block followed by that hash, and the second finish overwrites digest with the
  // result. The finished flag is set last, so a failure is not taken for a result.
  bool compute_final() noexcept {
    if (!glinto::finish(&context, mode, digest)) return false;
    if (glinto::hmac_mode(mode)) {
      if (!glinto::start(&context, mode) || !glinto::feed(&context, mode, outerBlock, sizeof outerBlock) ||
          !glinto::feed(&context, mode, digest, static_cast<uint32_t>(length)) ||
          !glinto::finish(&context, mode, digest))
        return false;
    }
    finished = 1;
    return true;
  }
};

namespace {

Ndigest *allocate() {
  std::unique_ptr<Ndigest> digest(new (std::nothrow) Ndigest);
  if (digest) digest->context.evp.reset(EVP_MD_CTX_new());
  if (!digest || !digest->context.evp) {
    glinto::log_error(glinto::kTag, "Failed to allocate Ndigest");
    return nullptr;
  }
  return digest.release();
}

}  // namespace

extern "C" {

GLINTO_API Ndigest *Ndigest_create(int32_t mode) noexcept {
  std::unique_ptr<Ndigest> digest(allocate());
  if (!digest) return nullptr;
  if (Ndigest_reset(digest.get(), mode) != 0) {
    glinto::log_error(glinto::kTag, "Failed to reset newly created Ndigest");
    return nullptr;
  }
  return digest.release();
}

GLINTO_API Ndigest *Ndigest_create_mac(int32_t mode, const void *key, int32_t keyLength) noexcept {
  if (mode == 1 || mode == 2) {
    glinto::log_error(glinto::kTag, "invalid HMAC mode");
    return nullptr;
  }
  // This rejects unknown modes and starts the digest with the empty key; the restart at the end
  // replaces that start once the real key is in outerBlock.
  std::unique_ptr<Ndigest> digest(Ndigest_create(mode));
  if (!digest) return nullptr;
  size_t n = keyLength < 0 ? (key ? std::strlen(static_cast<const char *>(key)) : 0) : static_cast<size_t>(keyLength);
  if (!key && n > 0) {
    glinto::log_error(glinto::kTag, "HMAC key missing");
    return nullptr;
  }

  // RFC 2104: a key longer than a block is replaced by its hash.
  unsigned char shortened[20];
  if (n > static_cast<size_t>(glinto::kBlock)) {
    glinto::HashContext context;
    if (!glinto::start(&context, mode) || !glinto::feed(&context, mode, key, static_cast<uint32_t>(n)) ||
        !glinto::finish(&context, mode, shortened))
      return nullptr;
    // From here on the hash serves as the key: a 100-byte key becomes 16 bytes with mode 11 and 20
    // with mode 12. That makes it specific to one hash, which longKeyMode records.
    key = shortened;
    n = static_cast<size_t>(digest->length);
    digest->longKeyMode = mode;
  }
  // Zeroing first pads a short key to the full block before the XOR, so bytes past the key end up
  // as 0x5c.
  std::memset(digest->outerBlock, 0, sizeof digest->outerBlock);
  if (n) std::memcpy(digest->outerBlock, key, n);
  for (auto &byte : digest->outerBlock) byte ^= 0x5c;
  OPENSSL_cleanse(shortened, sizeof shortened);
  if (!digest->restart(mode)) return nullptr;
  return digest.release();
}

GLINTO_API int32_t Ndigest_reset(Ndigest *digest, int32_t mode) noexcept {
  if (!digest) return -1;
  if (!glinto::known_mode(mode)) {
    glinto::log_error(glinto::kTag, "can not reset Ndigest with unknown mode");
    return -1;
  }
  // A key of up to 64 bytes is stored unhashed and works with either HMAC mode. A longer one set
  // for mode 11 can be reset to 11, or to plain 1 or 2 and back, but not to 12.
  if (glinto::hmac_mode(mode) && digest->longKeyMode != 0 && digest->longKeyMode != mode) {
    glinto::log_error(glinto::kTag, "can not reset Ndigest: its HMAC key was shortened by the other hash");
    return -1;
  }
  return digest->restart(mode) ? 0 : -1;
}

// A negative length means a NUL-terminated string, hashed without its NUL. Null bytes add nothing
// and succeed whatever the length, but a finished digest returns -1 even for them.
GLINTO_API int32_t Ndigest_update(Ndigest *digest, const void *bytes, int32_t length) noexcept {
  if (!digest || digest->finished || !glinto::known_mode(digest->mode)) return -1;
  if (!bytes) return 0;
  size_t n = length < 0 ? std::strlen(static_cast<const char *>(bytes)) : static_cast<size_t>(length);
  if (n == 0) return 0;
  // strlen may exceed what one update takes; feed it in pieces.
  const auto *p = static_cast<const unsigned char *>(bytes);
  while (n > 0) {
    uint32_t piece = n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n);
    if (!glinto::feed(&digest->context, digest->mode, p, piece)) return -1;
    p += piece;
    n -= piece;
  }
  return 0;
}

GLINTO_API int32_t Ndigest_final(Ndigest *digest) noexcept {
  if (!digest || !glinto::known_mode(digest->mode)) return -1;
  if (digest->finished) return 0;
  return digest->compute_final() ? 0 : -1;
}

// With a null output only the size comes back, 16 or 20, yet the digest is finalised all the same
// and takes no more updates. 0 means failure.
GLINTO_API int32_t Ndigest_digest(Ndigest *digest, void *output) noexcept {
  if (Ndigest_final(digest) != 0) return 0;
  if (output) std::memcpy(output, digest->digest, static_cast<size_t>(digest->length));
  return digest->length;
}

// Output needs room for two digits per byte and the NUL, 33 chars for MD5 or 41 for SHA-1, and
// that count is returned. A byte 0xa7 is written as 'a' then '7'. A null output asks for the size,
// but finalises too.
GLINTO_API int32_t Ndigest_hex(Ndigest *digest, char *output) noexcept {
  if (Ndigest_final(digest) != 0) return 0;
  if (output) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int32_t i = 0; i < digest->length; i++) {
      output[2 * i] = kDigits[digest->digest[i] >> 4];
      output[2 * i + 1] = kDigits[digest->digest[i] & 0x0f];
    }
    output[2 * digest->length] = 0;
  }
  return 2 * digest->length + 1;
}

// Null is accepted. The destructor wipes the key block and the result before the memory is freed.
GLINTO_API int32_t Ndigest_release(Ndigest *digest) noexcept {
  std::unique_ptr<Ndigest> owned(digest);
  return 0;
}
}
