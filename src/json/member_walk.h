// Reading many members of one object in a single walk over it.
//
// A parser that reads fifty members of a reply row through json_object_get pays a key
// hash and a bucket search for each, found or not. Walking the object's members once and
// sorting each into the slot of the name it carries costs one cheap step per member the
// row has, and a missing member costs nothing. Each parser lists its names once:
//
//   #define PHOTO_MEMBERS(X) X(id) X(secret) X(farm)
//   GLINTO_JSON_MEMBERS(PhotoMembers, PHOTO_MEMBERS)
//   glinto::json::Members<PhotoMembers> row(object);
//   const json_t *farm = row[PhotoMembers::farm];   // what json_object_get(object, "farm") gives
//
// Names are the members' keys, so they must be C identifiers.
#pragma once

#include <jansson.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace glinto::json {

// A set of N member names as an open-addressing table built by the compiler, which also
// picks the hash multiplier that leaves the fewest names out of their first bucket.
template <size_t N>
class Names {
  static_assert(N > 0 && N < 255, "a slot index is one byte");

 public:
  consteval explicit Names(const char *const (&names)[N]) {
    for (size_t i = 0; i < N; ++i) {
      names_[i] = names[i];
      for (size_t j = 0; j < i; ++j)
        if (names_[j] == names_[i]) throw "a member named twice would leave a slot empty";
    }
    uint32_t best = 0, fewest = ~0u;
    for (uint32_t multiplier = 2654435761u, tries = 0; tries < 64 && fewest; ++tries, multiplier += 0x9e3779b8u) {
      multiplier_ = multiplier;
      if (uint32_t displaced = fill(); displaced < fewest) {
        fewest = displaced;
        best = multiplier;
      }
    }
    multiplier_ = best;
    fill();
  }

  // The slot of key, or -1 when the set does not name it.
  int find(std::string_view key) const noexcept {
    for (size_t b = bucket(key);; b = (b + 1) & (kBuckets - 1)) {
      uint8_t slot = buckets_[b];
      if (!slot) return -1;
      if (names_[slot - 1] == key) return slot - 1;
    }
  }

 private:
  // At most a quarter full.
  static constexpr size_t kBuckets = [] {
    size_t n = 8;
    while (n < 4 * N) n *= 2;
    return n;
  }();

  // Mixes the length and three of the bytes: cheaper than hashing every byte, and with
  // the multiplier chosen it keeps the names of one set apart.
  constexpr size_t bucket(std::string_view key) const noexcept {
    size_t n = key.size();
    if (n == 0) return 0;
    uint32_t bytes = static_cast<unsigned char>(key[0]) | static_cast<unsigned char>(key[n - 1]) << 8 |
                     static_cast<unsigned char>(key[n / 2]) << 16 | static_cast<uint32_t>(n & 0xff) << 24;
    return ((bytes * multiplier_) >> 16) & (kBuckets - 1);
  }

  // Builds the table with the current multiplier; the number of names not in their first bucket.
  constexpr uint32_t fill() noexcept {
    uint32_t displaced = 0;
    for (uint8_t &b : buckets_) b = 0;
    for (size_t i = 0; i < N; ++i) {
      size_t b = bucket(names_[i]);
      if (buckets_[b]) displaced++;
      while (buckets_[b]) b = (b + 1) & (kBuckets - 1);
      buckets_[b] = static_cast<uint8_t>(i + 1);
    }
    return displaced;
  }

  std::string_view names_[N] = {};
  uint8_t buckets_[kBuckets] = {};
  uint32_t multiplier_ = 0;
};

// The members of one object that a set names, each found by one walk over the object.
// A value that is not an object (null included) has none.
template <class Set>
class Members {
 public:
  explicit Members(const json_t *object) noexcept {
    auto *o = const_cast<json_t *>(object);  // jansson's iterators take no const; nothing is changed
    for (void *it = json_object_iter(o); it; it = json_object_iter_next(o, it)) {
      int slot = Set::names.find({json_object_iter_key(it), json_object_iter_key_len(it)});
      if (slot >= 0) slots_[slot] = json_object_iter_value(it);
    }
  }
  const json_t *operator[](typename Set::Key key) const noexcept { return slots_[key]; }

 private:
  const json_t *slots_[Set::count] = {};
};

}  // namespace glinto::json

#define GLINTO_JSON_MEMBER_KEY(name) name,
#define GLINTO_JSON_MEMBER_NAME(name) #name,

// Defines struct Set with an enumerator per name (Set::name) and their table.
#define GLINTO_JSON_MEMBERS(Set, LIST)                                     \
  struct Set {                                                             \
    enum Key : uint8_t { LIST(GLINTO_JSON_MEMBER_KEY) count };             \
    static constexpr const char *keys[] = {LIST(GLINTO_JSON_MEMBER_NAME)}; \
    static constexpr ::glinto::json::Names<count> names{keys};             \
  };
