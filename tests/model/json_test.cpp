/*
 * Checks the readers that fetch a typed value from a JSON object by name, and the one-pass member
 * walk. The table tests read each listed name of kMembers twice, through the strict reader and
 * through its generic or content counterpart, so a row shows where the two part ways. A refused
 * number gives the fallback -1, a refused text gives null. For the walk, json_object_get supplies
 * the expected answers.
 */
#include <glinto/client/json.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "json/member_walk.h"
#include "support/owned.h"

namespace {

using Json = glinto::OwnedJson;

// With flags 0 jansson accepts only an array or object as the root. A failed parse is reported but
// yields a null handle, and the test runs on.
Json parse(const char *text) {
  json_error_t error;
  Json value(json_loads(text, 0, &error));
  EXPECT_TRUE(value) << text << ": " << error.text;
  return value;
}

// One object holding a member of every kind the service sends.
const char *const kMembers = R"({
  "int": 5, "big": 4294967301, "neg": -7, "real": 5.0, "digits": "5", "zeros": "007",
  "five_a": "5a", "empty": "", "minus": "-5", "blank": " 5", "trail": "5 ", "point": "5.0",
  "long": "12345678901", "yes": true, "no": false, "null": null,
  "exp": "1e3", "lead": " 2.5", "sign": "-", "letters": "abc", "num_text": "3", "suffix": "2.5kg",
  "plain": "a", "wrapped": {"_content": "a"}, "wrapped_num": {"_content": 1}, "obj": {}, "arr": [1],
  "": 9
})";

TEST(Json, IntegerHelpers) {
  Json j = parse(kMembers);
  struct Case {
    const char *name;
    int32_t integer, generic;
  };
  // Integers keep their low 32 bits: big is 2^32 + 5 and reads as 5. The generic reader also takes
  // a string made wholly of digits, so "007" gives 7, but a sign, blank, point or letter turns it
  // down. The real 5.0 is refused although whole, and so is the empty name, although kMembers
  // stores 9 under it.
  const Case cases[] = {
      {"int", 5, 5},
      {"big", 5, 5},
      {"neg", -7, -7},
      {"real", -1, -1},
      {"digits", -1, 5},
      {"zeros", -1, 7},
      {"five_a", -1, -1},
      {"empty", -1, -1},
      {"minus", -1, -1},
      {"blank", -1, -1},
      {"trail", -1, -1},
      {"point", -1, -1},
      {"yes", -1, -1},
      {"no", -1, -1},
      {"null", -1, -1},
      {"obj", -1, -1},
      {"arr", -1, -1},
      {"missing", -1, -1},
      {"", -1, -1},
      // 12345678901 mod 2^32 = 3755744309, which is -539222987 as a signed 32-bit value.
      {"long", -1, -539222987},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(JSON_getInteger(j.get(), c.name, -1), c.integer) << c.name;
    EXPECT_EQ(JSON_getGenericInteger(j.get(), c.name, -1), c.generic) << c.name;
  }
  EXPECT_EQ(JSON_parseGenericInteger(nullptr, 4), 4);
  EXPECT_EQ(JSON_parseGenericInteger(json_object_get(j.get(), "digits"), 4), 5);
}

TEST(Json, DoubleHelpers) {
  Json j = parse(kMembers);
  struct Case {
    const char *name;
    double plain, generic;
  };
  // Unlike the integer readers, the generic one here takes the number a string begins with: " 2.5"
  // may have a leading blank and "2.5kg" stops at the k. Without digits, as in "-", the fallback
  // comes back.
  const Case cases[] = {
      {"int", 5.0, 5.0},     {"real", 5.0, 5.0},   {"num_text", -1.0, 3.0}, {"exp", -1.0, 1000.0}, {"lead", -1.0, 2.5},
      {"suffix", -1.0, 2.5}, {"sign", -1.0, -1.0}, {"letters", -1.0, -1.0}, {"empty", -1.0, -1.0}, {"yes", -1.0, -1.0},
      {"null", -1.0, -1.0},  {"obj", -1.0, -1.0},  {"missing", -1.0, -1.0}, {"", -1.0, -1.0},
  };
  for (const auto &c : cases) {
    EXPECT_DOUBLE_EQ(JSON_getDouble(j.get(), c.name, -1.0), c.plain) << c.name;
    EXPECT_DOUBLE_EQ(JSON_getGenericDouble(j.get(), c.name, -1.0), c.generic) << c.name;
  }
}

TEST(Json, TextHelpers) {
  Json j = parse(kMembers);
  struct Case {
    const char *name;
    const char *string, *content;
  };
  // The content reader takes a plain string or an object whose _content is a string, so
  // wrapped_num, holding 1, gives null. An empty string stays distinct from a missing member.
  const Case cases[] = {
      {"plain", "a", "a"},           {"wrapped", nullptr, "a"}, {"wrapped_num", nullptr, nullptr},
      {"obj", nullptr, nullptr},     {"int", nullptr, nullptr}, {"empty", "", ""},
      {"missing", nullptr, nullptr}, {"", nullptr, nullptr},
  };
  for (const auto &c : cases) {
    const char *s = JSON_getString(j.get(), c.name), *w = JSON_getContent(j.get(), c.name);
    if (c.string)
      EXPECT_STREQ(s, c.string) << c.name;
    else
      EXPECT_EQ(s, nullptr) << c.name;
    if (c.content)
      EXPECT_STREQ(w, c.content) << c.name;
    else
      EXPECT_EQ(w, nullptr) << c.name;
  }
}

TEST(Json, GuardsAndNonObjects) {
  Json j = parse(kMembers);
  Json array = parse("[1, 2]");
  for (const json_t *object : {static_cast<const json_t *>(nullptr), static_cast<const json_t *>(array.get())}) {
    EXPECT_EQ(JSON_getInteger(object, "int", 3), 3);
    EXPECT_EQ(JSON_getGenericInteger(object, "int", 3), 3);
    EXPECT_EQ(JSON_getDouble(object, "int", 3.5), 3.5);
    EXPECT_EQ(JSON_getGenericDouble(object, "int", 3.5), 3.5);
    EXPECT_EQ(JSON_getString(object, "plain"), nullptr);
    EXPECT_EQ(JSON_getContent(object, "plain"), nullptr);
  }
  EXPECT_EQ(JSON_getInteger(j.get(), nullptr, 3), 3);
  EXPECT_EQ(JSON_getContent(j.get(), nullptr), nullptr);
}

// Names that share length, first, middle and last byte (abca, axca) land in one bucket;
// id, idx and i differ only in length.
#define WALKED_NAMES(X) X(id) X(idx) X(i) X(abca) X(axca) X(_content) X(can_comment) X(absent)
GLINTO_JSON_MEMBERS(WalkedNames, WALKED_NAMES)

// One walk finds exactly what json_object_get finds for every name of the set.
TEST(Json, MemberWalkFindsWhatLookupsFind) {
  // The first object includes a JSON null, which is a real json_t and not a null pointer. The
  // second is mostly near misses: ID differs in case, can_commentx and can_commen by one byte in
  // length.
  const char *const objects[] = {
      R"({"id": 1, "idx": "2", "i": null, "abca": [], "axca": {}, "_content": "c", "can_comment": 0})",
      R"({"axca": 1, "other": 2, "ID": 3, "": 4, "can_commentx": 5, "can_commen": 6})",
      R"({"abca": 1})",
      R"({})",
      R"([1, "id"])",
  };
  for (const char *text : objects) {
    Json j = parse(text);
    glinto::json::Members<WalkedNames> walked(j.get());
    for (int k = 0; k < WalkedNames::count; ++k)
      EXPECT_EQ(walked[static_cast<WalkedNames::Key>(k)], json_object_get(j.get(), WalkedNames::keys[k]))
          << text << " " << WalkedNames::keys[k];
  }
  // A key whose bytes go on past a name's is another key.
  Json nul(json_object());
  // The length 4 counts i, d, the zero byte and x. A comparison that stopped at the zero byte
  // would take this key for id.
  json_object_setn_new(nul.get(), "id\0x", 4, json_integer(1));
  EXPECT_EQ(glinto::json::Members<WalkedNames>(nul.get())[WalkedNames::id], nullptr);
  Json text(json_string("id"));
  EXPECT_EQ(glinto::json::Members<WalkedNames>(text.get())[WalkedNames::id], nullptr);
  EXPECT_EQ(glinto::json::Members<WalkedNames>(nullptr)[WalkedNames::id], nullptr);
}

}  // namespace
