/*
 * Keeps an ordered list of name/value pairs and turns it into a percent-encoded query string. The
 * C functions at the end check for a null list and pass the work to the urlparams methods;
 * additions of every kind, merging included, end in add, which decides what is copied and what is
 * borrowed. Each entry carries its own ownership flags, so entries can be moved about as plain
 * bytes and truncate can free just the owned sides. Formatting measures first and writes second,
 * so the output buffer grows at most once per call.
 */
#include "http/urlparams.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "support/buffer.h"
#include "support/owned.h"

namespace {

using glinto::OwnedText;

// A NUL-terminated private copy, so that owned sides also read as C strings.
OwnedText copy_bytes(const char *bytes, int32_t length) noexcept {
  OwnedText copy(static_cast<char *>(Nmem_malloc(static_cast<uint32_t>(length) + 1)));
  if (copy) {
    // A length of 0 still gives an allocated empty string, which keeps an empty side distinct from
    // an absent one.
    if (length > 0) std::memcpy(copy.get(), bytes, static_cast<size_t>(length));
    copy.get()[length] = 0;
  }
  return copy;
}

// Raw unsigned bytes; an absent side sorts first and a prefix before its extensions.
int compare_side(const char *a, int32_t a_length, const char *b, int32_t b_length) noexcept {
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  int c = std::memcmp(a, b, static_cast<size_t>(std::min(a_length, b_length)));
  if (c != 0) return c;
  return a_length < b_length ? -1 : (a_length > b_length ? 1 : 0);
}

// Keys decide. Equal keys may come out in any order; ordering them by value keeps the
// result deterministic and matches OAuth 1.0's rule for repeated names.
bool entry_before(const UrlParam &a, const UrlParam &b) noexcept {
  int c = compare_side(a.key, a.keyLength, b.key, b.keyLength);
  if (c == 0) c = compare_side(a.value, a.valueLength, b.value, b.valueLength);
  return c < 0;
}

// Nmem_realloc takes a 32-bit byte count, so the array's size in bytes must fit in one. With
// 8-byte pointers an entry takes 32 bytes, which allows 134217727 entries.
constexpr int64_t kMaxEntries = std::min<int64_t>(INT32_MAX, UINT32_MAX / sizeof(UrlParam));

}  // namespace

urlparams::~urlparams() {
  truncate(0);
  Nmem_free(entries);
}

// Drops the entries from keep onward and frees their owned sides; the array keeps its capacity.
// The destructor uses it with 0, and merge uses it to undo a partial copy.
void urlparams::truncate(int32_t keep) noexcept {
  for (int32_t i = keep; i < count; ++i) {
    if (!entries[i].keyBorrowed) Nmem_free(const_cast<char *>(entries[i].key));
    if (!entries[i].valueBorrowed) Nmem_free(const_cast<char *>(entries[i].value));
  }
  if (keep < count) count = keep;
}

bool urlparams::reserve(int64_t wanted) noexcept {
  if (wanted <= capacity) return true;
  if (wanted > kMaxEntries) return false;
  // Doubling keeps repeated adds cheap: 16, 32, 64. A larger request wins, so capacity 16 with 100
  // wanted gives 100. The check above guarantees that the lower bound does not pass the upper one,
  // which std::clamp requires.
  int64_t next = std::clamp<int64_t>(capacity ? int64_t{capacity} * 2 : 16, wanted, kMaxEntries);
  void *grown = Nmem_realloc(entries, static_cast<uint32_t>(next * static_cast<int64_t>(sizeof(UrlParam))));
  if (!grown) return false;
  // The array may have moved, so pointers and iterators into entries do not survive a call that
  // grows the list.
  entries = static_cast<UrlParam *>(grown);
  capacity = static_cast<int32_t>(next);
  return true;
}

int32_t urlparams::add(const char *key, int32_t keyLength, bool keyBorrowed, const char *value, int32_t valueLength,
                       bool valueBorrowed) noexcept {
  // An absent side is null, length 0, and borrowed so that nothing is ever freed for it.
  if (!key || keyLength < 0) {
    key = nullptr;
    keyLength = 0;
    keyBorrowed = true;
  }
  if (!value || valueLength < 0) {
    value = nullptr;
    valueLength = 0;
    valueBorrowed = true;
  }
  // A pair with nothing on either side is skipped and still counts as success, so a result of 0
  // does not prove that count went up.
  if (keyLength == 0 && valueLength == 0) return 0;
  // Room comes first and the copies second, so nothing can fail once both copies exist. If the
  // second copy fails, OwnedText frees the first and the list is unchanged.
  if (!reserve(int64_t{count} + 1)) return -1;
  OwnedText key_copy, value_copy;
  if (!keyBorrowed && !(key_copy = copy_bytes(key, keyLength))) return -1;
  if (!valueBorrowed && !(value_copy = copy_bytes(value, valueLength))) return -1;
  entries[count++] = UrlParam{keyBorrowed ? key : key_copy.release(),       keyLength,   keyBorrowed ? 1 : 0,
                              valueBorrowed ? value : value_copy.release(), valueLength, valueBorrowed ? 1 : 0};
  return 0;
}

int32_t urlparams::merge(const urlparams &source) noexcept {
  const int32_t n = source.count;  // fixed first: source may be this list
  if (n == 0) return 0;
  const int32_t before = count;
  // Growing once up front also keeps a self-merge from reading a moved array.
  if (!reserve(int64_t{count} + n)) return -1;
  for (int32_t i = 0; i < n; ++i) {
    const UrlParam e = source.entries[i];
    // Both sides are copied even where the source borrowed them, so the destination does not
    // depend on the lifetime of the source or of its lenders. A list of 3 merged into itself ends
    // with 6 entries and returns 3.
    if (add(e.key, e.keyLength, false, e.value, e.valueLength, false) != 0) {
      truncate(before);
      return -1;
    }
  }
  return n;
}

void urlparams::sort() noexcept {
  // Swapping whole entries keeps each ownership flag beside its pointer.
  if (count > 1) std::sort(entries, entries + count, entry_before);
}

int32_t urlparams::append_to(Nbuffer *out) const noexcept {
  using namespace glinto::http;
  // Measured in 64 bits so that the sum can be checked before it is narrowed. For a=1 followed by
  // a bare b, the first entry adds 1 + 1 + 1 and the second 1 + 1, giving the 5 bytes of "a=1&b".
  int64_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    const UrlParam &e = entries[i];
    if (i > 0) total += 1;
    total += encoded_length(e.key_view());
    if (e.value) total += 1 + encoded_length(e.value_view());
  }
  if (total == 0) return 0;
  if (total > INT32_MAX) return -1;
  if (!out) return static_cast<int32_t>(total);
  // One reservation covers the whole string, so p stays valid throughout. The writing loop must
  // mirror the measuring loop exactly; a change to the format has to be made in both.
  char *p = reserve_tail(*out, total);
  if (!p) return -1;
  for (int32_t i = 0; i < count; ++i) {
    const UrlParam &e = entries[i];
    if (i > 0) *p++ = '&';
    p = encode_to(p, e.key_view());
    // A null value writes no "=", so the entry formats as the bare name.
    if (e.value) {
      *p++ = '=';
      p = encode_to(p, e.value_view());
    }
  }
  commit_tail(*out, p);
  return static_cast<int32_t>(total);
}

namespace {

// An index out of range returns null and leaves *length untouched, while an absent side returns
// null with length 0. The pointer is the stored one, not a copy, and a borrowed side need not end
// in NUL, so callers should go by the length.
const char *entry_side(const urlparams *list, int32_t index, int32_t *length, bool key) noexcept {
  if (!list || index < 0 || index >= list->count) return nullptr;
  const UrlParam &e = list->entries[index];
  if (length) *length = key ? e.keyLength : e.valueLength;
  return key ? e.key : e.value;
}

}  // namespace

extern "C" {

GLINTO_API urlparams *urlparams_create(void) noexcept { return new (std::nothrow) urlparams; }

GLINTO_API int32_t urlparams_release(urlparams *list) noexcept {
  std::unique_ptr<urlparams> owned(list);
  return 0;
}

// A nonzero borrowed flag stores the pointer itself, so those bytes must outlive their entry. A
// null pointer or negative length makes that side absent.
GLINTO_API int32_t urlparams_addBlob(urlparams *list, const char *key, int32_t keyLength, int32_t keyBorrowed,
                                     const char *value, int32_t valueLength, int32_t valueBorrowed) noexcept {
  if (!list) return -1;
  return list->add(key, keyLength, keyBorrowed != 0, value, valueLength, valueBorrowed != 0);
}

GLINTO_API int32_t urlparams_add(urlparams *list, const char *key, const char *value) noexcept {
  if (!list) return -1;
  return list->add(key, key ? static_cast<int32_t>(std::strlen(key)) : 0, false, value,
                   value ? static_cast<int32_t>(std::strlen(value)) : 0, false);
}

GLINTO_API int32_t urlparams_addint(urlparams *list, const char *key, int32_t value) noexcept {
  char text[40];
  std::snprintf(text, sizeof text, "%d", value);
  return urlparams_add(list, key, text);
}

GLINTO_API int32_t urlparams_adddouble(urlparams *list, const char *key, double value) noexcept {
  // Six decimals like "%lf", but with "." whatever the process locale, and room for the
  // 309 integer digits of the largest double instead of a silently cut value.
  char text[400];
  // The last byte is kept for the terminator, which to_chars does not write. The longest finite
  // result has a sign, 309 digits, a point and 6 decimals, 317 characters in all; 0.5 becomes
  // "0.500000".
  auto [end, error] = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 6);
  if (error != std::errc()) return -1;
  *end = 0;
  return urlparams_add(list, key, text);
}

GLINTO_API int32_t urlparams_length(const urlparams *list) noexcept { return list ? list->count : 0; }

GLINTO_API const char *urlparams_key(const urlparams *list, int32_t index, int32_t *length) noexcept {
  return entry_side(list, index, length, true);
}

GLINTO_API const char *urlparams_value(const urlparams *list, int32_t index, int32_t *length) noexcept {
  return entry_side(list, index, length, false);
}

GLINTO_API int32_t urlparams_merge(urlparams *destination, const urlparams *source) noexcept {
  if (!destination || !source) return 0;
  return destination->merge(*source);
}

GLINTO_API int32_t urlparams_sort(urlparams *list) noexcept {
  if (!list) return 0;
  list->sort();
  return list->count;
}

GLINTO_API int32_t urlparams_append(const urlparams *list, Nbuffer *buffer) noexcept {
  return list ? list->append_to(buffer) : 0;
}

GLINTO_API char *urlparams_format(const urlparams *list) noexcept {
  if (!list || list->count == 0) return nullptr;
  Nbuffer *buffer = Nbuffer_init(32);
  if (!buffer) return nullptr;
  // Covers both failure and an empty result. Only this path disposes of the buffer, because
  // Nbuffer_detach gives its bytes to the caller.
  if (list->append_to(buffer) <= 0) {
    Nbuffer_fini(buffer);
    return nullptr;
  }
  return Nbuffer_detach(buffer, nullptr);
}
}
