// Feed builders against the local photo service, signed as alice (who follows bob, carol and
// dave): the contacts' activity and the notification feed.
#include "api/api_fixture.h"

namespace glinto::test {
namespace {

// Both feeds are checked through one row table: expect_row sends each call unsigned to see the
// order of its parameters, then signed, and only the signed reply goes to the row's check. The
// notification rows share this extras string, which is compared as text, so a field moved or added
// in the builder must be moved or added here too. The notifications() checks read the reply back
// with the library's parser and count events per item.
const std::string kNotificationExtras =
    "owner_name,icon_server,media,url_s,count_views,date_upload,count_faves,count_comments,isfavorite,sizes,"
    "description,needs_interstitial,ispro,usage,safety_level";

// The notification feed read with glintoGetNotificationList: at least one photo item, and at most
// maxEvents events per item (0: some item has several).
std::function<void(const json_t *)> notifications(int maxEvents) {
  return [=](const json_t *reply) {
    GlintoNotificationList *list = glintoGetNotificationList(reply);
    ASSERT_GT(GlintoNotificationList_length(list), 0);
    bool photo = false;
    int most = 0;
    for (int32_t i = 0; i < GlintoNotificationList_length(list); ++i) {
      const glintoNotification *n = GlintoNotificationList_get(list, i);
      const char *type = glintoNotification_getType(n);
      // The null test comes first because a string_view must not be built from a null pointer.
      if (type && std::string_view(type) == "photo") {
        photo = true;
        EXPECT_NE(glintoNotification_getPhoto(n), nullptr);
      }
      most = std::max(most, static_cast<int>(GlintoEventList_length(glintoNotification_getEvents(n))));
    }
    EXPECT_TRUE(photo);
    EXPECT_GT(most, 0);
    // With maxEvents 1 the two bounds together mean that the fullest item has exactly one event;
    // with 0 some item must have at least two, which shows that per_object 0 does not cut the
    // list.
    if (maxEvents > 0) {
      EXPECT_LE(most, maxEvents);
    } else {
      EXPECT_GT(most, 1);
    }
    GlintoNotificationList_release(list);
  };
}

using ApiActivityTest = ApiTest;

// Page 0, per_page -1 and per_object -3 must arrive unchanged, unlike in builders that raise such
// values to 1. The last row names no check, but its signed call must still be accepted.
TEST_F(ApiActivityTest, FeedsSendPagingAsGiven) {
  const ApiRow rows[] = {
      {"contacts' activity, page 0 unclamped",
       GLINTO_CALL(glintoActivityContactsPhotos, 0, 10),
       "glinto.activity.getContactsPhotos",
       {{"per_page", "10"}, {"page", "0"}, {"extras", kExtras}},
       Wire::get,
       15,
       [](const json_t *reply) {
         glintoActivityComposite *composite = glintoGetActivityComposite(reply);
         ASSERT_NE(composite, nullptr);
         // The length is asserted before the loop below, which indexes exactly four batches.
         GlintoActivityList *batches = glintoActivityComposite_getActivityList(composite);
         // One batch of each of the three contacts and one recommended batch.
         ASSERT_EQ(GlintoActivityList_length(batches), 4);
         int recommended = 0;
         for (int32_t i = 0; i < 4; ++i)
           recommended += glintoActivity_getRecommended(GlintoActivityList_get(batches, i)) == 1;
         EXPECT_EQ(recommended, 1);
         EXPECT_GT(glintoPhotoList_length(glintoActivityComposite_getPhotoList(composite)), 3);
         glintoActivityComposite_release(composite);
       }},
      {"notifications, every event",
       GLINTO_CALL(glintoActivityRecentByType, 1, 20, 0),
       "glinto.activity.recentByType",
       {{"per_page", "20"}, {"page", "1"}, {"extras", kNotificationExtras}, {"per_object", "0"}},
       Wire::get,
       15,
       notifications(0)},
      {"notifications, one event each",
       GLINTO_CALL(glintoActivityRecentByType, 1, 20, 1),
       "glinto.activity.recentByType",
       {{"per_page", "20"}, {"page", "1"}, {"extras", kNotificationExtras}, {"per_object", "1"}},
       Wire::get,
       15,
       notifications(1)},
      {"notifications, negative per object as given",
       GLINTO_CALL(glintoActivityRecentByType, 0, -1, -3),
       "glinto.activity.recentByType",
       {{"per_page", "-1"}, {"page", "0"}, {"extras", kNotificationExtras}, {"per_object", "-3"}}},
  };
  for (const ApiRow &row : rows) expect_row(row);
}

}  // namespace
}  // namespace glinto::test
