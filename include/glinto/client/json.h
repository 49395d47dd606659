/* Reading reply members with defaults, whatever JSON kind the service sent.
 *
 * The service sends the same member as a number in one reply and as a digit string
 * in another, and many texts either plain or wrapped as {"_content": "..."}. These
 * helpers read one member of an object and fall back to the caller's default, so
 * that parsers never test kinds themselves. They allocate nothing and cannot fail;
 * a null object, a null or empty name, a missing member or a member of the wrong
 * kind gives the default (or null). Returned texts are borrowed from the document
 * and live as long as it does. Integers are reduced to their low 32 bits. */
#ifndef GLINTO_CLIENT_JSON_H
#define GLINTO_CLIENT_JSON_H

#include <stdint.h>
#include <jansson.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

/* A JSON integer only; strings, reals and booleans give the default. */
GLINTO_API int32_t JSON_getInteger(const json_t *object, const char *name, int32_t defaultValue) GLINTO_NOEXCEPT;
/* A JSON integer or real; strings are not converted. */
GLINTO_API double JSON_getDouble(const json_t *object, const char *name, double defaultValue) GLINTO_NOEXCEPT;
/* As JSON_getDouble, and a string converts with strtod when at least one character does. */
GLINTO_API double JSON_getGenericDouble(const json_t *object, const char *name, double defaultValue) GLINTO_NOEXCEPT;
/* The text of a JSON string member; null for every other kind. */
GLINTO_API const char *JSON_getString(const json_t *object, const char *name) GLINTO_NOEXCEPT;
/* A JSON integer, or a string made only of ASCII digits (no sign, no blanks; wraps
 * in 32 bits); the default for anything else, a real such as 5.0 included. */
GLINTO_API int32_t JSON_parseGenericInteger(const json_t *value, int32_t defaultValue) GLINTO_NOEXCEPT;
GLINTO_API int32_t JSON_getGenericInteger(const json_t *object, const char *name, int32_t defaultValue) GLINTO_NOEXCEPT;
/* A plain string member, or the "_content" string of an object member. */
GLINTO_API const char *JSON_getContent(const json_t *object, const char *name) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
