/*
 * Checks how JSON replies become C values: the status envelope, single fields, page cursors and
 * batch error lists. A test parses literal text or a fixture into an owning handle, passes the raw
 * pointer to the glinto functions and compares what comes back while that handle is still in
 * scope. Numbers that are missing or cannot be read are expected as -1, missing strings and
 * objects as null. Cursors and error lists go into Owned wrappers tied to their release functions,
 * while the error info built directly near the end is retained and released by hand.
 */
#include <glinto/model/reply.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/json_fixture.h"
#include "support/owned.h"

namespace {

using glinto::test::json_fixture;
using glinto::test::json_text;

using Cursor = glinto::Owned<&glintoCursor_release>;
using ErrorList = glinto::Owned<&glintoErrorInfoList_release>;

TEST(Reply, Envelope) {
  auto failed = json_text(R"({"stat": "fail", "code": 98, "message": "Invalid auth token"})");
  EXPECT_STREQ(glintoGetResultStat(failed.get()), "fail");
  EXPECT_STREQ(glintoGetResultMessage(failed.get()), "Invalid auth token");
  EXPECT_EQ(glintoGetResultCode(failed.get()), 98);
  // The code has to be a JSON number: "98" in quotes gives -1, the same as no code at all. The
  // cursor counts further down are more lenient and do accept digits in a string.
  auto digits = json_text(R"({"stat": "fail", "code": "98"})");
  EXPECT_EQ(glintoGetResultCode(digits.get()), -1);
  auto ok = json_text(R"({"stat": "ok"})");
  EXPECT_EQ(glintoGetResultCode(ok.get()), -1);
  EXPECT_EQ(glintoGetResultMessage(ok.get()), nullptr);
  EXPECT_EQ(glintoGetResultStat(nullptr), nullptr);
  EXPECT_EQ(glintoGetResultCode(nullptr), -1);
}

TEST(Reply, SingleValues) {
  struct Case {
    const char *json;
    int32_t remaining;
    const char *url;
  };
  // Both getters run on each row, so a row about one of them also expects the other's "nothing
  // found" value. For the URL a top-level string wins, then the _content of a top-level object,
  // then a string under guestpass. A top-level 5 is passed over and the guestpass string is used,
  // but an object under guestpass is not unwrapped.
  const Case cases[] = {
      {R"({"import": {"remaining": 12}})", 12, nullptr},
      {R"({"import": {"remaining": "12"}})", -1, nullptr},
      {R"({"import": {}})", -1, nullptr},
      {R"({"import": 12})", -1, nullptr},
      {R"({"url": "https://a.example/"})", -1, "https://a.example/"},
      {R"({"url": {"_content": "https://w.example/"}})", -1, "https://w.example/"},
      {R"({"url": "https://top/", "guestpass": {"url": "https://pass/"}})", -1, "https://top/"},
      {R"({"url": 5, "guestpass": {"url": "https://pass/"}})", -1, "https://pass/"},
      {R"({"guestpass": {"url": {"_content": "x"}}})", -1, nullptr},
  };
  for (const auto &c : cases) {
    auto j = json_text(c.json);
    EXPECT_EQ(glintoGetImportRemainingCount(j.get()), c.remaining) << c.json;
    const char *url = glintoGetServiceConnectUrl(j.get());
    if (c.url)
      EXPECT_STREQ(url, c.url) << c.json;
    else
      EXPECT_EQ(url, nullptr) << c.json;
  }
  EXPECT_EQ(glintoGetServiceConnectUrl(nullptr), nullptr);
}

TEST(Reply, CursorCreateKeepsTheArgumentOrder) {
  // Four different numbers, so two swapped arguments cannot go unnoticed.
  Cursor c(glintoCursor_create(100, 4, 2, 25));
  ASSERT_TRUE(c);
  EXPECT_EQ(glintoCursor_getTotal(c.get()), 100);
  EXPECT_EQ(glintoCursor_getPages(c.get()), 4);
  EXPECT_EQ(glintoCursor_getPage(c.get()), 2);
  EXPECT_EQ(glintoCursor_getPerPage(c.get()), 25);
  for (auto get : {glintoCursor_getTotal, glintoCursor_getPages, glintoCursor_getPage, glintoCursor_getPerPage})
    EXPECT_EQ(get(nullptr), -1);
  // The retainer takes the creator's reference over: one release still destroys.
  EXPECT_EQ(glintoCursor_retain(c.get()), c.get());
  EXPECT_EQ(glintoCursor_retain(nullptr), nullptr);
}

TEST(Reply, CursorOfEachKindOfList) {
  struct Case {
    const char *json;
    // Selects which top-level keys are searched. Type 15, for example, takes contacts before
    // people and people before members, so a reply with people 1 and members 2 yields 1.
    int32_t type;
    // -1 is already a valid expectation here, for a cursor whose field was missing or unreadable,
    // so the absence of a cursor needs a different marker.
    int32_t total, pages, page, perPage;
  };  // total -2: no cursor
  // A cursor exists as soon as a matching key holds an object, even when its fields are unusable:
  // 5.0 and "4 " with its trailing space both read as -1. An array under photos gives no cursor.
  // Where both spellings occur, per_page wins over perpage, hence 25 and not 9.
  const Case cases[] = {
      {R"({"photos": {"total": 100, "pages": 4, "page": 2, "perpage": 25}})", 3, 100, 4, 2, 25},
      {R"({"photos": {"total": "100", "pages": "4", "page": "2", "per_page": "25", "perpage": 9}})", 8, 100, 4, 2, 25},
      {R"({"photoset": {"total": 7}})", 16, 7, -1, -1, -1},
      {R"({"photo": {"page": 1}})", 3, -1, -1, 1, -1},
      {R"({"photos": [1], "photoset": {"total": 7}})", 3, -2, 0, 0, 0},
      {R"({"galleries": {"total": 3}})", 12, 3, -1, -1, -1},
      {R"({"comments": {"total": 2}})", 13, 2, -1, -1, -1},
      {R"({"photosets": {"total": 5}})", 14, 5, -1, -1, -1},
      {R"({"members": {"total": "2", "perpage": 50}})", 15, 2, -1, -1, 50},
      {R"({"people": {"total": 1}, "members": {"total": 2}})", 15, 1, -1, -1, -1},
      {R"({"contacts": {"total": 4}, "people": {"total": 1}})", 15, 4, -1, -1, -1},
      {R"({"groups": {"total": 6}})", 17, 6, -1, -1, -1},
      {R"({"items": {"total": 8}})", 18, 8, -1, -1, -1},
      {R"({"members": {"total": 2}})", 7, -2, 0, 0, 0},
      {R"({"photos": {"total": 2}})", 12, -2, 0, 0, 0},
      {R"({"stat": "ok"})", 3, -2, 0, 0, 0},
      {R"({"photos": {"total": 5.0, "pages": "4 "}})", 3, -1, -1, -1, -1},
  };
  for (const auto &c : cases) {
    auto j = json_text(c.json);
    Cursor cursor(glintoGetCursorInfo(j.get(), c.type));
    if (c.total == -2) {
      EXPECT_FALSE(cursor) << c.json;
      continue;
    }
    ASSERT_TRUE(cursor) << c.json;
    EXPECT_EQ(glintoCursor_getTotal(cursor.get()), c.total) << c.json;
    EXPECT_EQ(glintoCursor_getPages(cursor.get()), c.pages) << c.json;
    EXPECT_EQ(glintoCursor_getPage(cursor.get()), c.page) << c.json;
    EXPECT_EQ(glintoCursor_getPerPage(cursor.get()), c.perPage) << c.json;
  }
  EXPECT_EQ(glintoGetCursorInfo(nullptr, 3), nullptr);
}

TEST(Reply, CursorOfFixtureReplies) {
  // The expected numbers below mirror the fixture files, so an edit to a fixture has to be matched
  // here.
  auto members = json_fixture("group_members.json");
  Cursor m(glintoGetCursorInfo(members.get(), 15));
  ASSERT_TRUE(m);
  EXPECT_EQ(glintoCursor_getPerPage(m.get()), 50);
  EXPECT_EQ(glintoCursor_getTotal(m.get()), 2);
  auto contacts = json_fixture("contacts_list.json");
  Cursor c(glintoGetCursorInfo(contacts.get(), 15));
  ASSERT_TRUE(c);
  EXPECT_EQ(glintoCursor_getTotal(c.get()), 3);
  EXPECT_EQ(glintoCursor_getPerPage(c.get()), 1000);
}

// Copies the ids out so they can be compared as a vector. The list still belongs to the info and
// is not released here. A null list has length 0 and gives an empty vector, but a slot inside the
// length must hold a C string, because std::string cannot be built from null.
std::vector<std::string> ids_of(const glintoErrorInfo *info) {
  std::vector<std::string> ids;
  NArray *list = glintoErrorInfo_getIds(info);
  for (int32_t i = 0; i < NArray_length(list); i++) ids.emplace_back(static_cast<const char *>(NArray_get(list, i)));
  return ids;
}

TEST(Reply, BatchErrors) {
  auto reply = json_fixture("batch_errors.json");
  ErrorList list(glintoParseErrorInfoList(reply.get()));
  ASSERT_TRUE(list);
  ASSERT_EQ(glintoErrorInfoList_length(list.get()), 2);
  // Entries are borrowed from the list, so only the list is released.
  glintoErrorInfo *first = glintoErrorInfoList_get(list.get(), 0);
  EXPECT_EQ(glintoErrorInfo_getCode(first), 5);
  EXPECT_STREQ(glintoErrorInfo_getMessage(first), "Photo not found");
  EXPECT_EQ(ids_of(first), (std::vector<std::string>{"101", "102"}));
  glintoErrorInfo *last = glintoErrorInfoList_get(list.get(), 1);
  EXPECT_EQ(glintoErrorInfo_getCode(last), 8);
  EXPECT_EQ(ids_of(last), (std::vector<std::string>{"105"}));

  // No list at all, rather than an empty one, when the code array is empty or missing, when code
  // or codes has the wrong JSON type, or when the root is an array.
  for (const char *none : {R"({"codes": {"code": []}})", R"({"codes": {"code": {"_content": 1}}})", R"({"codes": []})",
                           R"({"stat": "ok"})", "[]"}) {
    auto j = json_text(none);
    EXPECT_EQ(glintoParseErrorInfoList(j.get()), nullptr) << none;
  }
  // Entries that all fail still give a list.
  auto empty = json_text(R"({"codes": {"code": [{"_content": 1, "message": "m", "photo_ids": [2]}]}})");
  ErrorList e(glintoParseErrorInfoList(empty.get()));
  ASSERT_TRUE(e);
  // The entry still counts although its photo_ids holds only the number 2, from which no id is
  // taken.
  EXPECT_EQ(glintoErrorInfoList_length(e.get()), 1);
  EXPECT_TRUE(ids_of(glintoErrorInfoList_get(e.get(), 0)).empty());
}

// Element release function for ids made with Nmem_strdup, which have to go back through Nmem_free.
void free_text(void *text) { Nmem_free(text); }

TEST(Reply, ErrorInfoCreateTakesTheIdsOver) {
  // Builds a fresh list per call, because create consumes its argument even when it fails; sharing
  // one list between the calls would release it twice.
  auto ids = [] {
    NArray *a = NArray_create();
    NArray_setElementReleaseFunc(a, free_text);
    NArray_append(a, Nmem_strdup("1"));
    return a;
  };
  // Every failure releases the list (the leak checker sees the rest).
  EXPECT_EQ(glintoErrorInfo_create(1, nullptr, ids()), nullptr);
  EXPECT_EQ(glintoErrorInfo_create(1, "", ids()), nullptr);
  EXPECT_EQ(glintoErrorInfo_create(1, "m", nullptr), nullptr);
  glintoErrorInfo *info = glintoErrorInfo_create(3, "m", ids());
  ASSERT_TRUE(info);
  EXPECT_EQ(ids_of(info), (std::vector<std::string>{"1"}));
  EXPECT_EQ(glintoErrorInfo_getCode(nullptr), -1);
  EXPECT_EQ(glintoErrorInfo_getMessage(nullptr), nullptr);
  EXPECT_EQ(glintoErrorInfo_getIds(nullptr), nullptr);
  // As with the cursor, the first retain takes over the creator's reference and only the second
  // adds a holder. Two releases therefore balance the two retains, and the info is still readable
  // between them.
  EXPECT_EQ(glintoErrorInfo_retain(info), info);
  EXPECT_EQ(glintoErrorInfo_retain(info), info);  // a second holder
  glintoErrorInfo_release(info);
  EXPECT_EQ(glintoErrorInfo_getCode(info), 3);
  glintoErrorInfo_release(info);
}

}  // namespace
