// Sharing, guest-pass, push, preference, profile, cover, place and experiment builders against the
// local photo service: the wire of each, the replies read with their parsers, the item kinds, and
// the arguments that refuse a call.
#include "api/api_fixture.h"
#include "support/owned.h"

namespace glinto::test {
namespace {

using ServiceListPtr = Owned<&glintoServiceList_release>;
using GuestPassPtr = Owned<&glintoGuestPassInfo_release>;
using LocationListPtr = Owned<&glintoLocationList_release>;
using ExperimentPtr = Owned<&glintoExperiment_release>;

// glintoGetServiceList: the four services, guest passes needed or not.
Check services(int guestPassRequired) {
  // The length is asserted before the first entry is read. That entry must be the service of type
  // 1, as its id is compared with alice's account there; the order of the other three is not
  // checked. Whether a guest pass is needed depends on the item: the rows expect 1 for photo 5009
  // and 0 for the set, the group and the plain list of services.
  return [=](const json_t *reply) {
    ServiceListPtr list(glintoGetServiceList(reply));
    ASSERT_NE(list, nullptr) << dump(reply);
    ASSERT_EQ(glintoServiceList_length(list.get()), 4);
    const glintoService *facebook = glintoServiceList_get(list.get(), 0);
    EXPECT_EQ(glintoService_getTypeId(facebook), 1);
    EXPECT_EQ(text(glintoService_getId(facebook)), "10000001-fb");  // alice's connected account
    EXPECT_EQ(glintoService_getGuestPassRequired(facebook), guestPassRequired);
  };
}

// glintoGetServiceConnectUrl: an address with that path (the service names its own host).
Check url_with(std::string path) {
  // The path is copied into the lambda because the check runs later, when the argument it came
  // from may be gone. It is searched for as a part of the address, so the host in front of it can
  // be whatever the service uses.
  return [=](const json_t *reply) {
    const std::string url = text(glintoGetServiceConnectUrl(reply));
    EXPECT_NE(url.find(path), std::string::npos) << url;
  };
}

using SharingTest = ApiTest;

// The item kind decides the name under which the id travels: photo_id, set_id or group_id.
// Optional texts are left out both when null and when empty, so a title of "" does not reach the
// wire. A post with a known kind but no item is allowed and sends just the service type.
TEST_F(SharingTest, SharingBuilders) {
  // The album builder always sends its three guest-pass flags, zeros included, and turns other
  // values into 1: the arguments 1, 0, 5 go out as 1, 0, 1. The flags come after the texts. In the
  // connect row the callback address goes in as plain text and comes back percent-encoded inside
  // the service's own address, where "://" has become %3A%2F%2F.
  const ApiRow rows[] = {
      {"can share a photo",
       GLINTO_CALL(glintoCanShare, "5009", nullptr, GLINTO_SHARE_PHOTO),
       "glinto.sharing.canShare",
       {{"photo_id", "5009"}},
       Wire::get,
       15,
       services(1)},
      {"can share a set",
       GLINTO_CALL(glintoCanShare, "72157000000000001", kAlice, GLINTO_SHARE_SET),
       "glinto.sharing.canShare",
       {{"set_id", "72157000000000001"}, {"owner_id", kAlice}},
       Wire::get,
       15,
       services(0)},
      {"can share a group",
       GLINTO_CALL(glintoCanShare, kStreet, nullptr, GLINTO_SHARE_GROUP),
       "glinto.sharing.canShare",
       {{"group_id", kStreet}},
       Wire::get,
       15,
       services(0)},
      {"post a photo, every text",
       GLINTO_CALL(glintoSharePostToService, 1, "10000001-fb", "5001", kAlice, "Look", "At this", GLINTO_SHARE_PHOTO),
       "glinto.sharing.post",
       {{"service_type_id", "1"},
        {"service_id", "10000001-fb"},
        {"photo_id", "5001"},
        {"owner_id", kAlice},
        {"title", "Look"},
        {"message", "At this"}},
       Wire::get,
       15,
       kStatusOk},
      {"post the photostream: no item, empty title",
       GLINTO_CALL(glintoSharePostToService, 1, nullptr, nullptr, nullptr, "", nullptr, GLINTO_SHARE_PHOTO),
       "glinto.sharing.post",
       {{"service_type_id", "1"}},
       Wire::get,
       15,
       kStatusOk},
      {"post a set, empty message",
       GLINTO_CALL(glintoSharePostToService, 3, nullptr, kFamily, nullptr, "Family", "", GLINTO_SHARE_SET),
       "glinto.sharing.post",
       {{"service_type_id", "3"}, {"set_id", kFamily}, {"title", "Family"}},
       Wire::get,
       15,
       kStatusOk},
      {"post an album: the three guest-pass flags",
       GLINTO_CALL(glintoShareAlbumPostToService, 1, nullptr, kFamily, nullptr, "", "", 1, 0, 5),
       "glinto.sharing.post",
       {{"service_type_id", "1"},
        {"set_id", kFamily},
        {"guestpass_family", "1"},
        {"guestpass_friends", "0"},
        {"guestpass_private", "1"}},
       Wire::get,
       15,
       kStatusOk},
      {"post an album, every text",
       GLINTO_CALL(glintoShareAlbumPostToService, 3, "10000001-tumblr", kFamily, kAlice, "Family", "Summer", 0, 2, 0),
       "glinto.sharing.post",
       {{"service_type_id", "3"},
        {"service_id", "10000001-tumblr"},
        {"set_id", kFamily},
        {"owner_id", kAlice},
        {"title", "Family"},
        {"message", "Summer"},
        {"guestpass_family", "0"},
        {"guestpass_friends", "1"},
        {"guestpass_private", "0"}},
       Wire::get,
       15,
       kStatusOk},
      {"connect",
       GLINTO_CALL(glintoShareConnectService, 2, "app://done"),
       "glinto.sharing.connect",
       {{"service_type_id", "2"}, {"callback_url", "app://done"}},
       Wire::get,
       15,
       url_with("/services/connect/2/?callback=app%3A%2F%2Fdone")},
      {"services: nothing but what the environment adds",
       GLINTO_CALL(glintoGetShareServices),
       "glinto.sharing.getServices",
       {},
       Wire::get,
       15,
       services(0)},
      {"token of another service",
       GLINTO_CALL(glintoSetSharingToken, 2, "tw-token-123"),
       "glinto.sharing.setToken",
       {{"service_type_id", "2"}, {"token", "tw-token-123"}},
       Wire::get,
       15,
       kStatusOk},
      {"post to the service just connected",
       GLINTO_CALL(glintoSharePostToService, 2, nullptr, kStreet, nullptr, nullptr, "Join us", GLINTO_SHARE_GROUP),
       "glinto.sharing.post",
       {{"service_type_id", "2"}, {"group_id", kStreet}, {"message", "Join us"}},
       Wire::get,
       15,
       kStatusOk},
      {"guest pass for a photo",
       GLINTO_CALL(glintoGuestPassForPhoto, "5012"),
       "glinto.sharing.createGuestpass",
       {{"photo", "5012"}},
       Wire::get,
       15,
       url_with("/gp/10000001@N01/")},
      {"short address",
       GLINTO_CALL(glintoGetShortUrl, "photo", "5001"),
       "glinto.urls.shortenFor",
       {{"type", "photo"}, {"id", "5001"}},
       Wire::get,
       15,
       url_with("/p/2ue")},
  };
  // The order counts: the last post to service 2 follows the row that stores a token for it, so
  // the rows cannot be shuffled freely.
  for (const ApiRow &row : rows) expect_row(row);
}

// This is not a table because the second call needs the code from the first reply, and a table's
// rows are built before any of them runs.
TEST_F(SharingTest, AlbumGuestPassAndItsInfo) {
  // Filled by the first check through a reference, so it has to be declared outside the call and
  // outlive it.
  std::string code;
  expect_row({"guest pass for a set: the three flags",
              GLINTO_CALL(glintoGuestPassForAlbum, kFamily, 1, 0, 3),
              "glinto.sharing.createGuestpass",
              {{"set", kFamily}, {"is_family", "1"}, {"is_friend", "0"}, {"is_private", "1"}},
              Wire::get,
              15,
              [&](const json_t *reply) {
                // url_with returns a check, which is called at once on the same reply; this way
                // one row can test the address and pick up the code.
                url_with("/gp/10000001@N01/")(reply);
                // Jansson returns null for a lookup in null, so a reply without "guestpass" needs
                // no test of its own: the code simply stays empty.
                const char *c = json_string_value(json_object_get(json_object_get(reply, "guestpass"), "code"));
                if (c) code = c;
              }});
  // Stops the test here when no code came back. The info builder refuses an empty code, and the
  // failure would then point at the wrong call.
  ASSERT_FALSE(code.empty());
  // Points into the string above, which must not change from here on, as both the call and the
  // expected parameters use the pointer.
  const char *passCode = code.c_str();
  expect_row({"what the pass opens: code before owner",
              GLINTO_CALL(glintoGetGuestPassInfo, kAlice, passCode),
              "glinto.guestpass.getInfo",
              {{"gp_code", passCode}, {"gp_owner", kAlice}},
              Wire::get,
              15,
              [](const json_t *reply) {
                // The owning pointer releases the info on each way out, including an early return
                // from a failed assertion.
                GuestPassPtr info(glintoParseGuestPassInfo(reply));
                ASSERT_NE(info, nullptr) << dump(reply);
                // The pass was made for the family set, so the info names that set and its owner
                // and does not count as a pass for the photostream.
                EXPECT_EQ(text(glintoGuestPassInfo_getPhotosetId(info.get())), kFamily);
                EXPECT_EQ(text(glintoGuestPassInfo_getOwnerId(info.get())), kAlice);
                EXPECT_EQ(glintoGuestPassInfo_getIsPhotoStream(info.get()), 0);
              }});
}

// Rows in order: each getter reads what the setter before it stored.
TEST_F(SharingTest, PushAndPreferenceBuilders) {
  // The argument order and the wire order are not the same: in glintoSetPrefsGeoPerms(0, 3) the
  // first value is importexif and the second geoperms, and geoperms is sent first. The two values
  // differ so that a swap would show. Getters have an empty parameter list, as they send nothing
  // of their own. The last row ends in false because the service is expected to turn the call
  // down, and its check is left empty.
  const ApiRow rows[] = {
      {"register a device",
       GLINTO_CALL(glintoRegisterForPush, "https://push.example/dev1", "2"),
       "glinto.push.android.register",
       {{"consumeruri", "https://push.example/dev1"}, {"version", "2"}},
       Wire::get,
       15,
       kStatusOk},
      {"unregister it",
       GLINTO_CALL(glintoUnregisterForPush, "https://push.example/dev1"),
       "glinto.push.android.unregister",
       {{"consumeruri", "https://push.example/dev1"}},
       Wire::get,
       15,
       kStatusOk},
      {"geo permissions",
       GLINTO_CALL(glintoSetPrefsGeoPerms, 0, 3),
       "glinto.prefs.setGeoPerms",
       {{"geoperms", "3"}, {"importexif", "0"}},
       Wire::get,
       15,
       kStatusOk},
      {"read them back",
       GLINTO_CALL(glintoGetUserPrefsGeoPerms),
       "glinto.prefs.getGeoPerms",
       {},
       Wire::get,
       15,
       [](const json_t *reply) {
         // The parsed preferences belong to the caller, so each of these four checks ends by
         // releasing its own.
         glintoUserPrefsGeoPerms *p = glintoParseUserPrefsGeoPerms(reply);
         ASSERT_NE(p, nullptr) << dump(reply);
         // The 3 and 0 are what the setter row before this one sent; changing one of the two rows
         // means changing the other.
         EXPECT_EQ(glintoUserPrefsGeoPerms_getGeoPerms(p), 3);
         EXPECT_EQ(glintoUserPrefsGeoPerms_getImportExifLocation(p), 0);
         EXPECT_EQ(text(glintoUserPrefsGeoPerms_getNsid(p)), kAlice);
         glintoUserPrefsGeoPerms_release(p);
       }},
      {"privacy",
       GLINTO_CALL(glintoSetPrefsPrivacy, 4),
       "glinto.prefs.setPrivacy",
       {{"privacy", "4"}},
       Wire::get,
       15,
       kStatusOk},
      {"read it back",
       GLINTO_CALL(glintoGetUserPrefsPrivacy),
       "glinto.prefs.getPrivacy",
       {},
       Wire::get,
       15,
       [](const json_t *reply) {
         glintoUserPrefsPrivacy *p = glintoParseUserPrefsPrivacy(reply);
         ASSERT_NE(p, nullptr) << dump(reply);
         // This holds because the out-of-range privacy call comes later in the table, after the
         // value has been read.
         EXPECT_EQ(glintoUserPrefsPrivacy_getPrivacy(p), 4);
         glintoUserPrefsPrivacy_release(p);
       }},
      {"safe search",
       GLINTO_CALL(glintoSetPrefsSafeSearch, 2),
       "glinto.prefs.setSafeSearch",
       {{"safe_search", "2"}},
       Wire::get,
       15,
       kStatusOk},
      {"read it back",
       GLINTO_CALL(glintoGetUserPrefsSafeSearch),
       "glinto.prefs.getSafeSearch",
       {},
       Wire::get,
       15,
       [](const json_t *reply) {
         glintoUserPrefsSafeSearch *p = glintoParseUserPrefsSafeSearch(reply);
         ASSERT_NE(p, nullptr) << dump(reply);
         EXPECT_EQ(glintoUserPrefsSafeSearch_getSafeSearch(p), 2);
         glintoUserPrefsSafeSearch_release(p);
       }},
      {"safety level",
       GLINTO_CALL(glintoSetPrefsSafetyLevel, 3),
       "glinto.prefs.setSafetyLevel",
       {{"safety_level", "3"}},
       Wire::get,
       15,
       kStatusOk},
      {"read it back",
       GLINTO_CALL(glintoGetUserPrefsSafetyLevel),
       "glinto.prefs.getSafetyLevel",
       {},
       Wire::get,
       15,
       [](const json_t *reply) {
         glintoUserPrefsSafetyLevel *p = glintoParseUserPrefsSafetyLevel(reply);
         ASSERT_NE(p, nullptr) << dump(reply);
         // The same number as the geo permissions further up, but the safe search value stored
         // just before is 2, so a getter that mixed up the two safety settings would fail here.
         EXPECT_EQ(glintoUserPrefsSafetyLevel_getSafetyLevel(p), 3);
         glintoUserPrefsSafetyLevel_release(p);
       }},
      // No range check here: the service owns the ranges and turns this one down.
      {"privacy out of range goes out as given",
       GLINTO_CALL(glintoSetPrefsPrivacy, -9),
       "glinto.prefs.setPrivacy",
       {{"privacy", "-9"}},
       Wire::get,
       15,
       {},
       false},
  };
  // Must stay in table order, or the getters would read values from before their setters ran.
  for (const ApiRow &row : rows) expect_row(row);
}

// Four builders with little in common but the table form. The two that change the account, profile
// and cover, send a form post; the lookups use GET.
TEST_F(SharingTest, ProfileCoverPlacesAndExperiments) {
  // Arguments and wire differ in order here as well. glintoSetProfile takes address, name,
  // description and sends them sorted by name, leaving out nulls. glintoSetAccountCover takes x,
  // y, w, h, so 1, 2, 3, 4 goes out as h=4, w=3, x=1, y=2. Coordinates are written with six
  // decimals (38.72 becomes 38.720000), and the venue and safe flags become 1 or 0, so a 7 is sent
  // as 1. The experiments call takes no argument yet sends a fixed name.
  const ApiRow rows[] = {
      {"profile, every text, a form post",
       GLINTO_CALL(glintoSetProfile, "https://alice.example.org/", "Alice's pages", "Photographer in Stockholm"),
       "glinto.profile.setProfile",
       {{"description", "Photographer in Stockholm"},
        {"website_name", "Alice's pages"},
        {"website_url", "https://alice.example.org/"}},
       Wire::form_post,
       15,
       kStatusOk},
      {"the profile took it",
       GLINTO_CALL(glintoGetPerson, kAlice),
       "glinto.people.getInfo",
       {{"extras",
         "contacts,reverse_contacts,groups_count,photosets_count,favorites_count,icon_urls_deep,icon_urls,"
         "count_groups_admin,profile_website,ispro"},
        {"user_id", kAlice}},
       Wire::get,
       15,
       [](const json_t *reply) {
         // Proves that the profile row before it was stored, not just answered with ok. It has to
         // come before the row that replaces the description with "Only this".
         PersonPtr p(glintoParsePerson(reply));
         ASSERT_NE(p, nullptr) << dump(reply);
         EXPECT_EQ(text(glintoPerson_getDescription(p.get())), "Photographer in Stockholm");
         EXPECT_EQ(text(glintoPerson_getWebsiteUrl(p.get())), "https://alice.example.org/");
       }},
      {"profile, one text",
       GLINTO_CALL(glintoSetProfile, nullptr, nullptr, "Only this"),
       "glinto.profile.setProfile",
       {{"description", "Only this"}},
       Wire::form_post,
       15,
       kStatusOk},
      {"cover crop",
       GLINTO_CALL(glintoSetAccountCover, "5001", 1, 2, 3, 4),
       "glinto.coverphoto.setAccountCover",
       {{"h", "4"}, {"photo_id", "5001"}, {"w", "3"}, {"x", "1"}, {"y", "2"}},
       Wire::form_post,
       15,
       kStatusOk},
      {"places with venues",
       GLINTO_CALL(glintoGetGeocodeSuggestions, 38.72, -9.14, 16, 1, 0, 5),
       "glinto.geocode.getSuggestions",
       {{"accuracy", "16"}, {"lat", "38.720000"}, {"limit", "5"}, {"lon", "-9.140000"}, {"safe", "0"}, {"venues", "1"}},
       Wire::get,
       15,
       [](const json_t *reply) {
         LocationListPtr list(glintoParseLocationList(reply));
         ASSERT_NE(list, nullptr) << dump(reply);
         ASSERT_EQ(glintoLocationList_length(list.get()), 5);  // the point, the city, two quarters, a venue
         // The point itself is at index 0, so the city is the second entry.
         const glintoLocation *city = glintoLocationList_get(list.get(), 1);
         EXPECT_EQ(text(glintoLocation_getName(city)), "Lisbon");
         EXPECT_EQ(text(glintoLocation_getCountry(city)), "Portugal");
         // The venue comes last and is there because this call asks for venues; index 4 is within
         // the list thanks to the length asserted above.
         const glintoLocation *venue = glintoLocationList_get(list.get(), 4);
         EXPECT_EQ(text(glintoLocation_getName(venue)), "Elevador de Santa Justa");
       }},
      {"places, flags as 1 and 0, limit always sent",
       GLINTO_CALL(glintoGetGeocodeSuggestions, 59.3293, 18.0686, 11, 0, 7, 0),
       "glinto.geocode.getSuggestions",
       {{"accuracy", "11"}, {"lat", "59.329300"}, {"limit", "0"}, {"lon", "18.068600"}, {"safe", "1"}, {"venues", "0"}},
       Wire::get,
       15,
       [](const json_t *reply) {
         LocationListPtr list(glintoParseLocationList(reply));
         ASSERT_NE(list, nullptr) << dump(reply);
         // Two entries are enough for the read of index 1 below. The limit of 0 was sent as it is,
         // and the service still answers with a list that is not empty.
         ASSERT_GE(glintoLocationList_length(list.get()), 2);
         EXPECT_EQ(text(glintoLocation_getName(glintoLocationList_get(list.get(), 1))), "Stockholm");
       }},
      {"experiments",
       GLINTO_CALL(glintoGetExperiments),
       "glinto.people.getFlagsForBuckets",
       {{"experiments", "android_ads"}},
       Wire::get,
       15,
       [](const json_t *reply) {
         ExperimentPtr e(glintoParseExperiment(reply));
         ASSERT_NE(e, nullptr) << dump(reply);
         EXPECT_EQ(glintoExperiment_getShowAds(e.get()), 0);  // alice is pro
       }},
  };
  // In table order, since the person row reads what the profile row stored.
  for (const ApiRow &row : rows) expect_row(row);
}

TEST_F(SharingTest, UnknownItemKindsAndMissingArgumentsSendNothing) {
  // Holds no expected method or parameters, as nothing may reach the wire; the label names the
  // case when it fails.
  struct Refusal {
    const char *label;
    Builder call;
  };
  // Besides the three GLINTO_SHARE_ kinds, a value on either side is refused (-1 and 3), even for
  // a post without an item, which a known kind would allow. canShare differs from post in needing
  // an item. Where a row says "empty", an empty text is refused just like null: the pass owner,
  // the pass code and the cover photo. In most rows only one argument is unusable, so that it
  // alone explains the refusal.
  const Refusal refusals[] = {
      {"can share, kind 3", GLINTO_CALL(glintoCanShare, "5001", nullptr, 3)},
      {"can share, kind -1", GLINTO_CALL(glintoCanShare, "5001", nullptr, -1)},
      {"can share, no item", GLINTO_CALL(glintoCanShare, nullptr, kAlice, GLINTO_SHARE_PHOTO)},
      {"post, kind 3", GLINTO_CALL(glintoSharePostToService, 1, nullptr, "5001", nullptr, "t", "m", 3)},
      {"post, kind 3 without an item",
       GLINTO_CALL(glintoSharePostToService, 1, nullptr, nullptr, nullptr, nullptr, nullptr, 3)},
      {"connect, no callback", GLINTO_CALL(glintoShareConnectService, 2, nullptr)},
      {"token, none", GLINTO_CALL(glintoSetSharingToken, 2, nullptr)},
      {"photo pass, no photo", GLINTO_CALL(glintoGuestPassForPhoto, nullptr)},
      {"set pass, no set", GLINTO_CALL(glintoGuestPassForAlbum, nullptr, 1, 1, 1)},
      {"pass info, empty owner", GLINTO_CALL(glintoGetGuestPassInfo, "", "c0de")},
      {"pass info, null code", GLINTO_CALL(glintoGetGuestPassInfo, kAlice, nullptr)},
      {"pass info, empty code", GLINTO_CALL(glintoGetGuestPassInfo, kAlice, "")},
      {"short address, no type", GLINTO_CALL(glintoGetShortUrl, nullptr, "5001")},
      {"short address, no id", GLINTO_CALL(glintoGetShortUrl, "photo", nullptr)},
      {"register, no device", GLINTO_CALL(glintoRegisterForPush, nullptr, "2")},
      {"register, no version", GLINTO_CALL(glintoRegisterForPush, "https://push.example/dev1", nullptr)},
      {"unregister, no device", GLINTO_CALL(glintoUnregisterForPush, nullptr)},
      {"cover, empty photo", GLINTO_CALL(glintoSetAccountCover, "", 1, 2, 3, 4)},
      {"cover, null photo", GLINTO_CALL(glintoSetAccountCover, nullptr, 1, 2, 3, 4)},
  };
  for (const Refusal &r : refusals) expect_refused(r.call, r.label);
}

}  // namespace
}  // namespace glinto::test
