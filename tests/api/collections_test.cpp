// Photoset, gallery, favorite and comment builders against the local photo service: the wire of
// each, the replies read with their parsers, the batch time-out, and the arguments that refuse a call.
#include "api/api_fixture.h"
#include "support/owned.h"

namespace glinto::test {
namespace {

// Each function below returns a closure that parses a reply with the library's own parser, holds
// the result in an owning pointer and compares it with the expected values. The tests put these
// closures in row tables; expect_row sends each call unsigned and then signed, compares the wire
// both times and hands the signed reply to the closure. Rows of one test share the service, so in
// the two tests that change data the order of the rows is part of the test. Calls that must be
// refused go through expect_refused instead.
const char *const kWinter = "72157000000000001";  // alice's: 5001..5004
const char *const kLagos = "72157000000000004";   // bob's: 5013..5016

using PhotoSetPtr = Owned<&glintoPhotoSet_release>;
using PhotoSetListPtr = Owned<&glintoPhotoSetList_release>;
using GalleryPtr = Owned<&glintoGallery_release>;
using GalleryListPtr = Owned<&glintoGalleryList_release>;
using CommentPtr = Owned<&glintoComment_release>;
using CommentListPtr = Owned<&GlintoCommentList_release>;

// glintoParsePhotoSet: that set, with that title.
Check photoset(const char *id, const char *title) {
  // The closure keeps the two pointers, not copies of the text, so id and title must outlive the
  // row; the callers pass literals and constants. A null id skips the id comparison, for a set
  // whose id the service has only just chosen.
  return [=](const json_t *reply) {
    PhotoSetPtr set(glintoParsePhotoSet(reply));
    // The assertion leaves only this closure, not the test: the remaining rows still run. The
    // owning pointer releases the set on this path as well.
    ASSERT_NE(set, nullptr) << dump(reply);
    if (id) {
      EXPECT_EQ(text(glintoPhotoSet_getID(set.get())), id);
    }
    EXPECT_EQ(text(glintoPhotoSet_getTitle(set.get())), title);
  };
}

// glintoParsePhotoSetList: these sets, in order.
Check photosets(const Ids &ids) {
  // The ids are copied into the closure, so a braced list written in a row may go away once the
  // row is built.
  return [=](const json_t *reply) {
    PhotoSetListPtr list(glintoParsePhotoSetList(reply));
    ASSERT_NE(list, nullptr) << dump(reply);
    Ids got;
    // An item without an id enters the list as "(null)" through text(), so it shows up as a
    // mismatch in the comparison instead of building a string from a null pointer.
    for (int32_t i = 0; i < glintoPhotoSetList_length(list.get()); ++i)
      got.push_back(text(glintoPhotoSet_getID(glintoPhotoSetList_get(list.get(), i))));
    // Vectors are compared element by element, so a set that is missing, extra, repeated or out of
    // place fails the row.
    EXPECT_EQ(got, ids);
  };
}

// parseGalleryList: these galleries, in order.
Check galleries(const Ids &ids) {
  return [=](const json_t *reply) {
    GalleryListPtr list(parseGalleryList(reply));
    ASSERT_NE(list, nullptr) << dump(reply);
    Ids got;
    for (int32_t i = 0; i < glintoGalleryList_length(list.get()); ++i)
      got.push_back(text(glintoGallery_getId(glintoGalleryList_get(list.get(), i))));
    EXPECT_EQ(got, ids);
  };
}

// glintoGetFavoriteList: the people who faved, most recent first.
Check favers(const Ids &nsids) {
  // The order of nsids matters: favers({kAlice, kDave}) demands that alice's fave is listed before
  // dave's.
  return [=](const json_t *reply) {
    PersonListPtr list(glintoGetFavoriteList(reply));
    ASSERT_NE(list, nullptr) << dump(reply);
    Ids got;
    for (int32_t i = 0; i < glintoPersonList_length(list.get()); ++i)
      got.push_back(text(glintoPerson_getNsid(glintoPersonList_get(list.get(), i))));
    EXPECT_EQ(got, nsids);
  };
}

// glintoGetCommentList: that many comments, each with an author and a text.
Check comments(int count) {
  return [=](const json_t *reply) {
    CommentListPtr list(glintoGetCommentList(reply));
    ASSERT_NE(list, nullptr) << dump(reply);
    // The count must hold before the loop, which runs to the expected count and not to the length
    // of the list.
    ASSERT_EQ(GlintoCommentList_length(list.get()), count);
    for (int32_t i = 0; i < count; ++i) {
      const glintoComment *c = GlintoCommentList_get(list.get(), i);
      EXPECT_NE(glintoComment_getContent(c), nullptr);
      EXPECT_NE(glintoPerson_getNsid(glintoComment_getAuthor(c)), nullptr);
    }
  };
}

// glintoGetComment: alice's new comment with that text.
Check comment(const char *content) {
  // The author is fixed as alice because the fixture logs in as her and only the signed reply
  // reaches a check. A test that calls login_as for another user could not use this check as it
  // stands.
  return [=](const json_t *reply) {
    CommentPtr c(glintoGetComment(reply));
    ASSERT_NE(c, nullptr) << dump(reply);
    EXPECT_EQ(text(glintoComment_getContent(c.get())), content);
    EXPECT_EQ(text(glintoPerson_getNsid(glintoComment_getAuthor(c.get()))), kAlice);
  };
}

using CollectionsTest = ApiTest;

// The first row passes 0 for both paging values and expects 1 for each. Alice also owns kFamily,
// so a single set in the answer shows that the raised per_page took effect. A null user leaves
// user_id out of the list altogether. The set search does not raise its paging: page 0 is expected
// to arrive as 0.
TEST_F(CollectionsTest, PhotosetReads) {
  const ApiRow rows[] = {
      {"own sets, clamped, no user",
       GLINTO_CALL(glintoPhotoSets, nullptr, 0, 0),
       "glinto.photosets.getList",
       {{"page", "1"}, {"per_page", "1"}},
       Wire::get,
       15,
       photosets({kWinter})},
      {"a member's sets",
       GLINTO_CALL(glintoPhotoSets, kBob, 1, 10),
       "glinto.photosets.getList",
       {{"page", "1"}, {"per_page", "10"}, {"user_id", kBob}},
       Wire::get,
       15,
       photosets({kLagos, "72157000000000005"})},
      {"info",
       GLINTO_CALL(glintoPhotoSetGetInfo, kLagos, nullptr, nullptr),
       "glinto.photosets.getInfo",
       {{"photoset_id", kLagos}},
       Wire::get,
       15,
       [](const json_t *reply) {
         // The shared check is built and called on the spot; it parses and releases a set of its
         // own. The reply is therefore parsed again for the counts that check does not cover.
         photoset(kLagos, "Lagos Markets")(reply);
         PhotoSetPtr set(glintoParsePhotoSet(reply));
         ASSERT_NE(set, nullptr);
         // Photos and videos are counted apart: 3 and 1 make up the four items 5013 to 5016 of
         // this set.
         EXPECT_EQ(glintoPhotoSet_getPhotosCount(set.get()), 3);
         EXPECT_EQ(glintoPhotoSet_getVideosCount(set.get()), 1);
       }},
      {"info with a guest pass",
       GLINTO_CALL(glintoPhotoSetGetInfo, kWinter, kAlice, "c0de"),
       "glinto.photosets.getInfo",
       {{"photoset_id", kWinter}, {"gp_owner", kAlice}, {"gp_code", "c0de"}},
       Wire::get,
       15,
       photoset(kWinter, "Stockholm Winter")},
      {"search, no user: the default extras still",
       GLINTO_CALL(glintoGetPhotoSetListBySearch, nullptr, "trams", 1, 10),
       "glinto.photosets.search",
       {{"extras", kExtras}, {"page", "1"}, {"per_page", "10"}, {"text", "trams"}},
       Wire::get,
       15,
       photosets({"72157000000000006"})},
      {"search a member's sets, paging as given",
       GLINTO_CALL(glintoGetPhotoSetListBySearch, kAlice, "family", 0, 5),
       "glinto.photosets.search",
       {{"extras", kExtras}, {"page", "0"}, {"per_page", "5"}, {"text", "family"}, {"user_id", kAlice}},
       Wire::get,
       15,
       photosets({kFamily})},
  };
  for (const ApiRow &row : rows) expect_row(row);
}

// Rows in order: each one's change is seen by the next.
TEST_F(CollectionsTest, PhotosetChanges) {
  // Filled by the check of the first row, which captures it by reference. That is sound because
  // expect_row has called the check, if at all, before it returns.
  std::string created;
  // This row stands outside the table because the rows there need the id it yields, and a table is
  // built in full before its first row runs.
  expect_row({"create",
              GLINTO_CALL(glintoCreatePhotoSet, "Harbour walks", "Along the water", "5004"),
              "glinto.photosets.create",
              {{"title", "Harbour walks"}, {"primary_photo_id", "5004"}, {"description", "Along the water"}},
              Wire::get,
              15,
              [&](const json_t *reply) {
                photoset(nullptr, "Harbour walks")(reply);
                PhotoSetPtr set(glintoParsePhotoSet(reply));
                // The photoset() check just above reports a failed parse but cannot stop this
                // closure, so the set and its id are tested again before the string is assigned.
                if (set && glintoPhotoSet_getID(set.get())) created = glintoPhotoSet_getID(set.get());
              }});
  // Stops the test when no id came back; the add, delete and lookup rows below would otherwise run
  // with an empty photoset_id.
  ASSERT_FALSE(created.empty());
  // The builder calls below capture this pointer, not the text, so created must not be changed or
  // destroyed until the last row has run.
  const char *createdId = created.c_str();
  // Adding "5011,5012" expects a low-speed time of 16 seconds, while adding the single "5001"
  // keeps the usual 15; removing the same two photos also keeps 15. The read of kFamily has to
  // stay between its add and its remove, and the delete before the lookup that must fail. That
  // last row passes an empty check only to reach the accepted field after it, and its wire is
  // still compared.
  const ApiRow rows[] = {
      {"create without a description",
       GLINTO_CALL(glintoCreatePhotoSet, "Bare", nullptr, "5003"),
       "glinto.photosets.create",
       {{"title", "Bare"}, {"primary_photo_id", "5003"}},
       Wire::get,
       15,
       photoset(nullptr, "Bare")},
      {"add two photos: the batch time-out",
       GLINTO_CALL(glintoAddPhotosToPhotoSet, kFamily, "5011,5012"),
       "glinto.photosets.addPhoto",
       {{"photoset_id", kFamily}, {"photo_ids", "5011,5012"}},
       Wire::get,
       16,
       kStatusOk},
      {"add one photo",
       GLINTO_CALL(glintoAddPhotosToPhotoSet, createdId, "5001"),
       "glinto.photosets.addPhoto",
       {{"photoset_id", createdId}, {"photo_ids", "5001"}},
       Wire::get,
       15,
       kStatusOk},
      {"the set holds them",
       GLINTO_CALL(glintoPhotoSetGetInfo, kFamily, nullptr, nullptr),
       "glinto.photosets.getInfo",
       {{"photoset_id", kFamily}},
       Wire::get,
       15,
       [](const json_t *reply) {
         PhotoSetPtr set(glintoParsePhotoSet(reply));
         ASSERT_NE(set, nullptr);
         // The set starts with 5005 and 5010, and the earlier row added 5011 and 5012, which makes
         // 4. An "ok" answer alone would not show that both ids of the batch were stored.
         EXPECT_EQ(glintoPhotoSet_getPhotosCount(set.get()), 4);
       }},
      {"remove two photos: the default call",
       GLINTO_CALL(glintoRemovePhotosFromPhotoSet, kFamily, "5011,5012"),
       "glinto.photosets.removePhotos",
       {{"photoset_id", kFamily}, {"photo_ids", "5011,5012"}},
       Wire::get,
       15,
       kStatusOk},
      {"cover",
       GLINTO_CALL(glintoPrimaryPhotoForPhotoSet, kFamily, "5010"),
       "glinto.photosets.setPrimaryPhoto",
       {{"photoset_id", kFamily}, {"photo_id", "5010"}},
       Wire::get,
       15,
       kStatusOk},
      {"delete",
       GLINTO_CALL(glintoDeletePhotoSet, createdId),
       "glinto.photosets.delete",
       {{"photoset_id", createdId}},
       Wire::get,
       15,
       kStatusOk},
      {"the deleted set is gone",
       GLINTO_CALL(glintoPhotoSetGetInfo, createdId, nullptr, nullptr),
       "glinto.photosets.getInfo",
       {{"photoset_id", createdId}},
       Wire::get,
       15,
       {},
       false},
  };
  for (const ApiRow &row : rows) expect_row(row);
}

// The two list builders add per_page before page, the reverse of the photoset builders. Only the
// unsigned run can show this, since signing sorts the parameters.
TEST_F(CollectionsTest, GalleryBuilders) {
  const ApiRow rows[] = {
      {"info",
       GLINTO_CALL(glintoGetGalleryInfo, "10000003-72157700000000002"),
       "glinto.galleries.getInfo",
       {{"gallery_id", "10000003-72157700000000002"}},
       Wire::get,
       15,
       [](const json_t *reply) {
         // The strings read below are taken while the owning pointer still holds the gallery; it
         // releases the gallery when the closure ends.
         GalleryPtr g(parseGallery(reply));
         ASSERT_NE(g, nullptr) << dump(reply);
         EXPECT_EQ(text(glintoGallery_getId(g.get())), "10000003-72157700000000002");
         EXPECT_EQ(text(glintoGallery_getTitle(g.get())), "Faces");
         EXPECT_EQ(text(glintoGallery_getOwner(g.get())), kCarol);
         EXPECT_EQ(text(glintoGallery_getPrimaryPhotoId(g.get())), "5013");
       }},
      {"a member's galleries, per page before page",
       GLINTO_CALL(glintoGetGalleryList, kBob, 1, 10),
       "glinto.galleries.getList",
       {{"user_id", kBob}, {"per_page", "10"}, {"page", "1"}},
       Wire::get,
       15,
       galleries({"10000002-72157700000000001"})},
      {"the galleries of a photo",
       GLINTO_CALL(glintoGetGalleryListForPhoto, "5032", 1, 10),
       "glinto.galleries.getListForPhoto",
       {{"photo_id", "5032"}, {"per_page", "10"}, {"page", "1"}},
       Wire::get,
       15,
       galleries({"10000001-72157700000000003"})},
  };
  for (const ApiRow &row : rows) expect_row(row);
}

// Rows in order: alice faves and comments, and the lists show it.
TEST_F(CollectionsTest, FavoriteAndCommentBuilders) {
  // The fave of 5013 must come before the row that expects alice ahead of dave, and the unfave
  // after it. Photo 5003 is read twice: paging of -1 and 0 becomes 1 and 1 and gives one comment,
  // while per_page 10 gives three, so the single comment comes from the raised page size and not
  // from a lack of comments. The text with spaces and an ampersand must arrive as one whole pair
  // and come back unchanged, which fails if the query string is not escaped.
  const ApiRow rows[] = {
      {"who faved, clamped",
       GLINTO_CALL(glintoGetFavorites, "5001", nullptr, nullptr, 0, -2),
       "glinto.photos.getFavorites",
       {{"photo_id", "5001"}, {"page", "1"}, {"per_page", "1"}},
       Wire::get,
       15,
       favers({kDave})},
      {"fave",
       GLINTO_CALL(glintoAddFavorite, "5013", nullptr, nullptr),
       "glinto.favorites.add",
       {{"photo_id", "5013"}},
       Wire::get,
       15,
       kStatusOk},
      {"fave with a guest pass",
       GLINTO_CALL(glintoAddFavorite, "5023", kCarol, "c0de"),
       "glinto.favorites.add",
       {{"photo_id", "5023"}, {"gp_owner", kCarol}, {"gp_code", "c0de"}},
       Wire::get,
       15,
       kStatusOk},
      {"who faved, with a guest pass, the latest first",
       GLINTO_CALL(glintoGetFavorites, "5013", kBob, "c0de", 1, 10),
       "glinto.photos.getFavorites",
       {{"photo_id", "5013"}, {"gp_owner", kBob}, {"gp_code", "c0de"}, {"page", "1"}, {"per_page", "10"}},
       Wire::get,
       15,
       favers({kAlice, kDave})},
      {"unfave",
       GLINTO_CALL(glintoRemoveFavorite, "5013"),
       "glinto.favorites.remove",
       {{"photo_id", "5013"}},
       Wire::get,
       15,
       kStatusOk},
      {"comments, clamped: always bbml and the icon extras",
       GLINTO_CALL(glintoGetComments, "5003", nullptr, nullptr, -1, 0),
       "glinto.photos.comments.getList",
       {{"photo_id", "5003"},
        {"expand_bbml", "1"},
        {"page", "1"},
        {"per_page", "1"},
        {"extras", "icon_urls_deep,icon_urls"}},
       Wire::get,
       15,
       comments(1)},
      {"comments with a guest pass",
       GLINTO_CALL(glintoGetComments, "5003", kAlice, "c0de", 1, 10),
       "glinto.photos.comments.getList",
       {{"photo_id", "5003"},
        {"gp_owner", kAlice},
        {"gp_code", "c0de"},
        {"expand_bbml", "1"},
        {"page", "1"},
        {"per_page", "10"},
        {"extras", "icon_urls_deep,icon_urls"}},
       Wire::get,
       15,
       comments(3)},
      {"comment",
       GLINTO_CALL(glintoAddComment, "5013", nullptr, nullptr, "Lovely light & colour"),
       "glinto.photos.comments.addComment",
       {{"photo_id", "5013"}, {"comment_text", "Lovely light & colour"}},
       Wire::get,
       15,
       comment("Lovely light & colour")},
      {"comment with a guest pass",
       GLINTO_CALL(glintoAddComment, "5023", kCarol, "c0de", "Nice"),
       "glinto.photos.comments.addComment",
       {{"photo_id", "5023"}, {"gp_owner", kCarol}, {"gp_code", "c0de"}, {"comment_text", "Nice"}},
       Wire::get,
       15,
       comment("Nice")},
  };
  for (const ApiRow &row : rows) expect_row(row);
}

// Covers null for the required arguments, and for the search text the empty string too. Optional
// arguments such as the guest pass or the user of a set search are not what causes a refusal: rows
// in the tests above leave them null and are accepted.
TEST_F(CollectionsTest, MissingOrEmptyRequiredArgumentsSendNothing) {
  // A row needs only a label and a call, because a refused call has no wire, time-out or reply to
  // compare.
  struct Refusal {
    const char *label;
    Builder call;
  };
  // Each call lacks one required argument and gives the other required ones, so a refusal points
  // to that argument. When a builder gains a required argument, it needs a row of its own here and
  // a value in the builder's other rows.
  const Refusal refusals[] = {
      {"create, no title", GLINTO_CALL(glintoCreatePhotoSet, nullptr, "d", "5004")},
      {"create, no primary photo", GLINTO_CALL(glintoCreatePhotoSet, "t", "d", nullptr)},
      {"delete", GLINTO_CALL(glintoDeletePhotoSet, nullptr)},
      {"info", GLINTO_CALL(glintoPhotoSetGetInfo, nullptr, kAlice, "c")},
      {"search, empty text", GLINTO_CALL(glintoGetPhotoSetListBySearch, kAlice, "", 1, 1)},
      {"search, null text", GLINTO_CALL(glintoGetPhotoSetListBySearch, nullptr, nullptr, 1, 1)},
      {"add, no set", GLINTO_CALL(glintoAddPhotosToPhotoSet, nullptr, "5001")},
      {"add, no photos", GLINTO_CALL(glintoAddPhotosToPhotoSet, kFamily, nullptr)},
      {"remove, no photos", GLINTO_CALL(glintoRemovePhotosFromPhotoSet, kFamily, nullptr)},
      {"cover, no photo", GLINTO_CALL(glintoPrimaryPhotoForPhotoSet, kFamily, nullptr)},
      {"gallery info", GLINTO_CALL(glintoGetGalleryInfo, nullptr)},
      {"gallery list", GLINTO_CALL(glintoGetGalleryList, nullptr, 1, 1)},
      {"galleries of a photo", GLINTO_CALL(glintoGetGalleryListForPhoto, nullptr, 1, 1)},
      {"who faved", GLINTO_CALL(glintoGetFavorites, nullptr, kAlice, "c", 1, 1)},
      {"fave", GLINTO_CALL(glintoAddFavorite, nullptr, nullptr, nullptr)},
      {"unfave", GLINTO_CALL(glintoRemoveFavorite, nullptr)},
      {"comments", GLINTO_CALL(glintoGetComments, nullptr, nullptr, nullptr, 1, 1)},
      {"comment, no photo", GLINTO_CALL(glintoAddComment, nullptr, nullptr, nullptr, "hi")},
      {"comment, no text", GLINTO_CALL(glintoAddComment, "5013", nullptr, nullptr, nullptr)},
  };
  // The calls go through the signed environment, so missing credentials cannot be the reason for a
  // refusal. No row depends on another, as none may reach the service.
  for (const Refusal &r : refusals) expect_refused(r.call, r.label);
}

}  // namespace
}  // namespace glinto::test
