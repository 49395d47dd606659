/*
 * Checks how groups are created, set, read from the list and info replies, and merged. Two tables
 * pair each getter with the values expected from a list row and from an info reply, and several
 * tests walk them, so a new field needs a row there to be covered. Unknown values read as -1 or
 * null, and merging relies on this to tell what it may fill. Parsed and created groups are held by
 * Owned wrappers that release them, while rows and photos fetched from a list are borrowed and
 * must not be released.
 */
#include <glinto/model/group.h>
#include <glinto/model/photo.h>

#include <gtest/gtest.h>

#include <memory>

#include "model/json_fixture.h"
#include "model/model.h"
#include "support/owned.h"

namespace {

using glinto::test::json_fixture;
using glinto::test::json_text;

using Group = glinto::Owned<&glintoGroup_release>;
using GroupList = glinto::Owned<&glintoGroupList_release>;

// Null is how a text copy reports failure, so this makes every copy through the hook fail.
char *fail_copy(const char *) noexcept { return nullptr; }
// Declare it after the objects a test needs, since their texts are copied through the same hook.
// The hook is global and gets Nmem_strdup back at the end of the scope, even when an ASSERT leaves
// the test early.
struct FailingCopies {
  FailingCopies() { glinto::model::duplicate_text = fail_copy; }
  ~FailingCopies() { glinto::model::duplicate_text = Nmem_strdup; }
};

using IntGet = int32_t (*)(const glintoGroup *);
using TextGet = const char *(*)(const glintoGroup *);

// Builds the label and the getter from one word, so the two cannot disagree: IconFarm gives
// "IconFarm" and glintoGroup_getIconFarm. A misspelt field fails to compile.
#define INT_ROW(Name, row, info) \
  { #Name, glintoGroup_get##Name, row, info }
#define TEXT_ROW(Name, row, info) \
  { #Name, glintoGroup_get##Name, row, info }

// Every integer field: its value in the first row of group_list.json and in group_info.json.
const struct IntRow {
  const char *name;
  // Also serves as the key of the row: the creation test finds a field by comparing getter
  // pointers.
  IntGet get;
  // A -1 means that the reply leaves the field unknown. Privacy is -1 in a row but 3 in the info,
  // and EighteenPlus is the reverse, 0 and -1, so each reply has something the other lacks.
  int32_t row, info;
} kInts[] = {
    INT_ROW(IconFarm, 4, 4),
    INT_ROW(IconServer, 9864, 9864),
    INT_ROW(Privacy, -1, 3),
    INT_ROW(IsPoolModerated, -1, 0),
    INT_ROW(IsAdmin, 0, 0),
    INT_ROW(IsMember, 1, 1),
    INT_ROW(IsModerator, 0, 0),
    INT_ROW(EighteenPlus, 0, -1),
    INT_ROW(InvitationOnly, 0, -1),
    INT_ROW(ThrottleCount, 5, 5),
    INT_ROW(ThrottleRemaining, 3, 3),
    INT_ROW(MembersCount, 3, 3),
    INT_ROW(PoolCount, 5, 5),
    INT_ROW(TopicCount, 0, 0),
    INT_ROW(PhotosOk, 1, 1),
    INT_ROW(VideosOk, 0, 0),
    INT_ROW(ImagesOk, 1, 1),
    INT_ROW(ScreensOk, 1, 1),
    INT_ROW(ArtOk, 1, 1),
    INT_ROW(SafeOk, 1, 1),
    INT_ROW(ModerateOk, 1, 1),
    INT_ROW(RestrictedOk, 0, 0),
    INT_ROW(HasGeo, 1, 1),
};

const char kCover[] = "https://live.static.glinto.test/9/14400/5001_e9a3f2c9bf_z.jpg";

// Every text field, the same way.
const struct TextRow {
  const char *name;
  TextGet get;
  // Null means that the getter must return null for that reply.
  const char *row, *info;
} kTexts[] = {
    TEXT_ROW(Id, "20000001@N02", "20000001@N02"),
    TEXT_ROW(Name, "Street Photography", "Street Photography"),
    TEXT_ROW(Description, nullptr, "Candid moments from streets everywhere."),
    TEXT_ROW(Rules, nullptr, "No staged shots. One photo per day."),
    TEXT_ROW(Language, nullptr, "en-us"),
    TEXT_ROW(MemberRole, nullptr, "Member"),
    TEXT_ROW(ModeratorRole, nullptr, "Moderator"),
    TEXT_ROW(AdminRole, nullptr, "Admin"),
    TEXT_ROW(ThrottleMode, "day", "day"),
    TEXT_ROW(CoverPhotoUrl, kCover, kCover),
};

// An expected null is compared as a pointer, so an empty string does not pass for a missing text.
// The name tells which table row failed, as all rows share these two checks.
void expect_text(const char *actual, const char *expected, const char *name) {
  if (expected)
    EXPECT_STREQ(actual, expected) << name;
  else
    EXPECT_EQ(actual, nullptr) << name;
}

TEST(Group, CreateNeedsAnId) {
  // Both a null and an empty id are refused, while name and description may be null, as the next
  // call shows.
  EXPECT_EQ(glintoGroup_create(nullptr, "n", "d", 1, 2, 3, 4, 5), nullptr);
  EXPECT_EQ(glintoGroup_create("", "n", "d", 1, 2, 3, 4, 5), nullptr);
  Group g(glintoGroup_create("g1", nullptr, nullptr, 1, 2, 3, 4, 5));
  ASSERT_TRUE(g);
  EXPECT_EQ(glintoGroup_getName(g.get()), nullptr);
  EXPECT_EQ(glintoGroup_getPhotos(g.get()), nullptr);
  // The arguments land in their fields, and every other integer starts at -1.
  const struct {
    // The five numbers are all different, so two arguments stored in each other's fields would
    // show. Their order is icon farm, icon server, topic count, members count, pool count.
    IntGet get;
    int32_t value;
  } given[] = {
      {glintoGroup_getIconFarm, 1},     {glintoGroup_getIconServer, 2}, {glintoGroup_getTopicCount, 3},
      {glintoGroup_getMembersCount, 4}, {glintoGroup_getPoolCount, 5},
  };
  for (const auto &r : kInts) {
    // Assumes -1 unless the getter is among the given ones: IconServer is expected to be 2,
    // Privacy to be -1.
    int32_t expected = -1;
    for (const auto &a : given)
      if (a.get == r.get) expected = a.value;
    EXPECT_EQ(r.get(g.get()), expected) << r.name;
  }
  // Creation does not hand out a half-filled group: with copies failing it returns null.
  FailingCopies failing;
  EXPECT_EQ(glintoGroup_create("g1", "n", nullptr, 1, 2, 3, 4, 5), nullptr);
}

TEST(Group, SettersAndNullObjects) {
  Group g(glintoGroup_create("g1", "Name", "Text", -1, -1, -1, -1, -1));
  ASSERT_TRUE(g);
  glintoGroup *p = g.get();
  EXPECT_EQ(glintoGroup_setRules(p, "rules"), 0);
  EXPECT_EQ(glintoGroup_setLanguage(p, "fr"), 0);
  EXPECT_EQ(glintoGroup_setCoverPhotoUrl(p, "cover"), 0);
  // The order is admin, member, moderator, the same as the flags of setAccessInfo below.
  EXPECT_EQ(glintoGroup_setRoles(p, "boss", "crowd", "guard"), 0);
  // The mode sits between the two numbers: count 10, mode "week", remaining 7.
  EXPECT_EQ(glintoGroup_setThrottleInfo(p, 10, "week", 7), 0);
  EXPECT_EQ(glintoGroup_setInfo(p, 11, 12), 0);
  EXPECT_EQ(glintoGroup_setAccessInfo(p, 13, 14, 15), 0);
  EXPECT_EQ(glintoGroup_setPrivacy(p, 16, 17), 0);
  // Nine integers in a row are easy to mix up, and the compiler cannot tell them apart. Each gets
  // its own value from 18 to 26, and the table below ties every value to one getter.
  EXPECT_EQ(glintoGroup_setRestrictions(p, 18, 19, 20, 21, 22, 23, 24, 25, 26), 0);
  const struct {
    IntGet get;
    int32_t value;
  } ints[] = {
      {glintoGroup_getThrottleCount, 10},   {glintoGroup_getThrottleRemaining, 7},
      {glintoGroup_getEighteenPlus, 11},    {glintoGroup_getInvitationOnly, 12},
      {glintoGroup_getIsAdmin, 13},         {glintoGroup_getIsMember, 14},
      {glintoGroup_getIsModerator, 15},     {glintoGroup_getPrivacy, 16},
      {glintoGroup_getIsPoolModerated, 17}, {glintoGroup_getPhotosOk, 18},
      {glintoGroup_getVideosOk, 19},        {glintoGroup_getImagesOk, 20},
      {glintoGroup_getScreensOk, 21},       {glintoGroup_getArtOk, 22},
      {glintoGroup_getSafeOk, 23},          {glintoGroup_getModerateOk, 24},
      {glintoGroup_getRestrictedOk, 25},    {glintoGroup_getHasGeo, 26},
  };
  for (const auto &r : ints) EXPECT_EQ(r.get(p), r.value);
  const struct {
    TextGet get;
    const char *value;
  } texts[] = {
      {glintoGroup_getRules, "rules"},         {glintoGroup_getLanguage, "fr"},
      {glintoGroup_getCoverPhotoUrl, "cover"}, {glintoGroup_getAdminRole, "boss"},
      {glintoGroup_getMemberRole, "crowd"},    {glintoGroup_getModeratorRole, "guard"},
      {glintoGroup_getThrottleMode, "week"},   {glintoGroup_getName, "Name"},
      {glintoGroup_getDescription, "Text"},
  };
  for (const auto &r : texts) EXPECT_STREQ(r.get(p), r.value);

  // A null mode keeps the mode; null roles clear them.
  EXPECT_EQ(glintoGroup_setThrottleInfo(p, 1, nullptr, 2), 0);
  // Only the mode is kept; the same call did replace the count, from 10 to 1.
  EXPECT_STREQ(glintoGroup_getThrottleMode(p), "week");
  EXPECT_EQ(glintoGroup_getThrottleCount(p), 1);
  EXPECT_EQ(glintoGroup_setRoles(p, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(glintoGroup_getAdminRole(p), nullptr);
  // The same text given back is kept as one copy.
  EXPECT_EQ(glintoGroup_setRules(p, glintoGroup_getRules(p)), 0);
  EXPECT_STREQ(glintoGroup_getRules(p), "rules");

  // Reading from a null group gives the same answers as reading unknown fields, so a caller cannot
  // tell the two apart by the getters alone.
  for (const auto &r : kInts) EXPECT_EQ(r.get(nullptr), -1) << r.name;
  for (const auto &r : kTexts) EXPECT_EQ(r.get(nullptr), nullptr) << r.name;
  EXPECT_EQ(glintoGroup_getPhotos(nullptr), nullptr);
  // Each setter runs once while the array is filled, and the loop then checks all the results.
  const int32_t nulls[] = {
      glintoGroup_setRules(nullptr, "x"),
      glintoGroup_setLanguage(nullptr, "x"),
      glintoGroup_setCoverPhotoUrl(nullptr, "x"),
      glintoGroup_setRoles(nullptr, "a", "b", "c"),
      glintoGroup_setThrottleInfo(nullptr, 1, "m", 1),
      glintoGroup_setInfo(nullptr, 1, 1),
      glintoGroup_setAccessInfo(nullptr, 1, 1, 1),
      glintoGroup_setPrivacy(nullptr, 1, 1),
      glintoGroup_setRestrictions(nullptr, 1, 1, 1, 1, 1, 1, 1, 1, 1),
      glintoGroup_setPhotos(nullptr, nullptr),
  };
  for (int32_t r : nulls) EXPECT_EQ(r, -1);
  EXPECT_EQ(glintoGroup_retain(nullptr), nullptr);
  EXPECT_EQ(glintoGroup_release(nullptr), 0);

  // A group's text setters do not report a failed copy; the field is left null.
  FailingCopies failing;
  // The result is 0 and yet the earlier "rules" is gone. Only reading the field back reveals the
  // loss.
  EXPECT_EQ(glintoGroup_setRules(p, "again"), 0);
  EXPECT_EQ(glintoGroup_getRules(p), nullptr);
}

TEST(Group, ParsesListRows) {
  auto reply = json_fixture("group_list.json");
  GroupList list(glintoParseGroupList(reply.get()));
  ASSERT_TRUE(list);
  ASSERT_EQ(glintoGroupList_length(list.get()), 2);
  // Borrowed from the list, which has to outlive every use of it; so do the photos read from this
  // group.
  glintoGroup *g = glintoGroupList_get(list.get(), 0);
  for (const auto &r : kInts) EXPECT_EQ(r.get(g), r.row) << r.name;
  for (const auto &r : kTexts) expect_text(r.get(g), r.row, r.name);
  // The row's recent pool photos.
  glintoPhotoList *photos = glintoGroup_getPhotos(g);
  ASSERT_EQ(glintoPhotoList_length(photos), 3);
  EXPECT_STREQ(glintoPhoto_getId(glintoPhotoList_get(photos, 0)), "5025");
  // A throttle without count or remaining leaves them at -1 but gives its mode.
  glintoGroup *second = glintoGroupList_get(list.get(), 1);
  EXPECT_STREQ(glintoGroup_getThrottleMode(second), "none");
  EXPECT_EQ(glintoGroup_getThrottleCount(second), -1);
  EXPECT_EQ(glintoGroup_getThrottleRemaining(second), -1);
  // The first row has 0 here, so a value carried over from one row to the next would show.
  EXPECT_EQ(glintoGroup_getIsAdmin(second), 1);
}

TEST(Group, ListShapes) {
  const struct {
    const char *json;
    // -1 stands for a null result, meaning that the reply was malformed. 0 is a real but empty
    // list.
    int32_t length;
  } cases[] = {
      {R"({"stat": "ok"})", 0},                       // neither member: empty
      {R"({"groups": []})", -1},                      // not an object
      {R"({"groups": {"page": 1}})", -1},             // no "group"
      {R"({"groups": {"group": {"id": "g"}}})", -1},  // not an array
      {R"({"groups": {"group": []}})", 0},
      {R"({"pool": {"id": "g"}})", -1},
      {R"({"pool": [{"id": "g1"}, {"name": "no id"}, 7, {"nsid": "g2"}]})", 2},
      {R"({"groups": {"group": [{"id": ""}]}, "pool": [{"id": "g"}]})", 0},  // "groups" wins
      {R"([1, 2])", 0},
  };
  // The pool case has four entries and gives 2 groups: the one without an id and the bare 7 are
  // skipped, and "nsid" serves as an id. One bad entry therefore does not spoil the list, whereas
  // a container of the wrong type does.
  for (const auto &c : cases) {
    auto j = json_text(c.json);
    GroupList list(glintoParseGroupList(j.get()));
    if (c.length < 0) {
      EXPECT_FALSE(list) << c.json;
    } else {
      ASSERT_TRUE(list) << c.json;
      EXPECT_EQ(glintoGroupList_length(list.get()), c.length) << c.json;
    }
  }
  // A null reply still gives a list and not null, unlike the info parser, which returns null for
  // it.
  EXPECT_TRUE(GroupList(glintoParseGroupList(nullptr)));
}

TEST(Group, ListRowFallbacks) {
  // Each case reads a single field of a single row, so one piece of JSON appears twice when two of
  // its fields matter.
  struct Case {
    const char *json;
    IntGet get;
    int32_t expected;
  };
  // Number handling differs by field: "77" is read as an icon server, and "6" as a throttle count,
  // but text is not accepted for the icon farm, the members or the remaining throttle. Fields
  // inside "throttle" and "restrictions" are not looked up in the row itself when those are not
  // objects. A row's topic count is 0 even if the reply says 9, and its privacy is ignored.
  const Case cases[] = {
      {R"({"id": "g", "iconfarm": "4"})", glintoGroup_getIconFarm, -1},  // numbers only
      {R"({"id": "g", "iconserver": "77"})", glintoGroup_getIconServer, 77},
      {R"({"id": "g", "members": "3"})", glintoGroup_getMembersCount, -1},
      {R"({"id": "g", "admin": 1, "is_admin": 0})", glintoGroup_getIsAdmin, 1},  // rows say "admin"
      {R"({"id": "g", "topic_count": 9})", glintoGroup_getTopicCount, 0},
      {R"({"id": "g", "throttle": {"count": "6", "remaining": "2"}})", glintoGroup_getThrottleCount, 6},
      {R"({"id": "g", "throttle": {"count": "6", "remaining": "2"}})", glintoGroup_getThrottleRemaining, -1},
      {R"({"id": "g", "throttle": [5], "count": 5})", glintoGroup_getThrottleCount, -1},
      {R"({"id": "g", "restrictions": {"has_geo": 0, "art_ok": "1"}})", glintoGroup_getHasGeo, 0},
      {R"({"id": "g", "restrictions": {"has_geo": 0, "art_ok": "1"}})", glintoGroup_getArtOk, -1},
      {R"({"id": "g", "restrictions": "all", "has_geo": 1})", glintoGroup_getHasGeo, -1},
      {R"({"id": "g", "privacy": 3, "ispoolmoderated": 1})", glintoGroup_getPrivacy, -1},
  };
  for (const auto &c : cases) {
    auto j = json_text(c.json);
    auto reply = json_text("{}");
    // The "O" format takes a new reference to the row, so j still owns its own one and both can be
    // released. The packed array itself is handed over to the reply, as json_object_set_new steals
    // its value.
    json_object_set_new(reply.get(), "pool", json_pack("[O]", j.get()));
    GroupList list(glintoParseGroupList(reply.get()));
    // Stops before the next line would read from a row that was not made.
    ASSERT_EQ(glintoGroupList_length(list.get()), 1) << c.json;
    EXPECT_EQ(c.get(glintoGroupList_get(list.get(), 0)), c.expected) << c.json;
  }
  // "nsid" before "id", "name" before "title"; no description from a row.
  auto j = json_text(R"({"pool": [{"nsid": "n", "id": "i", "title": "T", "description": {"_content": "d"}},
                                  {"id": "i", "name": "N", "title": "T"}]})");
  GroupList list(glintoParseGroupList(j.get()));
  ASSERT_EQ(glintoGroupList_length(list.get()), 2);
  EXPECT_STREQ(glintoGroup_getId(glintoGroupList_get(list.get(), 0)), "n");
  EXPECT_STREQ(glintoGroup_getName(glintoGroupList_get(list.get(), 0)), "T");
  EXPECT_EQ(glintoGroup_getDescription(glintoGroupList_get(list.get(), 0)), nullptr);
  EXPECT_STREQ(glintoGroup_getName(glintoGroupList_get(list.get(), 1)), "N");
  // A row that makes no group lets go of its photos too (checked by the leak checker).
  auto orphan =
      json_text(R"({"pool": [{"photos": {"photo": [{"id": "1", "secret": "s", "server": "2", "farm": 3}]}}]})");
  GroupList none(glintoParseGroupList(orphan.get()));
  EXPECT_EQ(glintoGroupList_length(none.get()), 0);
}

TEST(Group, ParsesTheInfoReply) {
  auto reply = json_fixture("group_info.json");
  Group g(glintoGetGroup(reply.get()));
  ASSERT_TRUE(g);
  for (const auto &r : kInts) EXPECT_EQ(r.get(g.get()), r.info) << r.name;
  for (const auto &r : kTexts) expect_text(r.get(g.get()), r.info, r.name);
  // Null rather than an empty list, which lets a later merge fill in the photos of a row.
  EXPECT_EQ(glintoGroup_getPhotos(g.get()), nullptr);
}

TEST(Group, InfoFallbacks) {
  // This reply wraps most values in "_content", and the type inside counts too. Members wrapped
  // around 4 give 4, while the bare pool count of 5 gives -1. The unwrapped description and the
  // rules holding a number are null, and a privacy of "x" is -1.
  auto named = json_text(R"({"group": {"id": "g", "groupname": {"_content": "Wrapped"}, "members": {"_content": 4},
                                       "pool_count": 5, "description": "plain", "rules": {"_content": 3},
                                       "iconfarm": "2", "iconserver": "8", "privacy": {"_content": "x"}}})");
  Group g(glintoGetGroup(named.get()));
  ASSERT_TRUE(g);
  EXPECT_STREQ(glintoGroup_getName(g.get()), "Wrapped");
  EXPECT_EQ(glintoGroup_getMembersCount(g.get()), 4);
  EXPECT_EQ(glintoGroup_getPoolCount(g.get()), -1);  // counts are wrapped in this reply
  EXPECT_EQ(glintoGroup_getTopicCount(g.get()), -1);
  EXPECT_EQ(glintoGroup_getDescription(g.get()), nullptr);
  EXPECT_EQ(glintoGroup_getRules(g.get()), nullptr);
  EXPECT_EQ(glintoGroup_getIconFarm(g.get()), -1);
  // The icon server is again the one that accepts digits in a string; the icon farm "2" above
  // stays unknown.
  EXPECT_EQ(glintoGroup_getIconServer(g.get()), 8);
  EXPECT_EQ(glintoGroup_getPrivacy(g.get()), -1);
  EXPECT_EQ(glintoGroup_getThrottleMode(g.get()), nullptr);
  EXPECT_EQ(glintoGroup_getHasGeo(g.get()), -1);
  // A plain name wins over "groupname".
  auto plain = json_text(R"({"group": {"id": "g", "name": "Plain", "groupname": "Other"}})");
  Group p(glintoGetGroup(plain.get()));
  EXPECT_STREQ(glintoGroup_getName(p.get()), "Plain");

  // Without a "group" object and a non-empty id inside it there is no group at all.
  for (const char *bad :
       {R"({})", R"({"group": [1]})", R"({"group": {"name": "no id"}})", R"({"group": {"id": ""}})"}) {
    auto j = json_text(bad);
    EXPECT_FALSE(Group(glintoGetGroup(j.get()))) << bad;
  }
  EXPECT_EQ(glintoGetGroup(nullptr), nullptr);
}

TEST(Group, MergeFillsWhatTheTargetLacks) {
  auto rows = json_fixture("group_list.json");
  auto info = json_fixture("group_info.json");
  GroupList list(glintoParseGroupList(rows.get()));
  Group full(glintoGetGroup(info.get()));
  glintoGroup *row = glintoGroupList_get(list.get(), 0);
  // Known values of the row stay; the row's -1 fields and null texts come from the info.
  glintoGroup_setInfo(full.get(), 1, 1);
  ASSERT_EQ(glintoGroup_merge(row, full.get()), 0);
  EXPECT_STREQ(glintoGroup_getRules(row), "No staged shots. One photo per day.");
  EXPECT_STREQ(glintoGroup_getAdminRole(row), "Admin");
  EXPECT_STREQ(glintoGroup_getLanguage(row), "en-us");
  EXPECT_STREQ(glintoGroup_getDescription(row), "Candid moments from streets everywhere.");
  // Unknown in the row, so the info's 3 moves in. The next check is the same with 0: a known 0
  // fills a -1.
  EXPECT_EQ(glintoGroup_getPrivacy(row), 3);
  EXPECT_EQ(glintoGroup_getIsPoolModerated(row), 0);
  // The info group was set to 1 just before the merge, so the 0 here shows that the row's own
  // value won.
  EXPECT_EQ(glintoGroup_getEighteenPlus(row), 0);
  EXPECT_EQ(glintoGroup_getTopicCount(row), 0);

  // The other way the info group gets the row's photos in a list of its own, sharing them.
  ASSERT_EQ(glintoGroup_merge(full.get(), row), 0);
  // Borrowed from the info group and not from the row, so it stays valid when the row's list is
  // released below.
  glintoPhotoList *mine = glintoGroup_getPhotos(full.get());
  ASSERT_EQ(glintoPhotoList_length(mine), 3);
  // The lists differ but their elements are the same objects, so changing one list does not change
  // the other.
  EXPECT_NE(mine, glintoGroup_getPhotos(row));
  EXPECT_EQ(glintoPhotoList_get(mine, 1), glintoPhotoList_get(glintoGroup_getPhotos(row), 1));
  // Releases the rows, so row must not be used after this.
  list.reset();  // the row's release leaves the shared photos to the other list
  EXPECT_STREQ(glintoPhoto_getId(glintoPhotoList_get(mine, 1)), "5023");
}

TEST(Group, MergeRefusals) {
  Group a(glintoGroup_create("g1", nullptr, nullptr, -1, -1, -1, -1, -1));
  Group b(glintoGroup_create("g2", "B", nullptr, 3, 3, 3, 3, 3));
  EXPECT_EQ(glintoGroup_merge(a.get(), b.get()), -1);
  // The other group has a name and an icon farm that a has not; neither arrives, because different
  // ids stop the merge first.
  EXPECT_EQ(glintoGroup_getName(a.get()), nullptr);
  EXPECT_EQ(glintoGroup_getIconFarm(a.get()), -1);
  EXPECT_EQ(glintoGroup_merge(a.get(), nullptr), -1);
  EXPECT_EQ(glintoGroup_merge(nullptr, b.get()), -1);
  EXPECT_EQ(glintoGroup_merge(a.get(), a.get()), 0);
  // Flags at 0 are known: only -1 is filled.
  Group c(glintoGroup_create("g1", "C", nullptr, 0, -1, -1, -1, -1));
  // Against c this covers three cases: icon farm 0 meets 5 and stays 0, icon server -1 meets 6 and
  // becomes 6, and name "C" meets "D" and stays. Only the description has to be copied.
  Group d(glintoGroup_create("g1", "D", "desc", 5, 6, -1, -1, -1));
  {
    // The inner block puts the working copy function back as soon as the merge is done.
    FailingCopies failing;
    EXPECT_EQ(glintoGroup_merge(c.get(), d.get()), -1);  // the description could not be copied
  }
  EXPECT_EQ(glintoGroup_getIconFarm(c.get()), 0);
  EXPECT_EQ(glintoGroup_getIconServer(c.get()), 6);  // merged all the same
  EXPECT_STREQ(glintoGroup_getName(c.get()), "C");
  EXPECT_EQ(glintoGroup_getDescription(c.get()), nullptr);
}

}  // namespace
