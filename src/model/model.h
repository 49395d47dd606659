// The machinery shared by every model type: objects described by a table of fields,
// from which their accessors, destruction, copy and merge are generated, and typed
// lists over NArray.
//
// HOW TO ADD A MODEL TYPE (src/model/cursor.cpp and src/model/fields/cursor.def are the
// smallest complete example)
//
// 1. Public header (include/glinto/model/<x>.h): the opaque type and its list,
//      typedef struct glintoThing glintoThing;
//      typedef NArray glintoThingList;
//    and one declaration per exported function, each GLINTO_API ... GLINTO_NOEXCEPT.
//    The generated definitions must match these declarations exactly (the compiler
//    rejects a mismatch), with these shapes:
//      int32_t T_setX(T *, int32_t)         int32_t T_getX(const T *)
//      int32_t T_setX(T *, int64_t)         int64_t T_getX(const T *)
//      int32_t T_setX(T *, double)          double T_getX(const T *)
//      int32_t T_setX(T *, const char *)    const char *T_getX(const T *)
//      int32_t T_setX(T *, R *)             R *T_getX(const T *)          (reference)
//      int32_t T_setX(T *, L *)             L *T_getX(const T *)          (owned list)
//      T *T_retain(T *)  int32_t T_release(T *)  T *T_copy(const T *)
//      L *L_create(int32_t capacity) or L *L_create(void); int32_t L_release(L *);
//      int32_t L_length(const L *); int32_t L_append(L *, T *);
//      T *L_get(const L *, int32_t); T *L_detach(L *, int32_t)
//
// 2. Its field table, src/model/fields/<x>.def (format: README.md there): a row naming
//    the type, then one row per field in the field order, one line each:
//      GLINTO_FIELDS_OF(glintoThing)
//      GLINTO_FIELD(INT32, Count, count, -1, GET_SET)
//      GLINTO_FIELD(INT64, DateAdded, dateAdded, 0, GET_SET)
//      GLINTO_FIELD(DOUBLE, Latitude, latitude, 0.0, GET_SET)
//      GLINTO_FIELD(TEXT, Title, title, _, GET_SET)
//      GLINTO_FIELD(REF, Owner, owner, glintoPerson, GET_SET)
//      GLINTO_FIELD(LIST, Photos, photos, glintoPhotoList, GET_SET)
//    Columns: kind, accessor name (T_getCount, T_setCount), member name, argument,
//    which accessors to generate (GET_SET, GET or NONE; write the odd ones by hand).
//    The argument is, for INT32/INT64/DOUBLE, the value when not given: the initial
//    value, what the getter answers for a null object, and what merge treats as
//    unknown (-1 for flags and counts, 0 for enumerations and dates, 0.0 for
//    coordinates); for REF the referenced model type (any nobject, retained); for
//    LIST the list type (an NArray the object owns); for TEXT it is unused (_).
//    Over the public header's generated accessors, note the table they come from:
//      /* Generated from src/model/fields/<x>.def. */
//
// 3. Then, at file scope in the type's .cpp:
//      #define GLINTO_MODEL_T glintoThing
//      #define GLINTO_MODEL_FIELDS "model/fields/thing.def"
//      #define GLINTO_MODEL_TEXT_RULE report               // or lenient
//      #include "model/model_type.h"     // the struct, its Traits, its accessors
//      GLINTO_MODEL_LIFECYCLE(glintoThing)           // _retain, _release
//      GLINTO_MODEL_COPY(glintoThing)                // _copy, for types that have one
//      GLINTO_MODEL_LIST(glintoThingList, glintoThing)          // create(capacity)
//      GLINTO_MODEL_LIST_FIXED(glintoThingList, glintoThing, 16) // create(void)
//    TextRule::report makes a text setter answer -1 when the copy of a non-null value
//    fails (the field is left null); TextRule::lenient answers 0 then.
//
// 4. Write T_create by hand over glinto::model::make<T>() (every field at its value
//    when not given) and store_text(); on any failure release what was made. A merge
//    is  return glinto::model::merge(t, s, &T::id, &T::skipped...);  with the fields
//    that it must not touch listed after the identifier, and the type's own rules
//    (the photo's larger pair of dimensions) applied to them afterwards.
//
// 5. Parsers take `const json_t *` (borrowed) and return fresh objects or lists;
//    read members with the JSON_* helpers (json/members.h) and store through the exported setters.
//    Hold partial results in Object<T> / List so that every early return frees them.
//
// Counting rule (nobject): a fresh object has count 0 and belongs to its creator; a
// holder that retains it (a list's append, an object setter) takes that reference
// over, so the creator does not release it afterwards.
#pragma once

#include <glinto/support/array.h>
#include <glinto/support/memory.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "support/array.h"
#include "support/owned.h"

namespace glinto::model {

// Copies every text that a model object stores. Tests point it elsewhere to make
// copies fail; nothing else changes it.
extern char *(*duplicate_text)(const char *text) noexcept;

// Allocation failures of this thread's model code: an object, a text copy, a list or a
// list's append that could not be made. A parser whose result lost something that way
// cannot be told from one whose reply did not carry it, so it gives null instead.
void note_failure() noexcept;
uint64_t failures() noexcept;

// Held by an exported parser from its start: result() hands the result back, or releases
// it and gives null when an allocation failed on the way, in nested parsers too.
class ParseGuard {
 public:
  ParseGuard() noexcept : mark_(failures()) {}
  ParseGuard(const ParseGuard &) = delete;
  ParseGuard &operator=(const ParseGuard &) = delete;
  NArray *result(NArray *list) const noexcept {
    if (!failed()) return list;
    NArray_release(list);
    return nullptr;
  }
  template <class T>
  T *result(T *object) const noexcept {
    if (!failed()) return object;
    nobject_release(object);
    return nullptr;
  }

 private:
  bool failed() const noexcept { return failures() != mark_; }
  uint64_t mark_;
};

// The list element release function of every model list: every model type is an
// nobject, so its _release is nobject_release.
void release_element(void *element) noexcept;

enum class TextRule { report, lenient };

// One row of a field table, as a visitor sees it.
template <class T, class M>
struct Field {
  M T::*member;
  M not_given;
};

// Filled by GLINTO_MODEL_TYPE for each type.
template <class T>
struct Traits;

template <class M>
inline constexpr bool is_text = std::is_same_v<M, char *>;
template <class M>
inline constexpr bool is_list = std::is_same_v<M, NArray *>;
template <class M>
inline constexpr bool is_ref = std::is_pointer_v<M> && !is_text<M> && !is_list<M>;

template <class T>
void destroy(void *block) noexcept {
  auto *object = static_cast<T *>(block);
  Traits<T>::each_field([object](auto f) {
    using M = decltype(f.not_given);
    if constexpr (is_text<M>)
      Nmem_free(object->*f.member);
    else if constexpr (is_list<M>)
      NArray_release(object->*f.member);
    else if constexpr (is_ref<M>)
      nobject_release(object->*f.member);
  });
  Nmem_free(object);
}

// A new object (count 0) with every field at its value when not given.
template <class T>
T *make() noexcept {
  auto *object = static_cast<T *>(nobject_create(sizeof(T), &destroy<T>));
  if (!object) {
    note_failure();
    return nullptr;
  }
  Traits<T>::each_field([object](auto f) { object->*f.member = f.not_given; });
  return object;
}

// Holds the one reference to an object under construction.
template <class T>
using Object = Owned<&nobject_release, T>;
using List = Owned<&NArray_release>;

// An empty model list whose elements are released with their type's release.
inline NArray *list_create(int32_t capacity) noexcept {
  NArray *list = NArray_createLength(capacity);
  if (!list) {
    note_failure();
    return nullptr;
  }
  NArray_setElementReleaseFunc(list, release_element);
  return list;
}

// Appends with a reference of the list's own; a failed append (a null list included)
// gives that reference back, which destroys a fresh object that nobody else held, as
// the caller handed its reference on either way.
inline int32_t list_append(NArray *list, void *element) noexcept {
  if (!element) return 0;
  if (!nobject_retain(element)) {
    note_failure();
    return -1;
  }
  if (list && NArray_append(list, element) == 0) return 0;
  if (list) note_failure();
  nobject_release(element);
  return -1;
}

// A new list holding every element of source, shared (retained); the source keeps its
// own references. Null when the source is null or anything fails.
inline NArray *list_share(const NArray *source) noexcept {
  if (!source) return nullptr;
  List list(NArray_createLength(source->length));
  if (!list) return nullptr;
  NArray_setElementReleaseFunc(list.get(), source->releaseFunc);
  for (int32_t i = 0; i < source->length; i++) {
    void *element = source->items[i];
    if (!element) continue;
    if (!nobject_retain(element)) return nullptr;
    if (NArray_append(list.get(), element) != 0) {
      nobject_release(element);
      return nullptr;
    }
  }
  return list.release();
}

// Stores a copy of value (null clears). False only when a non-null value could not
// be copied; the field is null then.
template <class T>
bool store_text(T *object, char *T::*member, const char *value) noexcept {
  // Copy before freeing: value may be the field's own text.
  char *copy = value ? duplicate_text(value) : nullptr;
  Nmem_free(object->*member);
  object->*member = copy;
  if (value && !copy) note_failure();
  return !value || copy;
}

template <class T>
int32_t set_text(T *object, char *T::*member, const char *value) noexcept {
  if (!object) return -1;
  if (store_text(object, member, value)) return 0;
  return Traits<T>::text_rule == TextRule::report ? -1 : 0;
}

template <class T, class R>
int32_t set_ref(T *object, R *T::*member, R *value) noexcept {
  if (!object) return -1;
  // Retain first: releasing the old reference first would destroy a value that is
  // the one already stored. Without that reference the field is left as it was.
  if (value && !nobject_retain(value)) {
    note_failure();
    return -1;
  }
  R *old = object->*member;
  object->*member = value;
  nobject_release(old);
  return 0;
}

template <class T>
int32_t set_list(T *object, NArray *T::*member, NArray *list) noexcept {
  if (!object) return -1;
  if (object->*member != list) {
    NArray_release(object->*member);
    object->*member = list;
  }
  return 0;
}

// A new object with a copy of every text, every reference shared and every list
// rebuilt over shared elements; null when anything fails.
template <class T>
T *copy(const T *source) noexcept {
  if (!source) return nullptr;
  Object<T> target(make<T>());
  if (!target) return nullptr;
  bool ok = true;
  Traits<T>::each_field([&](auto f) {
    using M = decltype(f.not_given);
    T *t = target.get();
    if constexpr (is_text<M>) {
      ok = store_text(t, f.member, source->*f.member) && ok;
    } else if constexpr (is_list<M>) {
      t->*f.member = list_share(source->*f.member);
      if (source->*f.member && !(t->*f.member)) ok = false;
    } else if constexpr (is_ref<M>) {
      if (source->*f.member && !(t->*f.member = static_cast<M>(nobject_retain(source->*f.member)))) ok = false;
    } else {
      t->*f.member = source->*f.member;
    }
  });
  return ok ? target.release() : nullptr;
}

template <class T, class A, class B>
constexpr bool same_member(A T::*a, B T::*b) noexcept {
  if constexpr (std::is_same_v<A, B>)
    return a == b;
  else
    return false;
}

// Fills every field of t that is not given from s. t and s must carry the same
// non-null identifier; the fields listed after it are left alone.
template <class T, class... Skip>
int32_t merge(T *t, const T *s, char *T::*id, Skip T::*...skip) noexcept {
  if (!t || !s || !(t->*id) || !(s->*id) || std::strcmp(t->*id, s->*id) != 0) return -1;
  if (t == s) return 0;
  int32_t result = 0;
  Traits<T>::each_field([&](auto f) {
    using M = decltype(f.not_given);
    if ((same_member(f.member, skip) || ...)) return;
    M &mine = t->*f.member;
    const M &theirs = s->*f.member;
    if constexpr (is_text<M>) {
      if (!mine && theirs && !store_text(t, f.member, theirs)) result = -1;
    } else if constexpr (is_list<M>) {
      if (!mine && theirs && !(mine = list_share(theirs))) result = -1;
    } else if constexpr (is_ref<M>) {
      if (!mine && theirs && !(mine = static_cast<M>(nobject_retain(theirs)))) result = -1;
    } else {
      if (mine == f.not_given) mine = theirs;
    }
  });
  return result;
}

}  // namespace glinto::model

// ---- field tables ----------------------------------------------------------------
// What one row of a table becomes; model_type.h applies these to every row.

#define GLINTO_MODEL_CTYPE_INT32(arg) int32_t
#define GLINTO_MODEL_CTYPE_INT64(arg) int64_t
#define GLINTO_MODEL_CTYPE_DOUBLE(arg) double
#define GLINTO_MODEL_CTYPE_TEXT(arg) char *
#define GLINTO_MODEL_CTYPE_REF(arg) arg *
#define GLINTO_MODEL_CTYPE_LIST(arg) arg *

#define GLINTO_MODEL_NOT_GIVEN_INT32(arg) (arg)
#define GLINTO_MODEL_NOT_GIVEN_INT64(arg) (arg)
#define GLINTO_MODEL_NOT_GIVEN_DOUBLE(arg) (arg)
#define GLINTO_MODEL_NOT_GIVEN_TEXT(arg) nullptr
#define GLINTO_MODEL_NOT_GIVEN_REF(arg) nullptr
#define GLINTO_MODEL_NOT_GIVEN_LIST(arg) nullptr

// Declares one member of the object's struct.
#define GLINTO_MODEL_MEMBER(T, kind, Name, member, arg, access) GLINTO_MODEL_CTYPE_##kind(arg) member;

// Hands one field to the visitor of Traits<T>::each_field.
#define GLINTO_MODEL_VISIT(T, kind, Name, member, arg, access)     \
  visit(::glinto::model::Field<T, GLINTO_MODEL_CTYPE_##kind(arg)>{ \
      &T::member, static_cast<GLINTO_MODEL_CTYPE_##kind(arg)>(GLINTO_MODEL_NOT_GIVEN_##kind(arg))});

// ---- generated accessors ---------------------------------------------------------

#define GLINTO_MODEL_GET_SCALAR(T, Name, member, type, not_given) \
  extern "C" GLINTO_API type T##_get##Name(const T *object) noexcept { return object ? object->member : (not_given); }
#define GLINTO_MODEL_SET_SCALAR(T, Name, member, type)                          \
  extern "C" GLINTO_API int32_t T##_set##Name(T *object, type value) noexcept { \
    if (!object) return -1;                                                     \
    object->member = value;                                                     \
    return 0;                                                                   \
  }

#define GLINTO_MODEL_GET_INT32(T, Name, member, arg) GLINTO_MODEL_GET_SCALAR(T, Name, member, int32_t, arg)
#define GLINTO_MODEL_SET_INT32(T, Name, member, arg) GLINTO_MODEL_SET_SCALAR(T, Name, member, int32_t)
#define GLINTO_MODEL_GET_INT64(T, Name, member, arg) GLINTO_MODEL_GET_SCALAR(T, Name, member, int64_t, arg)
#define GLINTO_MODEL_SET_INT64(T, Name, member, arg) GLINTO_MODEL_SET_SCALAR(T, Name, member, int64_t)
#define GLINTO_MODEL_GET_DOUBLE(T, Name, member, arg) GLINTO_MODEL_GET_SCALAR(T, Name, member, double, arg)
#define GLINTO_MODEL_SET_DOUBLE(T, Name, member, arg) GLINTO_MODEL_SET_SCALAR(T, Name, member, double)

#define GLINTO_MODEL_GET_TEXT(T, Name, member, arg)                           \
  extern "C" GLINTO_API const char *T##_get##Name(const T *object) noexcept { \
    return object ? object->member : nullptr;                                 \
  }
#define GLINTO_MODEL_SET_TEXT(T, Name, member, arg)                                    \
  extern "C" GLINTO_API int32_t T##_set##Name(T *object, const char *value) noexcept { \
    return ::glinto::model::set_text<T>(object, &T::member, value);                    \
  }

#define GLINTO_MODEL_GET_REF(T, Name, member, R) \
  extern "C" GLINTO_API R *T##_get##Name(const T *object) noexcept { return object ? object->member : nullptr; }
#define GLINTO_MODEL_SET_REF(T, Name, member, R)                              \
  extern "C" GLINTO_API int32_t T##_set##Name(T *object, R *value) noexcept { \
    return ::glinto::model::set_ref<T, R>(object, &T::member, value);         \
  }

#define GLINTO_MODEL_GET_LIST(T, Name, member, L) \
  extern "C" GLINTO_API L *T##_get##Name(const T *object) noexcept { return object ? object->member : nullptr; }
#define GLINTO_MODEL_SET_LIST(T, Name, member, L)                            \
  extern "C" GLINTO_API int32_t T##_set##Name(T *object, L *list) noexcept { \
    return ::glinto::model::set_list<T>(object, &T::member, list);           \
  }

#define GLINTO_MODEL_ACCESS_NONE(T, kind, Name, member, arg)
#define GLINTO_MODEL_ACCESS_GET(T, kind, Name, member, arg) GLINTO_MODEL_GET_##kind(T, Name, member, arg)
#define GLINTO_MODEL_ACCESS_GET_SET(T, kind, Name, member, arg) \
  GLINTO_MODEL_GET_##kind(T, Name, member, arg) GLINTO_MODEL_SET_##kind(T, Name, member, arg)

// The accessors that one row asks for.
#define GLINTO_MODEL_ACCESSOR(T, kind, Name, member, arg, access) \
  GLINTO_MODEL_ACCESS_##access(T, kind, Name, member, arg)

// ---- lifecycle -------------------------------------------------------------------

#define GLINTO_MODEL_LIFECYCLE(T)                                                                              \
  extern "C" GLINTO_API T *T##_retain(T *object) noexcept { return static_cast<T *>(nobject_retain(object)); } \
  extern "C" GLINTO_API int32_t T##_release(T *object) noexcept { return nobject_release(object); }

#define GLINTO_MODEL_COPY(T) \
  extern "C" GLINTO_API T *T##_copy(const T *source) noexcept { return ::glinto::model::copy(source); }

// ---- typed lists -----------------------------------------------------------------

#define GLINTO_MODEL_LIST_COMMON(L, T)                                                             \
  extern "C" GLINTO_API int32_t L##_release(L *list) noexcept { return NArray_release(list); }     \
  extern "C" GLINTO_API int32_t L##_length(const L *list) noexcept { return NArray_length(list); } \
  extern "C" GLINTO_API int32_t L##_append(L *list, T *element) noexcept {                         \
    return ::glinto::model::list_append(list, element);                                            \
  }                                                                                                \
  extern "C" GLINTO_API T *L##_get(const L *list, int32_t index) noexcept {                        \
    return static_cast<T *>(NArray_get(list, index));                                              \
  }                                                                                                \
  extern "C" GLINTO_API T *L##_detach(L *list, int32_t index) noexcept {                           \
    return static_cast<T *>(NArray_detach(list, index));                                           \
  }

// A list whose create takes the first allocation's size.
#define GLINTO_MODEL_LIST(L, T)                                                                                     \
  extern "C" GLINTO_API L *L##_create(int32_t capacity) noexcept { return ::glinto::model::list_create(capacity); } \
  GLINTO_MODEL_LIST_COMMON(L, T)

// A list with a fixed first allocation.
#define GLINTO_MODEL_LIST_FIXED(L, T, capacity)                                                         \
  extern "C" GLINTO_API L *L##_create(void) noexcept { return ::glinto::model::list_create(capacity); } \
  GLINTO_MODEL_LIST_COMMON(L, T)
