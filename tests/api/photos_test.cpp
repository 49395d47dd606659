// Photo operation builders against the local photo service (signed as alice, owner of photos
// 5001 to 5012): the wire of each, refusals, the batch time-out and the view report.
#include "api/api_fixture.h"
#include "api/builder.h"

namespace glinto::test {
namespace {

// As the literals are joined into one text, the commas at their ends keep the names apart. The
// names are expected in this order, so a new one has to be put where the builder puts it.
const std::string kInfoExtras =
    "icon_urls_deep,icon_urls,media,url_m,url_l,url_t,original_format,secret_h,secret_k,description,"
    "date_upload,isfavorite,visibility,can_share,can_download,safety_level,video_duration,title_at_mention,"
    "can_favorite,count_faves,foursquare,sizes,sharing";
// Sent as foursquare_id when photo 5007 is given its location; kSkansen is the different value
// used when that location is corrected.
const char *const kFotografiska = "4adcda7ef964a520b74721e3";
const char *const kSkansen = "4b058707f964a520c9a922e3";

// The check always expects alice as the owner, so it suits only replies about her own photos. The
// title is compared when one is given; null leaves it open. Both texts are held as pointers and
// must outlive the check.
std::function<void(const json_t *)> photo(const char *id, const char *title = nullptr) {
  return [=](const json_t *reply) {
    glintoPhoto *p = glintoParsePhoto(reply);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(glintoPhoto_getId(p), id);
    EXPECT_STREQ(glintoPerson_getNsid(glintoPhoto_getOwner(p)), kAlice);
    if (title) {
      EXPECT_STREQ(glintoPhoto_getTitle(p), title);
    }
    // The checks after the null test are non-fatal, so this line is reached even when one of them
    // fails. A fatal one placed between would return early and skip the release.
    glintoPhoto_release(p);
  };
}

// The tags of the reply, raw.
std::vector<std::string> raw_tags(const json_t *reply) {
  std::vector<std::string> out;
  glintoTagList *tags = glintoParseTagList(reply);
  for (int32_t i = 0; i < glintoTagList_length(tags); ++i) {
    const char *raw = glintoTag_getRaw(glintoTagList_get(tags, i));
    // The text is copied into a string because the tags are released before the function returns.
    // A std::string can't be made from a null pointer, so a tag without raw text becomes an empty
    // entry and the result keeps one entry per tag.
    out.push_back(raw ? raw : "");
  }
  glintoTagList_release(tags);
  return out;
}

using ApiPhotosTest = ApiTest;

// Two ids give a time-out of 16 seconds, one gives 15 and the three of the deletion give 16, the
// half second being dropped. In the permission rows a flag of 7 is sent as 1, and a -1 leaves its
// parameter out: the first row sends only perm_addmeta, the second only perm_comment.
TEST_F(ApiPhotosTest, EachBuilderSendsItsParametersInOrder) {
  // Both ids lie outside alice's own photos, 5001 to 5012.
  static const char *const views[] = {"5014", "5015"};
  // Rows change the service's photos, so their order matters: deletion comes last.
  const ApiRow rows[] = {
      {"info",
       GLINTO_CALL(glintoPhotoGetInfo, "5001", nullptr, nullptr, nullptr),
       "glinto.photos.getInfo",
       {{"photo_id", "5001"}, {"extras", kInfoExtras}},
       Wire::get,
       15,
       photo("5001")},
      {"meta",
       GLINTO_CALL(glintoSetPhotoMeta, "5001", "New title", "Seen from the bridge"),
       "glinto.photos.setMeta",
       {{"photo_id", "5001"}, {"title", "New title"}, {"description", "Seen from the bridge"}},
       Wire::get,
       15,
       photo("5001", "New title")},
      {"perms of two photos",
       GLINTO_CALL(glintoSetPhotoPerms, "5002,5003", 1, 0, 7, -1, 2),
       "glinto.photos.setPerms",
       {{"photo_ids", "5002,5003"}, {"is_friend", "0"}, {"is_family", "1"}, {"is_public", "1"}, {"perm_addmeta", "2"}},
       Wire::get,
       16},
      {"perms of one photo",
       GLINTO_CALL(glintoSetPhotoPerms, "5004", 0, 1, 0, 1, -1),
       "glinto.photos.setPerms",
       {{"photo_ids", "5004"}, {"is_friend", "1"}, {"is_family", "0"}, {"is_public", "0"}, {"perm_comment", "1"}},
       Wire::get,
       15},
      {"safety level",
       GLINTO_CALL(glintoSetPhotoSafetyLevel, "5005", 2, 3),
       "glinto.photos.setSafetyLevel",
       {{"hidden", "1"}, {"photo_id", "5005"}, {"safety_level", "2"}},
       Wire::form_post},
      {"location, bare",
       GLINTO_CALL(glintoSetPhotoLocation, "5006", 1.5, -2.25, 11, nullptr, nullptr),
       "glinto.photos.geo.setLocation",
       {{"accuracy", "11"}, {"lat", "1.500000"}, {"lon", "-2.250000"}, {"photo_id", "5006"}},
       Wire::form_post},
      {"location at a venue",
       GLINTO_CALL(glintoSetPhotoLocation, "5007", 59.317756, 18.085485, 16, kFotografiska, "906057"),
       "glinto.photos.geo.setLocation",
       {{"accuracy", "16"},
        {"foursquare_id", kFotografiska},
        {"lat", "59.317756"},
        {"lon", "18.085485"},
        {"photo_id", "5007"},
        {"woe_id", "906057"}},
       Wire::form_post},
      {"corrected location",
       GLINTO_CALL(glintoSetCorrectPhotoLocation, "5007", "jVrpaC1ZUbOa2Bxw", nullptr, kSkansen),
       "glinto.photos.geo.correctLocation",
       {{"foursquare_id", kSkansen}, {"photo_id", "5007"}, {"place_id", "jVrpaC1ZUbOa2Bxw"}},
       Wire::form_post},
      {"location removed",
       GLINTO_CALL(glintoSetRemovePhotoLocation, "5007"),
       "glinto.photos.geo.removeLocation",
       {{"photo_id", "5007"}},
       Wire::form_post},
      {"flag", GLINTO_CALL(glintoSetFlagPhoto, "5014"), "glinto.moderation.flagPhoto", {{"photo_id", "5014"}}},
      {"tags as typed",
       GLINTO_CALL(glintoPhotoAddTags, "5001", "ferry \"big sky\""),
       "glinto.photos.addTags",
       {{"photo_id", "5001"}, {"tags", "ferry \"big sky\""}, {"get_creator_info", "1"}},
       Wire::get,
       15,
       [](const json_t *reply) {
         std::vector<std::string> tags = raw_tags(reply);
         // The quotes are sent as typed, and the service must keep the words inside them as one
         // tag. The tags are searched for, not compared as a whole list, since the photo carries
         // others.
         EXPECT_NE(std::find(tags.begin(), tags.end(), "big sky"), tags.end());
         EXPECT_NE(std::find(tags.begin(), tags.end(), "ferry"), tags.end());
       }},
      {"views",
       GLINTO_CALL(glintoPhotoAddViews, views, 2),
       "glinto.photos.addView",
       {{"views", R"([{"photo_id":"5014","path":""},{"photo_id":"5015","path":""}])"}},
       Wire::form_post},
      {"contexts",
       GLINTO_CALL(glintoGetPhotoAllContexts, "5001"),
       "glinto.photos.getAllContexts",
       {{"photo_id", "5001"}},
       Wire::get,
       15,
       [](const json_t *reply) {
         glintoPhotoContext *context = glintoGetPhotoContext(reply);
         ASSERT_NE(context, nullptr);
         glintoPhotoSetList *sets = glintoPhotoContext_getPhotoSetList(context);
         // The count is asserted because the set at index 0 is read on the next line.
         ASSERT_EQ(glintoPhotoSetList_length(sets), 1);
         EXPECT_STREQ(glintoPhotoSet_getID(glintoPhotoSetList_get(sets, 0)), "72157000000000001");
         EXPECT_EQ(glintoGroupList_length(glintoPhotoContext_getGroupList(context)), 1);
         glintoPhotoContext_release(context);
       }},
      {"EXIF",
       GLINTO_CALL(glintoGetPhotoExif, "5001"),
       "glinto.photos.getExif",
       {{"photo_id", "5001"}, {"exif_level", "1"}},
       Wire::get,
       15,
       [](const json_t *reply) {
         glintoPhotoExifList *exif = glintoGetPhotoExifList(reply);
         ASSERT_GT(glintoPhotoExifList_length(exif), 1);
         bool model = false;
         for (int32_t i = 0; i < glintoPhotoExifList_length(exif); ++i) {
           const char *raw = glintoPhotoExif_getRaw(glintoPhotoExifList_get(exif, i));
           // Once found, the model stays found, whatever entries follow. The null test must come
           // first, as a string_view can't be made from null; the view makes this a comparison of
           // characters, not of addresses.
           model = model || (raw && std::string_view(raw) == "Canon EOS R5");
         }
         EXPECT_TRUE(model);
         glintoPhotoExifList_release(exif);
       }},
      {"a photo's tags",
       GLINTO_CALL(glintoGetPhotoTagList, "5001"),
       "glinto.tags.getListPhoto",
       {{"photo_id", "5001"}},
       Wire::get,
       15,
       [](const json_t *reply) {
         std::vector<std::string> tags = raw_tags(reply);
         // This tag was not added by any row, so it comes from the service's own data.
         EXPECT_NE(std::find(tags.begin(), tags.end(), "stockholm"), tags.end());
       }},
      {"one's own tags",
       GLINTO_CALL(glintoGetUserTagList, nullptr),
       "glinto.tags.getListUser",
       {{"only_raw", "1"}},
       Wire::get,
       15,
       [](const json_t *reply) {
         // With only_raw the reply is read as plain texts, not as tag objects, hence another
         // parser than in raw_tags and a cast of the untyped elements.
         NArray *tags = glintoParseTagContentList(reply);
         bool city = false;
         for (int32_t i = 0; i < NArray_length(tags); ++i) {
           const char *tag = static_cast<const char *>(NArray_get(tags, i));
           city = city || (tag && std::string_view(tag) == "stockholm");
         }
         EXPECT_TRUE(city);
         NArray_release(tags);
       }},
      {"a member's tags",
       GLINTO_CALL(glintoGetUserTagList, "10000002@N01"),
       "glinto.tags.getListUser",
       {{"user_id", "10000002@N01"}, {"only_raw", "1"}}},
      {"deletion of three",
       GLINTO_CALL(glintoDeletePhotos, "5010,5011,5012"),
       "glinto.photos.delete",
       {{"photo_ids", "5010,5011,5012"}},
       Wire::get,
       16},
  };
  // Photo 5007 is given a location, has it corrected and then loses it, in that order. Coordinates
  // are expected with six decimals, so 1.5 is written as 1.500000, and a null venue or place adds
  // no parameter.
  for (const ApiRow &row : rows) expect_row(row);

  // The deleted photos are gone.
  Sent gone = run(GLINTO_CALL(glintoPhotoGetInfo, "5011", nullptr, nullptr, nullptr));
  EXPECT_FALSE(gone.accepted);
}

TEST_F(ApiPhotosTest, MissingRequiredArgumentsSendNothing) {
  // The array holds a usable id, so the rows with counts 0 and -1 are refused for the count alone.
  static const char *const views[] = {"5014"};
  // Where a builder has optional arguments, some rows fill them in, as with the info row's s, o
  // and c, to show that they don't make up for a missing id. The EXIF builder has no row here
  // because it sends a null id as an empty one.
  const std::pair<const char *, Builder> refused[] = {
      {"info without id", GLINTO_CALL(glintoPhotoGetInfo, nullptr, "s", "o", "c")},
      {"meta without id", GLINTO_CALL(glintoSetPhotoMeta, nullptr, "t", "d")},
      {"meta without title", GLINTO_CALL(glintoSetPhotoMeta, "5001", nullptr, "d")},
      {"meta without description", GLINTO_CALL(glintoSetPhotoMeta, "5001", "t", nullptr)},
      {"perms without ids", GLINTO_CALL(glintoSetPhotoPerms, nullptr, 1, 1, 1, 1, 1)},
      {"safety level, null id", GLINTO_CALL(glintoSetPhotoSafetyLevel, nullptr, 1, 0)},
      {"safety level, empty id", GLINTO_CALL(glintoSetPhotoSafetyLevel, "", 1, 0)},
      {"location, empty id", GLINTO_CALL(glintoSetPhotoLocation, "", 1.0, 1.0, 16, kSkansen, nullptr)},
      {"correction without venue", GLINTO_CALL(glintoSetCorrectPhotoLocation, "5001", "p", "w", nullptr)},
      {"correction, empty venue", GLINTO_CALL(glintoSetCorrectPhotoLocation, "5001", "p", "w", "")},
      {"correction, empty id", GLINTO_CALL(glintoSetCorrectPhotoLocation, "", "p", "w", kSkansen)},
      {"removal, empty id", GLINTO_CALL(glintoSetRemovePhotoLocation, "")},
      {"deletion without ids", GLINTO_CALL(glintoDeletePhotos, nullptr)},
      {"flag, empty id", GLINTO_CALL(glintoSetFlagPhoto, "")},
      {"tags without photo", GLINTO_CALL(glintoPhotoAddTags, nullptr, "a")},
      {"tags without tags", GLINTO_CALL(glintoPhotoAddTags, "5001", nullptr)},
      {"tag removal without id", GLINTO_CALL(glintoPhotoRemoveTag, nullptr)},
      {"views without array", GLINTO_CALL(glintoPhotoAddViews, nullptr, 2)},
      {"views, count 0", GLINTO_CALL(glintoPhotoAddViews, views, 0)},
      {"views, negative count", GLINTO_CALL(glintoPhotoAddViews, views, -1)},
      {"contexts, empty id", GLINTO_CALL(glintoGetPhotoAllContexts, "")},
      {"photo tags, empty id", GLINTO_CALL(glintoGetPhotoTagList, "")},
      {"streams without secret", GLINTO_CALL(glintoVideoGetStreamInfo, "5008", nullptr)},
      {"streams without id", GLINTO_CALL(glintoVideoGetStreamInfo, nullptr, "s")},
  };
  for (const auto &[label, builder] : refused) expect_refused(builder, label);
}

TEST_F(ApiPhotosTest, OptionalArgumentsAndNullsThatAreSent) {
  // Info with secret and guest pass: all three follow the id, the extras come last.
  Sent info = run(GLINTO_CALL(glintoPhotoGetInfo, "5014", "abc", "10000002@N01", "c0de"), unsigned_env());
  // Only the names and their order are compared here, not the values.
  EXPECT_EQ(info.names(), (std::vector<std::string>{"photo_id", "secret", "gp_owner", "gp_code", "extras"}));
  // EXIF refuses no id: a null one goes out empty.
  Sent exif = run(GLINTO_CALL(glintoGetPhotoExif, nullptr), unsigned_env());
  EXPECT_EQ(exif.params, (Pairs{{"photo_id", ""}, {"exif_level", "1"}}));
  // A null id among the views is left out of the report.
  static const char *const views[] = {"5014", nullptr, "5015"};
  // The count covers the null as well: three elements are passed and two entries are expected.
  Sent report = run(GLINTO_CALL(glintoPhotoAddViews, views, 3));
  EXPECT_EQ(report.value("views"), R"([{"photo_id":"5014","path":""},{"photo_id":"5015","path":""}])");
  // The two calls above are judged by what they send alone; this one must also be taken by the
  // service.
  EXPECT_TRUE(report.accepted);
}

TEST_F(ApiPhotosTest, TagsAddedCanBeRemovedByTheirId) {
  Sent added = run(GLINTO_CALL(glintoPhotoAddTags, "5002", "lantern"));
  ASSERT_TRUE(added.accepted);
  // A string, not a pointer, since the id is needed after the list it comes from has been
  // released.
  std::string id;
  glintoTagList *tags = glintoParseTagList(added.reply.get());
  for (int32_t i = 0; i < glintoTagList_length(tags); ++i) {
    const glintoTag *tag = glintoTagList_get(tags, i);
    // The service chooses the id, so the tag is recognised by its text. The null test guards the
    // comparison.
    if (glintoTag_getRaw(tag) && std::string_view(glintoTag_getRaw(tag)) == "lantern") id = glintoTag_getId(tag);
  }
  glintoTagList_release(tags);
  // An empty id means that the reply didn't hold the new tag, and then there is nothing to remove.
  ASSERT_FALSE(id.empty());
  expect_row(
      {"tag removal", GLINTO_CALL(glintoPhotoRemoveTag, id.c_str()), "glinto.photos.removeTag", {{"tag_id", id}}});
  // The tags are fetched afresh, so the removal is confirmed by the state of the photo and not
  // just by the reply to the call.
  Sent after = run(GLINTO_CALL(glintoGetPhotoTagList, "5002"));
  std::vector<std::string> left = raw_tags(after.reply.get());
  EXPECT_EQ(std::find(left.begin(), left.end(), "lantern"), left.end());
}

TEST_F(ApiPhotosTest, VideoStreamsNeedTheVideosSecret) {
  Sent info = run(GLINTO_CALL(glintoPhotoGetInfo, "5008", nullptr, nullptr, nullptr));
  glintoPhoto *video = glintoParsePhoto(info.reply.get());
  ASSERT_NE(video, nullptr);
  // The secret is copied before the photo is released, because it is used afterwards both as the
  // argument and as the expected parameter. Reading it from the info reply spares the test a fixed
  // value.
  const std::string secret = glintoPhoto_getSecret(video);
  glintoPhoto_release(video);
  expect_row({"streams",
              GLINTO_CALL(glintoVideoGetStreamInfo, "5008", secret.c_str()),
              "glinto.video.getStreamInfo",
              {{"photo_id", "5008"}, {"secret", secret}},
              Wire::get,
              15,
              [](const json_t *reply) {
                glintoVideoStreamList *streams = glintoGetVideoStreamList(reply);
                // Asserted, because the first stream is read next.
                ASSERT_GT(glintoVideoStreamList_length(streams), 0);
                EXPECT_NE(glintoVideoStream_getUrl(glintoVideoStreamList_get(streams, 0)), nullptr);
                glintoVideoStreamList_release(streams);
              }});
}

// This calls a plain function, so it needs neither the fixture nor the service.
TEST(ApiBatchTimeout, FifteenSecondsAndHalfASecondPerPhoto) {
  // The time is 15 seconds plus half the number of ids, rounded down: one id gives 15.5 and so 15,
  // three give 16.5 and so 16, ten give 20. Null and the empty text count as no ids. The odd
  // counts are the cases that pin the rounding.
  const std::pair<const char *, int32_t> cases[] = {
      {nullptr, 15}, {"", 15}, {"1", 15}, {"1,2", 16}, {"1,2,3", 16}, {"1,2,3,4", 17}, {"1,2,3,4,5,6,7,8,9,10", 20},
  };
  for (const auto &[ids, seconds] : cases) EXPECT_EQ(glinto::api::batch_timeout(ids), seconds) << (ids ? ids : "null");
}

}  // namespace
}  // namespace glinto::test
