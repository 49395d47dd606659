#include "support/lookup3.h"

namespace glinto {

namespace {

constexpr uint32_t rot(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Reversible mixing of three words after each 12-byte block.
inline void mix(uint32_t &a, uint32_t &b, uint32_t &c) {
  a -= c;
  a ^= rot(c, 4);
  c += b;
  b -= a;
  b ^= rot(a, 6);
  a += c;
  c -= b;
  c ^= rot(b, 8);
  b += a;
  a -= c;
  a ^= rot(c, 16);
  c += b;
  b -= a;
  b ^= rot(a, 19);
  a += c;
  c -= b;
  c ^= rot(b, 4);
  b += a;
}

// Final avalanche of the last, partial block into c.
inline void final(uint32_t &a, uint32_t &b, uint32_t &c) {
  c ^= b;
  c -= rot(b, 14);
  a ^= c;
  a -= rot(c, 11);
  b ^= a;
  b -= rot(a, 25);
  c ^= b;
  c -= rot(b, 16);
  a ^= c;
  a -= rot(c, 4);
  b ^= a;
  b -= rot(a, 14);
  c ^= b;
  c -= rot(b, 24);
}

// Little-endian word from up to four bytes; missing high bytes count as 0.
inline uint32_t word(const uint8_t *k, size_t n) {
  uint32_t w = 0;
  for (size_t i = 0; i < n && i < 4; i++) w |= static_cast<uint32_t>(k[i]) << (8 * i);
  return w;
}

}  // namespace

uint32_t hashlittle(const void *key, size_t length, uint32_t initval) noexcept {
  uint32_t a, b, c;
  a = b = c = 0xdeadbeef + static_cast<uint32_t>(length) + initval;
  const auto *k = static_cast<const uint8_t *>(key);

  while (length > 12) {
    a += word(k, 4);
    b += word(k + 4, 4);
    c += word(k + 8, 4);
    mix(a, b, c);
    length -= 12;
    k += 12;
  }
  // The last block, 0 to 12 bytes; an empty one skips the final mix.
  if (length == 0) return c;
  a += word(k, length);
  if (length > 4) b += word(k + 4, length - 4);
  if (length > 8) c += word(k + 8, length - 8);
  final(a, b, c);
  return c;
}

}  // namespace glinto
