// The JSON member helpers for the layers above (model, client, api, upload): the
// exported JSON_* functions, whose rules are written where consumers read them, in
// <glinto/client/json.h>. They live below model and client so that the model does not
// depend on the client, which depends on the model.
// They need jansson only, which the support layer does without. Who may include what:
// cmake/check_layers.cmake.
#pragma once

#include <jansson.h>

#include <glinto/export.h>

#include <cstdint>

extern "C" {

GLINTO_API int32_t JSON_getInteger(const json_t *object, const char *name, int32_t defaultValue) noexcept;
GLINTO_API double JSON_getDouble(const json_t *object, const char *name, double defaultValue) noexcept;
GLINTO_API double JSON_getGenericDouble(const json_t *object, const char *name, double defaultValue) noexcept;
GLINTO_API const char *JSON_getString(const json_t *object, const char *name) noexcept;
GLINTO_API int32_t JSON_parseGenericInteger(const json_t *value, int32_t defaultValue) noexcept;
GLINTO_API int32_t JSON_getGenericInteger(const json_t *object, const char *name, int32_t defaultValue) noexcept;
GLINTO_API const char *JSON_getContent(const json_t *object, const char *name) noexcept;
}

// The same rules for a member already found (null when missing), as a walk over an
// object's members (json/member_walk.h) finds them.
namespace glinto::json {

inline const char *text(const json_t *value) noexcept {
  return json_is_string(value) ? json_string_value(value) : nullptr;
}
inline double number(const json_t *value, double defaultValue) noexcept {
  return json_is_number(value) ? json_number_value(value) : defaultValue;
}
inline int32_t integer(const json_t *value, int32_t defaultValue) noexcept {
  return JSON_parseGenericInteger(value, defaultValue);
}
// A string, or the "_content" string of an object.
const char *content(const json_t *value) noexcept;

}  // namespace glinto::json
