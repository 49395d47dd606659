// Percent-encoding of parameter bytes (RFC 3986 section 2.1, upper-case hex) and its inverse.
#include <climits>

#include "http/urlparams.h"
#include "support/buffer.h"

namespace glinto::http {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Takes both letter cases, so "%2f" and "%2F" decode alike although the encoder writes only upper
// case; -1 marks a byte that is no hex digit.
int hex_value(unsigned char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// An escape needs "%" and two hex digits inside the input; anything else is copied as it is.
bool escape_at(std::string_view bytes, size_t i) noexcept {
  // The bounds test comes before the digit tests, so a "%4" at the end of the input is never read
  // past and stays literal.
  return bytes[i] == '%' && i + 2 < bytes.size() && hex_value(static_cast<unsigned char>(bytes[i + 1])) >= 0 &&
         hex_value(static_cast<unsigned char>(bytes[i + 2])) >= 0;
}

}  // namespace

// Must count exactly what encode_to writes, since callers reserve by it: "a b" gives 1 + 3 + 1 =
// 5.
int64_t encoded_length(std::string_view bytes) noexcept {
  int64_t n = 0;
  for (char c : bytes) n += is_unreserved(static_cast<unsigned char>(c)) ? 1 : 3;
  return n;
}

char *encode_to(char *dest, std::string_view bytes) noexcept {
  for (char c : bytes) {
    // A plain char may be negative, and its shift would then index kHex out of range; as unsigned,
    // byte 0xE9 becomes "%E9".
    auto byte = static_cast<unsigned char>(c);
    if (is_unreserved(byte)) {
      *dest++ = c;
    } else {
      *dest++ = '%';
      *dest++ = kHex[byte >> 4];
      *dest++ = kHex[byte & 0x0F];
    }
  }
  return dest;
}

// Shares escape_at with decode_to so that both agree on what is an escape: "%41b" counts 2.
int64_t decoded_length(std::string_view bytes) noexcept {
  int64_t n = 0;
  for (size_t i = 0; i < bytes.size(); ++i, ++n)
    if (escape_at(bytes, i)) i += 2;
  return n;
}

// One pass only: "%2541" becomes "%41", not "A". A "+" stays a plus.
char *decode_to(char *dest, std::string_view bytes) noexcept {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (escape_at(bytes, i)) {
      *dest++ = static_cast<char>(hex_value(static_cast<unsigned char>(bytes[i + 1])) * 16 +
                                  hex_value(static_cast<unsigned char>(bytes[i + 2])));
      i += 2;
    } else {
      *dest++ = bytes[i];
    }
  }
  return dest;
}

// The length stays as it was until commit_tail, so a caller that gives up after this leaves the
// contents unchanged.
char *reserve_tail(Nbuffer &out, int64_t extra) noexcept {
  if (out.status != 0 || extra < 0 || extra > INT32_MAX) return nullptr;
  // The same strict test as Nbuffer::append, so that the buffer grows by its own rule.
  if (!out.data || !(static_cast<int64_t>(out.length) + extra < static_cast<int64_t>(out.capacity) - 1)) {
    if (!out.reserve_for(extra)) return nullptr;
  }
  return out.data.get() + out.length;
}

// The end must come from writing at the pointer reserve_tail gave; the terminator placed there is
// not counted in the length.
void commit_tail(Nbuffer &out, char *end) noexcept {
  out.length = static_cast<int32_t>(end - out.data.get());
  *end = 0;
}

namespace {

// Measures first, then writes once into space already reserved; with a null buffer it only reports
// the length.
template <int64_t (*Measure)(std::string_view), char *(*Write)(char *, std::string_view)>
int32_t transcode(Nbuffer *out, std::string_view bytes) noexcept {
  if (bytes.empty()) return 0;
  int64_t n = Measure(bytes);
  // Applies to measuring too: 800,000,000 escaped bytes would need 2,400,000,000, beyond int32_t.
  if (n > INT32_MAX) return -1;
  if (!out) return static_cast<int32_t>(n);
  char *dest = reserve_tail(*out, n);
  if (!dest) return -1;
  commit_tail(*out, Write(dest, bytes));
  return static_cast<int32_t>(n);
}

}  // namespace

int32_t percent_encode(Nbuffer *out, std::string_view bytes) noexcept {
  return transcode<encoded_length, encode_to>(out, bytes);
}

int32_t percent_decode(Nbuffer *out, std::string_view bytes) noexcept {
  return transcode<decoded_length, decode_to>(out, bytes);
}

}  // namespace glinto::http

extern "C" {

// A negative length means no input, not "up to the NUL"; it must be caught before the cast to
// size_t makes it huge.
GLINTO_API int32_t urlparams_encode(Nbuffer *buffer, const char *bytes, int32_t length) noexcept {
  if (!bytes || length <= 0) return 0;
  return glinto::http::percent_encode(buffer, std::string_view(bytes, static_cast<size_t>(length)));
}

GLINTO_API int32_t urlparams_decode(Nbuffer *buffer, const char *bytes, int32_t length) noexcept {
  if (!bytes || length <= 0) return 0;
  return glinto::http::percent_decode(buffer, std::string_view(bytes, static_cast<size_t>(length)));
}
}
