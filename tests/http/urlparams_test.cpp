/*
 * Checks the URL parameter list and the percent codec beneath it. Entries go in as strings,
 * numbers or byte ranges, either copied or borrowed from the caller, and come out through indexed
 * accessors or as one "key=value&..." text. The helpers turn results into std::string with null
 * shown as "<null>", so that absent and empty stay distinct, and free what the library allocated.
 * Codec and append calls also accept a null buffer, in which case they only measure, and the tests
 * hold that count against what is really written. Sorting, merging and array growth are checked
 * for order, ownership and count.
 */
#include <gtest/gtest.h>

#include <glinto/http/urlparams.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/urlparams.h"
#include "support/buffer.h"
#include "support/owned.h"

namespace {

using List = glinto::Owned<&urlparams_release>;

// Owned releases the list when it goes out of scope, so the tests have no cleanup of their own,
// even when an assertion returns early.
List make_list() {
  List list(urlparams_create());
  EXPECT_NE(list, nullptr);
  return list;
}

// An absent side is written as nullopt-like null; keeps the tables readable.
struct Side {
  const char *bytes;
  int32_t length;
};
constexpr Side kNull{nullptr, 0};
Side text(const char *s) { return {s, static_cast<int32_t>(std::strlen(s))}; }

// urlparams_format returns a heap string or null, and the string is freed here. The "<null>" text
// lets a table tell a list without output from one that formats to "".
std::string format(const urlparams *list) {
  char *text = urlparams_format(list);
  if (!text) return "<null>";
  std::string result(text);
  Nmem_free(text);
  return result;
}

using Codec = int32_t (*)(Nbuffer *, const char *, int32_t);

// Runs the codec into a fresh buffer and checks that measuring gives the same count.
std::string run(Codec codec, std::string_view in) {
  auto length = static_cast<int32_t>(in.size());
  Nbuffer *b = Nbuffer_init(0);
  int32_t written = codec(b, in.data(), length);
  EXPECT_EQ(codec(nullptr, in.data(), length), written);
  // A buffer nothing was written to may have no storage, and a std::string must not be built from
  // null. The explicit length keeps NUL bytes that decoding can produce.
  std::string out(Nbuffer_data(b) ? Nbuffer_data(b) : "", static_cast<size_t>(Nbuffer_length(b)));
  EXPECT_EQ(written, static_cast<int32_t>(out.size()));
  Nbuffer_fini(b);
  return out;
}

// Reads through the accessors and their lengths rather than as C strings, so embedded NULs survive
// and a null side differs from an empty one.
std::vector<std::pair<std::string, std::string>> entries(const urlparams *list) {
  std::vector<std::pair<std::string, std::string>> out;
  for (int32_t i = 0; i < urlparams_length(list); i++) {
    int32_t kl = -1, vl = -1;
    const char *k = urlparams_key(list, i, &kl);
    const char *v = urlparams_value(list, i, &vl);
    out.emplace_back(k ? std::string(k, kl) : "<null>", v ? std::string(v, vl) : "<null>");
  }
  return out;
}

}  // namespace

TEST(UrlParams, EveryByteIsEncodedByTheUnreservedRule) {
  const std::string_view unreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
  std::string all;
  for (int byte = 0; byte < 256; byte++) {
    const char c = static_cast<char>(byte);
    // Room for the longest result, "%", two hex digits and the terminator.
    char expected[4];
    if (unreserved.find(c) != std::string_view::npos)
      std::snprintf(expected, sizeof expected, "%c", c);
    else
      std::snprintf(expected, sizeof expected, "%%%02X", byte);
    EXPECT_EQ(run(urlparams_encode, std::string_view(&c, 1)), expected) << "byte " << byte;
    all += c;
  }
  // All 256 at once: 66 pass, 190 escaped; and decoding gives back every byte.
  std::string encoded = run(urlparams_encode, all);
  // 52 letters, 10 digits and 4 marks make the 66 bytes that pass; the other 190 take three
  // characters each, so the text has 636.
  EXPECT_EQ(encoded.size(), 66u + 3u * 190u);
  EXPECT_EQ(run(urlparams_decode, encoded), all);
}

// Encoding works byte by byte: an accented letter in UTF-8 becomes two escapes. "/", ":" and "="
// are escaped too, so the function suits single keys and values, not a finished URL.
TEST(UrlParams, EncodingExamples) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"red fox", "red%20fox"},
      {"x+y/z", "x%2By%2Fz"},
      {"~-._", "~-._"},
      {"*", "%2A"},
      {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
      {"a=b&c%", "a%3Db%26c%25"},
      {"https://h/p", "https%3A%2F%2Fh%2Fp"},
  };
  for (const auto &c : cases) EXPECT_EQ(run(urlparams_encode, c.in), c.out) << c.in;
}

// An escape counts only when two hex digits follow the "%". In "%%41" the first "%" is followed by
// "%4", so it is copied alone, and the scan then finds "%41" and writes "A".
TEST(UrlParams, DecodingLeavesMalformedEscapesAlone) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"%4", "%4"},                      // one digit at the very end
      {"x%4", "x%4"},                    // the same after other bytes
      {"%", "%"},     {"%zz", "%zz"},    // two non-hex letters
      {"%4g", "%4g"},                    // a hex digit, then not
      {"%g4", "%g4"}, {"%2b%2B", "++"},  // either case of hex
      {"+", "+"},                        // never a space
      {"%%41", "%A"},                    // a bad "%" is copied and the scan goes on with the next byte
      {"%41%", "A%"}, {"a%20b", "a b"}, {std::string_view("%00z", 4), std::string_view("\0z", 2)},
  };
  for (const auto &c : cases) EXPECT_EQ(run(urlparams_decode, c.in), c.out) << c.in;
}

// Missing or empty input is not an error: the result is 0 and the buffer stays as it was.
TEST(UrlParams, CodecsIgnoreNullAndNonPositiveLengths) {
  Nbuffer *b = Nbuffer_init(0);
  for (Codec codec : {urlparams_encode, urlparams_decode}) {
    EXPECT_EQ(codec(b, nullptr, 5), 0);
    EXPECT_EQ(codec(b, "a b", 0), 0);
    EXPECT_EQ(codec(b, "a b", -1), 0);
  }
  EXPECT_EQ(Nbuffer_length(b), 0);
  // Appends after what the buffer already holds.
  Nbuffer_append(b, "q=", 2);
  // The result counts only the five bytes of "a%20b" added by this call, not the two already in
  // the buffer.
  EXPECT_EQ(urlparams_encode(b, "a b", 3), 5);
  EXPECT_STREQ(Nbuffer_data(b), "q=a%20b");
  Nbuffer_fini(b);
}

TEST(UrlParams, WritingIntoAFailedBufferReportsFailure) {
  List list = make_list();
  urlparams_add(list.get(), "a", "b");
  Nbuffer *b = Nbuffer_init(0);
  // A nonzero status marks the buffer as failed. Writers must then report -1, which can't be
  // mistaken for a byte count, since those are 0 or more.
  b->status = 2;  // as after a growth that ran out of memory
  EXPECT_EQ(urlparams_encode(b, "x", 1), -1);
  EXPECT_EQ(urlparams_decode(b, "x", 1), -1);
  EXPECT_EQ(urlparams_append(list.get(), b), -1);
  Nbuffer_fini(b);
}

// A side is absent when its pointer is null or its length negative, and empty when its length is
// 0. The "=" is written whenever a value is present, even an empty one. A pair that brings no
// bytes at all is skipped, but the call still returns 0.
TEST(UrlParams, AddingRulesAndHowEachEntryFormats) {
  struct Case {
    const char *name;
    Side key, value;
    int32_t count;
    const char *formatted;
  };
  const Case cases[] = {
      {"null key and null value", kNull, kNull, 0, "<null>"},
      {"empty key and empty value", text(""), text(""), 0, "<null>"},
      {"empty key and null value", text(""), kNull, 0, "<null>"},
      {"negative lengths on both sides", {"k", -1}, {"v", -3}, 0, "<null>"},
      {"negative value length is absent", text("flag"), {"v", -1}, 1, "flag"},
      {"null value", text("flag"), kNull, 1, "flag"},
      {"empty value", text("flag"), text(""), 1, "flag="},
      {"negative key length is absent", {"k", -2}, text("v"), 1, "=v"},
      {"empty key with a value", text(""), text("v w"), 1, "=v%20w"},
      {"length shorter than the string", {"keyed", 3}, {"value", 2}, 1, "key=va"},
      {"embedded NUL", {"a\0b", 3}, {"\0", 1}, 1, "a%00b=%00"},
  };
  for (const auto &c : cases) {
    // Copied and borrowed entries must give the same text, so each case runs once with either
    // flag.
    for (int32_t borrowed : {0, 1}) {
      List list = make_list();
      EXPECT_EQ(
          urlparams_addBlob(list.get(), c.key.bytes, c.key.length, borrowed, c.value.bytes, c.value.length, borrowed),
          0)
          << c.name;
      EXPECT_EQ(urlparams_length(list.get()), c.count) << c.name;
      EXPECT_EQ(format(list.get()), c.formatted) << c.name << (borrowed ? " (borrowed)" : " (owned)");
    }
  }
}

TEST(UrlParams, OwnedCopiesAreTerminatedAndBorrowedBytesAreKeptByPointer) {
  char key[] = "name";
  char value[] = "value";
  List list = make_list();
  // Takes only three of the four key bytes; the copy needs its own terminator, or reading it as a
  // C string would run past "nam".
  ASSERT_EQ(urlparams_addBlob(list.get(), key, 3, 0, value, 2, 0), 0);
  ASSERT_EQ(urlparams_addBlob(list.get(), key, 4, 1, value, 5, 1), 0);
  int32_t length = 0;
  const char *owned = urlparams_key(list.get(), 0, &length);
  EXPECT_NE(owned, key);
  EXPECT_STREQ(owned, "nam");
  EXPECT_EQ(length, 3);
  EXPECT_STREQ(urlparams_value(list.get(), 0, &length), "va");
  // A borrowed side is the caller's very pointer, so the caller must keep those bytes alive as
  // long as the list uses them.
  EXPECT_EQ(urlparams_key(list.get(), 1, &length), key);
  EXPECT_EQ(urlparams_value(list.get(), 1, &length), value);
  EXPECT_EQ(length, 5);
  // Owned copies do not follow later changes of the caller's bytes; borrowed ones do.
  key[0] = 'N';
  EXPECT_EQ(format(list.get()), "nam=va&Name=value");
  list.reset();  // frees the copies only: the stack arrays were never handed to free
  EXPECT_STREQ(key, "Name");
}

TEST(UrlParams, AccessorsOnNullListsAndOutOfRangeIndexes) {
  List list = make_list();
  urlparams_add(list.get(), "k", "v");
  for (int32_t index : {-1, 1, 1000}) {
    // An odd starting value shows that a failed lookup leaves the caller's length untouched
    // instead of setting it to 0.
    int32_t length = 77;
    EXPECT_EQ(urlparams_key(list.get(), index, &length), nullptr);
    EXPECT_EQ(urlparams_value(list.get(), index, &length), nullptr);
    EXPECT_EQ(length, 77) << index;
  }
  // The length pointer is optional; a caller that needs only the text may pass null.
  EXPECT_STREQ(urlparams_key(list.get(), 0, nullptr), "k");
  int32_t length = 77;
  EXPECT_EQ(urlparams_key(nullptr, 0, &length), nullptr);
  EXPECT_EQ(length, 77);
  EXPECT_EQ(urlparams_length(nullptr), 0);
  // On a null list the adding calls report -1, while sorting, appending, merging and releasing
  // count it as nothing to do and return 0.
  EXPECT_EQ(urlparams_add(nullptr, "k", "v"), -1);
  EXPECT_EQ(urlparams_addBlob(nullptr, "k", 1, 0, "v", 1, 0), -1);
  EXPECT_EQ(urlparams_addint(nullptr, "k", 1), -1);
  EXPECT_EQ(urlparams_adddouble(nullptr, "k", 1.0), -1);
  EXPECT_EQ(urlparams_sort(nullptr), 0);
  EXPECT_EQ(urlparams_append(nullptr, nullptr), 0);
  EXPECT_EQ(urlparams_format(nullptr), nullptr);
  EXPECT_EQ(urlparams_merge(nullptr, list.get()), 0);
  EXPECT_EQ(urlparams_merge(list.get(), nullptr), 0);
  EXPECT_EQ(urlparams_release(nullptr), 0);
}

TEST(UrlParams, GrowsWithoutALimit) {
  List list = make_list();
  // A new list has no array yet; the first addition allocates it.
  EXPECT_EQ(list->capacity, 0);
  EXPECT_EQ(list->entries, nullptr);
  std::string expected;
  for (int32_t i = 0; i < 1000; i++) {
    ASSERT_EQ(urlparams_addint(list.get(), "n", i), 0);
    // Index 15 is the 16th entry, which just fills the first allocation of 16.
    if (i == 15) {
      EXPECT_EQ(list->capacity, 16);
    }
    if (i == 16) {
      EXPECT_EQ(list->capacity, 32);  // the 17th addition grows the array
    }
    expected += (i ? "&n=" : "n=") + std::to_string(i);
  }
  EXPECT_EQ(urlparams_length(list.get()), 1000);
  // Comparing the whole text shows that entries added before each growth were carried over
  // unchanged and in order.
  EXPECT_EQ(format(list.get()), expected);
}

TEST(UrlParams, FormatExamples) {
  struct Case {
    std::vector<std::pair<const char *, const char *>> entries;
    const char *formatted;
  };
  const Case cases[] = {
      {{{"method", "glinto.photos.search"}, {"text", "red fox"}}, "method=glinto.photos.search&text=red%20fox"},
      {{{"a", "x+y/z"}}, "a=x%2By%2Fz"},
      {{{"flag", nullptr}}, "flag"},
      {{{"flag", ""}}, "flag="},
      {{{"a", nullptr}, {"b", ""}, {nullptr, "c"}, {"d", "1"}}, "a&b=&=c&d=1"},
      {{{"na me", "v&=%"}}, "na%20me=v%26%3D%25"},
      {{}, "<null>"},  // an empty list formats to null, not to ""
  };
  for (const auto &c : cases) {
    List list = make_list();
    for (const auto &[k, v] : c.entries) ASSERT_EQ(urlparams_add(list.get(), k, v), 0);
    std::string formatted = format(list.get());
    EXPECT_EQ(formatted, c.formatted);
    // With a null buffer the call only measures, "&" and "=" included. An empty list measures 0,
    // although urlparams_format gives null for it.
    int32_t measured = urlparams_append(list.get(), nullptr);
    EXPECT_EQ(measured, c.entries.empty() ? 0 : static_cast<int32_t>(formatted.size())) << c.formatted;
  }
}

TEST(UrlParams, AppendWritesAfterTheBufferContent) {
  List list = make_list();
  urlparams_add(list.get(), "q", "a b");
  urlparams_add(list.get(), "n", nullptr);
  Nbuffer *b = Nbuffer_init(4);
  Nbuffer_append(b, "/path?", -1);
  // "q=a%20b" has seven bytes and "&n" two, so 9 is returned; with the six of "/path?" the buffer
  // then holds 15.
  EXPECT_EQ(urlparams_append(list.get(), b), 9);
  EXPECT_STREQ(Nbuffer_data(b), "/path?q=a%20b&n");
  EXPECT_EQ(Nbuffer_length(b), 15);
  Nbuffer_fini(b);
}

// Doubles are written with exactly six decimals and never with an exponent, so 1.5 gives
// "1.500000" and 0.0000004 rounds down to "0.000000".
TEST(UrlParams, NumbersAsText) {
  struct Case {
    // Lambdas without captures convert to this plain function pointer, which lets one table mix
    // integer and double additions.
    int32_t (*add)(urlparams *);
    const char *value;
  };
  const Case cases[] = {
      {[](urlparams *l) { return urlparams_addint(l, "k", -5); }, "-5"},
      {[](urlparams *l) { return urlparams_addint(l, "k", INT32_MIN); }, "-2147483648"},
      {[](urlparams *l) { return urlparams_adddouble(l, "k", 37.7749); }, "37.774900"},
      {[](urlparams *l) { return urlparams_adddouble(l, "k", 1.5); }, "1.500000"},
      {[](urlparams *l) { return urlparams_adddouble(l, "k", -122.4194); }, "-122.419400"},
      {[](urlparams *l) { return urlparams_adddouble(l, "k", 0.0000004); }, "0.000000"},
  };
  for (const auto &c : cases) {
    List list = make_list();
    ASSERT_EQ(c.add(list.get()), 0);
    EXPECT_STREQ(urlparams_value(list.get(), 0, nullptr), c.value);
  }
  // The largest double keeps all of its 309 integer digits.
  List list = make_list();
  ASSERT_EQ(urlparams_adddouble(list.get(), "k", 1.7976931348623157e308), 0);
  int32_t length = 0;
  const char *value = urlparams_value(list.get(), 0, &length);
  // 309 integer digits, the point and six decimals make 316 characters; a fixed buffer sized for
  // ordinary numbers would cut this off.
  EXPECT_EQ(length, 309 + 7);
  EXPECT_EQ(std::string_view(value, 4), "1797");
  EXPECT_EQ(std::string_view(value + 309), ".000000");
}

// Keys are compared as unsigned bytes, so 0xC3 (195) follows "z" (122), and a key that is a prefix
// of another comes first. Equal keys are ordered by value: null, then empty, then by bytes.
TEST(UrlParams, SortOrdersByRawKeyBytesThenShorterFirst) {
  using Entries = std::vector<std::pair<const char *, const char *>>;
  struct Case {
    const char *name;
    Entries in, out;
  };
  const Case cases[] = {
      {"prefix first", {{"b", "1"}, {"a", "2"}, {"ab", "3"}}, {{"a", "2"}, {"ab", "3"}, {"b", "1"}}},
      {"values do not move keys", {{"b", "a"}, {"a", "z"}}, {{"a", "z"}, {"b", "a"}}},
      {"unsigned bytes", {{"\xC3", "1"}, {"z", "2"}, {"Z", "3"}}, {{"Z", "3"}, {"z", "2"}, {"\xC3", "1"}}},
      {"raw, not encoded, bytes", {{"[", "1"}, {"A", "2"}}, {{"A", "2"}, {"[", "1"}}},  // "%5B" < "A"
      {"null key first", {{"a", "1"}, {nullptr, "2"}}, {{nullptr, "2"}, {"a", "1"}}},
      {"equal keys by value",
       {{"k", "b"}, {"k", nullptr}, {"k", "ab"}, {"k", ""}, {"k", "a"}},
       {{"k", nullptr}, {"k", ""}, {"k", "a"}, {"k", "ab"}, {"k", "b"}}},
  };
  for (const auto &c : cases) {
    List in = make_list();
    for (const auto &[k, v] : c.in) ASSERT_EQ(urlparams_add(in.get(), k, v), 0);
    // The expected order is built as a second list, so both sides pass through entries() and null
    // and empty compare alike.
    List out = make_list();
    for (const auto &[k, v] : c.out) ASSERT_EQ(urlparams_add(out.get(), k, v), 0);
    // The return value is the number of entries sorted.
    EXPECT_EQ(urlparams_sort(in.get()), static_cast<int32_t>(c.in.size()));
    EXPECT_EQ(entries(in.get()), entries(out.get())) << c.name;
  }
}

TEST(UrlParams, SortKeepsBorrowedAndOwnedEntriesIntact) {
  static const char borrowed_key[] = "m";
  List list = make_list();
  // Counting down from 40 gives 20 even numbers under "a" and 20 odd ones under "z", mixed before
  // the sort.
  for (int32_t i = 40; i > 0; i--) urlparams_addint(list.get(), i % 2 ? "z" : "a", i);
  urlparams_addBlob(list.get(), borrowed_key, 1, 1, "b", 1, 0);
  urlparams_sort(list.get());
  // The 20 "a" entries fill indexes 0 to 19, so "m" lands at 20. The address must still be the
  // caller's: sorting moves entries, not their bytes.
  EXPECT_EQ(urlparams_key(list.get(), 20, nullptr), borrowed_key);
  for (int32_t i = 0; i < 20; i++) EXPECT_STREQ(urlparams_key(list.get(), i, nullptr), "a");
}

TEST(UrlParams, MergeCopiesEvenBorrowedEntries) {
  List destination = make_list();
  urlparams_add(destination.get(), "first", "1");
  {
    // The source list and the strings it borrows from end with this block, so the destination is
    // read below when none of them exist any more.
    List source = make_list();
    std::string key = "k", value = std::string("v\0w", 3);
    urlparams_addBlob(source.get(), key.data(), 1, 1, value.data(), 3, 1);
    urlparams_add(source.get(), "flag", nullptr);
    urlparams_add(source.get(), nullptr, "x");
    EXPECT_EQ(urlparams_merge(destination.get(), source.get()), 3);
    key[0] = 'X';  // the source's owner takes its bytes back right after the merge
  }
  using Entries = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(entries(destination.get()),
            (Entries{{"first", "1"}, {"k", std::string("v\0w", 3)}, {"flag", "<null>"}, {"<null>", "x"}}));
  // Index 1 is the entry that was borrowed in the source; a flag copied along with it would leave
  // the destination pointing at a destroyed string.
  EXPECT_EQ(destination->entries[1].keyBorrowed, 0);

  List empty = make_list();
  // An empty source adds nothing and returns 0, and the four entries stay.
  EXPECT_EQ(urlparams_merge(destination.get(), empty.get()), 0);
  EXPECT_EQ(urlparams_length(destination.get()), 4);
  // Merging a list into itself doubles it.
  EXPECT_EQ(urlparams_merge(destination.get(), destination.get()), 4);
  // The list being read grows during this merge, so only the four entries present at the start may
  // be copied; eight is the result.
  EXPECT_EQ(format(destination.get()), "first=1&k=v%00w&flag&=x&first=1&k=v%00w&flag&=x");
}
