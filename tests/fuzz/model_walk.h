// Reads every generated getter of a parsed model object, follows its references and
// lists, and touches every byte of its texts, so that AddressSanitizer sees whatever a
// parser left dangling or unterminated. The walk is expanded from the field tables
// (src/model/fields/*.def, listed in the generated all_fields.inc), so a new field is
// walked without an edit here.
#pragma once

#include <glinto/model.h>

#include <cstdint>
#include <cstring>

namespace glinto::fuzz {

inline volatile uint64_t sink;

inline void touch(int32_t v) noexcept { sink = sink + static_cast<uint32_t>(v); }
inline void touch(int64_t v) noexcept { sink = sink + static_cast<uint64_t>(v); }
inline void touch(double v) noexcept { sink = sink + (v == v ? 1 : 0); }
inline void touch(const char *text) noexcept {
  if (text) sink = sink + std::strlen(text);
}

#define GLINTO_FUZZ_CAT_(a, b) a##b
#define GLINTO_FUZZ_CAT(a, b) GLINTO_FUZZ_CAT_(a, b)
#define GLINTO_FUZZ_GET(name) GLINTO_FUZZ_CAT(GLINTO_FUZZ_T, _get##name)

// Declarations first: references between types go both ways (a photo's owner is a
// person, a gallery's primary a photo).
#define GLINTO_FIELDS_OF(type) void walk(const type *object) noexcept;
#define GLINTO_FIELD(kind, name, member, arg, access)
#include "all_fields.inc"
#undef GLINTO_FIELDS_OF
#undef GLINTO_FIELD

// NArray fields of model objects hold texts.
inline void walk(const void *text) noexcept { touch(static_cast<const char *>(text)); }

template <class L, class E>
void walk_list(const L *list, int32_t (*length)(const L *), E *(*get)(const L *, int32_t)) noexcept {
  int32_t n = length(list);
  for (int32_t i = 0; i < n; i++) walk(get(list, i));
  if (get(list, n) || get(list, -1)) __builtin_trap();  // out of range is null, never a stray element
}

#define GLINTO_FUZZ_VISIT_INT32(name, arg) touch(GLINTO_FUZZ_GET(name)(object));
#define GLINTO_FUZZ_VISIT_INT64(name, arg) touch(GLINTO_FUZZ_GET(name)(object));
#define GLINTO_FUZZ_VISIT_DOUBLE(name, arg) touch(GLINTO_FUZZ_GET(name)(object));
#define GLINTO_FUZZ_VISIT_TEXT(name, arg) touch(GLINTO_FUZZ_GET(name)(object));
#define GLINTO_FUZZ_VISIT_REF(name, arg) walk(GLINTO_FUZZ_GET(name)(object));
#define GLINTO_FUZZ_VISIT_LIST(name, arg) \
  if (const auto *list = GLINTO_FUZZ_GET(name)(object)) walk_list(list, &arg##_length, &arg##_get);
#define GLINTO_FUZZ_ACCESS_GET(kind, name, arg) GLINTO_FUZZ_VISIT_##kind(name, arg)
#define GLINTO_FUZZ_ACCESS_GET_SET(kind, name, arg) GLINTO_FUZZ_VISIT_##kind(name, arg)
#define GLINTO_FUZZ_ACCESS_NONE(kind, name, arg)

// Each table's rows become the body of its walk; the first table closes the opening
// function below, and the last is closed after the include.
#define GLINTO_FIELDS_OF(type)             \
  }                                        \
  void walk(const type *object) noexcept { \
    if (!object) return;
#define GLINTO_FIELD(kind, name, member, arg, access) GLINTO_FUZZ_ACCESS_##access(kind, name, arg)
inline void walk_opening() noexcept {
#include "all_fields.inc"
}
#undef GLINTO_FIELDS_OF
#undef GLINTO_FIELD

}  // namespace glinto::fuzz
