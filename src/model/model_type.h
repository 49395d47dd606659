// Expands one model type from its field table. Include it once per type, after
//   #define GLINTO_MODEL_T glintoThing
//   #define GLINTO_MODEL_FIELDS "model/fields/thing.def"
//   #define GLINTO_MODEL_TEXT_RULE report   (or lenient: see TextRule in model.h)
// It defines struct glintoThing (the nobject header, then one member per row), the
// walk over its fields, and the accessors the rows ask for; then it undefines the
// three names so that the next type of the same file can define them again.
// No include guard: it is included once for every type.
#include "model/model.h"

#if !defined(GLINTO_MODEL_T) || !defined(GLINTO_MODEL_FIELDS) || !defined(GLINTO_MODEL_TEXT_RULE)
#error "define GLINTO_MODEL_T, GLINTO_MODEL_FIELDS and GLINTO_MODEL_TEXT_RULE before including model_type.h"
#endif

// The type that a table names must be the type it is expanded for, so that what
// other generators make from the table calls the functions this one defines.
#define GLINTO_FIELDS_OF(type) \
  static_assert(std::is_same_v<type, GLINTO_MODEL_T>, "the field table belongs to another type");

struct GLINTO_MODEL_T {
  nobject header;
#define GLINTO_FIELD(...) GLINTO_MODEL_MEMBER(GLINTO_MODEL_T, __VA_ARGS__)
#include GLINTO_MODEL_FIELDS
#undef GLINTO_FIELD
};

namespace glinto::model {
template <>
struct Traits<GLINTO_MODEL_T> {
  static constexpr TextRule text_rule = TextRule::GLINTO_MODEL_TEXT_RULE;
  template <class V>
  static void each_field(V &&visit) noexcept {
#define GLINTO_FIELD(...) GLINTO_MODEL_VISIT(GLINTO_MODEL_T, __VA_ARGS__)
#include GLINTO_MODEL_FIELDS
#undef GLINTO_FIELD
  }
};
}  // namespace glinto::model

#define GLINTO_FIELD(...) GLINTO_MODEL_ACCESSOR(GLINTO_MODEL_T, __VA_ARGS__)
#include GLINTO_MODEL_FIELDS
#undef GLINTO_FIELD

#undef GLINTO_FIELDS_OF
#undef GLINTO_MODEL_T
#undef GLINTO_MODEL_FIELDS
#undef GLINTO_MODEL_TEXT_RULE
