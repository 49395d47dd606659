/*
 * Checks photosets, then galleries, along two paths: objects built by create and changed by
 * setters, and objects or lists parsed from JSON. Both are read back through the getters, often by
 * looping over a table that ties a getter to its expected value. Objects the test owns sit in
 * Owned wrappers, while those reached through a list or a photoset stay plain pointers.
 * FailingCopies swaps the model's shared text copy function, so it comes last in a test, after the
 * steps that need real copies.
 */
#include <glinto/model/person.h>
#include <glinto/model/photo.h>
#include <glinto/model/photoset.h>

#include <gtest/gtest.h>

#include <memory>

#include "model/json_fixture.h"
#include "model/model.h"
#include "support/owned.h"

namespace {

using glinto::test::json_fixture;
using glinto::test::json_text;

using PhotoSet = glinto::Owned<&glintoPhotoSet_release>;
using PhotoSetList = glinto::Owned<&glintoPhotoSetList_release>;
using Gallery = glinto::Owned<&glintoGallery_release>;
using GalleryList = glinto::Owned<&glintoGalleryList_release>;
using Photo = glinto::Owned<&glintoPhoto_release>;
using Person = glinto::Owned<&glintoPerson_release>;

// Acts as a text copy that has run out of memory, whatever the text.
char *fail_copy(const char *) noexcept { return nullptr; }
// Makes text copies in the model fail for as long as the object lives. The destructor installs
// Nmem_strdup itself, not the pointer found earlier, so two of these must not be nested: the inner
// one would end the failure for both. Declared last in a test, it is destroyed first, and copying
// works again before the other objects are released.
struct FailingCopies {
  FailingCopies() { glinto::model::duplicate_text = fail_copy; }
  ~FailingCopies() { glinto::model::duplicate_text = Nmem_strdup; }
};

// A null expected text means that the getter must return null, which keeps a missing text apart
// from an empty one. The last argument names the case in the failure message.
void expect_text(const char *actual, const char *expected, const char *what) {
  if (expected)
    EXPECT_STREQ(actual, expected) << what;
  else
    EXPECT_EQ(actual, nullptr) << what;
}

// ---- photosets ----

using SetInt = int32_t (*)(const glintoPhotoSet *);
using SetText = const char *(*)(const glintoPhotoSet *);

// Builds the name and the getter from one word, so a row cannot report one field while reading
// another: SET_INT(Farm, 0, 0) becomes { "Farm", glintoPhotoSet_getFarm, 0, 0 }.
#define SET_INT(Name, created, notGiven) \
  { #Name, glintoPhotoSet_get##Name, created, notGiven }
// Every int32 field: its value after the create below, and for a null photoset.
const struct {
  const char *name;
  SetInt get;
  // Most of these fields report -1 for a null photoset, but Farm and IsAutoUploads report 0. The
  // fields that create takes no argument for start at that same value: 0 for those two, -1 for the
  // cover photo pair.
  int32_t created, notGiven;
} kSetInts[] = {
    SET_INT(Farm, 0, 0),          SET_INT(PhotosCount, 1, -1),       SET_INT(VideosCount, 2, -1),
    SET_INT(ViewsCount, 3, -1),   SET_INT(CommentsCount, 4, -1),     SET_INT(CanComment, 5, -1),
    SET_INT(IsAutoUploads, 0, 0), SET_INT(CoverPhotoServer, -1, -1), SET_INT(CoverPhotoFarm, -1, -1),
};

// One photoset goes through the whole test, so the order counts: the table is checked before
// setInfo and setAutoUploads change Farm, IsAutoUploads and the cover fields, and the failing
// copies come after all else.
TEST(PhotoSet, CreateAndAccessors) {
  // The id is the one required text. A null description is accepted just below, and the next test
  // also leaves out the title.
  EXPECT_EQ(glintoPhotoSet_create(nullptr, "t", "d", 1, 2, 3, 4, 5, 6, 7), nullptr);
  EXPECT_EQ(glintoPhotoSet_create("", "t", "d", 1, 2, 3, 4, 5, 6, 7), nullptr);
  // The distinct numbers 1 to 5 land in photos, videos, views, comments and can-comment, in that
  // order, so swapped arguments would show in the table check.
  PhotoSet s(glintoPhotoSet_create("72157", "Title", nullptr, 1, 2, 3, 4, 5, 1600000000000LL, 7));
  ASSERT_TRUE(s);
  for (const auto &r : kSetInts) {
    EXPECT_EQ(r.get(s.get()), r.created) << r.name;
    EXPECT_EQ(r.get(nullptr), r.notGiven) << r.name;
  }
  EXPECT_STREQ(glintoPhotoSet_getID(s.get()), "72157");
  EXPECT_STREQ(glintoPhotoSet_getTitle(s.get()), "Title");
  EXPECT_EQ(glintoPhotoSet_getDescription(s.get()), nullptr);
  EXPECT_EQ(glintoPhotoSet_getDateCreated(s.get()), 1600000000000LL);  // 64 bits kept
  EXPECT_EQ(glintoPhotoSet_getDateUpdated(s.get()), 7);
  const SetText texts[] = {glintoPhotoSet_getID, glintoPhotoSet_getTitle, glintoPhotoSet_getDescription,
                           glintoPhotoSet_getServer, glintoPhotoSet_getSecret};
  for (SetText get : texts) EXPECT_EQ(get(nullptr), nullptr);
  EXPECT_EQ(glintoPhotoSet_getDateCreated(nullptr), 0);
  EXPECT_EQ(glintoPhotoSet_getDateUpdated(nullptr), 0);
  EXPECT_EQ(glintoPhotoSet_getPrimary(nullptr), nullptr);
  EXPECT_EQ(glintoPhotoSet_getOwner(nullptr), nullptr);

  EXPECT_EQ(glintoPhotoSet_setInfo(s.get(), "sec", "srv", 9, 10, 11), 0);
  EXPECT_STREQ(glintoPhotoSet_getSecret(s.get()), "sec");
  EXPECT_STREQ(glintoPhotoSet_getServer(s.get()), "srv");
  EXPECT_EQ(glintoPhotoSet_getFarm(s.get()), 9);
  EXPECT_EQ(glintoPhotoSet_getCoverPhotoServer(s.get()), 10);
  EXPECT_EQ(glintoPhotoSet_getCoverPhotoFarm(s.get()), 11);
  // Null texts are accepted and clear what was stored; the secret "sec" is gone afterwards.
  EXPECT_EQ(glintoPhotoSet_setInfo(s.get(), nullptr, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(glintoPhotoSet_getSecret(s.get()), nullptr);
  EXPECT_EQ(glintoPhotoSet_setAutoUploads(s.get(), 1), 0);
  EXPECT_EQ(glintoPhotoSet_getIsAutoUploads(s.get()), 1);

  EXPECT_EQ(glintoPhotoSet_setInfo(nullptr, "a", "b", 1, 1, 1), -1);
  EXPECT_EQ(glintoPhotoSet_setAutoUploads(nullptr, 1), -1);
  EXPECT_EQ(glintoPhotoSet_setPrimary(nullptr, nullptr), -1);
  EXPECT_EQ(glintoPhotoSet_setOwner(nullptr, nullptr), -1);

  // From here on copies fail. create then gives no photoset at all, while setInfo still returns 0
  // and leaves the secret null, so its result does not tell whether the texts were stored.
  FailingCopies failing;
  EXPECT_EQ(glintoPhotoSet_create("72157", "Title", nullptr, 1, 2, 3, 4, 5, 6, 7), nullptr);
  EXPECT_EQ(glintoPhotoSet_setInfo(s.get(), "sec", "srv", 1, 1, 1), 0);  // not reported
  EXPECT_EQ(glintoPhotoSet_getSecret(s.get()), nullptr);
}

TEST(PhotoSet, ObjectSettersHoldTheirOwnReference) {
  PhotoSet s(glintoPhotoSet_create("1", nullptr, nullptr, -1, -1, -1, -1, -1, 0, 0));
  // The extra retain gives the test a reference of its own. A photo straight from create would be
  // freed together with the photoset, as the fresh persons below are.
  Photo photo(glintoPhoto_retain(glintoPhoto_create(1, "2", "3", "4", nullptr, -1, -1, -1)));
  ASSERT_EQ(glintoPhotoSet_setPrimary(s.get(), photo.get()), 0);
  ASSERT_EQ(glintoPhotoSet_setPrimary(s.get(), photo.get()), 0);  // again: still one reference held
  EXPECT_EQ(glintoPhotoSet_getPrimary(s.get()), photo.get());
  // The owner passes a fresh person on: the photoset's release is the one that frees it.
  ASSERT_EQ(glintoPhotoSet_setOwner(s.get(), glintoPerson_create("n@N01")), 0);
  ASSERT_EQ(glintoPhotoSet_setOwner(s.get(), glintoPerson_create("m@N01")), 0);  // the first is freed
  EXPECT_STREQ(glintoPerson_getNsid(glintoPhotoSet_getOwner(s.get())), "m@N01");
  // Releasing the photoset before the photo is the point of the test: had setPrimary taken no
  // reference, this would use up the test's own and the next line would read a freed photo.
  s.reset();
  EXPECT_STREQ(glintoPhoto_getId(photo.get()), "3");  // ours outlives the photoset
}

TEST(PhotoSet, ParsesListRows) {
  auto reply = json_fixture("photoset_list.json");
  PhotoSetList list(glintoParsePhotoSetList(reply.get()));
  ASSERT_TRUE(list);
  ASSERT_EQ(glintoPhotoSetList_length(list.get()), 3);
  // The row still belongs to the list, so it is not put in a PhotoSet wrapper; that would release
  // it a second time.
  glintoPhotoSet *s = glintoPhotoSetList_get(list.get(), 0);
  EXPECT_STREQ(glintoPhotoSet_getID(s), "72157000000000001");
  EXPECT_STREQ(glintoPhotoSet_getTitle(s), "Stockholm Winter");
  EXPECT_STREQ(glintoPhotoSet_getDescription(s), "One of my favourite corners of town.");
  EXPECT_STREQ(glintoPhotoSet_getSecret(s), "91eac1c14f");
  EXPECT_STREQ(glintoPhotoSet_getServer(s), "15529");
  const struct {
    SetInt get;
    int32_t value;
  } ints[] = {
      {glintoPhotoSet_getFarm, 4},           {glintoPhotoSet_getPhotosCount, 4},
      {glintoPhotoSet_getVideosCount, 0},    {glintoPhotoSet_getViewsCount, 507},
      {glintoPhotoSet_getCommentsCount, 5},  {glintoPhotoSet_getCanComment, 1},
      {glintoPhotoSet_getIsAutoUploads, 0},  {glintoPhotoSet_getCoverPhotoServer, 15529},
      {glintoPhotoSet_getCoverPhotoFarm, 4},
  };
  for (const auto &r : ints) EXPECT_EQ(r.get(s), r.value);
  EXPECT_EQ(glintoPhotoSet_getDateCreated(s), 1578145972);
  EXPECT_EQ(glintoPhotoSet_getDateUpdated(s), 1578315172);
  glintoPerson *owner = glintoPhotoSet_getOwner(s);
  EXPECT_STREQ(glintoPerson_getNsid(owner), "10000001@N01");
  EXPECT_STREQ(glintoPerson_getUserName(owner), "alice");
  EXPECT_STREQ(glintoPerson_getRealName(owner), "Alice Lindqvist");
  // The primary photo repeats the photoset's secret and farm 4. What the row does not tell about
  // it stays unset: a null title and -1 for the public flag.
  glintoPhoto *primary = glintoPhotoSet_getPrimary(s);
  EXPECT_STREQ(glintoPhoto_getId(primary), "5002");
  EXPECT_STREQ(glintoPhoto_getSecret(primary), "91eac1c14f");
  EXPECT_EQ(glintoPhoto_getFarm(primary), 4);
  EXPECT_EQ(glintoPhoto_getTitle(primary), nullptr);
  EXPECT_EQ(glintoPhoto_getIsPublic(primary), -1);
  // The automatic-upload set has an empty title in the reply.
  glintoPhotoSet *automatic = glintoPhotoSetList_get(list.get(), 2);
  EXPECT_STREQ(glintoPhotoSet_getTitle(automatic), "Auto Upload");
  EXPECT_EQ(glintoPhotoSet_getIsAutoUploads(automatic), 1);
}

// Covers list rows that name a value in more than one way, leave it out or give it in another
// type. The first table reads numbers, the second titles; dates, linked objects and refused rows
// follow.
TEST(PhotoSet, ListRowFallbacks) {
  struct Case {
    const char *json;
    SetInt get;
    int32_t expected;
  };
  // The short key wins over the longer one, so photos 3 beats count_photo "12". A value of -1
  // counts as not given: photos -1 with count_photo 12 gives 12. Digit strings are read as
  // numbers. Only 1, as a number or as "1", marks automatic uploads; 2 gives 0.
  const Case cases[] = {
      {R"({"id": "s", "count_photo": "12"})", glintoPhotoSet_getPhotosCount, 12},
      {R"({"id": "s", "photos": 3, "count_photo": "12"})", glintoPhotoSet_getPhotosCount, 3},
      {R"({"id": "s", "photos": -1, "count_photo": 12})", glintoPhotoSet_getPhotosCount, 12},
      {R"({"id": "s", "count_video": 2})", glintoPhotoSet_getVideosCount, 2},
      {R"({"id": "s", "view_count": 8})", glintoPhotoSet_getViewsCount, 8},
      {R"({"id": "s", "views": "9", "view_count": 8})", glintoPhotoSet_getViewsCount, 9},
      {R"({"id": "s", "comment_count": 5})", glintoPhotoSet_getCommentsCount, 5},
      {R"({"id": "s", "comments": 6, "comment_count": 5})", glintoPhotoSet_getCommentsCount, 6},
      {R"({"id": "s", "count_photos": 7})", glintoPhotoSet_getPhotosCount, -1},  // the info reply's key
      {R"({"id": "s", "auto_upload": 2, "title": ""})", glintoPhotoSet_getIsAutoUploads, 0},
      {R"({"id": "s", "auto_upload": "1"})", glintoPhotoSet_getIsAutoUploads, 1},
      {R"({"id": "s"})", glintoPhotoSet_getFarm, -1},  // not given by the reply
      {R"({"id": "s", "coverphoto_farm": "3"})", glintoPhotoSet_getCoverPhotoFarm, 3},
  };
  for (const auto &c : cases) {
    auto j = json_text(c.json);
    PhotoSet s(parsePhotoSetJson(j.get()));
    ASSERT_TRUE(s) << c.json;
    EXPECT_EQ(c.get(s.get()), c.expected) << c.json;
  }
  // "Auto Upload" stands in for a missing title when auto_upload is 1. A title that was given
  // stays, as "Mine" shows, and with auto_upload 2 nothing is put in its place. Both the plain and
  // the wrapped form of a title are read.
  const struct {
    const char *json;
    const char *title;
  } titles[] = {
      {R"({"id": "s", "auto_upload": 1, "title": "Mine"})", "Mine"},
      {R"({"id": "s", "auto_upload": 1})", "Auto Upload"},
      {R"({"id": "s", "auto_upload": 2, "title": ""})", ""},
      {R"({"id": "s", "title": "Plain"})", "Plain"},
      {R"({"id": "s", "title": {"_content": "Wrapped"}})", "Wrapped"},
      {R"({"id": "s"})", nullptr},
  };
  for (const auto &c : titles) {
    auto j = json_text(c.json);
    PhotoSet s(parsePhotoSetJson(j.get()));
    expect_text(glintoPhotoSet_getTitle(s.get()), c.title, c.json);
  }
  // Dates of list rows are numbers only.
  auto dated = json_text(R"({"id": "s", "date_create": "1578145972", "date_update": 1578315172})");
  PhotoSet d(parsePhotoSetJson(dated.get()));
  // A date that cannot be read gives -1 in a list row, whereas a date missing from the info reply
  // gives 0, as the next test shows.
  EXPECT_EQ(glintoPhotoSet_getDateCreated(d.get()), -1);
  EXPECT_EQ(glintoPhotoSet_getDateUpdated(d.get()), 1578315172);
  // No farm: no primary photo object, and no owner without "owner".
  auto bare = json_text(R"({"id": "s", "primary": "1", "secret": "a", "server": "2", "ownername": "x"})");
  PhotoSet b(parsePhotoSetJson(bare.get()));
  ASSERT_TRUE(b);
  EXPECT_EQ(glintoPhotoSet_getPrimary(b.get()), nullptr);
  EXPECT_EQ(glintoPhotoSet_getOwner(b.get()), nullptr);
  // The id must be a string: the number 5 is refused, although counts accept numbers and digit
  // strings alike. A row that is an array gives no photoset either.
  for (const char *bad : {R"({"title": "no id"})", R"({"id": 5})", R"({"id": ""})", R"([1])"}) {
    auto j = json_text(bad);
    EXPECT_FALSE(PhotoSet(parsePhotoSetJson(j.get()))) << bad;
  }
  EXPECT_EQ(parsePhotoSetJson(nullptr), nullptr);
}

// The info reply wraps one photoset in "photoset" and has its own parser, whose keys and types
// differ from those of list rows. The fixture shows what is read, and the second reply shows
// list-row forms that are not.
TEST(PhotoSet, ParsesTheInfoReply) {
  auto reply = json_fixture("photoset_info.json");
  PhotoSet s(glintoParsePhotoSet(reply.get()));
  ASSERT_TRUE(s);
  EXPECT_STREQ(glintoPhotoSet_getID(s.get()), "72157000000000001");
  EXPECT_STREQ(glintoPhotoSet_getTitle(s.get()), "Stockholm Winter");
  EXPECT_STREQ(glintoPhotoSet_getDescription(s.get()), "One of my favourite corners of town.");
  EXPECT_EQ(glintoPhotoSet_getPhotosCount(s.get()), 4);  // "count_photos", not "photos"
  EXPECT_EQ(glintoPhotoSet_getVideosCount(s.get()), 0);
  EXPECT_EQ(glintoPhotoSet_getViewsCount(s.get()), 507);
  EXPECT_EQ(glintoPhotoSet_getCommentsCount(s.get()), 5);
  EXPECT_EQ(glintoPhotoSet_getDateCreated(s.get()), 1578145972);  // digit strings here
  EXPECT_EQ(glintoPhotoSet_getDateUpdated(s.get()), 1578315172);
  EXPECT_EQ(glintoPhotoSet_getIsAutoUploads(s.get()), 0);
  glintoPerson *owner = glintoPhotoSet_getOwner(s.get());
  EXPECT_STREQ(glintoPerson_getUserName(owner), "alice");
  EXPECT_EQ(glintoPerson_getRealName(owner), nullptr);
  EXPECT_STREQ(glintoPhoto_getId(glintoPhotoSet_getPrimary(s.get())), "5002");

  // Here photos is not the key for the count, the number in views is not taken, and a plain
  // description is ignored, so they read -1, -1 and null. The owner's name comes from username
  // "u", not from ownername "o", and realname is not used.
  auto other = json_text(R"({"photoset": {"id": "s", "photos": 3, "views": 2, "description": "plain",
                                          "ownername": "o", "realname": "r", "owner": "n", "username": "u"}})");
  PhotoSet o(glintoParsePhotoSet(other.get()));
  EXPECT_EQ(glintoPhotoSet_getPhotosCount(o.get()), -1);
  EXPECT_EQ(glintoPhotoSet_getViewsCount(o.get()), -1);
  EXPECT_EQ(glintoPhotoSet_getDescription(o.get()), nullptr);
  EXPECT_EQ(glintoPhotoSet_getDateCreated(o.get()), 0);
  EXPECT_STREQ(glintoPerson_getUserName(glintoPhotoSet_getOwner(o.get())), "u");
  EXPECT_EQ(glintoPerson_getRealName(glintoPhotoSet_getOwner(o.get())), nullptr);
  // The value under "photoset" has to be an object, and the plural key of the list reply is not
  // accepted in its place.
  for (const char *bad : {R"({})", R"({"photoset": [1]})", R"({"photosets": {"id": "s"}})"}) {
    auto j = json_text(bad);
    EXPECT_FALSE(PhotoSet(glintoParsePhotoSet(j.get()))) << bad;
  }
}

// A reply with neither "photosets" nor "set" is an empty list, but one that has either key without
// a proper array inside gives no list. Rows that are not photosets are dropped without failing the
// rest: of the four entries in the "set" example, "a" and "b" remain.
TEST(PhotoSet, ListShapes) {
  const struct {
    const char *json;
    // -1 stands for a null list, which differs from an empty list of length 0.
    int32_t length;
  } cases[] = {
      {R"({"stat": "ok"})", 0},
      {R"({"photosets": {"page": 1}})", -1},
      {R"({"photosets": []})", -1},
      {R"({"photosets": {"photoset": {}}})", -1},
      {R"({"photosets": {"photoset": []}})", 0},
      {R"({"set": [{"id": "a"}, {"title": "no id"}, "x", {"id": "b"}]})", 2},
      {R"({"set": {"id": "a"}})", -1},
  };
  for (const auto &c : cases) {
    auto j = json_text(c.json);
    PhotoSetList list(glintoParsePhotoSetList(j.get()));
    if (c.length < 0) {
      EXPECT_FALSE(list) << c.json;
    } else {
      ASSERT_TRUE(list) << c.json;
      EXPECT_EQ(glintoPhotoSetList_length(list.get()), c.length) << c.json;
    }
  }
}

// ---- galleries ----

using GalleryText = const char *(*)(const glintoGallery *);
// Works as SET_INT does: GALLERY_TEXT(Id, v) becomes { "Id", glintoGallery_getId, v }.
#define GALLERY_TEXT(Name, value) \
  { #Name, glintoGallery_get##Name, value }

// Every text field, with its value in gallery_info.json.
const struct {
  const char *name;
  GalleryText get;
  // Used by the info reply test alone. The create test goes through the same rows with values of
  // its own, matched by position, so a row added or moved here needs the same change in its
  // expected array.
  const char *parsed;
} kGalleryTexts[] = {
    GALLERY_TEXT(Id, "10000003-72157700000000002"),
    GALLERY_TEXT(Owner, "10000003@N01"),
    GALLERY_TEXT(UserName, "carol"),
    GALLERY_TEXT(IconServer, "8808"),
    GALLERY_TEXT(PrimaryPhotoId, "5013"),
    GALLERY_TEXT(DateCreated, "1579200973"),
    GALLERY_TEXT(DateUpdated, "1583949373"),
    GALLERY_TEXT(CountPhotos, "3"),
    GALLERY_TEXT(CountVideos, "0"),
    GALLERY_TEXT(CountViews, "360"),
    GALLERY_TEXT(CountComments, "2"),
    GALLERY_TEXT(Title, "Faces"),
    GALLERY_TEXT(Description, "Shot handheld, no edits."),
    GALLERY_TEXT(PrimaryPhotoServer, "1222"),
    GALLERY_TEXT(PrimaryPhotoSecret, "506ae04d52"),
};

// Checks a gallery with nothing set, then one with all fields filled, then setters on null, and
// last the failing copies, which reuse the filled gallery.
TEST(Gallery, CreateAndAccessors) {
  Gallery empty(glintoGallery_create(nullptr, nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(empty);  // nothing is required
  for (const auto &r : kGalleryTexts) {
    EXPECT_EQ(r.get(empty.get()), nullptr) << r.name;
    EXPECT_EQ(r.get(nullptr), nullptr) << r.name;
  }
  // The farms are numbers and so not in the text table. Unset or read from a null gallery, both
  // give -1.
  EXPECT_EQ(glintoGallery_getIconFarm(empty.get()), -1);
  EXPECT_EQ(glintoGallery_getPrimaryPhotoFarm(empty.get()), -1);
  EXPECT_EQ(glintoGallery_getIconFarm(nullptr), -1);
  EXPECT_EQ(glintoGallery_getPrimaryPhotoFarm(nullptr), -1);

  Gallery g(glintoGallery_create("id", "own", "user", "title", "desc"));
  glintoGallery *p = g.get();
  EXPECT_EQ(glintoGallery_setDates(p, "c", "u"), 0);
  EXPECT_EQ(glintoGallery_setIconInfo(p, "is", 5), 0);
  EXPECT_EQ(glintoGallery_setCountPhotos(p, "1"), 0);
  EXPECT_EQ(glintoGallery_setCountVideos(p, "2"), 0);
  EXPECT_EQ(glintoGallery_setCountViews(p, "3"), 0);
  EXPECT_EQ(glintoGallery_setCountComments(p, "4"), 0);
  EXPECT_EQ(glintoGallery_setPrimaryPhotoInfo(p, "pid", "ps", 6, "sec"), 0);
  // Follows the order of kGalleryTexts, not that of the setter calls: index 3, "is", is IconServer
  // and index 13, "ps", is PrimaryPhotoServer. All 15 texts differ, so a setter that stored one in
  // the wrong field would be caught.
  const char *expected[] = {"id", "own", "user", "is",    "pid",  "c",  "u",  "1",
                            "2",  "3",   "4",    "title", "desc", "ps", "sec"};
  for (size_t i = 0; i < std::size(kGalleryTexts); i++)
    EXPECT_STREQ(kGalleryTexts[i].get(p), expected[i]) << kGalleryTexts[i].name;
  EXPECT_EQ(glintoGallery_getIconFarm(p), 5);
  EXPECT_EQ(glintoGallery_getPrimaryPhotoFarm(p), 6);
  EXPECT_EQ(glintoGallery_setDates(p, nullptr, nullptr), 0);
  EXPECT_EQ(glintoGallery_getDateCreated(p), nullptr);

  // Building the array runs the setters; each must refuse a null gallery with -1.
  const int32_t nulls[] = {
      glintoGallery_setDates(nullptr, "a", "b"),
      glintoGallery_setIconInfo(nullptr, "a", 1),
      glintoGallery_setCountPhotos(nullptr, "1"),
      glintoGallery_setCountVideos(nullptr, "1"),
      glintoGallery_setCountViews(nullptr, "1"),
      glintoGallery_setCountComments(nullptr, "1"),
      glintoGallery_setPrimaryPhotoInfo(nullptr, "a", "b", 1, "c"),
  };
  for (int32_t r : nulls) EXPECT_EQ(r, -1);
  // Even a gallery with just an id cannot be created now. The count set to "1" earlier is lost
  // when its replacement cannot be copied: the setter returns 0 and the getter gives null, not the
  // old text.
  FailingCopies failing;
  EXPECT_EQ(glintoGallery_create("id", nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(glintoGallery_setCountPhotos(p, "9"), 0);  // not reported
  EXPECT_EQ(glintoGallery_getCountPhotos(p), nullptr);
}

TEST(Gallery, ParsesTheInfoReply) {
  auto reply = json_fixture("gallery_info.json");
  Gallery g(parseGallery(reply.get()));
  ASSERT_TRUE(g);
  for (const auto &r : kGalleryTexts) EXPECT_STREQ(r.get(g.get()), r.parsed) << r.name;
  EXPECT_EQ(glintoGallery_getIconFarm(g.get()), 6);
  EXPECT_EQ(glintoGallery_getPrimaryPhotoFarm(g.get()), 4);
  // "gallery" has to hold an object, so a text there is refused, and a list reply is not taken for
  // a single gallery.
  for (const char *bad : {R"({})", R"({"gallery": "g"})", R"({"galleries": {"gallery": []}})"}) {
    auto j = json_text(bad);
    EXPECT_FALSE(Gallery(parseGallery(j.get()))) << bad;
  }
}

// Passes the gallery object itself, without the "gallery" key around it, to the parser beneath
// parseGallery, and shows that types are not converted.
TEST(Gallery, FieldsAsGiven) {
  auto j = json_text(R"({"owner": "o", "iconfarm": "3", "primary_photo_farm": 2.0, "count_photos": "007",
                         "count_views": 12, "title": "plain", "description": {"_content": 5}})");
  Gallery g(parseGalleryImplementation(j.get()));
  ASSERT_TRUE(g);  // no id needed
  EXPECT_EQ(glintoGallery_getId(g.get()), nullptr);
  EXPECT_STREQ(glintoGallery_getOwner(g.get()), "o");
  // Farms are taken from JSON integers only: neither the string "3" nor the real number 2.0 is
  // converted, so both read -1. A photoset row, by contrast, accepts "3" for its cover farm.
  EXPECT_EQ(glintoGallery_getIconFarm(g.get()), -1);
  EXPECT_EQ(glintoGallery_getPrimaryPhotoFarm(g.get()), -1);
  EXPECT_STREQ(glintoGallery_getCountPhotos(g.get()), "007");  // the text as given
  EXPECT_EQ(glintoGallery_getCountViews(g.get()), nullptr);    // a number is not a text
  EXPECT_EQ(glintoGallery_getTitle(g.get()), nullptr);         // only the wrapped form
  // The wrapper is there, but it holds the number 5 instead of a text, so the description stays
  // null.
  EXPECT_EQ(glintoGallery_getDescription(g.get()), nullptr);
  EXPECT_EQ(parseGalleryImplementation(nullptr), nullptr);
}

// Gallery lists are stricter than photoset lists about the reply and looser about the rows. A
// reply without "galleries" gives no list, where a photoset reply without its keys gives an empty
// one.
TEST(Gallery, Lists) {
  auto reply = json_fixture("gallery_list.json");
  GalleryList list(parseGalleryList(reply.get()));
  // Stops the test here if the length is wrong, so the next line does not ask for a row that is
  // not there.
  ASSERT_EQ(glintoGalleryList_length(list.get()), 1);
  EXPECT_STREQ(glintoGallery_getTitle(glintoGalleryList_get(list.get(), 0)), "Best of the North");
  const struct {
    const char *json;
    int32_t length;
  } cases[] = {
      {R"({})", -1},
      {R"({"galleries": []})", -1},
      {R"({"galleries": {"page": 1}})", -1},
      {R"({"galleries": {"gallery": {}}})", -1},
      {R"({"galleries": {"gallery": []}})", 0},
      {R"({"galleries": {"gallery": [{"id": "a"}, 3, {}]}})", 2},
  };
  for (const auto &c : cases) {
    auto j = json_text(c.json);
    GalleryList l(parseGalleryList(j.get()));
    if (c.length < 0) {
      EXPECT_FALSE(l) << c.json;
    } else {
      ASSERT_TRUE(l) << c.json;
      EXPECT_EQ(glintoGalleryList_length(l.get()), c.length) << c.json;
    }
  }
}

}  // namespace
