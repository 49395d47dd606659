// Reading the login services' replies. The bodies come from the network: every
// offset is checked against the body's length, and nothing is read past it.
#include <cstring>
#include <optional>
#include <string_view>

#include <glinto/support/memory.h>

#include "client/env.h"
#include "client/login.h"

namespace glinto::client {
namespace {

constexpr std::string_view kStatusOk = "0\r\n";

// A NUL-terminated copy of the bytes, or null when memory runs out.
char *copy_bytes(std::string_view bytes) noexcept {
  auto *copy = static_cast<char *>(Nmem_malloc(static_cast<uint32_t>(bytes.size() + 1)));
  if (!copy) return nullptr;
  std::memcpy(copy, bytes.data(), bytes.size());
  copy[bytes.size()] = 0;
  return copy;
}

// The body after a status line "0", or nothing.
std::optional<std::string_view> after_status(const char *body, int32_t length) noexcept {
  if (!body || length < static_cast<int32_t>(kStatusOk.size())) return std::nullopt;
  std::string_view text(body, static_cast<size_t>(length));
  if (text.substr(0, kStatusOk.size()) != kStatusOk) return std::nullopt;
  return text.substr(kStatusOk.size());
}

// The value of the line "<letter>=value;..." at the start of rest, which then moves
// past that line's line feed (to the end when there is none).
std::optional<std::string_view> cookie_value(std::string_view &rest, char letter) noexcept {
  size_t eol = rest.find('\n');
  std::string_view line = rest.substr(0, eol);
  if (line.size() < 2 || line[0] != letter || line[1] != '=') return std::nullopt;
  size_t semicolon = line.find(';', 2);
  if (semicolon == std::string_view::npos || semicolon == 2) return std::nullopt;
  // The value becomes a C string: one holding a NUL would arrive cut short.
  if (line.substr(2, semicolon - 2).find('\0') != std::string_view::npos) return std::nullopt;
  rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
  return line.substr(2, semicolon - 2);
}

// The percent-decoded bytes as a new string; null when memory runs out.
char *decode(std::string_view encoded, int32_t *length) noexcept {
  Nbuffer *buffer = Nbuffer_init(static_cast<int32_t>(encoded.size()));
  if (!buffer) return nullptr;
  if (urlparams_decode(buffer, encoded.data(), static_cast<int32_t>(encoded.size())) < 0 ||
      Nbuffer_status(buffer) != 0) {
    Nbuffer_fini(buffer);
    return nullptr;
  }
  return Nbuffer_detach(buffer, length);
}

}  // namespace

urlparams *parse_form_reply(const char *body, int32_t length) noexcept {
  urlparams *list = urlparams_create();
  if (!list || !body || length <= 0) return list;
  std::string_view text(body, strnlen(body, static_cast<size_t>(length)));
  while (!text.empty()) {
    size_t amp = text.find('&');
    std::string_view pair = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    size_t eq = pair.find('=');
    std::string_view key = pair.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
    if (key.empty()) continue;
    int32_t keyLength = 0, valueLength = 0;
    OwnedText decodedKey(decode(key, &keyLength));
    if (!decodedKey) continue;
    // An empty value has nothing to decode (and an empty buffer nothing to detach).
    OwnedText decodedValue(value.empty() ? nullptr : decode(value, &valueLength));
    if (!value.empty() && !decodedValue) continue;
    urlparams_addBlob(list, decodedKey.get(), keyLength, 0, decodedValue ? decodedValue.get() : "", valueLength, 0);
  }
  return list;
}

}  // namespace glinto::client

using glinto::client::after_status;
using glinto::client::cookie_value;
using glinto::client::copy_bytes;

extern "C" {

GLINTO_API char *httprequest_nauth_token_extract(const char *body, int32_t length, const char *source) noexcept {
  if (!source) return nullptr;
  std::optional<std::string_view> rest = after_status(body, length);
  std::string_view id(source);
  // The identifier, "=" and at least one byte of token.
  if (!rest || rest->size() <= id.size() + 1) return nullptr;
  if (rest->substr(0, id.size()) != id || (*rest)[id.size()] != '=') return nullptr;
  std::string_view token = rest->substr(id.size() + 1);
  token = token.substr(0, token.find('\r'));
  // A NUL would cut the returned string short: part of a token is no token.
  if (token.empty() || token.find('\0') != std::string_view::npos) return nullptr;
  return copy_bytes(token);
}

GLINTO_API httprequest_nauth_nt *httprequest_nauth_nt_extract(const char *body, int32_t length) noexcept {
  std::optional<std::string_view> rest = after_status(body, length);
  if (!rest) return nullptr;
  std::optional<std::string_view> n = cookie_value(*rest, 'N');
  if (!n) return nullptr;
  std::optional<std::string_view> t = cookie_value(*rest, 'T');
  if (!t) return nullptr;
  auto *record = static_cast<httprequest_nauth_nt *>(Nmem_calloc(1, sizeof(httprequest_nauth_nt)));
  if (!record) return nullptr;
  record->n = copy_bytes(*n);
  record->t = copy_bytes(*t);
  if (!record->n || !record->t) {
    httprequest_nauth_nt_release(record);
    return nullptr;
  }
  return record;
}

GLINTO_API int32_t httprequest_nauth_nt_release(httprequest_nauth_nt *record) noexcept {
  if (!record) return 0;
  Nmem_free(record->n);
  Nmem_free(record->t);
  Nmem_free(record);
  return 0;
}

}  // extern "C"
