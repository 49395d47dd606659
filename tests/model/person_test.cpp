/*
 * Exercises the person model through its C functions: creation, accessors, parsing of single and
 * list replies, copy and merge. The tables kInts and kTexts tie each setter and getter to the
 * value expected from person_info.json, so the accessor, parse and copy tests loop over the same
 * rows. An unset integer reads as -1, an unset text as null and an unset first date as 0, and the
 * fallback and merge tests depend on telling these from real values. Out-of-memory paths are
 * reached by swapping the duplicate_text hook for the length of a scope.
 */
#include <glinto/model/person.h>

#include <gtest/gtest.h>

#include "model/json_fixture.h"
#include "model/model.h"
#include "support/owned.h"

namespace {

using glinto::test::json_fixture;
using glinto::test::json_text;

using Person = glinto::Owned<&glintoPerson_release>;
using PersonList = glinto::Owned<&glintoPersonList_release>;

using IntSet = int32_t (*)(glintoPerson *, int32_t);
using IntGet = int32_t (*)(const glintoPerson *);
using TextSet = int32_t (*)(glintoPerson *, const char *);
using TextGet = const char *(*)(const glintoPerson *);

// One spelling of Name yields the label, the setter and the getter, so a row cannot pair accessors
// of different fields, and a misspelt field does not compile.
#define INT_ROW(Name, parsed) \
  { #Name, glintoPerson_set##Name, glintoPerson_get##Name, parsed }
#define TEXT_ROW(Name, parsed) \
  { #Name, glintoPerson_set##Name, glintoPerson_get##Name, parsed }

// Every integer field, with its value in the people-info fixture.
const struct IntRow {
  const char *name;
  IntSet set;
  IntGet get;
  // None of the rows uses -1 here, so a field the parser left unset cannot pass by accident.
  int32_t parsed;
} kInts[] = {
    INT_ROW(AlbumsCount, 17),     INT_ROW(CoverPhotoFarm, 66), INT_ROW(CoverPhotoServer, 65535),
    INT_ROW(FavoritesCount, 301), INT_ROW(Follower, 120),      INT_ROW(Following, 44),
    INT_ROW(GroupsAdminCount, 2), INT_ROW(GroupsCount, 6),     INT_ROW(IconFarm, 8),
    INT_ROW(IconServer, 7338),    INT_ROW(IsContact, 1),       INT_ROW(IsFamily, 1),
    INT_ROW(IsFriend, 0),         INT_ROW(IsIgnored, 0),       INT_ROW(IsPro, 1),
    INT_ROW(PhotosCount, 1234),   INT_ROW(PhotosViews, 5550),
};

// Every text field but the nsid, with its value in the people-info fixture.
const struct TextRow {
  const char *name;
  TextSet set;
  TextGet get;
  const char *parsed;
} kTexts[] = {
    TEXT_ROW(CoverPhotoUrl, "https://c.example/cover_z.jpg"),
    TEXT_ROW(Description, "Foxes & rivers"),
    TEXT_ROW(Gender, "F"),
    TEXT_ROW(IconUrlDefault, "https://i.example/d.jpg"),
    TEXT_ROW(IconUrlLarge, "https://i.example/l.jpg"),
    TEXT_ROW(IconUrlMedium, "https://i.example/m.jpg"),
    TEXT_ROW(IconUrlRetina, "https://i.example/r.jpg"),
    TEXT_ROW(IconUrlSmall, "https://i.example/s.jpg"),
    TEXT_ROW(Location, "Leeds, United Kingdom"),
    TEXT_ROW(PhotosFirstDateTaken, "2004-08-12 21:58:18"),
    TEXT_ROW(RealName, "Ruth Reddy"),
    TEXT_ROW(TimeZoneLabel, "GMT: Dublin, Edinburgh, Lisbon, London"),
    TEXT_ROW(TimeZoneOffset, "+00:00"),
    TEXT_ROW(UserName, "reddy"),
    TEXT_ROW(WebsiteName, "Red river"),
    TEXT_ROW(WebsiteUrl, "https://red.example/"),
};

char *fail_copy(const char *) noexcept { return nullptr; }
// Text copies fail from the declaration to the end of the scope, so declare it after any set-up
// that has to copy text. The destructor also runs when an ASSERT leaves the test early. It
// installs Nmem_strdup and not a saved value, so a nested instance would end the outer one's
// effect.
struct FailingCopies {
  FailingCopies() { glinto::model::duplicate_text = fail_copy; }
  ~FailingCopies() { glinto::model::duplicate_text = Nmem_strdup; }
};

// Creation insists on a non-empty nsid, but the setter does not, so a person can lose its identity
// later. Merge has to cope with that.
TEST(Person, CreateNeedsAnNsid) {
  EXPECT_EQ(glintoPerson_create(nullptr), nullptr);
  EXPECT_EQ(glintoPerson_create(""), nullptr);
  Person p(glintoPerson_create("1@N01"));
  ASSERT_TRUE(p);
  EXPECT_STREQ(glintoPerson_getNsid(p.get()), "1@N01");
  EXPECT_EQ(glintoPerson_setNsid(p.get(), nullptr), 0);  // any text, null included
  EXPECT_EQ(glintoPerson_getNsid(p.get()), nullptr);
}

TEST(Person, EveryAccessor) {
  Person p(glintoPerson_create("1@N01"));
  for (const auto &r : kInts) {
    // The rows before this one have already been set to 3, so reading -1 here also shows that no
    // earlier setter wrote into this field.
    EXPECT_EQ(r.get(p.get()), -1) << r.name;
    EXPECT_EQ(r.get(nullptr), -1) << r.name;
    EXPECT_EQ(r.set(nullptr, 3), -1) << r.name;
    EXPECT_EQ(r.set(p.get(), 3), 0) << r.name;
    EXPECT_EQ(r.get(p.get()), 3) << r.name;
  }
  for (const auto &r : kTexts) {
    EXPECT_EQ(r.get(p.get()), nullptr) << r.name;
    EXPECT_EQ(r.get(nullptr), nullptr) << r.name;
    EXPECT_EQ(r.set(nullptr, "x"), -1) << r.name;
    EXPECT_EQ(r.set(p.get(), r.name), 0) << r.name;
    EXPECT_STREQ(r.get(p.get()), r.name) << r.name;
  }
  EXPECT_EQ(glintoPerson_getPhotosFirstDate(p.get()), 0);
  EXPECT_EQ(glintoPerson_getPhotosFirstDate(nullptr), 0);
  EXPECT_EQ(glintoPerson_setPhotosFirstDate(nullptr, 1), -1);
  // This is above 2147483647, the largest signed 32-bit value; a field of that width would give
  // back -192522496.
  EXPECT_EQ(glintoPerson_setPhotosFirstDate(p.get(), 4102444800LL), 0);
  EXPECT_EQ(glintoPerson_getPhotosFirstDate(p.get()), 4102444800LL);
  // Every text field reports a failed copy.
  FailingCopies failing;
  // The fields still hold the names stored above. A failed copy drops the old text as well,
  // leaving null and not the previous value.
  for (const auto &r : kTexts) {
    EXPECT_EQ(r.set(p.get(), "y"), -1) << r.name;
    EXPECT_EQ(r.get(p.get()), nullptr) << r.name;
  }
}

// glintoParsePerson takes the whole reply and finds the person in it, while parseGlintoPersonJson,
// used further down, takes the person object itself.
TEST(Person, ParsesThePeopleInfoReply) {
  auto reply = json_fixture("person_info.json");
  Person p(glintoParsePerson(reply.get()));
  ASSERT_TRUE(p);
  EXPECT_STREQ(glintoPerson_getNsid(p.get()), "12037949754@N01");
  for (const auto &r : kInts) EXPECT_EQ(r.get(p.get()), r.parsed) << r.name;
  for (const auto &r : kTexts) EXPECT_STREQ(r.get(p.get()), r.parsed) << r.name;
  EXPECT_EQ(glintoPerson_getPhotosFirstDate(p.get()), 1093566950);
}

TEST(Person, FieldFallbacks) {
  struct Case {
    const char *json;
    IntGet get;
    int32_t expected;
  };
  // A second key is consulted only when the first gives no usable number. A contact of -1 equals
  // the unset value, so user_contact decides, whereas 0 is an answer and stands. The family value
  // "x" is not a number, so user_family supplies the 0. The count inside photos is read only in
  // its _content wrapping: "4" wrapped wins over 31, a bare 4 is ignored and leaves -1.
  const Case cases[] = {
      {R"({"id": "a", "contact": -1, "user_contact": 1})", glintoPerson_getIsContact, 1},
      {R"({"id": "a", "contact": 0, "user_contact": 1})", glintoPerson_getIsContact, 0},
      {R"({"id": "a", "user_friend": "1"})", glintoPerson_getIsFriend, 1},
      {R"({"id": "a", "family": "x", "user_family": 0})", glintoPerson_getIsFamily, 0},
      {R"({"id": "a", "reverse_contacts_count": 9})", glintoPerson_getFollower, 9},
      {R"({"id": "a", "reverse_contacts": 3, "reverse_contacts_count": 9})", glintoPerson_getFollower, 3},
      {R"({"id": "a", "public_photo_count": 31})", glintoPerson_getPhotosCount, 31},
      {R"({"id": "a", "photos": {"count": {"_content": "4"}}, "public_photo_count": 31})", glintoPerson_getPhotosCount,
       4},
      {R"({"id": "a", "photos": {"count": 4}})", glintoPerson_getPhotosCount, -1},
      {R"({"id": "a", "iconfarm": 5.0})", glintoPerson_getIconFarm, -1},
  };
  for (const auto &c : cases) {
    auto j = json_text(c.json);
    Person p(parseGlintoPersonJson(j.get()));
    ASSERT_TRUE(p) << c.json;
    EXPECT_EQ(c.get(p.get()), c.expected) << c.json;
  }
}

TEST(Person, IdentityAndWrappedTexts) {
  // Here nsid wins over id, and a text may come plain or wrapped. Containers of the wrong type, a
  // string for iconurls and an array for profile_website, leave their fields unset without failing
  // the parse. The date "12a" is not all digits and gives 0.
  auto both = json_text(R"({"nsid": "n", "id": "i", "username": "plain", "realname": {"_content": "Wrapped"},
                            "iconurls": "none", "profile_website": ["x"],
                            "photos": {"firstdate": {"_content": "12a"}}})");
  Person p(parseGlintoPersonJson(both.get()));
  ASSERT_TRUE(p);
  EXPECT_STREQ(glintoPerson_getNsid(p.get()), "n");
  EXPECT_STREQ(glintoPerson_getUserName(p.get()), "plain");
  EXPECT_STREQ(glintoPerson_getRealName(p.get()), "Wrapped");
  EXPECT_EQ(glintoPerson_getIconUrlSmall(p.get()), nullptr);
  EXPECT_EQ(glintoPerson_getWebsiteName(p.get()), nullptr);
  EXPECT_EQ(glintoPerson_getPhotosFirstDate(p.get()), 0);

  auto idOnly = json_text(R"({"id": "i"})");
  Person q(parseGlintoPersonJson(idOnly.get()));
  ASSERT_TRUE(q);
  EXPECT_STREQ(glintoPerson_getNsid(q.get()), "i");

  // Identity must be a non-empty string, so the number 5 does not count as an nsid.
  for (const char *bad : {R"({"username": "x"})", R"({"nsid": ""})", R"({"nsid": 5})", "[]"}) {
    auto j = json_text(bad);
    EXPECT_EQ(parseGlintoPersonJson(j.get()), nullptr) << bad;
  }
  EXPECT_EQ(parseGlintoPersonJson(nullptr), nullptr);
}

// The same reply parses in ParsesThePeopleInfoReply, so the null comes from the failed copies: the
// parser gives a complete person or none.
TEST(Person, FailedCopyFailsTheParse) {
  auto reply = json_fixture("person_info.json");
  FailingCopies failing;
  EXPECT_EQ(glintoParsePerson(reply.get()), nullptr);
}

TEST(Person, UserOfALoginReply) {
  auto reply = json_fixture("login_user.json");
  Person p(glintoParsePerson(reply.get()));  // no "person": falls back to "user"
  ASSERT_TRUE(p);
  EXPECT_STREQ(glintoPerson_getNsid(p.get()), "31@N01");
  EXPECT_STREQ(glintoPerson_getUserName(p.get()), "elm");
  for (const char *bad : {R"({"user": {"username": {"_content": "x"}}})", R"({"user": "31@N01"})", R"({})"}) {
    auto j = json_text(bad);
    EXPECT_EQ(glintoGetUser(j.get()), nullptr) << bad;
    EXPECT_EQ(glintoParsePerson(j.get()), nullptr) << bad;
  }
  // A "person" object without identity does not fall back.
  auto j = json_text(R"({"person": {"username": "x"}, "user": {"id": "u"}})");
  EXPECT_EQ(glintoParsePerson(j.get()), nullptr);
}

TEST(Person, Lists) {
  auto contacts = json_fixture("contacts_list.json");
  PersonList list(glintoParsePersonList(contacts.get()));
  ASSERT_TRUE(list);
  ASSERT_EQ(glintoPersonList_length(list.get()), 2);  // the element without identity is skipped
  glintoPerson *alder = glintoPersonList_get(list.get(), 0);
  EXPECT_STREQ(glintoPerson_getRealName(alder), "Ann Alder");
  EXPECT_EQ(glintoPerson_getIsContact(alder), 1);
  EXPECT_EQ(glintoPerson_getIsFamily(alder), 1);
  EXPECT_EQ(glintoPerson_getPhotosCount(alder), 31);
  EXPECT_EQ(glintoPerson_getIconServer(alder), 0);
  EXPECT_STREQ(glintoPerson_getUserName(glintoPersonList_get(list.get(), 1)), "birch");

  auto members = json_fixture("group_members.json");
  PersonList m(glintoParsePersonList(members.get()));
  ASSERT_EQ(glintoPersonList_length(m.get()), 2);
  EXPECT_STREQ(glintoPerson_getNsid(glintoPersonList_get(m.get(), 1)), "22@N01");

  struct Case {
    const char *json;
    int32_t length;
  };  // -1: no list
  // The rows fix the order in which containers are tried. An import whose members is an array or
  // object settles the result, even when empty, so the first row gives 0 despite the filled outer
  // list; the number 3 is passed over. Then people comes before contacts, but only as an object. A
  // members object without an array still gives an empty list, while a members array gives no
  // list.
  const Case cases[] = {
      {R"({"import": {"members": []}, "members": {"member": [{"nsid": "x"}]}})", 0},
      {R"({"import": {"members": {"person": [{"nsid": "a"}, {"nsid": "b"}]}}})", 2},
      {R"({"import": {"members": 3}, "members": {"member": [{"nsid": "x"}]}})", 1},
      {R"({"people": {"person": [{"nsid": "a"}]}, "contacts": {"contact": []}})", 1},
      {R"({"people": [], "contacts": {"contact": [{"nsid": "a"}, {"nsid": "b"}]}})", 2},
      {R"({"members": {"total": 0}})", 0},
      {R"({"members": {"person": {"nsid": "a"}, "contact": [{"nsid": "b"}]}})", 1},
      {R"({"members": []})", -1},
      {R"({"stat": "ok"})", -1},
  };
  for (const auto &c : cases) {
    auto j = json_text(c.json);
    PersonList l(glintoParsePersonList(j.get()));
    if (c.length < 0) {
      EXPECT_FALSE(l) << c.json;
    } else {
      ASSERT_TRUE(l) << c.json;
      EXPECT_EQ(glintoPersonList_length(l.get()), c.length) << c.json;
    }
  }
  // Null gives an empty list here, whereas parseGlintoPersonJson answers null with null.
  PersonList none(parseGlintoPersonListJson(nullptr));
  ASSERT_TRUE(none);
  EXPECT_EQ(glintoPersonList_length(none.get()), 0);
}

TEST(Person, CopyIsDeep) {
  auto reply = json_fixture("person_info.json");
  Person p(glintoParsePerson(reply.get()));
  Person c(glintoPerson_copy(p.get()));
  ASSERT_TRUE(c);
  for (const auto &r : kInts) EXPECT_EQ(r.get(c.get()), r.parsed) << r.name;
  for (const auto &r : kTexts) {
    EXPECT_STREQ(r.get(c.get()), r.parsed) << r.name;
    // Equal text at the same address would mean a shared buffer, which releasing both persons
    // would free twice.
    EXPECT_NE(r.get(c.get()), r.get(p.get())) << r.name;
  }
  EXPECT_EQ(glintoPerson_getPhotosFirstDate(c.get()), 1093566950);
  // The original goes first, so the nsid read next must belong to the copy. It is not in kTexts,
  // so the loop above did not cover it.
  p.reset();
  EXPECT_STREQ(glintoPerson_getNsid(c.get()), "12037949754@N01");
  EXPECT_EQ(glintoPerson_copy(nullptr), nullptr);
  FailingCopies failing;
  EXPECT_EQ(glintoPerson_copy(c.get()), nullptr);
}

TEST(Person, Merge) {
  auto reply = json_fixture("person_info.json");
  Person full(glintoParsePerson(reply.get()));
  Person t(glintoPerson_create("12037949754@N01"));
  // The name and the friend flag differ from the fixture's "Ruth Reddy" and 0, so a merge that
  // overwrote set fields would show. Unset ones are filled: the follower count goes from -1 to
  // 120.
  glintoPerson_setRealName(t.get(), "Mine");
  glintoPerson_setIsFriend(t.get(), 1);
  glintoPerson_setIsIgnored(t.get(), 0);
  ASSERT_EQ(glintoPerson_merge(t.get(), full.get()), 0);
  EXPECT_STREQ(glintoPerson_getRealName(t.get()), "Mine");
  EXPECT_EQ(glintoPerson_getIsFriend(t.get()), 1);
  EXPECT_EQ(glintoPerson_getIsIgnored(t.get()), 0);
  EXPECT_STREQ(glintoPerson_getUserName(t.get()), "reddy");
  EXPECT_EQ(glintoPerson_getPhotosFirstDate(t.get()), 1093566950);
  EXPECT_EQ(glintoPerson_getFollower(t.get()), 120);

  Person other(glintoPerson_create("other"));
  glintoPerson_setGender(other.get(), "M");
  // Merging needs equal nsids. The refusal comes before anything is copied, so the real name is
  // still null afterwards.
  EXPECT_EQ(glintoPerson_merge(other.get(), full.get()), -1);
  EXPECT_EQ(glintoPerson_getRealName(other.get()), nullptr);
  // Two missing nsids do not count as equal: without one, even a merge with itself is refused,
  // while the same call on full succeeds.
  glintoPerson_setNsid(other.get(), nullptr);
  EXPECT_EQ(glintoPerson_merge(other.get(), other.get()), -1);
  EXPECT_EQ(glintoPerson_merge(nullptr, full.get()), -1);
  EXPECT_EQ(glintoPerson_merge(full.get(), full.get()), 0);
}

}  // namespace
