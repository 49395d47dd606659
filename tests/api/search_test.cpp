// Photo-list builders against the local photo service: the wire of each, refusals, and the
// example download callback.
#include <unistd.h>

#include <filesystem>

#include "api/api_fixture.h"
#include "api/search_callback.h"
#include "common/tempdir.h"
#include "support/owned.h"

namespace glinto::test {
namespace {

using PhotoListPtr = glinto::Owned<&glintoPhotoList_release>;

// A missing owner or nsid becomes an empty text, so it shows up as an ordinary mismatch with the
// expected owner instead of building a string from null.
std::string owner_of(const glintoPhoto *photo) {
  const char *nsid = glintoPerson_getNsid(glintoPhoto_getOwner(photo));
  return nsid ? nsid : "";
}

// The reply read with glintoParsePhotoList: count photos, each of that owner when given.
std::function<void(const json_t *)> photos(int count, const char *owner = nullptr) {
  // The lambda copies the owner pointer, not the text behind it, so the text must live as long as
  // the table row does; the constants passed below do.
  return [=](const json_t *reply) {
    PhotoListPtr list(glintoParsePhotoList(reply));
    ASSERT_NE(list, nullptr);
    // The length is asserted before the loop because the loop runs to the expected count and would
    // otherwise ask for photos past the end of a shorter list.
    ASSERT_EQ(glintoPhotoList_length(list.get()), count);
    for (int i = 0; i < count; ++i) {
      const glintoPhoto *photo = glintoPhotoList_get(list.get(), i);
      EXPECT_NE(glintoPhoto_getId(photo), nullptr);
      EXPECT_NE(glintoPhoto_getSecret(photo), nullptr);
      if (owner) {
        EXPECT_EQ(owner_of(photo), owner) << glintoPhoto_getId(photo);
      }
    }
  };
}

using ApiSearchTest = ApiTest;

// The parameter lists are written in the order each builder sends them, and that order differs
// between builders: glintoSearch puts paging first and the text last, while the filtered search
// goes by name. Adding or moving a parameter in a builder means changing its row here.
TEST_F(ApiSearchTest, EachBuilderSendsItsParametersInOrder) {
  // Paging is not treated alike everywhere. glintoSearch raises page 0 and size -5 to 1 and 1, but
  // the filtered search sends 0 and 0 as given. Null differs too: glintoSearch sends an empty
  // "text", the filtered search leaves null texts out. Flags become 1 or 0 (7 gives public_only=1,
  // -2 gives single_photo=1), and the contacts count is held between 0 and 50, so 80 goes out as
  // 50 and -3 as 0. Rows that end after the parameters leave the rest to ApiRow's defaults.
  const ApiRow rows[] = {
      {"search clamps paging",
       GLINTO_CALL(glintoSearch, "harbour", 0, -5),
       "glinto.photos.search",
       {{"page", "1"}, {"per_page", "1"}, {"extras", kExtras}, {"text", "harbour"}},
       Wire::get,
       15,
       photos(1)},
      {"search sends a null text empty",
       GLINTO_CALL(glintoSearch, nullptr, 2, 4),
       "glinto.photos.search",
       {{"page", "2"}, {"per_page", "4"}, {"extras", kExtras}, {"text", ""}},
       Wire::get,
       15,
       photos(4)},
      {"filtered search, only the given texts",
       GLINTO_CALL(glintoGetPhotoListBySearch, "street", 1, 3, kAlice, nullptr, nullptr, 0, 0, "date-posted-desc",
                   nullptr, nullptr, nullptr, nullptr, nullptr),
       "glinto.photos.search",
       {{"extras", kExtras},
        {"page", "1"},
        {"per_page", "3"},
        {"privacy_filter", "0"},
        {"safe_search", "0"},
        {"sort", "date-posted-desc"},
        {"text", "street"},
        {"user_id", kAlice}},
       Wire::get,
       30,
       photos(3, kAlice)},
      {"filtered search, every filter",
       GLINTO_CALL(glintoGetPhotoListBySearch, "q", 0, 0, kAlice, "t1,t2", "all", 1, 2, "s", "w", "p", "59.33", "18.06",
                   "5"),
       "glinto.photos.search",
       {{"extras", kExtras},
        {"lat", "59.33"},
        {"lon", "18.06"},
        {"page", "0"},
        {"per_page", "0"},
        {"place_id", "p"},
        {"privacy_filter", "1"},
        {"radius", "5"},
        {"safe_search", "2"},
        {"sort", "s"},
        {"tag_mode", "all"},
        {"tags", "t1,t2"},
        {"text", "q"},
        {"user_id", kAlice},
        {"woe_id", "w"}},
       Wire::get,
       30},
      {"a member's photos, clamped",
       GLINTO_CALL(glintoPeoplePhotos, kAlice, -1, 0),
       "glinto.people.getPhotos",
       {{"page", "1"}, {"per_page", "1"}, {"user_id", kAlice}, {"extras", kExtras}, {"safe_search", "3"}},
       Wire::get,
       15,
       photos(1, kAlice)},
      {"a member's public photos",
       GLINTO_CALL(glintoGetPublicPhotos, kBob, 1, 3),
       "glinto.people.getPublicPhotos",
       {{"page", "1"}, {"per_page", "3"}, {"user_id", kBob}, {"extras", kExtras}},
       Wire::get,
       15,
       photos(3, kBob)},
      {"profile photos",
       GLINTO_CALL(glintoGetProfilePhotos, kBob, 7, 1, 2),
       "glinto.people.getProfilePhotos",
       {{"per_page", "2"}, {"page", "1"}, {"public_only", "1"}, {"user_id", kBob}, {"extras", kExtras}},
       Wire::get,
       15,
       [](const json_t *reply) {
         // This reply groups photos into batches, so it is read with the composite parser instead
         // of photos(). Both lists are obtained from the composite and not released on their own,
         // so the composite must be released only after the last read.
         glintoActivityComposite *composite = glintoGetActivityComposite(reply);
         ASSERT_NE(composite, nullptr);
         GlintoActivityList *batches = glintoActivityComposite_getActivityList(composite);
         ASSERT_EQ(GlintoActivityList_length(batches), 2);
         EXPECT_STREQ(glintoActivity_getOwnerId(GlintoActivityList_get(batches, 0)), kBob);
         EXPECT_GT(glintoPhotoList_length(glintoActivityComposite_getPhotoList(composite)), 0);
         glintoActivityComposite_release(composite);
       }},
      {"contacts' photos, count capped",
       GLINTO_CALL(glintoContactsPhotos, 80, -2),
       "glinto.photos.getContactsPhotos",
       {{"count", "50"}, {"single_photo", "1"}, {"extras", kExtras}}},
      {"contacts' photos, count floored",
       GLINTO_CALL(glintoContactsPhotos, -3, 0),
       "glinto.photos.getContactsPhotos",
       {{"count", "0"}, {"single_photo", "0"}, {"extras", kExtras}}},
      {"one's own favorites",
       GLINTO_CALL(glintoGetFavoritesPhotos, nullptr, 1, 2),
       "glinto.favorites.getList",
       {{"page", "1"}, {"per_page", "2"}, {"extras", kExtras}},
       Wire::get,
       15,
       photos(2)},
      {"a member's favorites",
       GLINTO_CALL(glintoGetFavoritesPhotos, kBob, 1, 1),
       "glinto.favorites.getList",
       {{"page", "1"}, {"per_page", "1"}, {"extras", kExtras}, {"user_id", kBob}},
       Wire::get,
       15,
       photos(1)},
      {"interestingness, defaults",
       GLINTO_CALL(glintoInterestingnessGetList, 0, -1, nullptr, nullptr),
       "glinto.interestingness.getList",
       {{"extras", kExtras}, {"page", "1"}, {"per_page", "1"}},
       Wire::get,
       15,
       photos(1)},
      {"interestingness, date and extras",
       GLINTO_CALL(glintoInterestingnessGetList, 1, 5, "2020-03-01", "url_m"),
       "glinto.interestingness.getList",
       {{"date", "2020-03-01"}, {"extras", "url_m"}, {"page", "1"}, {"per_page", "5"}}},
      {"group pool",
       GLINTO_CALL(glintoGetGroupsPoolPhotos, "20000001@N02", nullptr, 1, 10),
       "glinto.groups.pools.getPhotos",
       {{"group_id", "20000001@N02"}, {"page", "1"}, {"per_page", "10"}, {"extras", kExtras}},
       Wire::get,
       15,
       photos(5)},
      {"group pool of one member",
       GLINTO_CALL(glintoGetGroupsPoolPhotos, "20000001@N02", kAlice, 1, 10),
       "glinto.groups.pools.getPhotos",
       {{"group_id", "20000001@N02"}, {"page", "1"}, {"per_page", "10"}, {"extras", kExtras}, {"user_id", kAlice}},
       Wire::get,
       15,
       photos(2, kAlice)},
      {"photoset photos take the set's owner",
       GLINTO_CALL(glintoPhotoSetPhotos, "72157000000000001", nullptr, nullptr, 0, 0),
       "glinto.photosets.getPhotos",
       {{"page", "1"}, {"per_page", "1"}, {"photoset_id", "72157000000000001"}, {"extras", kExtras}},
       Wire::get,
       15,
       photos(1, kAlice)},
      {"photoset photos with a guest pass",
       GLINTO_CALL(glintoPhotoSetPhotos, "72157000000000001", kAlice, "c0de", 1, 10),
       "glinto.photosets.getPhotos",
       {{"page", "1"},
        {"per_page", "10"},
        {"photoset_id", "72157000000000001"},
        {"gp_owner", kAlice},
        {"gp_code", "c0de"},
        {"extras", kExtras}},
       Wire::get,
       15,
       photos(4, kAlice)},
      {"an activity batch",
       GLINTO_CALL(glintoActivityBatchPhotos, "10000002-1", 1, 5),
       "glinto.activity.getBatchPhotos",
       {{"batch_id", "10000002-1"}, {"per_page", "5"}, {"page", "1"}, {"extras", kExtras}},
       Wire::get,
       15,
       photos(3, kBob)},
  };
  // expect_row makes the call and compares it with the row; the reply check at the end of a row
  // then sees what the service answered.
  for (const ApiRow &row : rows) expect_row(row);
}

// In each call the first argument after the environment is null and the others are usable, so the
// refusal can only come from the null. This is not the rule for every builder: a null search text
// is sent empty, and a null user for favorites means the caller's own.
TEST_F(ApiSearchTest, MissingRequiredArgumentsSendNothing) {
  expect_refused(GLINTO_CALL(glintoPeoplePhotos, nullptr, 1, 1), "people photos");
  expect_refused(GLINTO_CALL(glintoGetPublicPhotos, nullptr, 1, 1), "public photos");
  expect_refused(GLINTO_CALL(glintoGetGroupsPoolPhotos, nullptr, kAlice, 1, 1), "group pool");
  expect_refused(GLINTO_CALL(glintoPhotoSetPhotos, nullptr, kAlice, "c", 1, 1), "photoset photos");
  expect_refused(GLINTO_CALL(glintoActivityBatchPhotos, nullptr, 1, 1), "activity batch");
}

// Unlike the other builders for a member's photos, this one does not refuse a null user but sends
// user_id with no text. Only the wire is checked, not the answer to it. Together with the table
// row that turns 7 into 1, the 0 here covers both values of public_only.
TEST_F(ApiSearchTest, ProfilePhotosSendANullUserEmpty) {
  Sent s = run(GLINTO_CALL(glintoGetProfilePhotos, nullptr, 0, 1, 1), unsigned_env());
  EXPECT_EQ(s.names(), (std::vector<std::string>{"per_page", "page", "public_only", "user_id", "extras"}));
  EXPECT_EQ(s.value("user_id"), "");
  EXPECT_EQ(s.value("public_only"), "0");
}

// The rows above are compared with kExtras, so this ties the test's constant to the one the
// library hands out.
TEST_F(ApiSearchTest, DefaultExtrasAreOneConstant) { EXPECT_EQ(glinto_photo_defaultExtras(), kExtras); }

// Runs in a directory of its own: the callback writes under the current directory.
class ApiSearchCallbackTest : public ApiTest {
 protected:
  // The base class goes first because the tests need its environment and service. The old
  // directory is saved only once the temporary one is known to exist, and "data" is made before
  // the move because the callback's files are expected in data/ under the current directory.
  void SetUp() override {
    ApiTest::SetUp();
    ASSERT_TRUE(dir_.ok());
    old_ = std::filesystem::current_path();
    std::filesystem::create_directory(dir_.file("data"));
    std::filesystem::current_path(dir_.path());
  }
  // The base is torn down while the temporary directory is still current, and the directory is
  // left before dir_ is destroyed along with the fixture. The current directory belongs to the
  // whole process, so leaving it changed would reach into later tests.
  void TearDown() override {
    ApiTest::TearDown();
    if (!old_.empty()) std::filesystem::current_path(old_);
  }
  TempDir dir_{"glinto-searchcb"};
  // Empty until SetUp has saved the path, which is how TearDown knows whether there is a directory
  // to go back to.
  std::filesystem::path old_;
};

TEST_F(ApiSearchCallbackTest, DownloadsEachPhotosSmallImageIntoNumberedFiles) {
  // A null reply is refused with -1.
  EXPECT_EQ(glintoSearchCB(env(), nullptr, nullptr, nullptr), -1);
  // The counters are not reset for a test, so everything below is measured as a difference from
  // these starting values. The file numbers follow the download counter: with 4 downloads so far,
  // the three new files are photo5.jpg to photo7.jpg.
  const int32_t before = glinto::api::search_callback_downloads();
  const int64_t bytesBefore = glinto::api::search_callback_bytes();
  ASSERT_NE(glintoSearch(env(), nullptr, 1, 3, glintoSearchCB, nullptr), nullptr);
  // One deadline serves both waits, so the time spent on the downloads is taken from what is left
  // for the files.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (glinto::api::search_callback_downloads() < before + 3 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The loop ends at three or more; this assertion also fails when there were more than three.
  ASSERT_EQ(glinto::api::search_callback_downloads(), before + 3);
  // The counters move before each file is written: wait until the files hold every byte counted.
  const auto read_all = [&] {
    std::vector<std::string> images;
    for (int n = before + 1; n <= before + 3; ++n)
      images.push_back(read_file(dir_.file("data/photo" + std::to_string(n) + ".jpg")));
    return images;
  };
  std::vector<std::string> images;
  // Starts at -1 so that, if the time is already used up and the loop below never runs, the total
  // cannot pass for a match.
  int64_t total = -1;
  while (std::chrono::steady_clock::now() < deadline) {
    // The files are read afresh each round, since an earlier round may have caught one half
    // written or not there yet.
    images = read_all();
    total = 0;
    for (const std::string &image : images) total += static_cast<int64_t>(image.size());
    if (total == glinto::api::search_callback_bytes() - bytesBefore) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(total, glinto::api::search_callback_bytes() - bytesBefore);
  for (const std::string &image : images) {
    // The size is checked first because the next line reads the two bytes every JPEG begins with.
    ASSERT_GE(image.size(), 3u);
    EXPECT_EQ(image.substr(0, 2), "\xFF\xD8") << "not a JPEG";
  }
  // The images were asked for at the small size.
  JsonPtr log = service().requests(0);
  // The log is read from its very start, so a request for another small image anywhere in it would
  // break the count of 3. Entries without a path are passed over, as a string_view cannot be built
  // from null.
  int small = 0;
  size_t i;
  json_t *entry;
  json_array_foreach(log.get(), i, entry) {
    const char *path = json_string_value(json_object_get(entry, "path"));
    if (path && std::string_view(path).ends_with("_m.jpg")) ++small;
  }
  EXPECT_EQ(small, 3);
}

TEST_F(ApiSearchCallbackTest, AnErrorPageIsNoPhoto) {
  const int32_t before = glinto::api::search_callback_downloads();
  // A photo whose image the service does not have: its static address answers 404.
  json_t *reply = json_loads(
      R"({"photos": {"page": 1, "pages": 1, "perpage": 1, "total": 1, "photo": [
          {"id": "99999999", "owner": "10000001@N01", "secret": "abc", "server": "1", "farm": 1, "title": "x"}]},
          "stat": "ok"})",
      0, nullptr);
  ASSERT_NE(reply, nullptr);
  // The callback returns 0 although the image will not be found: its result covers the reply it
  // was given, not the downloads it starts.
  EXPECT_EQ(glintoSearchCB(env(), nullptr, reply, nullptr), 0);
  // The test gives up its reference as soon as the callback returns, without waiting for the image
  // request, so the callback cannot count on the reply living longer.
  json_decref(reply);
  int status = 0;
  // Zero stands for "not in the log yet". The request is recognised by the photo's id in its path,
  // and the wait ends once the log shows a status for it or ten seconds have passed.
  wait_until(
      [&] {
        JsonPtr log = service().requests(0);
        size_t i;
        json_t *entry;
        json_array_foreach(log.get(), i, entry) {
          const char *path = json_string_value(json_object_get(entry, "path"));
          if (path && std::string_view(path).find("99999999") != std::string_view::npos)
            status = static_cast<int>(json_integer_value(json_object_get(entry, "status")));
        }
        return status != 0;
      },
      std::chrono::seconds(10));
  EXPECT_EQ(status, 404);
  // A later call through the same pool: its callback runs on the thread that completed the
  // image request, after it.
  EXPECT_TRUE(run(GLINTO_CALL(glintoSearch, nullptr, 1, 1)).completed);
  // The counter has not moved, so before + 1 is still the next free number; a file of that name
  // would mean the error page had been saved as a photo.
  EXPECT_EQ(glinto::api::search_callback_downloads(), before);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("data/photo" + std::to_string(before + 1) + ".jpg")));
}

}  // namespace
}  // namespace glinto::test
