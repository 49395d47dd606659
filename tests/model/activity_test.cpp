/*
 * Exercises the C model for activity feeds, events, notifications and photo contexts through its
 * public functions. Replies come from a fixture or from JSON text written in the test; a parser
 * turns them into an object tree, and getters walk that tree and compare it with literals. Owned
 * wrappers hold the top-level results and release them at scope end, so what the getters lend out
 * must not be used after that. Failed allocations are simulated by swapping the shared hook
 * glinto::model::duplicate_text, and so a FailingCopies guard has to come after the setup that
 * needs working copies. The last part runs one generic ownership check over several list types
 * through a table of function pointers.
 */
#include <glinto/model/activity.h>
#include <glinto/model/annotations.h>
#include <glinto/model/records.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/json_fixture.h"
#include "model/model.h"
#include "support/owned.h"

namespace {

using glinto::test::json_fixture;
using glinto::test::json_text;

using Activity = glinto::Owned<&glintoActivity_release>;
using Composite = glinto::Owned<&glintoActivityComposite_release>;
using Event = glinto::Owned<&glintoEvent_release>;
using EventList = glinto::Owned<&GlintoEventList_release>;
using Notification = glinto::Owned<&glintoNotification_release>;
using NotificationList = glinto::Owned<&GlintoNotificationList_release>;
using Context = glinto::Owned<&glintoPhotoContext_release>;
using Group = glinto::Owned<&glintoGroup_release>;
using Array = glinto::Owned<&NArray_release>;

// Ignores its argument and returns null, which is how a strdup-like function signals that memory
// ran out. Installed in duplicate_text, it makes the very first copy fail without using up any
// memory.
char *fail_copy(const char *) noexcept { return nullptr; }
// Scope guard: from its construction to the end of the enclosing block, copies made through
// duplicate_text fail. A fatal assertion returns from the test function and so still runs the
// destructor. Guards do not nest, because the destructor puts back Nmem_strdup and not the value
// it found.
struct FailingCopies {
  FailingCopies() { glinto::model::duplicate_text = fail_copy; }
  ~FailingCopies() { glinto::model::duplicate_text = Nmem_strdup; }
};

// Counterpart of the Nmem_strdup in ids(): the strings go back to the allocator they came from.
void free_text(void *text) { Nmem_free(text); }

// Builds an array that owns its strings. The caller owns the array and must either release it or
// hand it to something that takes it over, as glintoActivity_create does on success.
NArray *ids(std::initializer_list<const char *> texts) {
  NArray *list = NArray_create();
  NArray_setElementReleaseFunc(list, free_text);
  // The literals are copied because the array frees its elements, and a string literal must not be
  // freed.
  for (const char *t : texts) NArray_append(list, Nmem_strdup(t));
  return list;
}

// ---- activity items and the feed ----

TEST(Activity, CreateTakesTheIdList) {
  // Kept stays the owner through the failing calls and gives the list up only with kept.release()
  // in the call that succeeds. If a failing create freed the list as well, the length check would
  // read freed memory and kept would free it a second time.
  Array kept(ids({"1"}));
  EXPECT_EQ(glintoActivity_create(nullptr, 1, 0, "b", 2, kept.get()), nullptr);
  EXPECT_EQ(glintoActivity_create("o", 1, 0, "b", 2, nullptr), nullptr);
  {
    // The inner block confines the failing hook to this one call; the create that follows needs
    // real copies.
    FailingCopies failing;
    EXPECT_EQ(glintoActivity_create("o", 1, 0, "b", 2, kept.get()), nullptr);
  }
  EXPECT_EQ(NArray_length(kept.get()), 1);  // still ours after each failure
  // An empty owner id is accepted where a null one was refused, and the batch id may be null. The
  // time 4102444800 is above the signed 32-bit maximum of 2147483647, so the getter check fails if
  // the value is narrowed anywhere on the way.
  Activity a(glintoActivity_create("", 3, 1, nullptr, 4102444800LL, kept.release()));
  ASSERT_TRUE(a);
  EXPECT_STREQ(glintoActivity_getOwnerId(a.get()), "");
  EXPECT_EQ(glintoActivity_getCount(a.get()), 3);
  EXPECT_EQ(glintoActivity_getRecommended(a.get()), 1);
  EXPECT_EQ(glintoActivity_getBatchId(a.get()), nullptr);
  EXPECT_EQ(glintoActivity_getTime(a.get()), 4102444800LL);
  EXPECT_STREQ(static_cast<const char *>(NArray_get(glintoActivity_getPhotoIds(a.get()), 0)), "1");
  // A null object has a fixed answer per kind of value: null for texts and lists, -1 for the count
  // and the recommended flag, but 0 for the time.
  EXPECT_EQ(glintoActivity_getOwnerId(nullptr), nullptr);
  EXPECT_EQ(glintoActivity_getCount(nullptr), -1);
  EXPECT_EQ(glintoActivity_getRecommended(nullptr), -1);
  EXPECT_EQ(glintoActivity_getBatchId(nullptr), nullptr);
  EXPECT_EQ(glintoActivity_getTime(nullptr), 0);
  EXPECT_EQ(glintoActivity_getPhotoIds(nullptr), nullptr);
  EXPECT_EQ(glintoActivityComposite_getActivityList(nullptr), nullptr);
  EXPECT_EQ(glintoActivityComposite_getPersonList(nullptr), nullptr);
  EXPECT_EQ(glintoActivityComposite_getPhotoList(nullptr), nullptr);
}

TEST(Activity, ParsesTheFeed) {
  auto reply = json_fixture("activity_feed.json");
  Composite c(glintoGetActivityComposite(reply.get()));
  ASSERT_TRUE(c);
  GlintoActivityList *items = glintoActivityComposite_getActivityList(c.get());
  glintoPersonList *owners = glintoActivityComposite_getPersonList(c.get());
  glintoPhotoList *photos = glintoActivityComposite_getPhotoList(c.get());
  // Items and owners run in parallel by index, while the photos of all items follow one another in
  // a single list: 1 from the first item and 3 from the second make 4. Fatal assertions, because
  // the code below indexes into these lists.
  ASSERT_EQ(GlintoActivityList_length(items), 2);
  ASSERT_EQ(glintoPersonList_length(owners), 2);
  ASSERT_EQ(glintoPhotoList_length(photos), 4);

  glintoActivity *first = GlintoActivityList_get(items, 0);
  EXPECT_STREQ(glintoActivity_getOwnerId(first), "10000005@N01");
  EXPECT_EQ(glintoActivity_getRecommended(first), 1);  // JSON true
  EXPECT_EQ(glintoActivity_getCount(first), 1);
  EXPECT_STREQ(glintoActivity_getBatchId(first), "10000005-1");
  EXPECT_EQ(glintoActivity_getTime(first), 1587686433);
  glintoActivity *second = GlintoActivityList_get(items, 1);
  EXPECT_EQ(glintoActivity_getRecommended(second), 0);
  EXPECT_EQ(glintoActivity_getCount(second), 3);
  NArray *secondIds = glintoActivity_getPhotoIds(second);
  ASSERT_EQ(NArray_length(secondIds), 3);
  const char *expectedIds[] = {"5037", "5036", "5035"};
  // The first item holds one photo, so id i of the second item belongs to photo i + 1 of the flat
  // list: id 0, "5037", is photo 1.
  for (int32_t i = 0; i < 3; i++) {
    EXPECT_STREQ(static_cast<const char *>(NArray_get(secondIds, i)), expectedIds[i]);
    EXPECT_STREQ(glintoPhoto_getId(glintoPhotoList_get(photos, i + 1)), expectedIds[i]);  // feed order
  }

  glintoPerson *erin = glintoPersonList_get(owners, 0);
  EXPECT_STREQ(glintoPerson_getNsid(erin), "10000005@N01");
  EXPECT_STREQ(glintoPerson_getUserName(erin), "erin");
  EXPECT_STREQ(glintoPerson_getRealName(erin), "Erin Walsh");
  EXPECT_EQ(glintoPerson_getIconServer(erin), 2553);
  EXPECT_EQ(glintoPerson_getIconFarm(erin), 5);
  // The address is put together from farm 5, server 2553 and the nsid, with the suffix _r for this
  // size.
  EXPECT_STREQ(glintoPerson_getIconUrlRetina(erin),
               "https://live.static.glinto.test/5/2553/buddyicons/10000005@N01_r.jpg");

  // The feed's own counts, upload date, comments, faves and services end up on the photo.
  glintoPhoto *p = glintoPhotoList_get(photos, 0);
  EXPECT_STREQ(glintoPhoto_getId(p), "5038");
  EXPECT_EQ(glintoPhoto_getPhotoUploadDate(p), 1587686433);
  EXPECT_EQ(glintoPhoto_getCommentCount(p), 2);
  EXPECT_EQ(glintoPhoto_getFavscount(p), 1);
  EXPECT_EQ(glintoPhoto_getViewcount(p), 2908);
  EXPECT_EQ(GlintoCommentList_length(glintoPhoto_getComments(p)), 2);
  EXPECT_EQ(glintoPersonList_length(glintoPhoto_getFaves(p)), 1);
  glintoServiceList *services = glintoPhoto_getShareServices(p);
  ASSERT_EQ(glintoServiceList_length(services), 4);
  EXPECT_EQ(glintoService_getTypeId(glintoServiceList_get(services, 2)), 3);
}

// One feed item with one photo, written out around the parts a case changes.
std::string feed(const std::string &item,
                 const std::string &photo = R"("id": "9", "secret": "s", "server": "1", "farm": 2)") {
  // A comma follows the item text only when there is any, since a stray comma would make the JSON
  // invalid. With an empty item the result is {"owner": "o@N01", "photos": [{...}]}. The default
  // photo text carries the id, secret, server and farm that a photo in these tests needs in order
  // to parse.
  std::string p = "{" + photo + "}";
  return R"({"photos": {"photo": [{"owner": "o@N01", )" + item + (item.empty() ? "" : ", ") + R"("photos": [)" + p +
         "]}]}}";
}

TEST(Activity, ItemFields) {
  const struct {
    std::string item;
    // Expected flag. Booleans become 1 or 0, numbers keep their value (7 stays 7) and numeric text
    // is converted ("1" gives 1). Text that is no number, and a missing member, both give 0 and
    // not the -1 used for a null object.
    int32_t recommended;
  } cases[] = {
      {R"("recommended": true)", 1},
      {R"("recommended": false)", 0},
      {R"("recommended": 0)", 0},
      {R"("recommended": "1")", 1},
      {R"("recommended": 7)", 7},
      {R"("recommended": "yes")", 0},
      {"", 0},
  };
  // Each row builds its own reply, and the row's text is streamed into the assertions, because a
  // failure inside a loop would otherwise not tell which row caused it.
  for (const auto &c : cases) {
    auto j = json_text(feed(c.item).c_str());
    Composite comp(glintoGetActivityComposite(j.get()));
    ASSERT_TRUE(comp) << c.item;
    glintoActivity *a = GlintoActivityList_get(glintoActivityComposite_getActivityList(comp.get()), 0);
    EXPECT_EQ(glintoActivity_getRecommended(a), c.recommended) << c.item;
  }
  auto bare = json_text(feed("").c_str());
  Composite comp(glintoGetActivityComposite(bare.get()));
  glintoActivity *a = GlintoActivityList_get(glintoActivityComposite_getActivityList(comp.get()), 0);
  // The item still has one photo here, so a count of 0 shows that the count is read from its own
  // member and not derived from the photo list.
  EXPECT_EQ(glintoActivity_getCount(a), 0);
  EXPECT_EQ(glintoActivity_getTime(a), 0);
  EXPECT_EQ(glintoActivity_getBatchId(a), nullptr);
  glintoPerson *owner = glintoPersonList_get(glintoActivityComposite_getPersonList(comp.get()), 0);
  // The owner is known by nsid alone. Without a farm and a server no icon address can be built,
  // and the getter gives null instead of an address with -1 in it.
  EXPECT_EQ(glintoPerson_getIconFarm(owner), -1);
  EXPECT_EQ(glintoPerson_getIconUrlSmall(owner), nullptr);
}

TEST(Activity, PhotoFields) {
  // A row pairs the photo's JSON members with its check. The lambdas capture nothing, which is
  // what lets them convert to a plain function pointer.
  struct Case {
    std::string photo;
    void (*check)(glintoPhoto *);
  };
  // The members a photo needs to parse. Rows append to it, so each addition starts with a comma.
  const std::string base = R"("id": "9", "secret": "s", "server": "1", "farm": 2)";
  const Case cases[] = {
      // Only "dateupload" counts, also when the row has "dateuploaded".
      {base + R"(, "dateuploaded": "1500000000")",
       [](glintoPhoto *p) { EXPECT_EQ(glintoPhoto_getPhotoUploadDate(p), 0); }},
      {base + R"(, "dateupload": "1500000001", "dateuploaded": "1500000000")",
       [](glintoPhoto *p) { EXPECT_EQ(glintoPhoto_getPhotoUploadDate(p), 1500000001); }},
      // Without the feed's lists the photo still gets empty ones.
      {base,
       [](glintoPhoto *p) {
         // The null check has to come before the length check: the length functions of these lists
         // can answer 0 for a null list, so a missing list would otherwise pass as an empty one. A
         // fatal failure leaves only the lambda, and the loop goes on with the next row.
         ASSERT_NE(glintoPhoto_getShareServices(p), nullptr);
         EXPECT_EQ(glintoServiceList_length(glintoPhoto_getShareServices(p)), 0);
         ASSERT_NE(glintoPhoto_getComments(p), nullptr);
         EXPECT_EQ(GlintoCommentList_length(glintoPhoto_getComments(p)), 0);
         ASSERT_NE(glintoPhoto_getFaves(p), nullptr);
         EXPECT_EQ(glintoPersonList_length(glintoPhoto_getFaves(p)), 0);
         // A missing view count is -1, unknown, which keeps it apart from a photo with 0 views.
         EXPECT_EQ(glintoPhoto_getViewcount(p), -1);
       }},
      {base + R"(, "sharing": ["1", "x"], "views": 5, "count_views": "8", "comments": {"_content": "3"})",
       [](glintoPhoto *p) {
         // Both "sharing" entries become services. The text "x" is no number, so that service is
         // kept with type id -1 and not dropped.
         EXPECT_EQ(glintoServiceList_length(glintoPhoto_getShareServices(p)), 2);
         EXPECT_EQ(glintoService_getTypeId(glintoServiceList_get(glintoPhoto_getShareServices(p), 1)), -1);
         // "count_views" wins over "views" when both are present: 8 and not 5.
         EXPECT_EQ(glintoPhoto_getViewcount(p), 8);
         EXPECT_EQ(glintoPhoto_getCommentCount(p), -1);  // the feed's count wins, even unknown
         // "comments" is an object in this row. Only an array can supply comments, so the list
         // exists but is empty.
         EXPECT_EQ(GlintoCommentList_length(glintoPhoto_getComments(p)), 0);
       }},
      {base + R"(, "people_who_faved": [{"nsid": "f@N01"}, {"nothing": 1}], "count_faves": 1)",
       [](glintoPhoto *p) {
         // The second entry has no nsid and makes no person, so two entries give one fave.
         EXPECT_EQ(glintoPersonList_length(glintoPhoto_getFaves(p)), 1);
         EXPECT_EQ(glintoPhoto_getFavscount(p), 1);
       }},
  };
  for (const auto &c : cases) {
    auto j = json_text(feed("", c.photo).c_str());
    Composite comp(glintoGetActivityComposite(j.get()));
    ASSERT_TRUE(comp) << c.photo;
    glintoPhotoList *photos = glintoActivityComposite_getPhotoList(comp.get());
    // Must hold before the check runs, since the check is handed photo 0.
    ASSERT_EQ(glintoPhotoList_length(photos), 1) << c.photo;
    c.check(glintoPhotoList_get(photos, 0));
  }
}

TEST(Activity, FeedShapes) {
  const struct {
    std::string json;
    // An activities value of -1 marks a reply the parser has to refuse with null, which is
    // different from 0, an accepted feed without items. Photos is the length of the flat photo
    // list; in the third accepted row the photo with nothing but an id is dropped, so two entries
    // give 1.
    int32_t activities, photos;
  } cases[] = {
      {R"({"photos": {"photo": []}})", 0, 0},
      {R"({"photos": {"photo": [{"owner": "o", "photos": []}]}})", 1, 0},
      // A photo that does not parse is left out of the feed and of the item's ids.
      {R"({"photos": {"photo": [{"owner": "o", "photos": [{"id": "1"}, {"id": "2", "secret": "s", "server": "3", "farm": 4}]}]}})",
       1, 1},
      {R"({"photos": {"photo": [{"photos": [{"id": "1"}]}]}})", -1, 0},    // no owner
      {R"({"photos": {"photo": [{"owner": "", "photos": []}]}})", -1, 0},  // an owner that makes no person
      {R"({"photos": {"photo": [{"owner": "o"}]}})", -1, 0},               // no photos
      {R"({"photos": {"photo": [{"owner": "o", "photos": {"photo": []}}]}})", -1, 0},
      {R"({"photos": {"photo": [{"owner": "a", "photos": []}, {"owner": "b"}]}})", -1, 0},  // one bad item fails all
      {R"({"photos": {"photo": {}}})", -1, 0},
      {R"({"photos": []})", -1, 0},
      {R"({})", -1, 0},
  };
  for (const auto &c : cases) {
    auto j = json_text(c.json.c_str());
    Composite comp(glintoGetActivityComposite(j.get()));
    if (c.activities < 0) {
      EXPECT_FALSE(comp) << c.json;
      continue;
    }
    ASSERT_TRUE(comp) << c.json;
    GlintoActivityList *items = glintoActivityComposite_getActivityList(comp.get());
    EXPECT_EQ(GlintoActivityList_length(items), c.activities) << c.json;
    // One owner is expected per item, so the activity count serves for the persons too.
    EXPECT_EQ(glintoPersonList_length(glintoActivityComposite_getPersonList(comp.get())), c.activities) << c.json;
    EXPECT_EQ(glintoPhotoList_length(glintoActivityComposite_getPhotoList(comp.get())), c.photos) << c.json;
    // Comparing one item's ids with the photo total works because no accepted row has more than
    // one item. A row with two items would need a separate expectation.
    if (c.activities > 0) {
      EXPECT_EQ(NArray_length(glintoActivity_getPhotoIds(GlintoActivityList_get(items, 0))), c.photos) << c.json;
    }
  }
  EXPECT_EQ(glintoGetActivityComposite(nullptr), nullptr);
  // A photo id that cannot be copied fails the whole reply (and frees what was built).
  auto j = json_fixture("activity_feed.json");
  // Declared last, because it stays in force until the test ends and the table above needs working
  // copies.
  FailingCopies failing;
  EXPECT_EQ(glintoGetActivityComposite(j.get()), nullptr);
}

// ---- events ----

using EventText = const char *(*)(const glintoEvent *);
using EventSet = int32_t (*)(glintoEvent *, const char *);
// Builds a table row from one name by stringizing and token pasting: EVENT_TEXT(Groupid, ...)
// gives "Groupid", glintoEvent_setGroupid and glintoEvent_getGroupid. The values are placed by
// position, so their order must match the members of the table's struct.
#define EVENT_TEXT(Name, value, reports) \
  { #Name, glintoEvent_set##Name, glintoEvent_get##Name, value, reports }

// Every optional text: its setter, its value in the group-invitation event of
// notification_list.json or the join request, and whether its setter reports a failed copy.
const struct {
  // Labels failures and doubles as the text that is stored, so each field gets a different value.
  const char *name;
  EventSet set;
  EventText get;
  // Null means that the getter has to return null after parsing the join request.
  const char *parsed;
  bool reports;
} kEventTexts[] = {
    EVENT_TEXT(Realname, "Bob Okafor", false), EVENT_TEXT(Content, "Please let me in", false),
    EVENT_TEXT(Commentid, nullptr, false),     EVENT_TEXT(Person, nullptr, false),
    EVENT_TEXT(Personname, nullptr, false),    EVENT_TEXT(Service, nullptr, false),
    EVENT_TEXT(Groupid, "20000002@N02", true), EVENT_TEXT(Groupname, "Nordic Landscapes", true),
};

TEST(Event, CreateAndAccessors) {
  // The three texts of create are all required; each call leaves out one of them.
  EXPECT_EQ(glintoEvent_create(nullptr, "u", "n"), nullptr);
  EXPECT_EQ(glintoEvent_create("t", nullptr, "n"), nullptr);
  EXPECT_EQ(glintoEvent_create("t", "u", nullptr), nullptr);
  Event e(glintoEvent_create("", "", ""));  // empty texts are fine
  ASSERT_TRUE(e);
  EXPECT_STREQ(glintoEvent_getType(e.get()), "");
  EXPECT_EQ(glintoEvent_getIconfarm(e.get()), 0);
  EXPECT_EQ(glintoEvent_getIconserver(e.get()), 0);
  EXPECT_EQ(glintoEvent_getDateadded(e.get()), 0);
  for (const auto &r : kEventTexts) {
    // Checked before this row's own set: null here also shows that no setter of an earlier row
    // wrote into this field.
    EXPECT_EQ(r.get(e.get()), nullptr) << r.name;
    EXPECT_EQ(r.get(nullptr), nullptr) << r.name;
    EXPECT_EQ(r.set(nullptr, "x"), -1) << r.name;
    EXPECT_EQ(r.set(e.get(), r.name), 0) << r.name;
    EXPECT_STREQ(r.get(e.get()), r.name) << r.name;
  }
  // Farm and server are set by one call, farm first. Two different numbers make a swap visible.
  EXPECT_EQ(glintoEvent_setIconfarm(e.get(), 3, 4), 0);
  EXPECT_EQ(glintoEvent_getIconfarm(e.get()), 3);
  EXPECT_EQ(glintoEvent_getIconserver(e.get()), 4);
  EXPECT_EQ(glintoEvent_setDateadded(e.get(), 4102444800LL), 0);
  EXPECT_EQ(glintoEvent_getDateadded(e.get()), 4102444800LL);
  EXPECT_EQ(glintoEvent_setIconfarm(nullptr, 1, 1), -1);
  EXPECT_EQ(glintoEvent_setDateadded(nullptr, 1), -1);
  // Type, user and user name have no row in kEventTexts, so their answer to a null event is
  // checked here.
  for (EventText get : {glintoEvent_getType, glintoEvent_getUser, glintoEvent_getUsername})
    EXPECT_EQ(get(nullptr), nullptr);
  EXPECT_EQ(glintoEvent_getIconfarm(nullptr), 0);
  EXPECT_EQ(glintoEvent_getDateadded(nullptr), 0);

  // The fields still hold the texts stored by the loop above. After a failed copy the getter must
  // give null for both kinds of setter, so the old text is lost even where the setter returns 0; a
  // caller of those setters has to read the field back to notice.
  FailingCopies failing;
  for (const auto &r : kEventTexts) {
    EXPECT_EQ(r.set(e.get(), "y"), r.reports ? -1 : 0) << r.name;
    EXPECT_EQ(r.get(e.get()), nullptr) << r.name;
  }
  // Three non-null texts are otherwise enough, so null can only come from the failed copy.
  EXPECT_EQ(glintoEvent_create("t", "u", "n"), nullptr);
}

TEST(Event, Parses) {
  auto reply = json_fixture("notification_list.json");
  // Walks to items.item[0].activity.event[0]. The Jansson getters lend their result, so join needs
  // no release of its own but is valid only while reply lives.
  const json_t *join = json_array_get(
      json_object_get(json_object_get(json_array_get(json_object_get(json_object_get(reply.get(), "items"), "item"), 0),
                                      "activity"),
                      "event"),
      0);
  Event e(parseGlintoEventJson(join));
  ASSERT_TRUE(e);
  EXPECT_STREQ(glintoEvent_getType(e.get()), "group_join_request");
  EXPECT_STREQ(glintoEvent_getUser(e.get()), "10000002@N01");
  EXPECT_STREQ(glintoEvent_getUsername(e.get()), "bob");
  for (const auto &r : kEventTexts) {
    if (r.parsed)
      EXPECT_STREQ(r.get(e.get()), r.parsed) << r.name;
    else
      EXPECT_EQ(r.get(e.get()), nullptr) << r.name;
  }
  EXPECT_EQ(glintoEvent_getIconserver(e.get()), 9376);
  EXPECT_EQ(glintoEvent_getIconfarm(e.get()), 8);
  EXPECT_EQ(glintoEvent_getDateadded(e.get()), 1609459202);

  // Still enough for an event: the user name may be empty as long as it is present. The icon farm
  // "x" is no number, the icon server is missing, and the date is given as a plain number.
  auto sparse = json_text(R"({"type": "fave", "user": "u", "username": "", "iconfarm": "x", "dateadded": 12})");
  Event s(parseGlintoEventJson(sparse.get()));
  ASSERT_TRUE(s);
  EXPECT_EQ(glintoEvent_getIconfarm(s.get()), -1);  // the parser's unknown, unlike create's 0
  EXPECT_EQ(glintoEvent_getIconserver(s.get()), -1);
  EXPECT_EQ(glintoEvent_getDateadded(s.get()), 12);
  // The first three rows each lack one required text. The last one has a number as its type, which
  // does not count as text.
  for (const char *bad : {R"({"user": "u", "username": "n"})", R"({"type": "t", "username": "n"})",
                          R"({"type": "t", "user": "u"})", R"({"type": 1, "user": "u", "username": "n"})"}) {
    auto j = json_text(bad);
    EXPECT_FALSE(Event(parseGlintoEventJson(j.get()))) << bad;
  }

  // The list parser answers each of these with a list and never with null, whatever the shape. In
  // the first row {"type": "b"} lacks a user and 5 is no object, so one of the three entries
  // remains; a single event outside an array is not taken as a list of one.
  const struct {
    const char *json;
    int32_t length;
  } lists[] = {
      {R"({"event": [{"type": "a", "user": "u", "username": "n"}, {"type": "b"}, 5]})", 1},
      {R"({"event": {"type": "a", "user": "u", "username": "n"}})", 0},
      {R"({})", 0},
      {R"([1])", 0},
  };
  for (const auto &c : lists) {
    auto j = json_text(c.json);
    EventList l(glintoGetEventList(j.get()));
    ASSERT_TRUE(l) << c.json;
    EXPECT_EQ(GlintoEventList_length(l.get()), c.length) << c.json;
  }
  EventList none(glintoGetEventList(nullptr));
  ASSERT_TRUE(none);
  EXPECT_EQ(GlintoEventList_length(none.get()), 0);
}

// ---- notifications ----

TEST(Notification, CreateAndAccessors) {
  EXPECT_EQ(glintoNotification_create(nullptr), nullptr);
  Notification n(glintoNotification_create("photo"));
  ASSERT_TRUE(n);
  EXPECT_STREQ(glintoNotification_getType(n.get()), "photo");
  // A created notification has no event list at all, whereas the parser gives one to each
  // notification, empty if need be.
  EXPECT_EQ(glintoNotification_getPhoto(n.get()), nullptr);
  EXPECT_EQ(glintoNotification_getEvents(n.get()), nullptr);
  // Two references: one from create and one from retain. setGroup takes over one of them and g
  // keeps the other. Without the retain, n.reset() would free the group that g still points to.
  Group g(glintoGroup_retain(glintoGroup_create("g", nullptr, nullptr, -1, -1, -1, -1, -1)));
  EXPECT_EQ(glintoNotification_setGroup(n.get(), g.get()), 0);
  EXPECT_EQ(glintoNotification_setPhotoSet(n.get(), glintoPhotoSet_create("s", nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0)),
            0);
  // The setters take over the reference they are given, so a new object can be passed straight in
  // and is not released here.
  EXPECT_EQ(glintoNotification_setPerson(n.get(), glintoPerson_create("p")), 0);
  EXPECT_EQ(glintoNotification_setPhoto(n.get(), glintoPhoto_create(1, "2", "3", "4", nullptr, -1, -1, -1)), 0);
  GlintoEventList *events = GlintoEventList_create();
  GlintoEventList_append(events, glintoEvent_create("t", "u", "n"));
  EXPECT_EQ(glintoNotification_setEvents(n.get(), events), 0);
  EXPECT_EQ(glintoNotification_getGroup(n.get()), g.get());
  EXPECT_STREQ(glintoPhotoSet_getID(glintoNotification_getPhotoSet(n.get())), "s");
  EXPECT_STREQ(glintoPerson_getNsid(glintoNotification_getPerson(n.get())), "p");
  EXPECT_STREQ(glintoPhoto_getId(glintoNotification_getPhoto(n.get())), "3");
  // Pointer comparison: the notification keeps the list itself and not a copy. It has to come
  // before the next call, after which events points to freed memory.
  EXPECT_EQ(glintoNotification_getEvents(n.get()), events);
  EXPECT_EQ(glintoNotification_setEvents(n.get(), GlintoEventList_create()), 0);  // the old list is freed
  // Null is a valid value that clears the subject and reports success. The -1 further down comes
  // from the null notification.
  EXPECT_EQ(glintoNotification_setPhoto(n.get(), nullptr), 0);
  EXPECT_EQ(glintoNotification_getPhoto(n.get()), nullptr);
  n.reset();
  EXPECT_STREQ(glintoGroup_getId(g.get()), "g");  // our own reference is untouched

  EXPECT_EQ(glintoNotification_getType(nullptr), nullptr);
  EXPECT_EQ(glintoNotification_getGroup(nullptr), nullptr);
  EXPECT_EQ(glintoNotification_getPhotoSet(nullptr), nullptr);
  EXPECT_EQ(glintoNotification_getPerson(nullptr), nullptr);
  EXPECT_EQ(glintoNotification_getEvents(nullptr), nullptr);
  EXPECT_EQ(glintoNotification_setPhoto(nullptr, nullptr), -1);
  EXPECT_EQ(glintoNotification_setPhotoSet(nullptr, nullptr), -1);
  EXPECT_EQ(glintoNotification_setPerson(nullptr, nullptr), -1);
  EXPECT_EQ(glintoNotification_setGroup(nullptr, nullptr), -1);
  EXPECT_EQ(glintoNotification_setEvents(nullptr, nullptr), -1);
}

TEST(Notification, ParsesTheFeedAndSplitsInvitations) {
  auto reply = json_fixture("notification_list.json");
  NotificationList list(glintoGetNotificationList(reply.get()));
  ASSERT_TRUE(list);
  // A join request, two invitations of one photo, one photo with four events, a new follower.
  const struct {
    const char *type;
    int32_t events;
    const char *firstEvent;
  } expected[] = {
      {"group", 1, "group_join_request"}, {"photo", 1, "group_invite"},
      {"photo", 1, "group_invite"},       {"photo", 4, "fave"},
      {"person", 1, "added_as_contact"},
  };
  // Fatal, because the loop below indexes the list and the five-row table with the same i.
  ASSERT_EQ(GlintoNotificationList_length(list.get()), 5);
  for (int32_t i = 0; i < 5; i++) {
    glintoNotification *n = GlintoNotificationList_get(list.get(), i);
    EXPECT_STREQ(glintoNotification_getType(n), expected[i].type) << i;
    GlintoEventList *events = glintoNotification_getEvents(n);
    EXPECT_EQ(GlintoEventList_length(events), expected[i].events) << i;
    EXPECT_STREQ(glintoEvent_getType(GlintoEventList_get(events, 0)), expected[i].firstEvent) << i;
  }
  glintoGroup *group = glintoNotification_getGroup(GlintoNotificationList_get(list.get(), 0));
  EXPECT_STREQ(glintoGroup_getName(group), "Nordic Landscapes");
  EXPECT_EQ(glintoGroup_getIconFarm(group), 8);
  EXPECT_EQ(glintoGroup_getIconServer(group), 5860);
  EXPECT_EQ(glintoGroup_getMembersCount(group), -1);
  EXPECT_EQ(glintoNotification_getPhoto(GlintoNotificationList_get(list.get(), 0)), nullptr);

  // The two invitations share one photo, each with its own event.
  glintoNotification *a = GlintoNotificationList_get(list.get(), 1);
  glintoNotification *b = GlintoNotificationList_get(list.get(), 2);
  // Compared as pointers, so two photos parsed separately with equal ids would not pass. A change
  // made through one notification is therefore visible through the other.
  EXPECT_EQ(glintoNotification_getPhoto(a), glintoNotification_getPhoto(b));
  EXPECT_STREQ(glintoPhoto_getId(glintoNotification_getPhoto(a)), "5005");
  EXPECT_STREQ(glintoEvent_getUsername(GlintoEventList_get(glintoNotification_getEvents(a), 0)), "dave");
  EXPECT_STREQ(glintoEvent_getUsername(GlintoEventList_get(glintoNotification_getEvents(b), 0)), "carol");
  // Either one keeps the photo alive without the other.
  Notification kept(GlintoNotificationList_detach(list.get(), 2));
  // Frees the other invitation while kept lives on, having been detached first. The reads below
  // work only because each of the two notifications holds a reference of its own to the shared
  // photo.
  list.reset();
  EXPECT_STREQ(glintoPhoto_getTitle(glintoNotification_getPhoto(kept.get())), "Early street");
  EXPECT_STREQ(glintoEvent_getGroupname(GlintoEventList_get(glintoNotification_getEvents(kept.get()), 0)),
               "Street Photography");
}

TEST(Notification, ItemKinds) {
  const std::string photo = R"("id": "1", "secret": "s", "server": "2", "farm": 3)";
  const std::string invite = R"({"type": "group_invite", "user": "u", "username": "n"})";
  const std::string fave = R"({"type": "fave", "user": "u", "username": "n"})";
  const struct {
    std::string items;
    // Number of notifications the items turn into. An item of type "photo" is split when its first
    // event is a group_invite, and then each event gets its own notification: invite, fave, invite
    // gives 3, while fave, invite, invite stays at 1. A photoset is not split, whatever its events
    // are.
    int32_t count;
  } cases[] = {
      {"[]", 0},
      {R"([{"id": "1"}, {"type": 5}])", 0},  // no type text: skipped
      {R"([{"type": "gallery", "id": "g"}])", 1},
      {"[{\"type\": \"photo\", " + photo + ", \"activity\": {\"event\": [" + fave + "," + invite + "," + invite +
           "]}}]",
       1},
      {"[{\"type\": \"photo\", " + photo + ", \"activity\": {\"event\": [" + invite + "," + fave + "," + invite +
           "]}}]",
       3},
      {"[{\"type\": \"photoset\", " + photo + ", \"activity\": {\"event\": [" + invite + "," + invite + "]}}]", 1},
      {"[{\"type\": \"photo\", \"activity\": {\"event\": [" + invite + "," + invite + "]}}]",
       2},  // even without a photo
      {"[{\"type\": \"photo\", " + photo + "}]", 1},
  };
  for (const auto &c : cases) {
    std::string text = R"({"items": {"item": )" + c.items + "}}";
    auto j = json_text(text.c_str());
    NotificationList list(glintoGetNotificationList(j.get()));
    ASSERT_TRUE(list) << text;
    EXPECT_EQ(GlintoNotificationList_length(list.get()), c.count) << text;
  }
  // Subjects by exact type; other types have none, and every notification has an event list.
  auto kinds = json_text(R"({"items": {"item": [
      {"type": "gallery", "id": "g1", "secret": "s", "server": "2", "farm": 3},
      {"type": "Photo", "id": "g1", "secret": "s", "server": "2", "farm": 3},
      {"type": "photoset", "id": "72157", "title": "Set", "owner": "o@N01"},
      {"type": "person", "nsid": "p@N01"},
      {"type": "group", "id": "g@N02", "name": "G", "iconfarm": "3", "iconserver": "4"},
      {"type": "group", "name": "no id"}]}})");
  NotificationList list(glintoGetNotificationList(kinds.get()));
  ASSERT_EQ(GlintoNotificationList_length(list.get()), 6);
  // These three have no subject for different reasons: an unhandled type, "Photo" with a capital
  // letter despite complete photo members, and a group without an id. None of them is dropped from
  // the list.
  for (int32_t i : {0, 1, 5}) {
    glintoNotification *n = GlintoNotificationList_get(list.get(), i);
    EXPECT_EQ(glintoNotification_getPhoto(n), nullptr) << i;
    EXPECT_EQ(glintoNotification_getPhotoSet(n), nullptr) << i;
    EXPECT_EQ(glintoNotification_getPerson(n), nullptr) << i;
    EXPECT_EQ(glintoNotification_getGroup(n), nullptr) << i;
    // Needed before the length check, since GlintoEventList_length gives 0 for null too and would
    // hide a missing list.
    ASSERT_NE(glintoNotification_getEvents(n), nullptr) << i;
    EXPECT_EQ(GlintoEventList_length(glintoNotification_getEvents(n)), 0) << i;
  }
  glintoPhotoSet *set = glintoNotification_getPhotoSet(GlintoNotificationList_get(list.get(), 2));
  EXPECT_STREQ(glintoPhotoSet_getTitle(set), "Set");
  // The JSON has the owner as plain text; the photo set holds a person made from that nsid.
  EXPECT_STREQ(glintoPerson_getNsid(glintoPhotoSet_getOwner(set)), "o@N01");
  EXPECT_STREQ(glintoPerson_getNsid(glintoNotification_getPerson(GlintoNotificationList_get(list.get(), 3))), "p@N01");
  glintoGroup *g = glintoNotification_getGroup(GlintoNotificationList_get(list.get(), 4));
  EXPECT_EQ(glintoGroup_getIconFarm(g), -1);  // a number only
  // Unlike the farm, the server accepts number text: "4" is read as 4, while "3" for the farm was
  // not.
  EXPECT_EQ(glintoGroup_getIconServer(g), 4);

  // An "item" that is missing or not an array refuses the whole reply. An empty array is different
  // and gave an empty list in the table above.
  for (const char *bad : {R"({})", R"({"items": []})", R"({"items": {"item": {}}})", R"({"items": {"page": 1}})"}) {
    auto j = json_text(bad);
    EXPECT_FALSE(NotificationList(glintoGetNotificationList(j.get()))) << bad;
  }
  EXPECT_EQ(glintoParseActivityGroup(nullptr), nullptr);
}

// ---- photo contexts ----

TEST(PhotoContext, Parses) {
  auto reply = json_fixture("context_all.json");
  Context c(glintoGetPhotoContext(reply.get()));
  ASSERT_TRUE(c);
  glintoPhotoSetList *sets = glintoPhotoContext_getPhotoSetList(c.get());
  glintoGroupList *groups = glintoPhotoContext_getGroupList(c.get());
  // Fatal, because element 0 of both lists is read below.
  ASSERT_EQ(glintoPhotoSetList_length(sets), 1);
  ASSERT_EQ(glintoGroupList_length(groups), 1);
  glintoPhotoSet *s = glintoPhotoSetList_get(sets, 0);
  EXPECT_STREQ(glintoPhotoSet_getTitle(s), "Stockholm Winter");
  EXPECT_EQ(glintoPhotoSet_getPhotosCount(s), 4);   // "count_photo"
  EXPECT_EQ(glintoPhotoSet_getViewsCount(s), 507);  // "view_count"
  EXPECT_EQ(glintoPhotoSet_getCommentsCount(s), 5);
  EXPECT_STREQ(glintoPhoto_getId(glintoPhotoSet_getPrimary(s)), "5002");
  glintoGroup *g = glintoGroupList_get(groups, 0);
  EXPECT_STREQ(glintoGroup_getName(g), "Nordic Landscapes");  // "title"
  EXPECT_EQ(glintoGroup_getMembersCount(g), 2);
  EXPECT_EQ(glintoGroup_getPoolCount(g), 3);

  const struct {
    const char *json;
    // Expected lengths, with -1 for a getter that has to return null. A missing member counts as
    // length 0. A member of the wrong type costs only its own list: with "set": 5 the one group of
    // "pool" is still there.
    int32_t sets, groups;
  } cases[] = {
      {R"({"pool": [{"id": "g"}]})", 0, 1},
      {R"({"stat": "ok"})", 0, 0},
      {R"({"set": 5, "pool": [{"id": "g"}]})", -1, 1},  // a malformed member gives no list
      {R"({"set": [{"id": "s"}], "pool": "x"})", 1, -1},
  };
  for (const auto &k : cases) {
    auto j = json_text(k.json);
    Context ctx(glintoGetPhotoContext(j.get()));
    ASSERT_TRUE(ctx) << k.json;
    glintoPhotoSetList *ps = glintoPhotoContext_getPhotoSetList(ctx.get());
    glintoGroupList *gs = glintoPhotoContext_getGroupList(ctx.get());
    if (k.sets < 0)
      EXPECT_EQ(ps, nullptr) << k.json;
    else
      EXPECT_EQ(glintoPhotoSetList_length(ps), k.sets) << k.json;
    if (k.groups < 0)
      EXPECT_EQ(gs, nullptr) << k.json;
    else
      EXPECT_EQ(glintoGroupList_length(gs), k.groups) << k.json;
  }
  EXPECT_EQ(glintoPhotoContext_getPhotoSetList(nullptr), nullptr);
  EXPECT_EQ(glintoPhotoContext_getGroupList(nullptr), nullptr);
  // A context without either list is valid, so callers of the list getters have to expect null.
  Context empty(glintoPhotoContext_create(nullptr, nullptr));
  EXPECT_TRUE(empty);
}

// ---- the typed lists of these types ----

template <class L, class T>
struct ListOps {
  // Function table for one list type L with elements of type T. The initializers in the test at
  // the end fill it by position, so the order of the members has to stay in step with them.
  L *(*create)();
  int32_t (*release)(L *);
  int32_t (*length)(const L *);
  int32_t (*append)(L *, T *);
  T *(*get)(const L *, int32_t);
  T *(*detach)(L *, int32_t);
  // Returns a new element at each call, with one reference that exercise either passes to the list
  // or gives up through drop.
  T *(*make)();
  // Release function of a single element, for what the list no longer owns.
  int32_t (*drop)(T *);
};

// Runs the contract the typed lists share: append takes over the caller's reference, get only
// lends, detach gives the reference back and leaves an empty slot, and release frees what is left.
template <class L, class T>
void exercise(const char *name, const ListOps<L, T> &ops) {
  // Adds the list's name to each failure message; the line number alone would not tell the
  // instances apart.
  SCOPED_TRACE(name);
  L *list = ops.create();
  ASSERT_NE(list, nullptr);
  // Appending null reports success but adds no slot, so a caller cannot detect it from the return
  // value.
  EXPECT_EQ(ops.append(list, nullptr), 0);
  EXPECT_EQ(ops.length(list), 0);
  T *held = ops.make();
  T *freed = ops.make();
  ASSERT_EQ(ops.append(list, held), 0);
  ASSERT_EQ(ops.append(list, freed), 0);
  EXPECT_EQ(ops.length(list), 2);
  EXPECT_EQ(ops.get(list, 0), held);
  // With two elements, index 2 is one past the end. It gives null, just like a negative index.
  EXPECT_EQ(ops.get(list, 2), nullptr);
  EXPECT_EQ(ops.get(list, -1), nullptr);
  EXPECT_EQ(ops.detach(list, 0), held);  // now ours
  // Detaching does not move the later elements up: slot 0 stays as null, the length stays 2 and
  // freed is still at index 1. A second detach gives null, so the same reference cannot be handed
  // out twice.
  EXPECT_EQ(ops.get(list, 0), nullptr);
  EXPECT_EQ(ops.detach(list, 0), nullptr);
  EXPECT_EQ(ops.length(list), 2);
  EXPECT_EQ(ops.release(list), 0);  // frees the other element only
  // Held has to outlive the list. Had detach left the reference in its slot, the release above
  // would have freed held and this call would free it again.
  EXPECT_EQ(ops.drop(held), 0);
  EXPECT_EQ(ops.length(nullptr), 0);
  EXPECT_EQ(ops.get(nullptr, 0), nullptr);
  EXPECT_EQ(ops.detach(nullptr, 0), nullptr);
  // Append consumes the element even when it fails, so orphan must not be dropped afterwards.
  T *orphan = ops.make();
  EXPECT_EQ(ops.append(nullptr, orphan), -1);  // gives the reference back, which frees it
}

TEST(ModelLists, EveryListOfTheseTypes) {
  // The template arguments are spelled out because they cannot be deduced from a braced
  // initializer. Once they are fixed, the lambda converts to the make pointer.
  exercise<glintoGroupList, glintoGroup>(
      "groups", {glintoGroupList_create, glintoGroupList_release, glintoGroupList_length, glintoGroupList_append,
                 glintoGroupList_get, glintoGroupList_detach,
                 [] { return glintoGroup_create("g", nullptr, nullptr, -1, -1, -1, -1, -1); }, glintoGroup_release});
  exercise<glintoPhotoSetList, glintoPhotoSet>(
      "photosets",
      {glintoPhotoSetList_create, glintoPhotoSetList_release, glintoPhotoSetList_length, glintoPhotoSetList_append,
       glintoPhotoSetList_get, glintoPhotoSetList_detach,
       [] { return glintoPhotoSet_create("s", nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0); }, glintoPhotoSet_release});
  exercise<glintoGalleryList, glintoGallery>(
      "galleries",
      {glintoGalleryList_create, glintoGalleryList_release, glintoGalleryList_length, glintoGalleryList_append,
       glintoGalleryList_get, glintoGalleryList_detach,
       [] { return glintoGallery_create("g", nullptr, nullptr, nullptr, nullptr); }, glintoGallery_release});
  exercise<GlintoActivityList, glintoActivity>(
      "activities", {GlintoActivityList_create, GlintoActivityList_release, GlintoActivityList_length,
                     GlintoActivityList_append, GlintoActivityList_get, GlintoActivityList_detach,
                     [] {
                       // Each activity takes over its id list, so each call needs a new one; two
                       // activities sharing a list would free it twice.
                       return glintoActivity_create("o", 1, 0, "b", 2, ids({"1", "2"}));
                     },
                     glintoActivity_release});
  exercise<GlintoEventList, glintoEvent>(
      "events", {GlintoEventList_create, GlintoEventList_release, GlintoEventList_length, GlintoEventList_append,
                 GlintoEventList_get, GlintoEventList_detach, [] { return glintoEvent_create("t", "u", "n"); },
                 glintoEvent_release});
  exercise<GlintoNotificationList, glintoNotification>(
      "notifications", {GlintoNotificationList_create, GlintoNotificationList_release, GlintoNotificationList_length,
                        GlintoNotificationList_append, GlintoNotificationList_get, GlintoNotificationList_detach,
                        [] { return glintoNotification_create("photo"); }, glintoNotification_release});
}

}  // namespace
