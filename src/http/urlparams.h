// The parameter list's record and the percent codec, for the request, the signer and the
// login chain, which walk the entries in place.
#pragma once

#include <glinto/http/urlparams.h>

#include <cstdint>
#include <span>
#include <string_view>

// One name/value pair. A null side is absent (a null value formats as the bare name);
// owned sides are NUL-terminated copies, borrowed ones belong to whoever added them.
struct UrlParam {
  const char *key;
  int32_t keyLength;
  int32_t keyBorrowed;
  const char *value;
  int32_t valueLength;
  int32_t valueBorrowed;

  std::string_view key_view() const noexcept { return key ? std::string_view(key, keyLength) : std::string_view(); }
  std::string_view value_view() const noexcept {
    return value ? std::string_view(value, valueLength) : std::string_view();
  }
};

struct urlparams {
  int32_t count = 0;
  int32_t capacity = 0;
  UrlParam *entries = nullptr;  // Nmem-allocated, null while capacity is 0

  urlparams() = default;
  urlparams(const urlparams &) = delete;
  urlparams &operator=(const urlparams &) = delete;
  ~urlparams();

  // Same arguments and results as urlparams_addBlob.
  int32_t add(const char *key, int32_t keyLength, bool keyBorrowed, const char *value, int32_t valueLength,
              bool valueBorrowed) noexcept;
  // Copies every entry of source (which may be this list); -1 and unchanged on failure.
  int32_t merge(const urlparams &source) noexcept;
  void sort() noexcept;
  // Writes the encoded query string; a null buffer only measures. -1 when out fails.
  int32_t append_to(Nbuffer *out) const noexcept;

  std::span<const UrlParam> items() const noexcept { return {entries, static_cast<size_t>(count)}; }
  const UrlParam *begin() const noexcept { return entries; }
  const UrlParam *end() const noexcept { return entries + count; }

 private:
  bool reserve(int64_t wanted) noexcept;
  void truncate(int32_t keep) noexcept;
};

namespace glinto::http {

// RFC 3986 unreserved bytes: ALPHA / DIGIT / "-" / "." / "_" / "~".
constexpr bool is_unreserved(unsigned char c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int64_t encoded_length(std::string_view bytes) noexcept;
int64_t decoded_length(std::string_view bytes) noexcept;
// Write exactly the measured number of bytes at dest and return the end.
char *encode_to(char *dest, std::string_view bytes) noexcept;
char *decode_to(char *dest, std::string_view bytes) noexcept;

// Where `extra` more bytes and a terminator fit at data + length; null once the buffer failed.
char *reserve_tail(Nbuffer &out, int64_t extra) noexcept;
// Takes the bytes written up to `end` into the buffer's length and terminates them.
void commit_tail(Nbuffer &out, char *end) noexcept;

// Percent-encode or -decode into out (null: measure). Count, or -1 when out fails.
int32_t percent_encode(Nbuffer *out, std::string_view bytes) noexcept;
int32_t percent_decode(Nbuffer *out, std::string_view bytes) noexcept;

}  // namespace glinto::http
