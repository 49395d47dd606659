// The JSON member helpers. Both declarations are included so that the compiler
// rejects any drift between what consumers see and what the library's layers call.
#include "json/members.h"

#include <glinto/client/json.h>

#include <cstdlib>

namespace {

// The guard shared by every helper that looks a member up by name.
const json_t *member(const json_t *object, const char *name) noexcept {
  if (!object || !name || !*name) return nullptr;
  return json_object_get(object, name);
}

int32_t low32(json_int_t value) noexcept { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

}  // namespace

extern "C" {

GLINTO_API int32_t JSON_getInteger(const json_t *object, const char *name, int32_t defaultValue) noexcept {
  const json_t *v = member(object, name);
  return json_is_integer(v) ? low32(json_integer_value(v)) : defaultValue;
}

GLINTO_API double JSON_getDouble(const json_t *object, const char *name, double defaultValue) noexcept {
  return glinto::json::number(member(object, name), defaultValue);
}

GLINTO_API double JSON_getGenericDouble(const json_t *object, const char *name, double defaultValue) noexcept {
  const json_t *v = member(object, name);
  if (json_is_number(v)) return json_number_value(v);
  if (!json_is_string(v)) return defaultValue;
  const char *text = json_string_value(v);
  char *end = nullptr;
  double value = std::strtod(text, &end);
  return end != text ? value : defaultValue;
}

GLINTO_API const char *JSON_getString(const json_t *object, const char *name) noexcept {
  return glinto::json::text(member(object, name));
}

GLINTO_API int32_t JSON_parseGenericInteger(const json_t *value, int32_t defaultValue) noexcept {
  if (json_is_integer(value)) return low32(json_integer_value(value));
  if (!json_is_string(value)) return defaultValue;
  const char *s = json_string_value(value);
  if (!*s) return defaultValue;
  uint32_t accumulator = 0;  // unsigned so that long digit strings wrap without overflow
  for (; *s; s++) {
    if (*s < '0' || *s > '9') return defaultValue;
    accumulator = accumulator * 10u + static_cast<uint32_t>(*s - '0');
  }
  return static_cast<int32_t>(accumulator);
}

GLINTO_API int32_t JSON_getGenericInteger(const json_t *object, const char *name, int32_t defaultValue) noexcept {
  return JSON_parseGenericInteger(member(object, name), defaultValue);
}

GLINTO_API const char *JSON_getContent(const json_t *object, const char *name) noexcept {
  return glinto::json::content(member(object, name));
}
}

namespace glinto::json {

const char *content(const json_t *value) noexcept {
  if (json_is_string(value)) return json_string_value(value);
  if (json_is_object(value)) return text(json_object_get(value, "_content"));
  return nullptr;
}

}  // namespace glinto::json
