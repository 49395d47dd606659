// The photo object: construction, every accessor, merge and the photo list.
#include <glinto/model/photo.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/model.h"
#include "support/owned.h"

namespace {

using Photo = glinto::Owned<&glintoPhoto_release>;

// Reads the count through the common nobject base. It tells how many holders have been counted, so
// a photo that was just created reads 0 and an owner set on one photo reads 1.
uint32_t refs(const void *object) { return static_cast<const nobject *>(object)->refcount; }

// The last three arguments are friend 0, family 1 and public 1, so friend differs from the other
// two and a mix-up with them shows. The id is the only parameter because merge accepts photos with
// equal ids only: two photos with the default "99" can be merged, and "100" gives one that cannot.
Photo photo(const char *id = "99") { return Photo(glintoPhoto_create(5, "1234", id, "ab", "Fox", 0, 1, 1)); }

// Stands in for the text copy and acts as if memory had run out, so failure paths can be reached
// without exhausting memory.
char *fail_copy(const char *) noexcept { return nullptr; }
// While one of these is alive, each text copy made through the model's hook fails, for all objects
// and not just one. Build the photos a test needs before creating it, because glintoPhoto_create
// fails as well. The destructor puts Nmem_strdup back, not the earlier value, so an inner guard
// would end an outer one early. Restoring in the destructor also covers a test that an ASSERT
// leaves early.
struct FailingCopies {
  FailingCopies() { glinto::model::duplicate_text = fail_copy; }
  ~FailingCopies() { glinto::model::duplicate_text = Nmem_strdup; }
};

using IntGet = int32_t (*)(const glintoPhoto *);
using Int64Get = int64_t (*)(const glintoPhoto *);
using DoubleGet = double (*)(const glintoPhoto *);
using TextGet = const char *(*)(const glintoPhoto *);
using IntSet = int32_t (*)(glintoPhoto *, int32_t);
using TextSet = int32_t (*)(glintoPhoto *, const char *);

// Every int32 field that is not a create argument, with its value when not given.
#define INT(Name, not_given) \
  { #Name, glintoPhoto_get##Name, not_given }
// The macro takes the printed name and the getter from one word, so they cannot drift apart. The
// last column matters: flags and counts use -1 because 0 is a real answer for them, while sizes,
// media type, resolution marks and media status use 0. AvailableSizes is a bit set but uses -1,
// which keeps "no sizes" apart from "not given".
const struct IntField {
  const char *name;
  IntGet get;
  int32_t not_given;
} kIntFields[] = {
    INT(IsFavorite, -1),     INT(License, -1),       INT(SafetyLevel, -1),      INT(ContentType, -1),
    INT(ModerationMode, -1), INT(Hidden, -1),        INT(Rotation, -1),         INT(DateTakenGranularity, -1),
    INT(PermComment, -1),    INT(PermAddMeta, -1),   INT(Viewcount, -1),        INT(Favscount, -1),
    INT(CanComment, -1),     INT(CanAddMeta, -1),    INT(PublicCanComment, -1), INT(PublicCanAddMeta, -1),
    INT(CanDownload, -1),    INT(CanBlog, -1),       INT(CanPrint, -1),         INT(CanShare, -1),
    INT(CanFavorite, -1),    INT(HasPeople, -1),     INT(CommentCount, -1),     INT(Width, 0),
    INT(Height, 0),          INT(OriginalWidth, 0),  INT(OriginalHeight, 0),    INT(MediaType, 0),
    INT(ResolutionInfo, 0),  INT(VideoDuration, -1), INT(MediaStatus, 0),       INT(AvailableSizes, -1),
};
#undef INT

// Every text field that is not a create argument.
#define TEXT(Name) \
  { #Name, glintoPhoto_get##Name }
// There is no column for a default, since each of these answers null until it is set. Title, id,
// server and secret are missing here because create fills them.
const struct TextField {
  const char *name;
  TextGet get;
} kTextFields[] = {
    TEXT(OriginalSecret), TEXT(OriginalFormat), TEXT(SecretH),  TEXT(SecretK), TEXT(Description),
    TEXT(DateTaken),      TEXT(Venue),          TEXT(Locality), TEXT(Region),  TEXT(Neighbourhood),
    TEXT(PlaceId),        TEXT(WoeId),          TEXT(VenueId),
};
#undef TEXT

// Dates are 64-bit and answer 0 when not given, so they need a table of their own next to the
// int32 fields.
const Int64Get kDates[] = {glintoPhoto_getPhotoUploadDate, glintoPhoto_getDatePosted, glintoPhoto_getLastUpdate};
const DoubleGet kCoordinates[] = {glintoPhoto_getLatitude, glintoPhoto_getLongitude};

// The constructor is the one gate for these four values; the farm only has to be 0 or more, and
// the texts neither null nor empty.
TEST(Photo, CreateNeedsFarmServerIdAndSecret) {
  struct Case {
    int32_t farm;
    const char *server, *id, *secret;
  };
  // Each row spoils exactly one argument and leaves the others valid, so a refusal can have only
  // one cause. Null and empty are tried separately for each of the three texts.
  const Case kRefused[] = {{-1, "1", "2", "s"}, {1, nullptr, "2", "s"}, {1, "", "2", "s"}, {1, "1", nullptr, "s"},
                           {1, "1", "", "s"},   {1, "1", "2", nullptr}, {1, "1", "2", ""}};
  for (const Case &c : kRefused)
    EXPECT_EQ(glintoPhoto_create(c.farm, c.server, c.id, c.secret, "t", 0, 0, 0), nullptr)
        << c.farm << " " << (c.server ? c.server : "null") << " " << (c.id ? c.id : "null");
  // Farm 0 is the lowest accepted value, next to the refused -1. The title is optional, so null is
  // stored and read back as null.
  Photo zero(glintoPhoto_create(0, "1", "2", "s", nullptr, 0, 0, 0));
  ASSERT_TRUE(zero);
  EXPECT_EQ(glintoPhoto_getFarm(zero.get()), 0);
  EXPECT_EQ(glintoPhoto_getTitle(zero.get()), nullptr);
  // From here to the end of the test copies fail, so this has to follow the creation of the photo
  // above. A photo whose texts cannot be copied is not handed out half-built: create answers null.
  FailingCopies failing;
  EXPECT_EQ(glintoPhoto_create(1, "1", "2", "s", "t", 0, 0, 0), nullptr);
}

TEST(Photo, FreshAndNullPhotosAnswerNotGivenValues) {
  Photo p = photo();
  ASSERT_TRUE(p);
  EXPECT_STREQ(glintoPhoto_getId(p.get()), "99");
  EXPECT_STREQ(glintoPhoto_getServer(p.get()), "1234");
  EXPECT_STREQ(glintoPhoto_getSecret(p.get()), "ab");
  EXPECT_STREQ(glintoPhoto_getTitle(p.get()), "Fox");
  EXPECT_EQ(glintoPhoto_getFarm(p.get()), 5);
  EXPECT_EQ(glintoPhoto_getIsFriend(p.get()), 0);
  EXPECT_EQ(glintoPhoto_getIsFamily(p.get()), 1);
  EXPECT_EQ(glintoPhoto_getIsPublic(p.get()), 1);
  // The same default is expected from a fresh photo and from a null pointer, so callers may read
  // through a photo they do not have. It also means that the answer does not tell which of the two
  // it was.
  for (const IntField &f : kIntFields) {
    EXPECT_EQ(f.get(p.get()), f.not_given) << f.name;
    EXPECT_EQ(f.get(nullptr), f.not_given) << f.name;
  }
  for (const TextField &f : kTextFields) {
    EXPECT_EQ(f.get(p.get()), nullptr) << f.name;
    EXPECT_EQ(f.get(nullptr), nullptr) << f.name;
  }
  for (Int64Get get : kDates) {
    EXPECT_EQ(get(p.get()), 0);
    EXPECT_EQ(get(nullptr), 0);
  }
  for (DoubleGet get : kCoordinates) {
    EXPECT_EQ(get(p.get()), 0.0);
    EXPECT_EQ(get(nullptr), 0.0);
  }
  // These getters read create arguments. A fresh photo has real values for them, so their "not
  // given" answer of -1 can only be seen with a null photo.
  for (IntGet get : {glintoPhoto_getFarm, glintoPhoto_getIsPublic, glintoPhoto_getIsFriend, glintoPhoto_getIsFamily})
    EXPECT_EQ(get(nullptr), -1);
  for (TextGet get : {glintoPhoto_getId, glintoPhoto_getServer, glintoPhoto_getSecret, glintoPhoto_getTitle})
    EXPECT_EQ(get(nullptr), nullptr);
  EXPECT_EQ(glintoPhoto_getOwner(p.get()), nullptr);
  EXPECT_EQ(glintoPhoto_getVideoInfo(p.get()), nullptr);
  EXPECT_EQ(glintoPhoto_getComments(p.get()), nullptr);
  EXPECT_EQ(glintoPhoto_getFaves(p.get()), nullptr);
  EXPECT_EQ(glintoPhoto_getTitleEntities(p.get()), nullptr);
  EXPECT_EQ(glintoPhoto_getShareServices(p.get()), nullptr);
  EXPECT_EQ(glintoPhoto_getOwner(nullptr), nullptr);
  // Creation does not count its caller as a holder. The first owner to take an object brings it to
  // 1, which is why the tests below expect 1 and not 2 after a single setter call.
  EXPECT_EQ(refs(p.get()), 0u);
}

TEST(Photo, SingleValueSetters) {
  struct Row {
    const char *name;
    IntSet set;
    IntGet get;
  };
  // The setters listed here share one contract: 0 on success and -1 for a null photo. The value 12
  // is used for flags too, which shows that they store what they are given and do not reduce it to
  // 0 or 1.
  const Row kRows[] = {
      {"IsFavorite", glintoPhoto_setIsFavorite, glintoPhoto_getIsFavorite},
      {"Viewcount", glintoPhoto_setViewcount, glintoPhoto_getViewcount},
      {"Favscount", glintoPhoto_setFavscount, glintoPhoto_getFavscount},
      {"CommentCount", glintoPhoto_setCommentCount, glintoPhoto_getCommentCount},
      {"HasPeople", glintoPhoto_hasPeople, glintoPhoto_getHasPeople},
      {"VideoDuration", glintoPhoto_setVideoDuration, glintoPhoto_getVideoDuration},
      {"MediaStatus", glintoPhoto_setMediaStatus, glintoPhoto_getMediaStatus},
      {"FavPermission", glintoPhoto_setFavPermission, glintoPhoto_getCanFavorite},
  };
  Photo p = photo();
  for (const Row &r : kRows) {
    EXPECT_EQ(r.set(p.get(), 12), 0) << r.name;
    EXPECT_EQ(r.get(p.get()), 12) << r.name;
    EXPECT_EQ(r.set(nullptr, 12), -1) << r.name;
  }
  // 5000000000 is above 4294967295, the largest unsigned 32-bit value. A date cut to 32 bits would
  // read back as 705032704.
  EXPECT_EQ(glintoPhoto_setPhotoUploadDate(p.get(), 5000000000), 0);
  EXPECT_EQ(glintoPhoto_getPhotoUploadDate(p.get()), 5000000000);
  EXPECT_EQ(glintoPhoto_setPhotoUploadDate(nullptr, 1), -1);

  // The bit sets are stored as given and answer 0 even for a null photo.
  EXPECT_EQ(glintoPhoto_setAvailableSizes(p.get(), 3849), 0);
  EXPECT_EQ(glintoPhoto_getAvailableSizes(p.get()), 3849);
  EXPECT_EQ(glintoPhoto_setResolutionInfo(p.get(), 9), 0);
  EXPECT_EQ(glintoPhoto_getResolutionInfo(p.get()), 9);
  EXPECT_EQ(glintoPhoto_setAvailableSizes(nullptr, 1), 0);
  EXPECT_EQ(glintoPhoto_setResolutionInfo(nullptr, 1), 0);

  // The media type setter answers the previous type.
  EXPECT_EQ(glintoPhoto_setMediaType(p.get(), 2), 0);
  EXPECT_EQ(glintoPhoto_setMediaType(p.get(), 1), 2);
  EXPECT_EQ(glintoPhoto_getMediaType(p.get()), 1);
  EXPECT_EQ(glintoPhoto_setMediaType(nullptr, 1), 0);
}

// These setters take many integers of the same type in a row, so the compiler cannot catch two
// that are swapped. Each argument has its own number within the three calls, and one landing in
// the wrong field is noticed.
TEST(Photo, GroupSettersStoreEachValueInItsField) {
  Photo p = photo();
  ASSERT_EQ(glintoPhoto_setInfo(p.get(), 1, 2, 3, 4, 5, 6), 0);
  ASSERT_EQ(glintoPhoto_setPermission(p.get(), 11, 12, 13, 14, 15, 16), 0);
  ASSERT_EQ(glintoPhoto_setUsage(p.get(), 21, 22, 23, 24), 0);
  // The numbers show the argument order of each setter. Rotation, for example, is third in setInfo
  // and expects 3, between the safety level and the content type. The order of getters here
  // follows the arguments.
  const std::pair<IntGet, int32_t> kExpected[] = {
      {glintoPhoto_getLicense, 1},
      {glintoPhoto_getSafetyLevel, 2},
      {glintoPhoto_getRotation, 3},
      {glintoPhoto_getContentType, 4},
      {glintoPhoto_getHidden, 5},
      {glintoPhoto_getModerationMode, 6},
      {glintoPhoto_getPermComment, 11},
      {glintoPhoto_getPermAddMeta, 12},
      {glintoPhoto_getCanComment, 13},
      {glintoPhoto_getCanAddMeta, 14},
      {glintoPhoto_getPublicCanComment, 15},
      {glintoPhoto_getPublicCanAddMeta, 16},
      {glintoPhoto_getCanDownload, 21},
      {glintoPhoto_getCanBlog, 22},
      {glintoPhoto_getCanPrint, 23},
      {glintoPhoto_getCanShare, 24},
  };
  for (size_t i = 0; i < std::size(kExpected); i++) EXPECT_EQ(kExpected[i].first(p.get()), kExpected[i].second) << i;

  // Posted and last update are both integers but stand first and last, with the taken text and its
  // granularity between them. The values 100 and 200 tell them apart.
  ASSERT_EQ(glintoPhoto_setDates(p.get(), 100, "2020-01-25 14:26:39", 4, 200), 0);
  EXPECT_EQ(glintoPhoto_getDatePosted(p.get()), 100);
  EXPECT_STREQ(glintoPhoto_getDateTaken(p.get()), "2020-01-25 14:26:39");
  EXPECT_EQ(glintoPhoto_getDateTakenGranularity(p.get()), 4);
  EXPECT_EQ(glintoPhoto_getLastUpdate(p.get()), 200);

  // Seven texts follow the coordinates, each with a different value, so an exchanged pair cannot
  // pass.
  ASSERT_EQ(glintoPhoto_setLocation(p.get(), 59.3, 18.05, "v", "l", "r", "n", "p", "w", "vi"), 0);
  EXPECT_EQ(glintoPhoto_getLatitude(p.get()), 59.3);
  EXPECT_EQ(glintoPhoto_getLongitude(p.get()), 18.05);
  const std::pair<TextGet, const char *> kPlace[] = {{glintoPhoto_getVenue, "v"},   {glintoPhoto_getLocality, "l"},
                                                     {glintoPhoto_getRegion, "r"},  {glintoPhoto_getNeighbourhood, "n"},
                                                     {glintoPhoto_getPlaceId, "p"}, {glintoPhoto_getWoeId, "w"},
                                                     {glintoPhoto_getVenueId, "vi"}};
  for (const auto &[get, value] : kPlace) EXPECT_STREQ(get(p.get()), value);
  // Every place text is replaced, nulls included.
  ASSERT_EQ(glintoPhoto_setLocation(p.get(), 0.0, 0.0, nullptr, "L", nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  // The second call gives only a locality. A setter that skipped null arguments would still hold
  // "v" and "vi" from the first call, and the checks below would fail.
  EXPECT_STREQ(glintoPhoto_getLocality(p.get()), "L");
  EXPECT_EQ(glintoPhoto_getVenue(p.get()), nullptr);
  EXPECT_EQ(glintoPhoto_getVenueId(p.get()), nullptr);

  EXPECT_EQ(glintoPhoto_setInfo(nullptr, 1, 2, 3, 4, 5, 6), -1);
  EXPECT_EQ(glintoPhoto_setPermission(nullptr, 1, 2, 3, 4, 5, 6), -1);
  EXPECT_EQ(glintoPhoto_setUsage(nullptr, 1, 2, 3, 4), -1);
  EXPECT_EQ(glintoPhoto_setDates(nullptr, 1, "x", 1, 1), -1);
  EXPECT_EQ(glintoPhoto_setLocation(nullptr, 1, 1, "v", "l", "r", "n", "p", "w", "vi"), -1);
}

TEST(Photo, SizeSettersKeepAPairWhole) {
  struct Case {
    int32_t w, h, stored_w, stored_h;
  };
  // A pair is stored only if both sides are above 0; otherwise both become 0. The order of the
  // rows matters: 1024 x 768 comes first, so {0, 500} shows that a bad pair clears the old size
  // and is not merely ignored. 1 x 1 is the smallest pair that is kept.
  const Case kCases[] = {{1024, 768, 1024, 768}, {0, 500, 0, 0}, {500, 0, 0, 0}, {-3, 4, 0, 0}, {1, 1, 1, 1}};
  using SizeSet = int32_t (*)(glintoPhoto *, int32_t, int32_t);
  const struct {
    SizeSet set;
    IntGet w, h;
  } kPairs[] = {{glintoPhoto_setSize, glintoPhoto_getWidth, glintoPhoto_getHeight},
                {glintoPhoto_setOriginalSize, glintoPhoto_getOriginalWidth, glintoPhoto_getOriginalHeight}};
  Photo p = photo();
  for (const auto &pair : kPairs) {
    for (const Case &c : kCases) {
      // The setter answers 0 even when it stored 0 x 0, and also for a null photo, so its result
      // does not tell whether the size was accepted.
      EXPECT_EQ(pair.set(p.get(), c.w, c.h), 0);
      EXPECT_EQ(pair.w(p.get()), c.stored_w) << c.w << "x" << c.h;
      EXPECT_EQ(pair.h(p.get()), c.stored_h) << c.w << "x" << c.h;
    }
    EXPECT_EQ(pair.set(nullptr, 1, 1), 0);
  }
}

TEST(Photo, TextSettersCopyClearAndToleratePlainFailures) {
  struct Row {
    const char *name;
    TextSet set;
    TextGet get;
  };
  const Row kRows[] = {{"OriginalSecret", glintoPhoto_setOriginalSecret, glintoPhoto_getOriginalSecret},
                       {"OriginalFormat", glintoPhoto_setOriginalFormat, glintoPhoto_getOriginalFormat},
                       {"SecretH", glintoPhoto_setSecretH, glintoPhoto_getSecretH},
                       {"SecretK", glintoPhoto_setSecretK, glintoPhoto_getSecretK},
                       {"Description", glintoPhoto_setDescription, glintoPhoto_getDescription}};
  Photo p = photo();
  for (const Row &r : kRows) {
    // The caller's buffer is changed after the call. If the photo kept the pointer, the getter
    // would now read "bed fox".
    std::string value = "red fox";
    EXPECT_EQ(r.set(p.get(), value.c_str()), 0) << r.name;
    value[0] = 'b';
    EXPECT_STREQ(r.get(p.get()), "red fox") << r.name;
    // The argument points at the text the setter is about to replace. The new copy has to be made
    // before the old text is freed, or the copy would read freed memory.
    EXPECT_EQ(r.set(p.get(), r.get(p.get())), 0) << r.name;  // its own text back
    EXPECT_STREQ(r.get(p.get()), "red fox") << r.name;
    EXPECT_EQ(r.set(p.get(), nullptr), 0) << r.name;
    EXPECT_EQ(r.get(p.get()), nullptr) << r.name;
    EXPECT_EQ(r.set(nullptr, "x"), -1) << r.name;
    {
      // A photo's text setters do not report a failed copy; the field is left null.
      FailingCopies failing;
      // The field was cleared just above, so the check after the block shows that the failed copy
      // stored nothing. Callers who need to know whether the text arrived have to read it back, as
      // the result is 0 in both cases.
      EXPECT_EQ(r.set(p.get(), "x"), 0) << r.name;
    }
    EXPECT_EQ(r.get(p.get()), nullptr) << r.name;
  }
}

TEST(Photo, ObjectAndListSettersFollowTheCountingRule) {
  Photo p = photo();
  glintoPerson *owner = glintoPerson_create("10000001@N01");
  ASSERT_EQ(glintoPhoto_setOwner(p.get(), owner), 0);  // takes the creator's reference
  EXPECT_EQ(glintoPhoto_getOwner(p.get()), owner);
  {
    Photo other = photo("100");
    // A second photo takes the same person and the count rises to 2. When the block ends, that
    // photo is released and gives up its reference, which brings the count back to 1 and leaves
    // the owner with the first photo.
    glintoPhoto_setOwner(other.get(), owner);
    EXPECT_EQ(refs(owner), 2u);
  }
  EXPECT_EQ(refs(owner), 1u);
  glintoVideoInfo *video = glintoVideoInfo_create(1, 0, 0, 83, 1920, 1080);
  ASSERT_EQ(glintoPhoto_setVideoInfo(p.get(), video), 0);
  EXPECT_EQ(glintoPhoto_getVideoInfo(p.get()), video);

  glintoTitleEntityList *entities = glintoTitleEntityList_create(1);
  // The entity is handed to the list and the list to the photo, so nothing here releases either of
  // them. Doing so would free them twice.
  glintoTitleEntityList_append(entities, glintoTitleEntity_create("u", "10000002@N01", 4, 4));
  ASSERT_EQ(glintoPhoto_setTitleEntities(p.get(), entities), 0);
  EXPECT_EQ(glintoPhoto_getTitleEntities(p.get()), entities);
  // Replacing a list releases the one held before (ASan reports a leak otherwise).
  ASSERT_EQ(glintoPhoto_setTitleEntities(p.get(), glintoTitleEntityList_create(0)), 0);
  // The new lists are passed in without keeping a pointer, since the photo becomes responsible for
  // them once they are set.
  ASSERT_EQ(glintoPhoto_setComments(p.get(), GlintoCommentList_create()), 0);
  ASSERT_EQ(glintoPhoto_setFaves(p.get(), glintoPersonList_create(2)), 0);
  ASSERT_EQ(glintoPhoto_setShareServices(p.get(), glintoServiceList_create(2)), 0);
  EXPECT_NE(glintoPhoto_getComments(p.get()), nullptr);
  EXPECT_NE(glintoPhoto_getFaves(p.get()), nullptr);
  EXPECT_NE(glintoPhoto_getShareServices(p.get()), nullptr);
  EXPECT_EQ(glintoPhoto_setOwner(nullptr, nullptr), -1);
  EXPECT_EQ(glintoPhoto_setComments(nullptr, nullptr), -1);
}

// ---- merge ----

Photo full_source() {
  // The source keeps the default id "99", which merge requires to match the target. Nearly every
  // field is filled, including those that merge leaves alone, because an empty source field would
  // prove nothing about them. Faves stay unset so that one list is missing on both sides.
  Photo s = photo();
  glintoPhoto_setInfo(s.get(), 1, 2, 3, 4, 5, 6);
  glintoPhoto_setPermission(s.get(), 1, 1, 1, 1, 1, 1);
  glintoPhoto_setUsage(s.get(), 1, 1, 1, 1);
  glintoPhoto_setViewcount(s.get(), 12);
  glintoPhoto_setCommentCount(s.get(), 7);
  glintoPhoto_setPhotoUploadDate(s.get(), 1579989138);
  glintoPhoto_setDates(s.get(), 1579989138, "2020-01-25 14:26:39", 0, 1579998414);
  glintoPhoto_setOriginalSecret(s.get(), "os");
  glintoPhoto_setDescription(s.get(), "from source");
  glintoPhoto_setLocation(s.get(), 59.3, 18.05, "venue", "Stockholm", "Stockholm", "Sodermalm", "pid", "35849", "vid");
  glintoPhoto_setAvailableSizes(s.get(), 3849);
  glintoPhoto_setResolutionInfo(s.get(), 8);
  glintoPhoto_setMediaType(s.get(), 1);
  glintoPhoto_setOwner(s.get(), glintoPerson_create("10000001@N01"));
  // The comment is held by the list and the list by the photo. The merge tests use this single
  // entry to tell a shared comment from a copied one.
  GlintoCommentList *comments = GlintoCommentList_create();
  GlintoCommentList_append(comments, glintoComment_create("c1", "Nice", nullptr, nullptr, 1));
  glintoPhoto_setComments(s.get(), comments);
  glintoPhoto_setVideoInfo(s.get(), glintoVideoInfo_create(1, 0, 0, 83, 1920, 1080));
  glintoPhoto_setTitleEntities(s.get(), glintoTitleEntityList_create(0));
  glintoPhoto_setVideoDuration(s.get(), 83);
  glintoPhoto_setMediaStatus(s.get(), 1);
  glintoPhoto_setSize(s.get(), 1024, 768);
  return s;
}

TEST(PhotoMerge, FillsOnlyWhatTheTargetLacks) {
  Photo s = full_source();
  // The target mixes unknown and known values: no title, friend -1, family 0 and public -1, with
  // farm 0. Friend and family end up as 0 for different reasons, the first taken over from the
  // source and the second kept although the source has 1.
  Photo t(glintoPhoto_create(0, "1234", "99", "ab", nullptr, -1, 0, -1));
  // A count of 3 is lower than the source's 12, so keeping 3 shows that merge does not pick the
  // larger number as it does for sizes.
  glintoPhoto_setViewcount(t.get(), 3);
  glintoPhoto_setInfo(t.get(), 0, -1, -1, -1, -1, -1);  // a licence of 0 is known
  glintoPhoto_setDescription(t.get(), "mine");
  ASSERT_EQ(glintoPhoto_merge(t.get(), s.get()), 0);

  EXPECT_EQ(glintoPhoto_getViewcount(t.get()), 3);
  EXPECT_EQ(glintoPhoto_getLicense(t.get()), 0);
  EXPECT_EQ(glintoPhoto_getSafetyLevel(t.get()), 2);
  EXPECT_EQ(glintoPhoto_getIsFriend(t.get()), 0);  // -1 takes the source's 0
  EXPECT_EQ(glintoPhoto_getIsFamily(t.get()), 0);  // 0 stays
  EXPECT_EQ(glintoPhoto_getCommentCount(t.get()), 7);
  EXPECT_EQ(glintoPhoto_getFarm(t.get()), 0);
  EXPECT_STREQ(glintoPhoto_getDescription(t.get()), "mine");
  EXPECT_STREQ(glintoPhoto_getTitle(t.get()), "Fox");
  EXPECT_STREQ(glintoPhoto_getOriginalSecret(t.get()), "os");
  EXPECT_STREQ(glintoPhoto_getDateTaken(t.get()), "2020-01-25 14:26:39");
  EXPECT_STREQ(glintoPhoto_getWoeId(t.get()), "35849");
  EXPECT_EQ(glintoPhoto_getPhotoUploadDate(t.get()), 1579989138);
  EXPECT_EQ(glintoPhoto_getLastUpdate(t.get()), 1579998414);
  EXPECT_EQ(glintoPhoto_getLatitude(t.get()), 59.3);
  EXPECT_EQ(glintoPhoto_getAvailableSizes(t.get()), 3849);
  EXPECT_EQ(glintoPhoto_getResolutionInfo(t.get()), 8);
  EXPECT_EQ(glintoPhoto_getMediaType(t.get()), 1);
  EXPECT_EQ(glintoPhoto_getWidth(t.get()), 1024);

  // The owner is shared; the comment list is a new list over the same comments.
  EXPECT_EQ(glintoPhoto_getOwner(t.get()), glintoPhoto_getOwner(s.get()));
  // One reference belongs to each photo. If merge shared the pointer without counting it,
  // releasing both photos would free the person twice.
  EXPECT_EQ(refs(glintoPhoto_getOwner(s.get())), 2u);
  GlintoCommentList *mine = glintoPhoto_getComments(t.get());
  GlintoCommentList *theirs = glintoPhoto_getComments(s.get());
  ASSERT_NE(mine, nullptr);
  // The lists have to be separate because each photo releases its own. Adding to or replacing one
  // list then leaves the other as it was, while the entries are the same objects.
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(GlintoCommentList_get(mine, 0), GlintoCommentList_get(theirs, 0));
  EXPECT_EQ(glintoPhoto_getFaves(t.get()), nullptr);

  // Never merged.
  EXPECT_EQ(glintoPhoto_getVideoInfo(t.get()), nullptr);
  EXPECT_EQ(glintoPhoto_getTitleEntities(t.get()), nullptr);
  EXPECT_EQ(glintoPhoto_getVideoDuration(t.get()), -1);
  EXPECT_EQ(glintoPhoto_getMediaStatus(t.get()), 0);
}

// A size is replaced only when both sides of the source are strictly larger. Width and height are
// never taken from different photos, so the shape of the picture stays true.
TEST(PhotoMerge, DimensionsTakeTheLargerPairOnly) {
  struct Case {
    int32_t tw, th, sw, sh, w, h;
  };
  // From 500 x 375, a source of 1024 x 768 wins, 1024 x 375 does not because the heights are
  // equal, and 400 x 800 does not because it is narrower. A target of 0 x 0 is unknown and takes
  // 500 x 375 by the same rule, while a source of 0 x 0 changes nothing.
  const Case kCases[] = {
      {0, 0, 500, 375, 500, 375},      {500, 375, 1024, 768, 1024, 768}, {1024, 768, 500, 375, 1024, 768},
      {500, 375, 1024, 375, 500, 375}, {500, 375, 400, 800, 500, 375},   {500, 375, 0, 0, 500, 375},
  };
  for (const Case &c : kCases) {
    Photo t = photo(), s = photo();
    glintoPhoto_setSize(t.get(), c.tw, c.th);
    glintoPhoto_setSize(s.get(), c.sw, c.sh);
    // The original size gets the same inputs as the display size, so one table of cases covers the
    // rule for both pairs.
    glintoPhoto_setOriginalSize(t.get(), c.tw, c.th);
    glintoPhoto_setOriginalSize(s.get(), c.sw, c.sh);
    ASSERT_EQ(glintoPhoto_merge(t.get(), s.get()), 0);
    EXPECT_EQ(glintoPhoto_getWidth(t.get()), c.w) << c.tw << "x" << c.th << " + " << c.sw << "x" << c.sh;
    EXPECT_EQ(glintoPhoto_getHeight(t.get()), c.h);
    EXPECT_EQ(glintoPhoto_getOriginalWidth(t.get()), c.w);
    EXPECT_EQ(glintoPhoto_getOriginalHeight(t.get()), c.h);
  }
}

TEST(PhotoMerge, RefusesOtherPhotosAndLeavesItselfAlone) {
  Photo s = full_source();
  Photo other = photo("100");
  // The ids "100" and "99" differ, so merge answers -1 before it touches the target. The next
  // three checks look at a number, an object and a size to make sure that nothing was carried
  // over.
  EXPECT_EQ(glintoPhoto_merge(other.get(), s.get()), -1);
  EXPECT_EQ(glintoPhoto_getViewcount(other.get()), -1);
  EXPECT_EQ(glintoPhoto_getOwner(other.get()), nullptr);
  EXPECT_EQ(glintoPhoto_getWidth(other.get()), 0);
  EXPECT_EQ(glintoPhoto_merge(nullptr, s.get()), -1);
  EXPECT_EQ(glintoPhoto_merge(other.get(), nullptr), -1);

  glintoPerson *owner = glintoPhoto_getOwner(s.get());
  GlintoCommentList *comments = glintoPhoto_getComments(s.get());
  // Merging a photo into itself succeeds and does nothing. The owner count must stay at 1 and the
  // comment list must be the same list, as an extra reference or a new list would show that the
  // usual steps had run.
  EXPECT_EQ(glintoPhoto_merge(s.get(), s.get()), 0);
  EXPECT_EQ(glintoPhoto_getOwner(s.get()), owner);
  EXPECT_EQ(refs(owner), 1u);
  EXPECT_EQ(glintoPhoto_getComments(s.get()), comments);
  EXPECT_EQ(glintoPhoto_getViewcount(s.get()), 12);
}

TEST(PhotoMerge, ReportsAFailedCopyAndKeepsWhatMerged) {
  Photo s = full_source();
  Photo t = photo();
  {
    // Both photos exist before copies start to fail, so only merge is affected. The guard ends
    // with the block, ahead of the checks.
    FailingCopies failing;
    EXPECT_EQ(glintoPhoto_merge(t.get(), s.get()), -1);
  }
  // The result -1 does not mean that the target is unchanged. Numbers and sizes, which need no
  // text copy, have been merged, and only the text that failed is still null. There is no rollback
  // for the caller to count on.
  EXPECT_EQ(glintoPhoto_getViewcount(t.get()), 12);
  EXPECT_EQ(glintoPhoto_getDescription(t.get()), nullptr);
  EXPECT_EQ(glintoPhoto_getWidth(t.get()), 1024);
}

TEST(PhotoList, FixedCapacityListOwnsItsPhotos) {
  // The list is held by a plain pointer because it is released in the middle of the test, to see
  // what outlives it.
  glintoPhotoList *list = glintoPhotoList_create();
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < 10; i++)  // grows past its first allocation of 8
    ASSERT_EQ(
        glintoPhotoList_append(list, glintoPhoto_create(1, "2", std::to_string(i).c_str(), "s", nullptr, 0, 0, 0)), 0);
  // Appending null is accepted with 0 but adds no entry, so the length remains 10. A failed create
  // can be passed on to append without leaving a gap.
  EXPECT_EQ(glintoPhotoList_append(list, nullptr), 0);
  EXPECT_EQ(glintoPhotoList_length(list), 10);
  // Detaching hands the reference to the caller and leaves an empty place. Index 3 then reads
  // null, the photos behind it do not move and the length is still 10, so a loop over the list has
  // to expect null within the range. Index 10 is past the end and also reads null.
  glintoPhoto *kept = glintoPhotoList_detach(list, 3);
  EXPECT_STREQ(glintoPhoto_getId(kept), "3");
  EXPECT_EQ(glintoPhotoList_get(list, 3), nullptr);
  EXPECT_EQ(glintoPhotoList_get(list, 10), nullptr);
  EXPECT_EQ(glintoPhotoList_length(list), 10);
  glintoPhotoList_release(list);
  EXPECT_STREQ(glintoPhoto_getId(kept), "3");  // still alive: its reference is ours
  // The detached photo is no longer covered by the list's release, so it has to be released here
  // by hand or it would leak.
  glintoPhoto_release(kept);
  EXPECT_EQ(glintoPhotoList_length(nullptr), 0);
}

}  // namespace
