// People, contacts and groups builders against the local photo service: the wire of each, the
// replies read with their parsers, and the arguments that refuse a call.
#include "api/api_fixture.h"
#include "support/owned.h"

namespace glinto::test {
namespace {

// Alice's two group listings differ by this group: the one of all her groups is expected as
// kNordic then kStreet, the public one as kStreet alone. Bob, who is not in it, asks to join with
// a message.
const char *const kNordic = "20000002@N02";  // invitation only, rules; alice admin, dave member
// Alice starts outside this group. GroupBuilders finds it by its address and among her
// recommendations, and only then joins and leaves it, so those two rows leave her membership as it
// was.
const char *const kVideo = "20000003@N02";   // public, no rules; bob admin, erin member

// Adjacent literals are joined with nothing between them, so the comma that ends the first one is
// needed: without it icon_urls and count_groups_admin would run together into one name. The
// expected value is a single text, which makes the order of the names part of it.
const std::string kPersonExtras =
    "contacts,reverse_contacts,groups_count,photosets_count,favorites_count,icon_urls_deep,icon_urls,"
    "count_groups_admin,profile_website,ispro";
// Expected by the rows for one's own contacts and for public contacts. It holds the same twelve
// names as kFieldsF2, but with iconserver fourth and realname sixth.
const std::string kFieldsF1 =
    "iconurls,nsid,username,iconserver,iconfarm,realname,user_contact,user_friend,user_family,"
    "reverse_contacts_count,contacts_count,public_photo_count";
// Expected by the followers row only. Realname and iconserver have changed places against
// kFieldsF1, so the two constants can't be merged, or sorted, without changing what the rows
// expect on the wire.
const std::string kFieldsF2 =
    "iconurls,nsid,username,realname,iconfarm,iconserver,user_contact,user_friend,user_family,"
    "reverse_contacts_count,contacts_count,public_photo_count";
// The contact listings expect the icon names together with include_contacts_meta; the import calls
// expect that last name alone, which is why kMeta stands apart.
const std::string kContactExtras = "icon_urls_deep,icon_urls,include_contacts_meta";
const std::string kMeta = "include_contacts_meta";

using GroupPtr = Owned<&glintoGroup_release>;
using GroupListPtr = Owned<&glintoGroupList_release>;
using ErrorListPtr = Owned<&glintoErrorInfoList_release>;

// The reply read with glintoParsePerson: that member.
Check person(const char *nsid, const char *username) {
  // The capture copies the two pointers and not the characters behind them, so the texts have to
  // live until the check has run. String constants and literals do; the c_str() of a temporary
  // string would not.
  return [=](const json_t *reply) {
    PersonPtr p(glintoParsePerson(reply));
    // A fatal assertion returns from the function it stands in, here the lambda, so the getters
    // below are not reached with a null person. This form of assertion also requires that the
    // lambda return void.
    ASSERT_NE(p, nullptr) << dump(reply);
    EXPECT_EQ(text(glintoPerson_getNsid(p.get())), nsid);
    EXPECT_EQ(text(glintoPerson_getUserName(p.get())), username);
  };
}

// The reply read with glintoParsePersonList: these members, in this order; and, for the import
// replies, that many still to come.
Check people(const Ids &nsids, int remaining = -2) {
  // Although nsids is a reference, capturing by value copies the list itself. A braced list
  // written in a row may therefore be gone by the time the reply arrives.
  return [=](const json_t *reply) {
    PersonListPtr list(glintoParsePersonList(reply));
    ASSERT_NE(list, nullptr) << dump(reply);
    Ids got;
    for (int32_t i = 0; i < glintoPersonList_length(list.get()); ++i)
      got.push_back(text(glintoPerson_getNsid(glintoPersonList_get(list.get(), i))));
    // Comparing whole lists after the loop makes a reply that is too short or too long fail as
    // well as one in another order, and a failure prints both lists.
    EXPECT_EQ(got, nsids);
    // The default -2 means that no count is expected, as in the contact listings. Zero can't play
    // that part because it is a real expectation: the finished imports pass 0, and the
    // asynchronous one passes an empty list with 1 still to come.
    if (remaining != -2) {
      EXPECT_EQ(glintoGetImportRemainingCount(reply), remaining);
    }
  };
}

// The reply read with glintoParseGroupList: these groups, in this order.
Check groups(const Ids &ids) {
  // The list of ids is copied into the lambda, as in people(), so it may be built in place at the
  // call.
  return [=](const json_t *reply) {
    // The pointer releases the list when the lambda is left, also through the assertion below. The
    // groups taken from the list are not released one by one.
    GroupListPtr list(glintoParseGroupList(reply));
    ASSERT_NE(list, nullptr) << dump(reply);
    Ids got;
    for (int32_t i = 0; i < glintoGroupList_length(list.get()); ++i)
      got.push_back(text(glintoGroup_getId(glintoGroupList_get(list.get(), i))));
    EXPECT_EQ(got, ids);
  };
}

// The reply read with glintoGetGroup: that group.
Check group(const char *id, const char *name) {
  return [=](const json_t *reply) {
    // A reply about a single group gives an object that the caller releases itself, unlike the
    // groups read out of a list in groups().
    GroupPtr g(glintoGetGroup(reply));
    ASSERT_NE(g, nullptr) << dump(reply);
    EXPECT_EQ(text(glintoGroup_getId(g.get())), id);
    EXPECT_EQ(text(glintoGroup_getName(g.get())), name);
  };
}

using PeopleTest = ApiTest;

// The methods called here look things up and change nothing, so these rows don't lean on one
// another. The rows of the next two tests do.
TEST_F(PeopleTest, PeopleBuilders) {
  // A row gives, in order: a label, the call, the service's method name, the parameters, the way
  // it is sent, the time-out in seconds and a check of the reply. A last value of false marks a
  // call that goes out and is turned down by the service.
  const ApiRow rows[] = {
      {"profile",
       GLINTO_CALL(glintoGetPerson, kBob),
       "glinto.people.getInfo",
       {{"extras", kPersonExtras}, {"user_id", kBob}},
       Wire::get,
       15,
       [](const json_t *reply) {
         // The shared check parses the reply and releases its own person, so the lambda parses
         // again for the remaining fields. A fatal failure in the shared check leaves only that
         // check, so the null test must be repeated here.
         person(kBob, "bob")(reply);
         PersonPtr p(glintoParsePerson(reply));
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(text(glintoPerson_getRealName(p.get())), "Bob Okafor");
         EXPECT_EQ(glintoPerson_getIsFriend(p.get()), 1);  // alice's friend
         EXPECT_EQ(glintoPerson_getAlbumsCount(p.get()), 2);
       }},
      {"search, only the given texts",
       GLINTO_CALL(glintoGetPersonListBySearch, "car", 0, 1, 10, nullptr, nullptr, nullptr),
       "glinto.people.search",
       {{"exact", "0"}, {"page", "1"}, {"per_page", "10"}, {"username", "car"}},
       Wire::get,
       30,
       people({kCarol})},
      {"search, every text",
       GLINTO_CALL(glintoGetPersonListBySearch, "bob", 7, 1, 5, kAlice, "relevance", "ispro"),
       "glinto.people.search",
       {{"exact", "1"},
        {"extras", "ispro"},
        {"page", "1"},
        {"per_page", "5"},
        {"sort", "relevance"},
        {"user_id", kAlice},
        {"username", "bob"}},
       Wire::get,
       30,
       people({kBob})},
      {"profile address",
       GLINTO_CALL(glintoLookupUser, "https://www.glinto.test/photos/carol/"),
       "glinto.urls.lookupUser",
       {{"url", "https://www.glinto.test/photos/carol/"}},
       Wire::get,
       15,
       person(kCarol, "carol")},
      // Only null is refused: an empty address goes out, and the service turns it down.
      {"empty profile address",
       GLINTO_CALL(glintoLookupUser, ""),
       "glinto.urls.lookupUser",
       {{"url", ""}},
       Wire::get,
       15,
       {},
       false},
      {"people in a photo, clamped",
       GLINTO_CALL(glintoGetPeopleTagList, "5001", 0, -3),
       "glinto.photos.people.getList",
       {{"photo_id", "5001"}, {"page", "1"}, {"per_page", "1"}},
       Wire::get,
       15,
       people({kBob})},
      {"a member's groups",
       GLINTO_CALL(glintoGetGroups, kAlice, 1, 10),
       "glinto.people.getGroups",
       {{"page", "1"},
        {"per_page", "10"},
        {"user_id", kAlice},
        {"sort", "groupName"},
        {"extras", "icon_urls_deep,icon_urls,throttle,restrictions"}},
       Wire::get,
       15,
       [](const json_t *reply) {
         groups({kNordic, kStreet})(reply);
         GroupListPtr list(glintoParseGroupList(reply));
         ASSERT_NE(list, nullptr);
         // Index 1 is kStreet only because the reply is expected in the order kNordic, kStreet,
         // which the line above the parsing checks. The group stays with the list and must not be
         // used once the list is released.
         const glintoGroup *street = glintoGroupList_get(list.get(), 1);
         EXPECT_EQ(text(glintoGroup_getThrottleMode(street)), "day");
         EXPECT_EQ(glintoGroup_getVideosOk(street), 0);
       }},
      {"a member's public groups, page as given",
       GLINTO_CALL(glintoGetPublicGroups, kAlice, 0, 10),
       "glinto.people.getPublicGroups",
       {{"page", "0"}, {"per_page", "10"}, {"user_id", kAlice}},
       Wire::get,
       15,
       groups({kStreet})},
  };
  // Numbers to trace in the rows: an exact flag of 7 is expected as 1, and page 0 with -3 per page
  // becomes 1 and 1 for the people in a photo, while the public groups send page 0 untouched.
  // Optional texts given as null produce no parameter: the first search expects four pairs, the
  // one with all three texts expects seven.
  for (const ApiRow &row : rows) expect_row(row);
}

// Rows in order: each one's change is seen by the next.
TEST_F(PeopleTest, ContactBuilders) {
  // Erin is added as a friend, turned into family and removed again, so she is missing from the
  // later listing. Dave is then blocked, which leaves bob and carol. The first row shows bob alone
  // because its -1 per page is sent as 1. Moving a row that changes a contact also changes what
  // the rows after it must expect.
  const ApiRow rows[] = {
      {"own contacts, clamped",
       GLINTO_CALL(glintoContacts, 0, -1),
       "glinto.contacts.getList",
       {{"page", "1"}, {"per_page", "1"}, {"fields", kFieldsF1}, {"extras", kContactExtras}, {"sort", "display-name"}},
       Wire::get,
       15,
       people({kBob})},
      {"public contacts, page as given",
       GLINTO_CALL(glintoPublicContacts, kCarol, 0, 10),
       "glinto.contacts.getPublicList",
       {{"user_id", kCarol},
        {"page", "0"},
        {"per_page", "10"},
        {"fields", kFieldsF1},
        {"extras", kContactExtras},
        {"sort", "display-name"}},
       Wire::get,
       15,
       people({kAlice, kDave})},
      {"followers, the other field order",
       GLINTO_CALL(glintoGetFollowers, kAlice, 1, 10),
       "glinto.contacts.getReverseList",
       {{"user_id", kAlice},
        {"page", "1"},
        {"per_page", "10"},
        {"fields", kFieldsF2},
        {"extras", kContactExtras},
        {"sort", "display-name"}},
       Wire::get,
       15,
       people({kBob, kCarol, kDave, kErin})},
      {"add, flags as 1 and 0",
       GLINTO_CALL(glintoAddContact, kErin, 2, 0, 1),
       "glinto.contacts.add",
       {{"user_id", kErin}, {"friend", "1"}, {"family", "0"}, {"silent", "1"}},
       Wire::get,
       15,
       [](const json_t *reply) {
         person(kErin, "erin")(reply);
         PersonPtr p(glintoParsePerson(reply));
         ASSERT_NE(p, nullptr);
         // The reply to an addition already carries the new relation: the friend argument 2 went
         // out as 1 and comes back as 1.
         EXPECT_EQ(glintoPerson_getIsContact(p.get()), 1);
         EXPECT_EQ(glintoPerson_getIsFriend(p.get()), 1);
       }},
      {"edit",
       GLINTO_CALL(glintoEditContact, kErin, 0, -4),
       "glinto.contacts.edit",
       {{"user_id", kErin}, {"friend", "0"}, {"family", "1"}},
       Wire::get,
       15,
       [](const json_t *reply) {
         PersonPtr p(glintoParsePerson(reply));
         ASSERT_NE(p, nullptr);
         // An edit sets both flags anew. Erin was made a friend two rows up in the reply to the
         // addition; with 0 and -4 she must stop being one and become family, since a negative
         // value counts as set and is sent as 1.
         EXPECT_EQ(glintoPerson_getIsFriend(p.get()), 0);
         EXPECT_EQ(glintoPerson_getIsFamily(p.get()), 1);
       }},
      {"remove",
       GLINTO_CALL(glintoRemoveContact, kErin),
       "glinto.contacts.remove",
       {{"user_id", kErin}},
       Wire::get,
       15,
       [](const json_t *reply) {
         PersonPtr p(glintoParsePerson(reply));
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(text(glintoPerson_getNsid(p.get())), kErin);
         // A removal is answered with the person too, so the same parser serves; only the contact
         // flag shows that the relation has ended.
         EXPECT_EQ(glintoPerson_getIsContact(p.get()), 0);
       }},
      {"block",
       GLINTO_CALL(glintoBlockContact, kDave),
       "glinto.contacts.block",
       {{"user_id", kDave}},
       Wire::get,
       15,
       kStatusOk},
      {"the block took the contact away",
       GLINTO_CALL(glintoContacts, 1, 10),
       "glinto.contacts.getList",
       {{"page", "1"}, {"per_page", "10"}, {"fields", kFieldsF1}, {"extras", kContactExtras}, {"sort", "display-name"}},
       Wire::get,
       15,
       people({kBob, kCarol})},
      {"unblock",
       GLINTO_CALL(glintoUnblockContact, kDave),
       "glinto.contacts.unblock",
       {{"user_id", kDave}},
       Wire::get,
       15,
       kStatusOk},
      {"import by e-mail, a form post",
       GLINTO_CALL(glintoImportEmailContacts, "bob@example.com,carol@example.com", "Bob,Carol", 0),
       "glinto.contacts.import.email",
       {{"emails", "bob@example.com,carol@example.com"},
        {"names", "Bob,Carol"},
        {"async", "0"},
        {"extras", kMeta},
        {"store_pending", "1"}},
       Wire::form_post,
       15,
       people({kBob, kCarol}, 0)},
      {"import progress",
       GLINTO_CALL(glintoGetImportContacts, "email"),
       "glinto.contacts.import.progress",
       {{"service", "email"}, {"extras", kMeta}},
       Wire::get,
       15,
       people({kBob, kCarol}, 0)},
      {"import from the other network, no token",
       GLINTO_CALL(glintoImportFacebookContacts, nullptr, 0, 3, 0),
       "glinto.contacts.import.facebook",
       {{"async", "0"}, {"lite", "1"}, {"check_blacklist", "0"}, {"extras", kMeta}},
       Wire::get,
       15,
       people({kCarol}, 0)},
      {"import from the other network, a token, async",
       GLINTO_CALL(glintoImportFacebookContacts, "EAAB-token", 1, 0, 9),
       "glinto.contacts.import.facebook",
       {{"access_token", "EAAB-token"}, {"async", "1"}, {"lite", "0"}, {"check_blacklist", "1"}, {"extras", kMeta}},
       Wire::get,
       15,
       people({}, 1)},
      // Alice is not on that network: the call goes out as built and the service declines it.
      {"import from the third network",
       GLINTO_CALL(glintoImportTwitterContacts, 2),
       "glinto.contacts.import.twitter",
       {{"async", "2"}, {"extras", kMeta}},
       Wire::get,
       15,
       {},
       false},
  };
  // Fatal assertions end only the function they are in, so the loop goes on after a row that
  // fails. As later rows build on earlier changes, one failure can bring others with it; read the
  // first one first. In the imports, lite 3 and check_blacklist 9 are expected as 1, whereas the
  // third network's async value 2 is expected as 2.
  for (const ApiRow &row : rows) expect_row(row);

  // The switch has to follow the loop, because the rows above expect alice's contacts and also
  // expect this same import to be declined for her.
  login_as("bob");
  // The last row of the table showed the call being declined; here the same builder must give a
  // list, so its success path and its reply are covered as well.
  expect_row({"import from the third network as a member of it",
              GLINTO_CALL(glintoImportTwitterContacts, 0),
              "glinto.contacts.import.twitter",
              {{"async", "0"}, {"extras", kMeta}},
              Wire::get,
              15,
              people({kCarol}, 0)});
}

// Rows in order: alice joins, fills and leaves pools; bob then asks in and answers an invitation.
TEST_F(PeopleTest, GroupBuilders) {
  // Alice adds photo 5002 to kStreet before another row takes it out, and joins kVideo before she
  // leaves it. Her invitation of photo 5014 is what bob declines in the second table. Carol's
  // invitation of photo 5005 is made by no row, so the service's own data must hold it. The
  // accept_rules argument 5 is expected as 1, and safe_search goes out as given, 1 or 2.
  const ApiRow rows[] = {
      {"search, no member",
       GLINTO_CALL(glintoGetGroupListBySearch, "street", 1, 10, nullptr, 1),
       "glinto.groups.search",
       {{"page", "1"}, {"per_page", "10"}, {"safe_search", "1"}, {"text", "street"}},
       Wire::get,
       30,
       groups({kStreet})},
      {"search within a member's groups",
       GLINTO_CALL(glintoGetGroupListBySearch, "photography", 1, 10, kAlice, 2),
       "glinto.groups.search",
       {{"page", "1"}, {"per_page", "10"}, {"safe_search", "2"}, {"text", "photography"}, {"user_id", kAlice}},
       Wire::get,
       30,
       groups({kStreet})},
      {"info",
       GLINTO_CALL(glintoGroupGetInfo, kStreet, nullptr),
       "glinto.groups.getInfo",
       {{"group_id", kStreet}},
       Wire::get,
       15,
       [](const json_t *reply) {
         // The check of id and name releases the group it parsed, so the rules and the membership
         // are read from a second parse. The membership is alice's, the member signed in for this
         // table.
         group(kStreet, "Street Photography")(reply);
         GroupPtr g(glintoGetGroup(reply));
         ASSERT_NE(g, nullptr);
         EXPECT_EQ(text(glintoGroup_getRules(g.get())), "No staged shots. One photo per day.");
         EXPECT_EQ(glintoGroup_getIsMember(g.get()), 1);
       }},
      {"info in a language",
       GLINTO_CALL(glintoGroupGetInfo, kStreet, "fr-fr"),
       "glinto.groups.getInfo",
       {{"group_id", kStreet}, {"lang", "fr-fr"}},
       Wire::get,
       15,
       [](const json_t *reply) {
         GroupPtr g(glintoGetGroup(reply));
         ASSERT_NE(g, nullptr);
         // A null language adds no parameter, as the row before shows. With one given, the group
         // in the reply must name that same language.
         EXPECT_EQ(text(glintoGroup_getLanguage(g.get())), "fr-fr");
       }},
      {"group address",
       GLINTO_CALL(glintoLookupGroup, "https://www.glinto.test/groups/20000003@N02/"),
       "glinto.urls.lookupGroup",
       {{"url", "https://www.glinto.test/groups/20000003@N02/"}},
       Wire::get,
       15,
       group(kVideo, "Video Bites")},
      {"members, admins first",
       GLINTO_CALL(glintoGetMembers, kStreet, 1, 10),
       "glinto.groups.members.getList",
       {{"extras", "relationship"}, {"group_id", kStreet}, {"page", "1"}, {"per_page", "10"}},
       Wire::get,
       15,
       people({kCarol, kAlice, kBob})},
      {"recommendations",
       GLINTO_CALL(glintoGetRecommendedGroups, 1, 10),
       "glinto.groups.recommendations",
       {{"extras", "pool_recent"}, {"page", "1"}, {"per_page", "10"}},
       Wire::get,
       15,
       [](const json_t *reply) {
         // Alice has not joined kVideo at this point; that row comes further down the table.
         groups({kVideo, "20000005@N02"})(reply);
         GroupListPtr list(glintoParseGroupList(reply));
         ASSERT_NE(list, nullptr);
         // The call asks for the extra pool_recent, and this makes sure that photos reach the
         // parsed group. Their number is left open, so that only an empty list fails.
         EXPECT_GT(glintoPhotoList_length(glintoGroup_getPhotos(glintoGroupList_get(list.get(), 0))), 0);
       }},
      {"add one photo to a pool",
       GLINTO_CALL(glintoAddPhotoToGroupsPool, "5002", kStreet),
       "glinto.groups.pools.add",
       {{"photo_id", "5002"}, {"group_id", kStreet}},
       Wire::get,
       15,
       kStatusOk},
      {"add photos to a pool, each with its outcome",
       GLINTO_CALL(glintoGetAddPhotosToGroup, kStreet, "5004,5008,5013"),
       "glinto.groups.pools.add",
       {{"group_id", kStreet}, {"photo_ids", "5004,5008,5013"}},
       Wire::get,
       15,
       [](const json_t *reply) {
         ErrorListPtr errors(glintoParseErrorInfoList(reply));
         ASSERT_NE(errors, nullptr) << dump(reply);
         // Three ids go out and two errors come back: 5004 is taken without an entry of its own.
         // The length is asserted, not just expected, because both positions are read next.
         ASSERT_EQ(glintoErrorInfoList_length(errors.get()), 2);
         // An entry stands for a kind of error and holds the ids it applies to, so the position in
         // this list is not the position of the photo in the request. Here the photo that isn't
         // alice's, 5013, comes before the video, 5008, although it was sent after it.
         const glintoErrorInfo *notOwn = glintoErrorInfoList_get(errors.get(), 0);
         const glintoErrorInfo *video = glintoErrorInfoList_get(errors.get(), 1);
         EXPECT_EQ(glintoErrorInfo_getCode(notOwn), 2);
         EXPECT_EQ(glintoErrorInfo_getCode(video), 8);
         ASSERT_EQ(NArray_length(glintoErrorInfo_getIds(video)), 1);
         // The array hands out untyped pointers, so the cast is right only as long as the ids are
         // kept as C strings. The length check above comes first so that element 0 exists.
         EXPECT_STREQ(static_cast<const char *>(NArray_get(glintoErrorInfo_getIds(video), 0)), "5008");
       }},
      {"take a photo out of a pool",
       GLINTO_CALL(glintoRemovePhotoToGroupsPool, "5002", kStreet),
       "glinto.groups.pools.remove",
       {{"photo_id", "5002"}, {"group_id", kStreet}},
       Wire::get,
       15,
       kStatusOk},
      {"join, a form post",
       GLINTO_CALL(glintoSetGroupJoin, kVideo, 5),
       "glinto.groups.join",
       {{"group_id", kVideo}, {"accept_rules", "1"}},
       Wire::form_post,
       15,
       kStatusOk},
      {"leave, a form post",
       GLINTO_CALL(glintoSetGroupLeave, kVideo, 1, 1),
       "glinto.groups.leave",
       {{"delete_photos", "1"}, {"group_id", kVideo}, {"confirm_leave", "1"}},
       Wire::form_post,
       15,
       kStatusOk},
      {"invite another member's photo",
       GLINTO_CALL(glintoSetInvitePhotoToGroup, kStreet, "5014"),
       "glinto.groups.invite.photo.invite",
       {{"group_id", kStreet}, {"photo_id", "5014"}},
       Wire::get,
       15,
       kStatusOk},
      {"accept an invitation of one's photo",
       GLINTO_CALL(glintoSetInvitePhotoToGroupAccept, kStreet, "5005", kCarol),
       "glinto.groups.invite.photo.accept",
       {{"group_id", kStreet}, {"photo_id", "5005"}, {"user_id", kCarol}},
       Wire::get,
       15,
       kStatusOk},
  };
  for (const ApiRow &row : rows) expect_row(row);

  // Bob can answer only after alice's rows have run, since one of them sends the invitation he
  // declines.
  login_as("bob");
  // The member named in the decline row is alice, who sent the invitation, and not bob, who
  // answers it. The accept row above names carol in the same way.
  const ApiRow bob[] = {
      {"ask to join, a form post",
       GLINTO_CALL(glintoSetGroupJoinRequest, kNordic, 1, "Fjords are my thing"),
       "glinto.groups.joinRequest",
       {{"group_id", kNordic}, {"message", "Fjords are my thing"}, {"accept_rules", "1"}},
       Wire::form_post,
       15,
       kStatusOk},
      {"decline an invitation",
       GLINTO_CALL(glintoSetInvitePhotoToGroupDecline, kStreet, "5014", kAlice),
       "glinto.groups.invite.photo.decline",
       {{"group_id", kStreet}, {"photo_id", "5014"}, {"user_id", kAlice}},
       Wire::get,
       15,
       kStatusOk},
  };
  for (const ApiRow &row : bob) expect_row(row);
}

TEST_F(PeopleTest, MissingOrEmptyRequiredArgumentsSendNothing) {
  // No method name or parameters are kept, unlike in an ApiRow, because a refused call has nothing
  // on the wire to compare.
  struct Refusal {
    const char *label;
    Builder call;
  };
  // A row spoils one required argument and keeps the others acceptable, so a refusal can be put
  // down to that one. The null member in the group search is no second cause, as GroupBuilders
  // sends such a call. The profile address is tried with null alone, because an empty one does go
  // out.
  const Refusal refusals[] = {
      {"profile, null", GLINTO_CALL(glintoGetPerson, nullptr)},
      {"profile, empty", GLINTO_CALL(glintoGetPerson, "")},
      {"search, empty name", GLINTO_CALL(glintoGetPersonListBySearch, "", 0, 1, 1, kAlice, "s", "e")},
      {"profile address", GLINTO_CALL(glintoLookupUser, nullptr)},
      {"people in a photo", GLINTO_CALL(glintoGetPeopleTagList, nullptr, 1, 1)},
      {"groups", GLINTO_CALL(glintoGetGroups, nullptr, 1, 1)},
      {"public groups", GLINTO_CALL(glintoGetPublicGroups, nullptr, 1, 1)},
      {"public contacts", GLINTO_CALL(glintoPublicContacts, nullptr, 1, 1)},
      {"followers", GLINTO_CALL(glintoGetFollowers, nullptr, 1, 1)},
      {"add contact", GLINTO_CALL(glintoAddContact, nullptr, 1, 1, 1)},
      {"edit contact", GLINTO_CALL(glintoEditContact, nullptr, 1, 1)},
      {"remove contact", GLINTO_CALL(glintoRemoveContact, nullptr)},
      {"block", GLINTO_CALL(glintoBlockContact, nullptr)},
      {"unblock", GLINTO_CALL(glintoUnblockContact, nullptr)},
      {"import progress, empty service", GLINTO_CALL(glintoGetImportContacts, "")},
      {"e-mail import, no addresses", GLINTO_CALL(glintoImportEmailContacts, nullptr, "Bob", 0)},
      {"e-mail import, no names", GLINTO_CALL(glintoImportEmailContacts, "bob@example.com", nullptr, 0)},
      {"group search, empty text", GLINTO_CALL(glintoGetGroupListBySearch, "", 1, 1, nullptr, 1)},
      {"group info", GLINTO_CALL(glintoGroupGetInfo, nullptr, "en-us")},
      {"group address", GLINTO_CALL(glintoLookupGroup, nullptr)},
      {"members, empty group", GLINTO_CALL(glintoGetMembers, "", 1, 1)},
      {"pool add, no photo", GLINTO_CALL(glintoAddPhotoToGroupsPool, nullptr, kStreet)},
      {"pool add, no group", GLINTO_CALL(glintoAddPhotoToGroupsPool, "5002", nullptr)},
      {"pool add of several, empty ids", GLINTO_CALL(glintoGetAddPhotosToGroup, kStreet, "")},
      {"pool add of several, empty group", GLINTO_CALL(glintoGetAddPhotosToGroup, "", "5002")},
      {"pool remove", GLINTO_CALL(glintoRemovePhotoToGroupsPool, "5002", nullptr)},
      {"join, empty group", GLINTO_CALL(glintoSetGroupJoin, "", 1)},
      {"join request, empty message", GLINTO_CALL(glintoSetGroupJoinRequest, kNordic, 1, "")},
      {"join request, null message", GLINTO_CALL(glintoSetGroupJoinRequest, kNordic, 1, nullptr)},
      {"leave, empty group", GLINTO_CALL(glintoSetGroupLeave, "", 0, 1)},
      {"invite, empty photo", GLINTO_CALL(glintoSetInvitePhotoToGroup, kStreet, "")},
      {"accept, empty member", GLINTO_CALL(glintoSetInvitePhotoToGroupAccept, kStreet, "5005", "")},
      {"decline, null group", GLINTO_CALL(glintoSetInvitePhotoToGroupDecline, nullptr, "5005", kCarol)},
  };
  for (const Refusal &r : refusals) expect_refused(r.call, r.label);
}

}  // namespace
}  // namespace glinto::test
