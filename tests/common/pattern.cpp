/*
 * Generates reproducible test bytes from a seed and computes hex digests through OpenSSL.
 * pattern_bytes() derives any range from one cached 64 KiB block per seed, so a large body can be
 * checked piece by piece without generating what comes before it.
 */
#include "common/pattern.h"

#include <openssl/evp.h>

#include <array>
#include <map>
#include <memory>
#include <mutex>

namespace glinto::test {
namespace {

constexpr size_t kBlock = 65536;

// Must stay in step with pattern_block() in tools/testserver/testserver.py.
const std::array<unsigned char, kBlock> &pattern_block(uint32_t seed) {
  // The lock covers both lookup and filling. The returned reference stays valid after unlocking,
  // since blocks live on the heap and are not erased.
  static std::mutex lock;
  static std::map<uint32_t, std::unique_ptr<std::array<unsigned char, kBlock>>> cache;
  std::lock_guard<std::mutex> guard(lock);
  auto &slot = cache[seed];
  if (!slot) {
    slot = std::make_unique<std::array<unsigned char, kBlock>>();
    uint32_t x = seed * 2654435761u + 0x9E3779B9u;
    // Xorshift never leaves zero, so a zero state would make the whole block zero.
    if (x == 0) x = 1;
    for (size_t i = 0; i < kBlock; i += 4) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      // Lowest byte first on any machine: 0x11223344 gives 44 33 22 11.
      for (size_t b = 0; b < 4; ++b) (*slot)[i + b] = static_cast<unsigned char>(x >> (8 * b));
    }
  }
  return *slot;
}

std::string digest_hex(const EVP_MD *md, std::string_view bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out, &length, md, nullptr) != 1) return {};
  static const char hex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text.push_back(hex[out[i] >> 4]);
    text.push_back(hex[out[i] & 15]);
  }
  return text;
}

}  // namespace

std::string pattern_bytes(size_t n, uint32_t seed, size_t offset) {
  const auto &block = pattern_block(seed);
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) {
    size_t at = offset + i;
    // Each block is XORed with its number, so neighbouring blocks differ: byte 65536 is block[0] ^
    // 1. The number is cut to 8 bits, so the pattern repeats after 256 blocks, 16 MiB.
    out[i] = static_cast<char>(block[at % kBlock] ^ static_cast<unsigned char>(at / kBlock));
  }
  return out;
}

std::string sha1_hex(std::string_view bytes) { return digest_hex(EVP_sha1(), bytes); }
std::string md5_hex(std::string_view bytes) { return digest_hex(EVP_md5(), bytes); }

}  // namespace glinto::test
