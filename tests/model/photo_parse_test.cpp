// Photos from replies: every shape the parser accepts, photo lists and photoset photos.
#include <glinto/client/json.h>
#include <glinto/model/photo.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/json_fixture.h"
#include "support/owned.h"

namespace {

using glinto::test::Json;
using glinto::test::json_fixture;
using glinto::test::json_text;

using Photo = glinto::Owned<&glintoPhoto_release>;
using PhotoList = glinto::Owned<&glintoPhotoList_release>;

// Every reference-counted object here is read as an nobject to reach its count, so pass only such
// objects. The number counts holders: an owner held by one photo reads 1, and one shared by three
// photos reads 3.
uint32_t refs(const void *object) { return static_cast<const nobject *>(object)->refcount; }

// A search row with only what every photo has, followed by the members under test.
// A member given again replaces the first (jansson keeps the last of duplicate keys).
std::string row(const std::string &members) {
  // The raw text leaves its object open so that members can be added before the closing brace.
  // With members "farm":"7" the result holds farm twice, 5 and then "7", and the parser sees "7".
  // With empty members no comma is written, as a trailing comma would make the JSON invalid.
  std::string text = R"({"id":"99","secret":"ab","server":"1234","farm":5)";
  if (!members.empty()) text += "," + members;
  return text + "}";
}

// Takes one case from text to photo: the members are set into a full row, the row is parsed as
// JSON and the photo is built from that. The JSON value goes out of scope on return while the
// photo lives on, so text read from the photo afterwards has to be the photo's own copy. A refused
// row comes back as an empty Photo, which callers have to check.
Photo parse(const std::string &members) {
  Json json = json_text(row(members).c_str());
  return Photo(parseGlintoPhotoJson(json.get()));
}

using IntGet = int32_t (*)(const glintoPhoto *);
using TextGet = const char *(*)(const glintoPhoto *);
using DoubleGet = double (*)(const glintoPhoto *);

// A photo is refused as a whole when one of the four members it cannot do without is missing,
// empty or of an unusable type. Nothing half-filled is handed out, so a caller only needs to test
// for null.
TEST(PhotoParse, NeedsFarmServerIdAndSecret) {
  // The first four rows each leave out one required member, the next two give an empty secret and
  // an empty id. Farm may be a number or a digit string, but -2 and "x5" are refused. The id is
  // stricter than farm: the number 99 is refused where the text "99" is accepted. The last row is
  // valid JSON but an array, so it has no members to read.
  const char *kRefused[] = {
      R"({"secret":"ab","server":"1234","farm":5})",
      R"({"id":"99","server":"1234","farm":5})",
      R"({"id":"99","secret":"ab","farm":5})",
      R"({"id":"99","secret":"ab","server":"1234"})",
      R"({"id":"99","secret":"","server":"1234","farm":5})",
      R"({"id":"","secret":"ab","server":"1234","farm":5})",
      R"({"id":"99","secret":"ab","server":"1234","farm":-2})",
      R"({"id":"99","secret":"ab","server":"1234","farm":"x5"})",
      R"({"id":99,"secret":"ab","server":"1234","farm":5})",
      R"([1,2])",
  };
  for (const char *text : kRefused) {
    Json json = json_text(text);
    EXPECT_EQ(parseGlintoPhotoJson(json.get()), nullptr) << text;
  }
  // A null JSON value gets the same answer as a bad row, so a failed lookup can be passed straight
  // in.
  EXPECT_EQ(parseGlintoPhotoJson(nullptr), nullptr);
}

// A member that is absent from the row must leave its field exactly as the constructor left it.
// Getters that answer -1 and getters that answer 0 for "not given" are both covered, because the
// expected values are read from a photo made directly.
TEST(PhotoParse, ABareRowLeavesEveryOtherFieldNotGiven) {
  Photo bare = parse("");
  // The reference photo has the same farm, server, id and secret as the bare row. Its title is
  // null and its three visibility flags are -1, the values that stand for "not given", so the two
  // photos should agree in every getter listed below.
  Photo created(glintoPhoto_create(5, "1234", "99", "ab", nullptr, -1, -1, -1));
  // This check has to come before the comparisons: a null photo answers "not given" as well, so a
  // refused row would pass nearly all of them.
  ASSERT_TRUE(bare);
  const IntGet kInts[] = {
      glintoPhoto_getFarm,
      glintoPhoto_getIsFavorite,
      glintoPhoto_getLicense,
      glintoPhoto_getSafetyLevel,
      glintoPhoto_getContentType,
      glintoPhoto_getModerationMode,
      glintoPhoto_getHidden,
      glintoPhoto_getRotation,
      glintoPhoto_getIsPublic,
      glintoPhoto_getIsFriend,
      glintoPhoto_getIsFamily,
      glintoPhoto_getDateTakenGranularity,
      glintoPhoto_getPermComment,
      glintoPhoto_getPermAddMeta,
      glintoPhoto_getViewcount,
      glintoPhoto_getFavscount,
      glintoPhoto_getCanComment,
      glintoPhoto_getCanAddMeta,
      glintoPhoto_getPublicCanComment,
      glintoPhoto_getPublicCanAddMeta,
      glintoPhoto_getCanDownload,
      glintoPhoto_getCanBlog,
      glintoPhoto_getCanPrint,
      glintoPhoto_getCanShare,
      glintoPhoto_getCanFavorite,
      glintoPhoto_getHasPeople,
      glintoPhoto_getCommentCount,
      glintoPhoto_getWidth,
      glintoPhoto_getHeight,
      glintoPhoto_getOriginalWidth,
      glintoPhoto_getOriginalHeight,
      glintoPhoto_getMediaType,
      glintoPhoto_getResolutionInfo,
      glintoPhoto_getVideoDuration,
      glintoPhoto_getMediaStatus,
      glintoPhoto_getAvailableSizes,
  };
  // The index is printed because a getter in this table has no name to show. An index of 3, for
  // example, points at glintoPhoto_getSafetyLevel, counting from 0.
  for (size_t i = 0; i < std::size(kInts); i++) EXPECT_EQ(kInts[i](bare.get()), kInts[i](created.get())) << i;
  const TextGet kTexts[] = {glintoPhoto_getTitle,   glintoPhoto_getDescription, glintoPhoto_getOriginalSecret,
                            glintoPhoto_getSecretH, glintoPhoto_getDateTaken,   glintoPhoto_getPlaceId,
                            glintoPhoto_getWoeId,   glintoPhoto_getVenue,       glintoPhoto_getLocality};
  for (TextGet get : kTexts) EXPECT_EQ(get(bare.get()), nullptr);
  EXPECT_EQ(glintoPhoto_getPhotoUploadDate(bare.get()), 0);
  // A missing coordinate reads 0.0, the same as a real latitude of zero, so this getter alone
  // cannot tell the two apart.
  EXPECT_EQ(glintoPhoto_getLatitude(bare.get()), 0.0);
  EXPECT_EQ(glintoPhoto_getOwner(bare.get()), nullptr);
  EXPECT_EQ(glintoPhoto_getTitleEntities(bare.get()), nullptr);
  EXPECT_EQ(glintoPhoto_getShareServices(bare.get()), nullptr);
  EXPECT_EQ(glintoPhoto_getVideoInfo(bare.get()), nullptr);
}

// One row pairs a fragment of JSON with one getter and its answer. A fragment that fills several
// fields is repeated with a different getter each time, so every row is parsed afresh and no row
// depends on another.
struct IntCase {
  const char *members;
  IntGet get;
  // The value for "not given" differs by field: -1 for most flags and counts, 0 for sizes, media
  // type, media status and resolution marks.
  int32_t expected;
};

// Some results need working out. A known large pair marks 8, 64 and 512, so 1024 x 768 gives 584;
// a medium pair gives 576 and a thumbnail 512. With width_l 0, height_l 768 and width_t 100 the
// mark is 512 while the height reads 768. In a "sizes" object the larger pair wins in either
// order, but a second "Large" of 2048 x 1536 does not replace the first. Medium 500 x 375 beats
// Large 1024 x 300, because 300 is less than 375. Bit 0x40 is not set by the eleven suffix
// letters.
const IntCase kIntCases[] = {
    // Numbers or digit strings alike.
    {R"("farm":"7")", glintoPhoto_getFarm, 7},
    {R"("license":"5","safety_level":2)", glintoPhoto_getLicense, 5},
    {R"("license":"5","safety_level":2)", glintoPhoto_getSafetyLevel, 2},
    {R"("rotation":90,"isfavorite":"1")", glintoPhoto_getRotation, 90},
    {R"("rotation":90,"isfavorite":"1")", glintoPhoto_getIsFavorite, 1},
    {R"("views":"1713","count_faves":3,"can_favorite":0)", glintoPhoto_getViewcount, 1713},
    {R"("views":"1713","count_faves":3,"can_favorite":0)", glintoPhoto_getFavscount, 3},
    {R"("views":"1713","count_faves":3,"can_favorite":0)", glintoPhoto_getCanFavorite, 0},
    {R"("views":"-3")", glintoPhoto_getViewcount, -1},
    {R"("comments":{"_content":"12"})", glintoPhoto_getCommentCount, 12},
    {R"("comments":{"_content":4})", glintoPhoto_getCommentCount, 4},
    {R"("comments":"4")", glintoPhoto_getCommentCount, -1},
    {R"("people":{"haspeople":1})", glintoPhoto_getHasPeople, 1},
    {R"("video_duration":"83")", glintoPhoto_getVideoDuration, 83},
    // Visibility: the object wins, and with it the top level is not consulted.
    {R"("ispublic":1,"isfriend":0,"isfamily":1,"content_type":2,"hidden":1,"moderation_mode":0)",
     glintoPhoto_getIsPublic, 1},
    {R"("ispublic":1,"isfriend":0,"isfamily":1,"content_type":2,"hidden":1,"moderation_mode":0)",
     glintoPhoto_getIsFamily, 1},
    {R"("ispublic":1,"isfriend":0,"isfamily":1,"content_type":2,"hidden":1,"moderation_mode":0)",
     glintoPhoto_getContentType, 2},
    {R"("ispublic":1,"isfriend":0,"isfamily":1,"content_type":2,"hidden":1,"moderation_mode":0)", glintoPhoto_getHidden,
     1},
    {R"("visibility":{"ispublic":0,"moderation_mode":"1"},"ispublic":1)", glintoPhoto_getIsPublic, 0},
    {R"("visibility":{"ispublic":0,"moderation_mode":"1"},"ispublic":1)", glintoPhoto_getModerationMode, 1},
    {R"("visibility":{},"isfriend":1)", glintoPhoto_getIsFriend, -1},
    // Editability: the object, else the row's own keys.
    {R"("editability":{"cancomment":1,"canaddmeta":0},"can_comment":0)", glintoPhoto_getCanComment, 1},
    {R"("editability":{"cancomment":1,"canaddmeta":0},"can_addmeta":1)", glintoPhoto_getCanAddMeta, 0},
    {R"("editability":{},"can_comment":1)", glintoPhoto_getCanComment, -1},
    {R"("can_comment":1,"can_addmeta":"0")", glintoPhoto_getCanComment, 1},
    {R"("can_comment":1,"can_addmeta":"0")", glintoPhoto_getCanAddMeta, 0},
    {R"("publiceditability":{"cancomment":1,"canaddmeta":0})", glintoPhoto_getPublicCanComment, 1},
    {R"("publiceditability":{"cancomment":1,"canaddmeta":0})", glintoPhoto_getPublicCanAddMeta, 0},
    {R"("permissions":{"permcomment":3,"permaddmeta":"2"})", glintoPhoto_getPermComment, 3},
    {R"("permissions":{"permcomment":3,"permaddmeta":"2"})", glintoPhoto_getPermAddMeta, 2},
    // Usage: the object, else the row's download and share keys without blog and print.
    {R"("usage":{"candownload":1,"canblog":0,"canprint":1,"canshare":0},"can_share":1)", glintoPhoto_getCanShare, 0},
    {R"("usage":{"candownload":1,"canblog":0,"canprint":1,"canshare":0})", glintoPhoto_getCanBlog, 0},
    {R"("usage":{"candownload":1,"canblog":0,"canprint":1,"canshare":0})", glintoPhoto_getCanPrint, 1},
    {R"("usage":{"candownload":1,"canblog":0,"canprint":1,"canshare":0})", glintoPhoto_getCanDownload, 1},
    {R"("can_download":1,"can_share":"1","canblog":1,"canprint":1)", glintoPhoto_getCanDownload, 1},
    {R"("can_download":1,"can_share":"1","canblog":1,"canprint":1)", glintoPhoto_getCanShare, 1},
    {R"("can_download":1,"can_share":"1","canblog":1,"canprint":1)", glintoPhoto_getCanBlog, -1},
    {R"("can_download":1,"can_share":"1","canblog":1,"canprint":1)", glintoPhoto_getCanPrint, -1},
    {R"("dates":{"takengranularity":"4"})", glintoPhoto_getDateTakenGranularity, 4},
    // Media type and status.
    {R"("media":"photo")", glintoPhoto_getMediaType, 1},
    {R"("media":"video")", glintoPhoto_getMediaType, 2},
    {R"("media":"Video")", glintoPhoto_getMediaType, 0},
    {R"("media":2)", glintoPhoto_getMediaType, 0},
    {R"("media_status":"ready")", glintoPhoto_getMediaStatus, 1},
    {R"("media_status":"processing")", glintoPhoto_getMediaStatus, 2},
    {R"("media_status":"failed")", glintoPhoto_getMediaStatus, 0},
    // Dimension extras: the first known of large, medium, thumbnail sets the pair, and a
    // known size marks the smaller ones.
    {R"("width_l":1024,"height_l":768)", glintoPhoto_getResolutionInfo, 8 | 64 | 512},
    {R"("width_l":1024,"height_l":768)", glintoPhoto_getWidth, 1024},
    {R"("width_l":1024,"height_l":768,"width_m":500,"height_m":375)", glintoPhoto_getWidth, 1024},
    {R"("width_m":"500","height_m":"375","width_t":100,"height_t":75)", glintoPhoto_getHeight, 375},
    {R"("width_m":"500","height_m":"375","width_t":100,"height_t":75)", glintoPhoto_getResolutionInfo, 64 | 512},
    {R"("width_t":100,"height_t":75)", glintoPhoto_getResolutionInfo, 512},
    {R"("width_t":100,"height_t":75)", glintoPhoto_getWidth, 100},
    {R"("width_l":0,"height_l":768,"width_t":100)", glintoPhoto_getResolutionInfo, 512},
    {R"("width_l":0,"height_l":768,"width_t":100)", glintoPhoto_getHeight, 768},
    {R"("width_l":1024)", glintoPhoto_getResolutionInfo, 0},
    {R"("width_l":1024)", glintoPhoto_getWidth, 0},
    // Secrets mark what they unlock.
    {R"("originalsecret":"os","secret_h":"hh","secret_k":"kk")", glintoPhoto_getResolutionInfo, 1 | 2 | 4},
    {R"("originalformat":"png")", glintoPhoto_getResolutionInfo, 0},
    {R"("secret_h":"hh","width_l":1024,"height_l":768)", glintoPhoto_getResolutionInfo, 4 | 8 | 64 | 512},
    // "sizes" as a text of suffix letters.
    {R"("sizes":"s,q,t,m,b,o")", glintoPhoto_getAvailableSizes, 3849},
    {R"("sizes":"s,q,t,m,n,z,c,b,h,k,o")", glintoPhoto_getAvailableSizes, 0xFFF & ~0x40},
    {R"("sizes":"s,x,sq,S, o,,o")", glintoPhoto_getAvailableSizes, 2048 | 1},
    {R"("sizes":"")", glintoPhoto_getAvailableSizes, 0},
    // "sizes" as an object: labels set bits, display sizes offer their dimensions.
    {R"("sizes":{"size":[]})", glintoPhoto_getAvailableSizes, 0},
    {R"("sizes":{"size":[{"label":"Square"},{"label":"Medium"},{"label":"Original"},{"label":"Huge"},{}]})",
     glintoPhoto_getAvailableSizes, 2048 | 64 | 1},
    {R"("sizes":{"size":[{"label":"Medium","width":500,"height":375},{"label":"Large","width":1024,"height":768}]})",
     glintoPhoto_getWidth, 1024},
    {R"("sizes":{"size":[{"label":"Large","width":1024,"height":768},{"label":"Medium","width":500,"height":375}]})",
     glintoPhoto_getHeight, 768},
    {R"("sizes":{"size":[{"label":"Large","width":1024,"height":768},{"label":"Large","width":2048,"height":1536}]})",
     glintoPhoto_getWidth, 1024},
    {R"("sizes":{"size":[{"label":"Square","width":75,"height":75},{"label":"Small 320","width":320,"height":240}]})",
     glintoPhoto_getWidth, 0},
    {R"("sizes":{"size":[{"label":"Medium","width":"500","height":"375"}]})", glintoPhoto_getWidth, 500},
    {R"("sizes":{"size":[{"label":"Large 2048","width":2048,"height":1536},{"label":"Original","width":4000,"height":3000}]})",
     glintoPhoto_getOriginalWidth, 4000},
    {R"("sizes":{"size":[{"label":"Large 2048","width":2048,"height":1536},{"label":"Original","width":4000,"height":3000}]})",
     glintoPhoto_getWidth, 2048},
    // Extras and a "sizes" object together: the larger pair wins both ways only.
    {R"("width_l":1024,"height_l":768,"sizes":{"size":[{"label":"Medium","width":500,"height":375}]})",
     glintoPhoto_getWidth, 1024},
    {R"("width_m":500,"height_m":375,"sizes":{"size":[{"label":"Large","width":1024,"height":300}]})",
     glintoPhoto_getWidth, 500},
    {R"("sizes":{"size":{"label":"Large"}})", glintoPhoto_getAvailableSizes, -1},
    {R"("sizes":{})", glintoPhoto_getAvailableSizes, -1},
    {R"("sizes":12)", glintoPhoto_getAvailableSizes, -1},
};

// Each row gets a new photo, so a value left by one case cannot satisfy the next.
TEST(PhotoParse, IntegerFieldsInEveryShape) {
  for (const IntCase &c : kIntCases) {
    Photo p = parse(c.members);
    // Many rows expect -1 or 0, which is also what the getters answer for a null photo. Without
    // this check a row that failed to parse would look like a correct "not given". It ends the
    // whole test at the first refused row, while the comparison below lets the remaining rows run.
    ASSERT_TRUE(p) << c.members;
    EXPECT_EQ(c.get(p.get()), c.expected) << c.members;
  }
}

// Works like IntCase for text getters. The fragment is added to the standard row, so the photo
// itself is valid and only the field under test can be missing.
struct TextCase {
  const char *members;
  TextGet get;
  const char *expected;  // null: not given
};

// Text comes either plain or wrapped as {"_content": ...}; a number in either place counts as not
// given. The taken date is read from "dates" only, so a lone "datetaken" gives null. Place ids are
// taken as a pair: "location" with only place_id L is passed over, and the top level supplies T
// and 2. A venue's woe_id 35849 then replaces the 2, while a venue without one leaves it.
const TextCase kTextCases[] = {
    {R"("title":"Misty harbour")", glintoPhoto_getTitle, "Misty harbour"},
    {R"("title":{"_content":"Quiet street"})", glintoPhoto_getTitle, "Quiet street"},
    {R"("title":{"_content":5})", glintoPhoto_getTitle, nullptr},
    {R"("title":5)", glintoPhoto_getTitle, nullptr},
    {R"("description":{"_content":"Taken on a walk."})", glintoPhoto_getDescription, "Taken on a walk."},
    {R"("description":"plain")", glintoPhoto_getDescription, "plain"},
    {R"("originalsecret":"os","originalformat":"png")", glintoPhoto_getOriginalSecret, "os"},
    {R"("originalsecret":"os","originalformat":"png")", glintoPhoto_getOriginalFormat, "png"},
    {R"("secret_h":"hh","secret_k":"kk")", glintoPhoto_getSecretH, "hh"},
    {R"("secret_h":"hh","secret_k":"kk")", glintoPhoto_getSecretK, "kk"},
    {R"("dates":{"taken":"2020-01-25 14:26:39"},"datetaken":"1999")", glintoPhoto_getDateTaken, "2020-01-25 14:26:39"},
    {R"("datetaken":"1999")", glintoPhoto_getDateTaken, nullptr},
    // Place names come wrapped inside "location".
    {R"("location":{"locality":{"_content":"Stockholm"},"region":"Stockholm län","neighbourhood":{"_content":"Södermalm"}})",
     glintoPhoto_getLocality, "Stockholm"},
    {R"("location":{"locality":{"_content":"Stockholm"},"region":"Stockholm län","neighbourhood":{"_content":"Södermalm"}})",
     glintoPhoto_getRegion, "Stockholm län"},
    {R"("location":{"locality":{"_content":"Stockholm"},"region":"Stockholm län","neighbourhood":{"_content":"Södermalm"}})",
     glintoPhoto_getNeighbourhood, "Södermalm"},
    // The place counts as found in "location" only with both its ids.
    {R"("location":{"place_id":"L","woeid":"1"},"place_id":"T","woeid":"2")", glintoPhoto_getPlaceId, "L"},
    {R"("location":{"place_id":"L","woeid":"1"},"place_id":"T","woeid":"2")", glintoPhoto_getWoeId, "1"},
    {R"("location":{"place_id":"L"},"place_id":"T","woeid":"2")", glintoPhoto_getPlaceId, "T"},
    {R"("location":{"place_id":"L"},"place_id":"T","woeid":"2")", glintoPhoto_getWoeId, "2"},
    {R"("place_id":"T","woeid":"2")", glintoPhoto_getWoeId, "2"},
    // A venue names itself and a more precise place; without one the known place stays.
    {R"("woeid":"2","venues":{"venue":{"id":"4adc","_content":"Fotografiska","woe_id":"35849"}})", glintoPhoto_getVenue,
     "Fotografiska"},
    {R"("woeid":"2","venues":{"venue":{"id":"4adc","_content":"Fotografiska","woe_id":"35849"}})",
     glintoPhoto_getVenueId, "4adc"},
    {R"("woeid":"2","venues":{"venue":{"id":"4adc","_content":"Fotografiska","woe_id":"35849"}})", glintoPhoto_getWoeId,
     "35849"},
    {R"("woeid":"2","venues":{"venue":{"id":"4adc","_content":"Fotografiska"}})", glintoPhoto_getWoeId, "2"},
    {R"("venues":{})", glintoPhoto_getVenue, nullptr},
};

TEST(PhotoParse, TextFieldsInEveryShape) {
  for (const TextCase &c : kTextCases) {
    Photo p = parse(c.members);
    ASSERT_TRUE(p) << c.members;
    // Null means the field was not given, and an empty string must not pass for it, so those rows
    // compare the pointer itself.
    if (c.expected)
      EXPECT_STREQ(c.get(p.get()), c.expected) << c.members;
    else
      EXPECT_EQ(c.get(p.get()), nullptr) << c.members;
  }
}

// Three sources can supply coordinates and each has its own rule, so the rows put them in
// competition with different numbers. The source that won can then be read off the result.
TEST(PhotoParse, CoordinatesFromLocationTopLevelOrVenue) {
  struct Case {
    const char *members;
    double latitude, longitude;
  };
  // "location" counts only with both values: given latitude 59.33 alone, the top-level 1.5 and 2
  // are used instead, and the integer 2 is accepted as 2.0. Quoted numbers are not accepted and
  // leave 0.0, unlike the integer fields, which take digit strings. A venue overrides one
  // coordinate at a time, so latitude 6.4598 alone gives 6.4598 with the earlier longitude 2.5.
  const Case kCases[] = {
      {R"("location":{"latitude":59.33,"longitude":18.05},"latitude":1.0,"longitude":2.0)", 59.33, 18.05},
      {R"("location":{"latitude":59.33},"latitude":1.5,"longitude":2)", 1.5, 2.0},
      {R"("latitude":1.5,"longitude":2.5)", 1.5, 2.5},
      {R"("latitude":"1.5","longitude":"2.5")", 0.0, 0.0},
      {R"("latitude":1.5,"longitude":2.5,"venues":{"venue":{"latitude":6.4598,"longitude":3.3892}})", 6.4598, 3.3892},
      {R"("latitude":1.5,"longitude":2.5,"venues":{"venue":{"latitude":6.4598}})", 6.4598, 2.5},
  };
  for (const Case &c : kCases) {
    Photo p = parse(c.members);
    ASSERT_TRUE(p);
    // Latitude and longitude are checked separately because a venue may replace only one of them.
    // The comparison allows for the rounding of decimal text to double.
    EXPECT_DOUBLE_EQ(glintoPhoto_getLatitude(p.get()), c.latitude) << c.members;
    EXPECT_DOUBLE_EQ(glintoPhoto_getLongitude(p.get()), c.longitude) << c.members;
  }
}

// The upload date and the posted date are separate fields even though replies often give them
// close values. The inputs differ by 38 seconds, 1579989138 against 1579989100, so a parser that
// filled one from the other would be caught. Digit strings and plain numbers are both accepted.
TEST(PhotoParse, DatesAndUploadDate) {
  Photo p = parse(R"("dateuploaded":"1579989138","dates":{"posted":"1579989100","lastupdate":1579998414})");
  EXPECT_EQ(glintoPhoto_getPhotoUploadDate(p.get()), 1579989138);
  EXPECT_EQ(glintoPhoto_getDatePosted(p.get()), 1579989100);
  EXPECT_EQ(glintoPhoto_getLastUpdate(p.get()), 1579998414);
  // Search rows name the upload date "dateupload"; the photo-info form wins when both are there.
  Photo row_form = parse(R"("dateupload":"1579989138","dates":{"posted":"x"})");
  EXPECT_EQ(glintoPhoto_getPhotoUploadDate(row_form.get()), 1579989138);
  // Text that is not a number, here "x", leaves the posted date at 0 and does not make the photo
  // fail or disturb the upload date.
  EXPECT_EQ(glintoPhoto_getDatePosted(row_form.get()), 0);
  Photo both = parse(R"("dateuploaded":"1579989138","dateupload":"1")");
  EXPECT_EQ(glintoPhoto_getPhotoUploadDate(both.get()), 1579989138);
}

// The owner is built from an "owner" object, or from an "owner" string together with flat keys
// next to it. Either way an nsid is required, and without one the photo has no owner at all.
TEST(PhotoParse, OwnerFromAnObjectOrFromFlatKeys) {
  struct Case {
    const char *members;
    const char *nsid, *user, *real, *location, *small_icon;
    int32_t server, farm;
  };
  // In the object form the flat "ownername" is ignored, so the name stays alice. In the flat form
  // the name, real name and icon urls are taken from the row, but iconserver, iconfarm and
  // location are not: the two numbers read -1 and the location null. In a row, "location" is also
  // the key for the place of the photo. Icon urls given as a plain string are ignored.
  const Case kCases[] = {
      {R"("owner":{"nsid":"10000001@N01","username":"alice","realname":"Alice L","location":"Stockholm",)"
       R"("iconserver":"6305","iconfarm":3,"iconurls":{"small":"s.jpg","medium":"m.jpg"}},"ownername":"x")",
       "10000001@N01", "alice", "Alice L", "Stockholm", "s.jpg", 6305, 3},
      {R"("owner":"10000002@N01","ownername":"bob","realname":"Bob","iconserver":"12","iconfarm":4,)"
       R"("location":"Lagos","iconurls":{"small":"b.jpg"})",
       "10000002@N01", "bob", "Bob", nullptr, "b.jpg", -1, -1},
      {R"("owner":"10000002@N01","iconurls":"b.jpg")", "10000002@N01", nullptr, nullptr, nullptr, nullptr, -1, -1},
  };
  for (const Case &c : kCases) {
    Photo p = parse(c.members);
    glintoPerson *owner = glintoPhoto_getOwner(p.get());
    ASSERT_NE(owner, nullptr) << c.members;
    // The photo must be the one holder of a person it made. A count of 2 would mean the parser
    // kept a reference and the person would never be freed.
    EXPECT_EQ(refs(owner), 1u);
    // Null as the wanted text means the field has to be absent, so one helper serves both kinds of
    // expectation. It captures the current case to name it in a failure.
    auto same = [&](const char *got, const char *want) {
      if (want)
        EXPECT_STREQ(got, want) << c.members;
      else
        EXPECT_EQ(got, nullptr) << c.members;
    };
    same(glintoPerson_getNsid(owner), c.nsid);
    same(glintoPerson_getUserName(owner), c.user);
    same(glintoPerson_getRealName(owner), c.real);
    same(glintoPerson_getLocation(owner), c.location);
    same(glintoPerson_getIconUrlSmall(owner), c.small_icon);
    EXPECT_EQ(glintoPerson_getIconServer(owner), c.server) << c.members;
    EXPECT_EQ(glintoPerson_getIconFarm(owner), c.farm) << c.members;
  }
  // None of these yields an nsid: an object without one, an empty string, a name without an id,
  // and a number. The temporary photo lives until the end of the statement, so the owner pointer
  // is only compared there and never kept.
  for (const char *none :
       {R"("owner":{"username":"alice"})", R"("owner":"")", R"("ownername":"alice")", R"("owner":42)"})
    EXPECT_EQ(glintoPhoto_getOwner(parse(none).get()), nullptr) << none;
}

TEST(PhotoParse, TitleEntitiesKeepOnlyPlacedMentionsOfMembersAndGroups) {
  // Only the first two of nine entries survive. Entry three has type "u" but gives the id under
  // g_nsid, so type and id key must match. Then come an unknown type, a missing type, an empty
  // type, offset -1, a missing length and an entry that is no object. An offset of 0 is valid, and
  // offsets and lengths may be digit strings, as the group entry shows.
  Photo p = parse(R"("title_entities":[
      {"t":"u","u_nsid":"10000002@N01","i":17,"l":4},
      {"t":"group","g_nsid":"34427469792@N01","i":"0","l":"5"},
      {"t":"u","g_nsid":"34427469792@N01","i":1,"l":1},
      {"t":"x","u_nsid":"a","i":1,"l":1},
      {"u_nsid":"a","i":1,"l":1},
      {"t":"","u_nsid":"a","i":1,"l":1},
      {"t":"u","u_nsid":"a","i":-1,"l":1},
      {"t":"u","u_nsid":"a","i":1},
      "u"])");
  glintoTitleEntityList *list = glintoPhoto_getTitleEntities(p.get());
  // The length is asserted before entries are fetched, because the lines below rely on both being
  // there. It also shows that a dropped entry leaves no gap: the group was second in the input and
  // is at index 1.
  ASSERT_EQ(glintoTitleEntityList_length(list), 2);
  glintoTitleEntity *member = glintoTitleEntityList_get(list, 0);
  EXPECT_STREQ(glintoTitleEntity_getType(member), "u");
  EXPECT_STREQ(glintoTitleEntity_getNsid(member), "10000002@N01");
  EXPECT_EQ(glintoTitleEntity_getOffset(member), 17);
  EXPECT_EQ(glintoTitleEntity_getLength(member), 4);
  glintoTitleEntity *group = glintoTitleEntityList_get(list, 1);
  // The type is kept as the reply spelled it, so code that reads it has to expect "group" here and
  // not a one-letter form like "u".
  EXPECT_STREQ(glintoTitleEntity_getType(group), "group");
  EXPECT_STREQ(glintoTitleEntity_getNsid(group), "34427469792@N01");
  EXPECT_EQ(glintoTitleEntity_getLength(group), 5);

  Photo empty = parse(R"("title_entities":[])");
  // An empty array still makes a list, of length 0, while a value that is not an array gives null.
  // Callers can therefore tell "no mentions" from "not given".
  ASSERT_NE(glintoPhoto_getTitleEntities(empty.get()), nullptr);
  EXPECT_EQ(glintoTitleEntityList_length(glintoPhoto_getTitleEntities(empty.get())), 0);
  EXPECT_EQ(glintoPhoto_getTitleEntities(parse(R"("title_entities":{})").get()), nullptr);
}

TEST(PhotoParse, SharingAndVideo) {
  Photo p = parse(R"("sharing":[1,"3","x"],"video":{"ready":1,"failed":0,"pending":"0","duration":"83",)"
                  R"("width":"1920","height":1080})");
  glintoServiceList *services = glintoPhoto_getShareServices(p.get());
  // Unlike title entities, a service that cannot be read keeps its place: "x" becomes a third
  // entry with type -1. The list length thus equals the length of the array, and users of the list
  // have to expect -1.
  ASSERT_EQ(glintoServiceList_length(services), 3);
  EXPECT_EQ(glintoService_getTypeId(glintoServiceList_get(services, 1)), 3);
  EXPECT_EQ(glintoService_getTypeId(glintoServiceList_get(services, 2)), -1);
  glintoVideoInfo *video = glintoPhoto_getVideoInfo(p.get());
  ASSERT_NE(video, nullptr);
  // As with the owner, the photo alone holds the video info, so releasing the photo at the end of
  // the test frees it.
  EXPECT_EQ(refs(video), 1u);
  EXPECT_EQ(glintoVideoInfo_getReady(video), 1);
  EXPECT_EQ(glintoVideoInfo_getPending(video), 0);
  EXPECT_EQ(glintoVideoInfo_getDuration(video), 83);
  EXPECT_EQ(glintoVideoInfo_getWidth(video), 1920);
  EXPECT_EQ(glintoVideoInfo_getHeight(video), 1080);

  // A text in place of the sharing array and an array in place of the video object are ignored
  // without refusing the photo.
  Photo other = parse(R"("sharing":"1,3","video":[1])");
  EXPECT_EQ(glintoPhoto_getShareServices(other.get()), nullptr);
  EXPECT_EQ(glintoPhoto_getVideoInfo(other.get()), nullptr);
}

// ---- whole replies from the local photo service ----

TEST(PhotoParse, PhotoInfoReply) {
  // This parser takes the whole reply and finds the "photo" member itself, where
  // parseGlintoPhotoJson takes that object directly. The checks pick fields from many parts of the
  // reply, to show that the single rules also hold when everything arrives together.
  auto reply = json_fixture("photo_info.json");
  Photo p(glintoParsePhoto(reply.get()));
  ASSERT_TRUE(p);
  EXPECT_STREQ(glintoPhoto_getId(p.get()), "5002");
  EXPECT_EQ(glintoPhoto_getFarm(p.get()), 7);
  EXPECT_STREQ(glintoPhoto_getTitle(p.get()), "Quiet light with @bob");
  EXPECT_STREQ(glintoPhoto_getDescription(p.get()), "The light changed every minute.");
  EXPECT_EQ(glintoPhoto_getPhotoUploadDate(p.get()), 1578429172);
  EXPECT_EQ(glintoPhoto_getLicense(p.get()), 2);
  EXPECT_EQ(glintoPhoto_getIsPublic(p.get()), 1);
  EXPECT_EQ(glintoPhoto_getModerationMode(p.get()), 0);
  EXPECT_STREQ(glintoPhoto_getDateTaken(p.get()), "2020-01-02 04:55:54");
  EXPECT_EQ(glintoPhoto_getLastUpdate(p.get()), 1578505982);
  EXPECT_EQ(glintoPhoto_getViewcount(p.get()), 3722);
  EXPECT_EQ(glintoPhoto_getCommentCount(p.get()), 2);
  EXPECT_EQ(glintoPhoto_getPermComment(p.get()), 3);
  EXPECT_EQ(glintoPhoto_getPublicCanAddMeta(p.get()), 0);
  EXPECT_EQ(glintoPhoto_getCanPrint(p.get()), 1);
  EXPECT_EQ(glintoPhoto_getHasPeople(p.get()), 0);
  EXPECT_EQ(glintoPhoto_getMediaType(p.get()), 1);
  EXPECT_EQ(glintoPhoto_getMediaStatus(p.get()), 1);
  // The three marks add up to 7 and come from the original, k and h secrets. No dimension marks
  // such as 8 or 64 are present, so none of the size extras played a part.
  EXPECT_EQ(glintoPhoto_getResolutionInfo(p.get()), 1 | 2 | 4);
  EXPECT_STREQ(glintoPhoto_getSecretK(p.get()), "cb3f98e277");
  EXPECT_DOUBLE_EQ(glintoPhoto_getLatitude(p.get()), 59.316514);
  EXPECT_STREQ(glintoPhoto_getLocality(p.get()), "Stockholm");
  EXPECT_STREQ(glintoPhoto_getNeighbourhood(p.get()), "Södermalm");
  EXPECT_STREQ(glintoPhoto_getPlaceId(p.get()), "Xh0uRmtTV7LYF3bW");
  EXPECT_STREQ(glintoPhoto_getWoeId(p.get()), "35849");
  // This is -1 and not 0: a photo-info reply without "sizes" says nothing about sizes, whereas an
  // empty list would say that there are none.
  EXPECT_EQ(glintoPhoto_getAvailableSizes(p.get()), -1);
  EXPECT_STREQ(glintoPerson_getUserName(glintoPhoto_getOwner(p.get())), "alice");
  EXPECT_EQ(glintoPerson_getIconServer(glintoPhoto_getOwner(p.get())), 6305);
  ASSERT_EQ(glintoTitleEntityList_length(glintoPhoto_getTitleEntities(p.get())), 1);

  // The "photo" member has to be an object. A bare id in its place is refused, and a null reply
  // gives null too.
  auto not_photo = json_text(R"({"photo":"5002"})");
  EXPECT_EQ(glintoParsePhoto(not_photo.get()), nullptr);
  EXPECT_EQ(glintoParsePhoto(nullptr), nullptr);
}

TEST(PhotoParse, VideoInfoReplyWithSizesAndVenue) {
  auto reply = json_fixture("photo_info_video.json");
  Photo p(glintoParsePhoto(reply.get()));
  ASSERT_TRUE(p);
  EXPECT_EQ(glintoPhoto_getMediaType(p.get()), 2);
  EXPECT_EQ(glintoPhoto_getVideoDuration(p.get()), 66);
  EXPECT_EQ(glintoVideoInfo_getWidth(glintoPhoto_getVideoInfo(p.get())), 1920);
  // All twelve bits are set except 4 and 2, so the value is 0xFF9. The labels in the reply decide
  // this, as in the table of integer cases.
  EXPECT_EQ(glintoPhoto_getAvailableSizes(p.get()), 0xFFF & ~(4 | 2));
  // The display pair and the original pair are kept apart. The original 1920 x 1080 is larger than
  // 1024 x 576 but must not replace it as the display size.
  EXPECT_EQ(glintoPhoto_getWidth(p.get()), 1024);
  EXPECT_EQ(glintoPhoto_getHeight(p.get()), 576);
  EXPECT_EQ(glintoPhoto_getOriginalWidth(p.get()), 1920);
  EXPECT_EQ(glintoPhoto_getOriginalHeight(p.get()), 1080);
  EXPECT_STREQ(glintoPhoto_getOriginalFormat(p.get()), "mp4");
  EXPECT_STREQ(glintoPhoto_getVenue(p.get()), "Balogun Market");
  EXPECT_STREQ(glintoPhoto_getVenueId(p.get()), "4c1f2e8db4e62d7f4b0a1a2b");
  // This id and the latitude below are the venue's, which take precedence over a place given
  // elsewhere in the reply.
  EXPECT_STREQ(glintoPhoto_getWoeId(p.get()), "1398823");
  EXPECT_DOUBLE_EQ(glintoPhoto_getLatitude(p.get()), 6.4598);
  EXPECT_EQ(glintoPhoto_getCanFavorite(p.get()), 1);
  EXPECT_EQ(glintoPhoto_getFavscount(p.get()), 1);
  EXPECT_EQ(glintoServiceList_length(glintoPhoto_getShareServices(p.get())), 4);
  EXPECT_STREQ(glintoPerson_getIconUrlRetina(glintoPhoto_getOwner(p.get())),
               "https://live.static.glinto.test/2/1791/buddyicons/10000002@N01_r.jpg");
}

TEST(PhotoParse, SearchReplyList) {
  auto reply = json_fixture("photo_search.json");
  PhotoList list(glintoParsePhotoList(reply.get()));
  ASSERT_EQ(glintoPhotoList_length(list.get()), 3);
  glintoPhoto *first = glintoPhotoList_get(list.get(), 0);
  EXPECT_STREQ(glintoPhoto_getId(first), "5012");
  // 0xFFF without 0x40 is the value that the full set of eleven suffix letters gives, so here the
  // sizes came as text.
  EXPECT_EQ(glintoPhoto_getAvailableSizes(first), 0xFFF & ~0x40);
  EXPECT_EQ(glintoPhoto_getWidth(first), 1024);
  // The sum is 589: a large pair contributes 8, 64 and 512, and two of the secrets contribute 1
  // and 4. The mark 2 is absent because no k secret counted for this row.
  EXPECT_EQ(glintoPhoto_getResolutionInfo(first), 1 | 4 | 8 | 64 | 512);
  EXPECT_EQ(glintoPhoto_getCanShare(first), 1);
  // Search rows carry download and share rights but no usable blog right, so this stays "not
  // given" even though the share right just above is known.
  EXPECT_EQ(glintoPhoto_getCanBlog(first), -1);
  EXPECT_EQ(glintoPhoto_getLicense(first), 5);
  EXPECT_STREQ(glintoPhoto_getDescription(first), "Taken on a walk after work.");
  glintoPerson *owner = glintoPhoto_getOwner(first);
  EXPECT_STREQ(glintoPerson_getNsid(owner), "10000001@N01");
  EXPECT_STREQ(glintoPerson_getRealName(owner), "Alice Lindqvist");
  EXPECT_NE(glintoPerson_getIconUrlDefault(owner), nullptr);
  EXPECT_EQ(glintoPhoto_getOwner(glintoPhotoList_get(list.get(), 1)) == owner, false);  // one person per row
  EXPECT_DOUBLE_EQ(glintoPhoto_getLatitude(glintoPhotoList_get(list.get(), 1)), 59.329034);
}

TEST(PhotoParse, ListShapes) {
  struct Case {
    const char *reply;
    int32_t length;
  };  // -1: no list
  // A bad row is dropped and does not spoil the list: of four elements, {"id":"2"} and 7 are
  // skipped and the length is 2. The container is stricter, since "photo" must be an array inside
  // an object. An empty array is a valid list of length 0, and anything else gives no list. Both
  // "photos" and "photoset" are accepted as the outer key.
  const Case kCases[] = {
      {R"({"photos":{"photo":[]}})", 0},
      {R"({"photos":{"photo":[{"id":"1","secret":"s","server":"2","farm":1},{"id":"2"},7,)"
       R"({"id":"3","secret":"s","server":"2","farm":"1"}]}})",
       2},
      {R"({"photos":{"photo":{"id":"1"}}})", -1},
      {R"({"photos":[]})", -1},
      {R"({"photos":{}})", -1},
      {R"({"photoset":{"photo":[{"id":"1","secret":"s","server":"2","farm":1}]}})", 1},
      {R"({"photoset":{"photo":{}}})", -1},
      {R"({"photoset":[]})", -1},
      {R"({})", -1},
      {R"([])", -1},
  };
  for (const Case &c : kCases) {
    Json json = json_text(c.reply);
    PhotoList list(glintoParsePhotoList(json.get()));
    // A missing list needs its own check, because glintoPhotoList_length answers 0 for null and
    // would make it look like an empty one.
    if (c.length < 0)
      EXPECT_EQ(list, nullptr) << c.reply;
    else
      EXPECT_EQ(glintoPhotoList_length(list.get()), c.length) << c.reply;
  }
  EXPECT_EQ(glintoParsePhotoList(nullptr), nullptr);
  EXPECT_EQ(parsePhotoSetPhotoArray(nullptr), nullptr);
}

// Every photo of a set shares the set's one owner; releasing the list frees it once
// (ASan reports a leak or a double free otherwise).
TEST(PhotoParse, PhotosetPhotosShareOneOwner) {
  auto reply = json_fixture("photo_photoset.json");
  PhotoList list(glintoParsePhotoList(reply.get()));
  ASSERT_EQ(glintoPhotoList_length(list.get()), 3);
  glintoPerson *owner = glintoPhoto_getOwner(glintoPhotoList_get(list.get(), 0));
  ASSERT_NE(owner, nullptr);
  EXPECT_STREQ(glintoPerson_getNsid(owner), "10000001@N01");
  EXPECT_STREQ(glintoPerson_getUserName(owner), "alice");
  // The comparison is by pointer, not by nsid. Equal but separate persons would pass a text check
  // and still break the sharing.
  for (int32_t i = 0; i < 3; i++) EXPECT_EQ(glintoPhoto_getOwner(glintoPhotoList_get(list.get(), i)), owner);
  // Three photos hold the owner, one reference each. The parser keeps none for itself; a count of
  // 4 would leave the person alive after the last photo is gone.
  EXPECT_EQ(refs(owner), 3u);

  // A photo taken out of the list keeps the owner alive after the list is gone.
  Photo kept(glintoPhotoList_detach(list.get(), 1));
  // Releasing the list frees the two photos still in it and takes the count from 3 to 1. The
  // detached photo holds the last reference, so the owner's name can still be read below.
  list.reset();
  EXPECT_EQ(refs(owner), 1u);
  EXPECT_STREQ(glintoPerson_getUserName(glintoPhoto_getOwner(kept.get())), "alice");
}

TEST(PhotoParse, PhotosetOwnerCornerCases) {
  // The set's owner replaces the one a row names.
  Json named = json_text(R"({"owner":"10000001@N01","ownername":"alice","photo":[)"
                         R"({"id":"1","secret":"s","server":"2","farm":1,"owner":"10000002@N01"}]})");
  // This function takes the photoset object itself, without the outer reply that
  // glintoParsePhotoList expects.
  PhotoList list(parsePhotoSetPhotoArray(named.get()));
  ASSERT_EQ(glintoPhotoList_length(list.get()), 1);
  EXPECT_STREQ(glintoPerson_getNsid(glintoPhoto_getOwner(glintoPhotoList_get(list.get(), 0))), "10000001@N01");

  // A set that names no owner leaves a row's own.
  Json unnamed = json_text(R"({"photo":[{"id":"1","secret":"s","server":"2","farm":1,"owner":"10000002@N01"},)"
                           R"({"id":"2","secret":"s","server":"2","farm":1}]})");
  PhotoList rows(parsePhotoSetPhotoArray(unnamed.get()));
  // Both rows are kept, since an owner is not required. The first keeps the person it named, and
  // the second has none because there is no set owner to fall back on.
  ASSERT_EQ(glintoPhotoList_length(rows.get()), 2);
  EXPECT_STREQ(glintoPerson_getNsid(glintoPhoto_getOwner(glintoPhotoList_get(rows.get(), 0))), "10000002@N01");
  EXPECT_EQ(glintoPhoto_getOwner(glintoPhotoList_get(rows.get(), 1)), nullptr);

  // No photo parses: the owner made for the set is freed with nothing holding it.
  Json none = json_text(R"({"owner":"10000001@N01","photo":[{"id":"1"},3]})");
  PhotoList empty(parsePhotoSetPhotoArray(none.get()));
  // Rows that all fail leave an empty list, not null. Only the shape of the container decides
  // whether there is a list.
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(glintoPhotoList_length(empty.get()), 0);
}

}  // namespace
