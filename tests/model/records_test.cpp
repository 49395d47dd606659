/*
 * Checks the glinto record types through their C functions: create, copy, getters and setters,
 * lists, and the parsers that turn JSON replies into records. Each test passes what it creates
 * through keep, so that a Pool releases it at scope end, even when an ASSERT leaves the test
 * early. Tables of getter and setter pairs go to check_accessors, which runs the same steps on a
 * fresh object and on null. Those steps end with text copies made to fail through the shared
 * pointer glinto::model::duplicate_text, which FailingCopies swaps for the length of a scope.
 * Whatever needs real text must therefore be created before a FailingCopies object exists.
 */
#include <glinto/model/records.h>

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/json_fixture.h"
#include "model/model.h"

namespace {

using glinto::test::json_fixture;
using glinto::test::json_text;

// Releases the model objects and lists it was given at the end of a scope.
class Pool {
 public:
  // Has to be spelled out, because declaring the copy constructor below suppresses the implicit
  // default one.
  Pool() = default;
  // A copied pool would release the same objects a second time.
  Pool(const Pool &) = delete;
  Pool &operator=(const Pool &) = delete;
  // Releases in the order of adding, not in reverse. The flag picks the function, since the stored
  // pointer no longer carries its type.
  ~Pool() {
    for (auto [object, list] : held_)
      list ? (void)NArray_release(static_cast<NArray *>(object)) : (void)nobject_release(object);
  }
  void add(void *object, bool list) { held_.emplace_back(object, list); }

 private:
  // The bool is true for a list, which goes to NArray_release, and false for a single object,
  // which goes to nobject_release.
  std::vector<std::pair<void *, bool>> held_;
};
// Returns the pointer it was given, so a create or parse call can be wrapped where it is made. T
// is not inspected: a list type must be passed with list = true, or it goes to the wrong release
// function. Null is recorded like any other pointer, so callers can keep a result first and check
// it afterwards, and the release functions then receive that null.
template <class T>
T *keep(Pool &pool, T *object, bool list = false) {
  pool.add(object, list);
  return object;
}

char *fail_copy(const char *) noexcept { return nullptr; }
// Makes text copies fail from its declaration to the end of the scope. The destructor installs
// Nmem_strdup instead of a remembered earlier value, so with two nested instances the end of the
// inner one would already bring real copies back for the rest of the outer scope.
struct FailingCopies {
  FailingCopies() { glinto::model::duplicate_text = fail_copy; }
  ~FailingCopies() { glinto::model::duplicate_text = Nmem_strdup; }
};

// One row per accessor pair: the value of a fresh object, of a null one, and whether
// a failed copy is reported.
template <class T>
struct IntRow {
  const char *name;
  int32_t (*set)(T *, int32_t);
  int32_t (*get)(const T *);
  // Expected results of the getter before any set: fresh on the object under test, absent on a
  // null pointer.
  int32_t fresh, absent;
};
// Needs no expected values: a text getter must return null for a null object, and the starting
// text of the fresh object is not checked.
template <class T>
struct TextRow {
  const char *name;
  int32_t (*set)(T *, const char *);
  const char *(*get)(const T *);
};

// T is deduced from fresh alone. type_identity_t keeps the spans out of deduction, which lets
// callers pass plain arrays, or {} for no rows. The integers of fresh must still have their
// starting values on entry. On return each listed integer is 2 and each listed text is null, so
// later code must not count on the earlier contents. The reports argument says whether a setter
// returns -1 when its copy fails, or 0 in spite of it.
template <class T>
void check_accessors(T *fresh, std::type_identity_t<std::span<const IntRow<T>>> ints,
                     std::type_identity_t<std::span<const TextRow<T>>> texts, bool reports) {
  // The starting value has to be read before the set. The value 2 differs from every fresh value
  // in the tables below, so a setter that stored nothing would be noticed.
  for (const auto &r : ints) {
    EXPECT_EQ(r.get(fresh), r.fresh) << r.name;
    EXPECT_EQ(r.get(nullptr), r.absent) << r.name;
    EXPECT_EQ(r.set(nullptr, 2), -1) << r.name;
    EXPECT_EQ(r.set(fresh, 2), 0) << r.name;
    EXPECT_EQ(r.get(fresh), 2) << r.name;
  }
  // Each text is set to its own row name, which differs between rows. A getter that read the field
  // of an earlier row would return that row's name.
  for (const auto &r : texts) {
    EXPECT_EQ(r.get(nullptr), nullptr) << r.name;
    EXPECT_EQ(r.set(nullptr, "x"), -1) << r.name;
    EXPECT_EQ(r.set(fresh, r.name), 0) << r.name;
    EXPECT_STREQ(r.get(fresh), r.name) << r.name;
  }
  // Every text still holds its row name here, so the null read below shows that a failed set drops
  // the old text and does not keep it.
  FailingCopies failing;
  for (const auto &r : texts) {
    EXPECT_EQ(r.set(fresh, "y"), reports ? -1 : 0) << r.name;
    EXPECT_EQ(r.get(fresh), nullptr) << r.name;
  }
}

// Builds an IntRow by pasting names: I(glintoLocation, Type, 1, 0) becomes { "Type",
// glintoLocation_setType, glintoLocation_getType, 1, 0 }.
#define I(T, Name, fresh, absent) \
  { #Name, T##_set##Name, T##_get##Name, fresh, absent }
// Builds a TextRow in the same way, without the two expected values.
#define S(T, Name) \
  { #Name, T##_set##Name, T##_get##Name }

TEST(Records, Location) {
  Pool pool;
  glintoLocation *l = keep(pool, glintoLocation_create("26042", "Leeds", 1));
  ASSERT_TRUE(l);
  EXPECT_STREQ(glintoLocation_getWoeid(l), "26042");
  EXPECT_STREQ(glintoLocation_getName(l), "Leeds");
  EXPECT_EQ(glintoLocation_getLatitude(l), 0.0);
  EXPECT_EQ(glintoLocation_getLongitude(nullptr), 0.0);
  EXPECT_EQ(glintoLocation_setLatitude(l, 53.8), 0);
  EXPECT_EQ(glintoLocation_setLongitude(nullptr, 1.0), -1);
  // The fresh value is 1 because the object called empty below is created with type 1; a null
  // location reads as 0.
  const IntRow<glintoLocation> ints[] = {I(glintoLocation, Type, 1, 0)};
  const TextRow<glintoLocation> texts[] = {S(glintoLocation, Address), S(glintoLocation, City),
                                           S(glintoLocation, Country), S(glintoLocation, Name),
                                           S(glintoLocation, State),   S(glintoLocation, StateShortCode),
                                           S(glintoLocation, Woeid),   S(glintoLocation, Zip)};
  // A separate object takes the accessor checks, since they overwrite the type and clear the texts
  // that the copy check on l still needs.
  glintoLocation *empty = keep(pool, glintoLocation_create(nullptr, nullptr, 1));
  ASSERT_TRUE(empty);
  check_accessors(empty, ints, texts, true);

  // City is not an argument of create, so this shows that copy also carries over fields set later.
  glintoLocation_setCity(l, "Leeds");
  glintoLocation *c = keep(pool, glintoLocation_copy(l));
  ASSERT_TRUE(c);
  EXPECT_STREQ(glintoLocation_getCity(c), "Leeds");
  // Compares addresses, not characters: the copy must own its text and not share that of the
  // original.
  EXPECT_NE(glintoLocation_getCity(c), glintoLocation_getCity(l));
  EXPECT_EQ(glintoLocation_getLatitude(c), 53.8);
  EXPECT_EQ(glintoLocation_getType(c), 1);
}

TEST(Records, GeocodeSuggestions) {
  auto reply = json_fixture("geocode_suggestions.json");
  glintoLocationList *list = glintoParseLocationList(reply.get());
  // Declared after reply, so the list is released before the JSON it was parsed from.
  Pool pool;
  keep(pool, list, true);
  ASSERT_TRUE(list);
  ASSERT_EQ(glintoLocationList_length(list), 4);  // woe, one locality (one skipped), neighbourhood, venue

  // Locations obtained by get are not added to the pool; only the list is. The list puts the woe
  // entry first, then locality, neighbourhood and venue, while their types read 2, 0, 1 and 3, so
  // a type cannot be derived from the position.
  glintoLocation *woe = glintoLocationList_get(list, 0);
  EXPECT_EQ(glintoLocation_getType(woe), 2);
  EXPECT_STREQ(glintoLocation_getWoeid(woe), "26042");
  EXPECT_STREQ(glintoLocation_getAddress(woe), "Park Row");
  EXPECT_STREQ(glintoLocation_getCity(woe), "Leeds");
  EXPECT_STREQ(glintoLocation_getState(woe), "England");
  EXPECT_STREQ(glintoLocation_getStateShortCode(woe), "ENG");
  EXPECT_STREQ(glintoLocation_getZip(woe), "LS1");
  EXPECT_STREQ(glintoLocation_getCountry(woe), "United Kingdom");
  // EXPECT_DOUBLE_EQ allows a few units of rounding in the last place, as the number was read from
  // JSON text. The plain EXPECT_EQ on 53.8 in the test above compares a value that was only stored
  // and copied.
  EXPECT_DOUBLE_EQ(glintoLocation_getLatitude(woe), 53.7965);
  EXPECT_DOUBLE_EQ(glintoLocation_getLongitude(woe), -1.5478);

  glintoLocation *locality = glintoLocationList_get(list, 1);
  EXPECT_EQ(glintoLocation_getType(locality), 0);
  EXPECT_STREQ(glintoLocation_getName(locality), "Headingley");
  EXPECT_DOUBLE_EQ(glintoLocation_getLongitude(locality), -1.58);

  glintoLocation *hood = glintoLocationList_get(list, 2);
  EXPECT_EQ(glintoLocation_getType(hood), 1);
  EXPECT_EQ(glintoLocation_getLatitude(hood), 0.0);  // no centroid

  glintoLocation *venue = glintoLocationList_get(list, 3);
  EXPECT_EQ(glintoLocation_getType(venue), 3);
  EXPECT_STREQ(glintoLocation_getWoeid(venue), "v1");
  EXPECT_STREQ(glintoLocation_getAddress(venue), "Call Lane");
  EXPECT_STREQ(glintoLocation_getCity(venue), "Leeds");
  // The full state name stays null although a short code is present: neither is filled in from the
  // other.
  EXPECT_EQ(glintoLocation_getState(venue), nullptr);
  EXPECT_STREQ(glintoLocation_getStateShortCode(venue), "WY");
  EXPECT_STREQ(glintoLocation_getZip(venue), "LS1 7BR");
  EXPECT_DOUBLE_EQ(glintoLocation_getLatitude(venue), 53.7958);

  // The suggestions member decides whether there is a list at all. Without it the result is null
  // even though woe is present; with an empty object the list holds just the woe entry.
  auto woeOnly = json_text(R"({"woe": {"woeid": "1"}})");
  EXPECT_EQ(glintoParseLocationList(woeOnly.get()), nullptr);
  auto emptySuggestions = json_text(R"({"woe": {"woeid": "1"}, "suggestions": {}})");
  glintoLocationList *one = keep(pool, glintoParseLocationList(emptySuggestions.get()), true);
  ASSERT_TRUE(one);
  EXPECT_EQ(glintoLocationList_length(one), 1);
  EXPECT_EQ(glintoParseLocationList(nullptr), nullptr);
}

TEST(Records, Service) {
  Pool pool;
  // A null id is accepted and stays null, unlike the ticket of an upload ticket.
  glintoService *s = keep(pool, glintoService_create(nullptr, 4));
  ASSERT_TRUE(s);
  EXPECT_EQ(glintoService_getId(s), nullptr);
  EXPECT_EQ(glintoService_getTypeId(s), 4);
  EXPECT_EQ(glintoService_getTypeId(nullptr), -1);
  // The usage and guest pass values start at -1, which keeps "not given" apart from a real 0. The
  // same -1 is read from a null service.
  const IntRow<glintoService> ints[] = {I(glintoService, Usage, -1, -1), I(glintoService, GuestPassRequired, -1, -1),
                                        I(glintoService, FamilyGuestPassRequired, -1, -1),
                                        I(glintoService, FriendGuestPassRequired, -1, -1),
                                        I(glintoService, PrivateGuestPassRequired, -1, -1)};
  const TextRow<glintoService> texts[] = {S(glintoService, Type)};
  check_accessors(s, ints, texts, true);

  EXPECT_EQ(glintoService_setDetails(s, "Title", "Name"), 0);
  EXPECT_STREQ(glintoService_getTitle(s), "Title");
  EXPECT_STREQ(glintoService_getName(s), "Name");
  // Each call replaces both texts, so a null title clears the earlier "Title" and does not leave
  // it in place.
  EXPECT_EQ(glintoService_setDetails(s, nullptr, "Other"), 0);
  EXPECT_EQ(glintoService_getTitle(s), nullptr);
  EXPECT_EQ(glintoService_setDetails(nullptr, "a", "b"), -1);
  // Stays in force to the end of the test. The name was "Other" before the failing call, so the
  // null afterwards comes from that call.
  FailingCopies failing;
  EXPECT_EQ(glintoService_setDetails(s, "a", "b"), -1);
  EXPECT_EQ(glintoService_getName(s), nullptr);
}

TEST(Records, ServiceLists) {
  Pool pool;
  auto reply = json_fixture("sharing_services.json");
  // Added to the pool before the length check, so that a failing ASSERT still releases the list.
  glintoServiceList *list = keep(pool, glintoGetServiceList(reply.get()), true);
  ASSERT_EQ(glintoServiceList_length(list), 3);
  glintoService *blog = glintoServiceList_get(list, 0);
  EXPECT_STREQ(glintoService_getId(blog), "blog-1");
  EXPECT_EQ(glintoService_getTypeId(blog), 4);
  EXPECT_STREQ(glintoService_getTitle(blog), "My blog");
  EXPECT_STREQ(glintoService_getName(blog), "WordPress");
  EXPECT_STREQ(glintoService_getType(blog), "blog");
  EXPECT_EQ(glintoService_getUsage(blog), 1);
  EXPECT_EQ(glintoService_getGuestPassRequired(blog), 0);
  EXPECT_EQ(glintoService_getFriendGuestPassRequired(blog), 1);
  EXPECT_EQ(glintoService_getFamilyGuestPassRequired(blog), -1);  // "Family" is not "family"
  EXPECT_EQ(glintoService_getPrivateGuestPassRequired(blog), 1);
  glintoService *tw = glintoServiceList_get(list, 1);
  EXPECT_EQ(glintoService_getTypeId(tw), 7);
  EXPECT_EQ(glintoService_getUsage(tw), 0);
  EXPECT_EQ(glintoService_getFriendGuestPassRequired(tw), -1);  // each service starts afresh
  glintoService *fb = glintoServiceList_get(list, 2);
  EXPECT_EQ(glintoService_getFamilyGuestPassRequired(fb), 1);
  EXPECT_EQ(glintoService_getFriendGuestPassRequired(fb), -1);

  // Three shapes that yield no list: service is an object and not an array, services is an array
  // and not an object, and services is missing.
  for (const char *none : {R"({"services": {"service": {}}})", R"({"services": []})", R"({})"}) {
    auto j = json_text(none);
    EXPECT_EQ(glintoGetServiceList(j.get()), nullptr) << none;
  }

  // This parser takes a bare array of type ids. A numeric string and an integer are both read,
  // giving 1 and 3, while "x" and the floating-point 2.0 give -1. Unusable entries still produce a
  // service, so the length remains 4 and positions match the input.
  auto sharing = json_text(R"(["1", 3, "x", 2.0])");
  glintoServiceList *types = keep(pool, parseServiceListJson(sharing.get()), true);
  ASSERT_EQ(glintoServiceList_length(types), 4);
  const int32_t expected[] = {1, 3, -1, -1};
  for (int32_t i = 0; i < 4; i++) {
    EXPECT_STREQ(glintoService_getId(glintoServiceList_get(types, i)), "");
    EXPECT_EQ(glintoService_getTypeId(glintoServiceList_get(types, i)), expected[i]);
  }
  // Null input gives an empty list here and not null, so the caller still has an object to
  // release.
  glintoServiceList *none = keep(pool, parseServiceListJson(nullptr), true);
  ASSERT_TRUE(none);
  EXPECT_EQ(glintoServiceList_length(none), 0);
}

TEST(Records, Video) {
  Pool pool;
  // Six different values, so that two arguments swapped in create would show up in the getters.
  glintoVideoInfo *v = keep(pool, glintoVideoInfo_create(1, 2, 3, 4, 5, 6));
  ASSERT_TRUE(v);
  EXPECT_EQ(glintoVideoInfo_getReady(v), 1);
  EXPECT_EQ(glintoVideoInfo_getFailed(v), 2);
  EXPECT_EQ(glintoVideoInfo_getPending(v), 3);
  EXPECT_EQ(glintoVideoInfo_getDuration(v), 4);
  EXPECT_EQ(glintoVideoInfo_getWidth(v), 5);
  EXPECT_EQ(glintoVideoInfo_getHeight(v), 6);
  glintoVideoInfo *c = keep(pool, glintoVideoInfo_copy(v));
  ASSERT_TRUE(c);
  EXPECT_EQ(glintoVideoInfo_getHeight(c), 6);
  // Created with -1 throughout to match the fresh column; the object v above holds other values
  // and could not be used.
  glintoVideoInfo *unknown = keep(pool, glintoVideoInfo_create(-1, -1, -1, -1, -1, -1));
  const IntRow<glintoVideoInfo> ints[] = {I(glintoVideoInfo, Duration, -1, -1), I(glintoVideoInfo, Failed, -1, -1),
                                          I(glintoVideoInfo, Height, -1, -1),   I(glintoVideoInfo, Pending, -1, -1),
                                          I(glintoVideoInfo, Ready, -1, -1),    I(glintoVideoInfo, Width, -1, -1)};
  check_accessors(unknown, ints, {}, false);
  glintoVideoInfoList *infos = keep(pool, glintoVideoInfoList_create(2), true);
  // The pool will release v once on its own account, so retain supplies a separate reference for
  // the list. The get below returns the same pointer, which shows that append does not copy the
  // object.
  EXPECT_EQ(glintoVideoInfoList_append(infos, glintoVideoInfo_retain(v)), 0);
  EXPECT_EQ(glintoVideoInfoList_get(infos, 0), v);

  glintoVideoStream *s = keep(pool, glintoVideoStream_create(nullptr, nullptr));
  ASSERT_TRUE(s);
  const TextRow<glintoVideoStream> texts[] = {S(glintoVideoStream, Type), S(glintoVideoStream, Url)};
  // The setters return 0 even when the copy fails, and only the null text tells. Creating a stream
  // under the same condition does fail, as the last test shows.
  check_accessors(s, {}, texts, false);  // video texts never report

  auto reply = json_fixture("video_streams.json");
  glintoVideoStreamList *streams = keep(pool, glintoGetVideoStreamList(reply.get()), true);
  ASSERT_EQ(glintoVideoStreamList_length(streams), 3);
  EXPECT_STREQ(glintoVideoStream_getType(glintoVideoStreamList_get(streams, 1)), "hd");
  EXPECT_STREQ(glintoVideoStream_getUrl(glintoVideoStreamList_get(streams, 1)), "https://v.example/1/hd.mp4");
  // A stream without a type remains in the list with a null type.
  EXPECT_EQ(glintoVideoStream_getType(glintoVideoStreamList_get(streams, 2)), nullptr);
  // A single stream object in place of an array is not accepted as a list of one.
  auto none = json_text(R"({"streams": {"stream": {"type": "hd"}}})");
  EXPECT_EQ(glintoGetVideoStreamList(none.get()), nullptr);
}

TEST(Records, UploadTickets) {
  Pool pool;
  // A ticket text is required: create returns null without one.
  EXPECT_EQ(glintoUploadTicket_create(nullptr, 0, 0, nullptr), nullptr);
  EXPECT_EQ(glintoUploadTicket_create("", 0, 0, nullptr), nullptr);
  glintoUploadTicket *t = keep(pool, glintoUploadTicket_create("7", 2, 1, "99"));
  ASSERT_TRUE(t);
  EXPECT_STREQ(glintoUploadTicket_getTicket(t), "7");
  EXPECT_STREQ(glintoUploadTicket_getPhotoId(t), "99");
  glintoUploadTicket *c = keep(pool, glintoUploadTicket_copy(t));
  ASSERT_TRUE(c);
  EXPECT_EQ(glintoUploadTicket_getStatus(c), 2);
  EXPECT_EQ(glintoUploadTicket_getInvalid(c), 1);
  // Created with "8" because create demands a ticket. That does no harm to the checks, which never
  // read the starting text.
  glintoUploadTicket *fresh = keep(pool, glintoUploadTicket_create("8", 0, 0, nullptr));
  const IntRow<glintoUploadTicket> ints[] = {I(glintoUploadTicket, Invalid, 0, 0), I(glintoUploadTicket, Status, 0, 0)};
  const TextRow<glintoUploadTicket> texts[] = {S(glintoUploadTicket, PhotoId), S(glintoUploadTicket, Ticket)};
  check_accessors(fresh, ints, texts, true);

  auto reply = json_fixture("upload_tickets.json");
  glintoUploadTicketList *list = keep(pool, glintoParseUploadTicketList(reply.get()), true);
  ASSERT_EQ(glintoUploadTicketList_length(list), 4);
  struct Expect {
    const char *id;
    int32_t status, invalid;
    // Null means that the ticket must have no photo id.
    const char *photo;
  };
  const Expect expected[] = {
      {"128", 1, 0, "2995"}, {"129", 0, 1, nullptr}, {"130", 0, 0, nullptr}, {"131", 2, 1, "2996"}};
  for (int32_t i = 0; i < 4; i++) {
    glintoUploadTicket *e = glintoUploadTicketList_get(list, i);
    EXPECT_STREQ(glintoUploadTicket_getTicket(e), expected[i].id);
    EXPECT_EQ(glintoUploadTicket_getStatus(e), expected[i].status) << expected[i].id;
    EXPECT_EQ(glintoUploadTicket_getInvalid(e), expected[i].invalid) << expected[i].id;
    if (expected[i].photo)
      EXPECT_STREQ(glintoUploadTicket_getPhotoId(e), expected[i].photo);
    else
      EXPECT_EQ(glintoUploadTicket_getPhotoId(e), nullptr);
  }
  // As with the video streams, an object where the array belongs gives null, not an empty list.
  auto none = json_text(R"({"uploader": {"ticket": {}}})");
  EXPECT_EQ(glintoParseUploadTicketList(none.get()), nullptr);
}

TEST(Records, PreferenceAccessors) {
  Pool pool;
  // The arguments are nsid, import flag and geo permission, so 0 and 6 here fill the fresh column.
  // In this test the objects are created with the same values that the getters return for null,
  // which is why both columns agree.
  glintoUserPrefsGeoPerms *geo = keep(pool, glintoUserPrefsGeoPerms_create(nullptr, 0, 6));
  const IntRow<glintoUserPrefsGeoPerms> geoInts[] = {I(glintoUserPrefsGeoPerms, GeoPerms, 6, 6),
                                                     I(glintoUserPrefsGeoPerms, ImportExifLocation, 0, 0)};
  const TextRow<glintoUserPrefsGeoPerms> geoTexts[] = {S(glintoUserPrefsGeoPerms, Nsid)};
  check_accessors(geo, geoInts, geoTexts, true);

  glintoUserPrefsPrivacy *privacy = keep(pool, glintoUserPrefsPrivacy_create(nullptr, 5));
  const IntRow<glintoUserPrefsPrivacy> privacyInts[] = {I(glintoUserPrefsPrivacy, Privacy, 5, 5)};
  const TextRow<glintoUserPrefsPrivacy> privacyTexts[] = {S(glintoUserPrefsPrivacy, Nsid)};
  check_accessors(privacy, privacyInts, privacyTexts, true);

  glintoUserPrefsSafetyLevel *safety = keep(pool, glintoUserPrefsSafetyLevel_create(nullptr, 1));
  const IntRow<glintoUserPrefsSafetyLevel> safetyInts[] = {I(glintoUserPrefsSafetyLevel, SafetyLevel, 1, 1)};
  const TextRow<glintoUserPrefsSafetyLevel> safetyTexts[] = {S(glintoUserPrefsSafetyLevel, Nsid)};
  check_accessors(safety, safetyInts, safetyTexts, true);

  glintoUserPrefsSafeSearch *search = keep(pool, glintoUserPrefsSafeSearch_create(nullptr, 1));
  const IntRow<glintoUserPrefsSafeSearch> searchInts[] = {I(glintoUserPrefsSafeSearch, SafeSearch, 1, 1)};
  const TextRow<glintoUserPrefsSafeSearch> searchTexts[] = {S(glintoUserPrefsSafeSearch, Nsid)};
  check_accessors(search, searchInts, searchTexts, true);

  // Copies, with the create arguments in their order.
  glintoUserPrefsGeoPerms *g = keep(pool, glintoUserPrefsGeoPerms_create("me", 1, 3));
  glintoUserPrefsGeoPerms *gc = keep(pool, glintoUserPrefsGeoPerms_copy(g));
  ASSERT_TRUE(gc);
  EXPECT_STREQ(glintoUserPrefsGeoPerms_getNsid(gc), "me");
  EXPECT_EQ(glintoUserPrefsGeoPerms_getImportExifLocation(gc), 1);
  EXPECT_EQ(glintoUserPrefsGeoPerms_getGeoPerms(gc), 3);
  // The inner keep holds the original and the outer one the copy; without the inner call nothing
  // would release the original. The values 2, 3 and 2 used in these three copies differ from the
  // null defaults 1, 5 and 1, so a copy that lost its value would be noticed.
  glintoUserPrefsSafeSearch *sc =
      keep(pool, glintoUserPrefsSafeSearch_copy(keep(pool, glintoUserPrefsSafeSearch_create("me", 2))));
  EXPECT_EQ(glintoUserPrefsSafeSearch_getSafeSearch(sc), 2);
  glintoUserPrefsPrivacy *pc =
      keep(pool, glintoUserPrefsPrivacy_copy(keep(pool, glintoUserPrefsPrivacy_create("me", 3))));
  EXPECT_EQ(glintoUserPrefsPrivacy_getPrivacy(pc), 3);
  glintoUserPrefsSafetyLevel *lc =
      keep(pool, glintoUserPrefsSafetyLevel_copy(keep(pool, glintoUserPrefsSafetyLevel_create("me", 2))));
  EXPECT_EQ(glintoUserPrefsSafetyLevel_getSafetyLevel(lc), 2);
}

TEST(Records, PreferenceReplies) {
  Pool pool;
  // The numbers are the expected getter results, in the order in which the members appear in the
  // JSON.
  struct Case {
    const char *person;
    int32_t geo, exif, privacy, safety, search;
  };
  // The first two rows show that numbers and numeric strings are both read, and that the import
  // flag is reduced to 0 or 1: "7" becomes 1. The other three show the fallback to 6, 0, 5, 1, 1
  // for values out of range, such as safe_search 4 or safety_level -1, for text that is no number,
  // and for missing members.
  const Case cases[] = {
      {R"({"nsid": "me", "geoperms": 3, "importgeoexif": 1, "privacy": 2, "safety_level": 3, "safe_search": 3})", 3, 1,
       2, 3, 3},
      {R"({"nsid": "me", "geoperms": "1", "importgeoexif": "7", "privacy": "4", "safety_level": "2", "safe_search": "2"})",
       1, 1, 4, 2, 2},
      {R"({"nsid": "me", "geoperms": 0, "importgeoexif": 0, "privacy": 0, "safety_level": 0, "safe_search": 4})", 6, 0,
       5, 1, 1},
      {R"({"nsid": "me", "geoperms": 7, "privacy": 7, "safety_level": -1, "safe_search": "x"})", 6, 0, 5, 1, 1},
      {R"({})", 6, 0, 5, 1, 1},
  };
  for (const auto &c : cases) {
    // All four parsers read the same reply in turn, each picking its own members from person.
    auto reply = json_text((std::string(R"({"person": )") + c.person + "}").c_str());
    glintoUserPrefsGeoPerms *geo = keep(pool, glintoParseUserPrefsGeoPerms(reply.get()));
    glintoUserPrefsPrivacy *privacy = keep(pool, glintoParseUserPrefsPrivacy(reply.get()));
    glintoUserPrefsSafetyLevel *safety = keep(pool, glintoParseUserPrefsSafetyLevel(reply.get()));
    glintoUserPrefsSafeSearch *search = keep(pool, glintoParseUserPrefsSafeSearch(reply.get()));
    // An empty person object is enough for all four results to exist, with the nsid missing and
    // the values at their defaults.
    ASSERT_TRUE(geo && privacy && safety && search) << c.person;
    EXPECT_EQ(glintoUserPrefsGeoPerms_getGeoPerms(geo), c.geo) << c.person;
    EXPECT_EQ(glintoUserPrefsGeoPerms_getImportExifLocation(geo), c.exif) << c.person;
    EXPECT_EQ(glintoUserPrefsPrivacy_getPrivacy(privacy), c.privacy) << c.person;
    EXPECT_EQ(glintoUserPrefsSafetyLevel_getSafetyLevel(safety), c.safety) << c.person;
    EXPECT_EQ(glintoUserPrefsSafeSearch_getSafeSearch(search), c.search) << c.person;
  }
  auto reply = json_text(R"({"person": {"nsid": "12@N01"}})");
  glintoUserPrefsPrivacy *p = keep(pool, glintoParseUserPrefsPrivacy(reply.get()));
  EXPECT_STREQ(glintoUserPrefsPrivacy_getNsid(p), "12@N01");
  // When person is not an object there is no result at all, in contrast to an empty object.
  auto notObject = json_text(R"({"person": "12@N01"})");
  EXPECT_EQ(glintoParseUserPrefsGeoPerms(notObject.get()), nullptr);
  EXPECT_EQ(glintoParseUserPrefsPrivacy(notObject.get()), nullptr);
  EXPECT_EQ(glintoParseUserPrefsSafetyLevel(notObject.get()), nullptr);
  EXPECT_EQ(glintoParseUserPrefsSafeSearch(nullptr), nullptr);
}

TEST(Records, GuestPass) {
  Pool pool;
  glintoGuestPassInfo *info = keep(pool, glintoGuestPassInfo_create(nullptr, nullptr, 0, nullptr));
  ASSERT_TRUE(info);
  const IntRow<glintoGuestPassInfo> ints[] = {I(glintoGuestPassInfo, IsPhotoStream, 0, 0)};
  const TextRow<glintoGuestPassInfo> texts[] = {S(glintoGuestPassInfo, OwnerId), S(glintoGuestPassInfo, PhotoId),
                                                S(glintoGuestPassInfo, PhotosetId)};
  check_accessors(info, ints, texts, true);

  // The owner id comes from the nested nsid, and the flag is reduced to 0 or 1, so "3" reads as 1.
  // The setter checked above does no such reduction and keeps a 2.
  auto reply = json_text(R"({"guestpass": {"photo_id": "p1", "photoset_id": "s1", "is_photostream": "3",
                                           "owner": {"nsid": "o1"}, "url": "https://g/"}})");
  glintoGuestPassInfo *g = keep(pool, glintoParseGuestPassInfo(reply.get()));
  ASSERT_TRUE(g);
  EXPECT_STREQ(glintoGuestPassInfo_getPhotoId(g), "p1");
  EXPECT_STREQ(glintoGuestPassInfo_getPhotosetId(g), "s1");
  EXPECT_STREQ(glintoGuestPassInfo_getOwnerId(g), "o1");
  EXPECT_EQ(glintoGuestPassInfo_getIsPhotoStream(g), 1);
  glintoGuestPassInfo *c = keep(pool, glintoGuestPassInfo_copy(g));
  ASSERT_TRUE(c);
  EXPECT_STREQ(glintoGuestPassInfo_getOwnerId(c), "o1");
  EXPECT_EQ(glintoGuestPassInfo_getIsPhotoStream(c), 1);

  // Unlike the preference parsers, this one returns an object even when guestpass is missing or of
  // the wrong type, so callers must look at the fields. In the last reply owner is a plain string,
  // which is not taken as the owner id.
  for (const char *empty : {R"({"guestpass": "x"})", R"({})", R"({"guestpass": {"owner": "o1"}})"}) {
    auto j = json_text(empty);
    glintoGuestPassInfo *e = keep(pool, glintoParseGuestPassInfo(j.get()));
    ASSERT_TRUE(e) << empty;
    EXPECT_EQ(glintoGuestPassInfo_getPhotoId(e), nullptr) << empty;
    EXPECT_EQ(glintoGuestPassInfo_getOwnerId(e), nullptr) << empty;
    EXPECT_EQ(glintoGuestPassInfo_getIsPhotoStream(e), 0) << empty;
  }
}

TEST(Records, Experiment) {
  Pool pool;
  glintoExperiment *e = keep(pool, glintoExperiment_create());
  const IntRow<glintoExperiment> ints[] = {I(glintoExperiment, ShowAds, -1, -1)};
  check_accessors(e, ints, {}, true);
  // Must follow check_accessors, which leaves ShowAds at 2; the copy is expected to carry that
  // value and not the initial -1.
  glintoExperiment *c = keep(pool, glintoExperiment_copy(e));
  EXPECT_EQ(glintoExperiment_getShowAds(c), 2);
  glintoExperimentList *list = keep(pool, glintoExperimentList_create(0), true);
  // The pool keeps its own reference to c, so the list gets a retained one. Appending works
  // although the list was created with 0.
  EXPECT_EQ(glintoExperimentList_append(list, glintoExperiment_retain(c)), 0);
  EXPECT_EQ(glintoExperimentList_length(list), 1);

  struct Case {
    const char *json;
    int32_t show;
  };  // -2: no experiment
  // An experiment exists only if flags is there, whatever person says: ispro 1 without flags still
  // gives -2. With the flag at 1, ispro 1 or is_ad_free "1" turns the result to 0, but ispro 2
  // does not count and leaves 1. Empty flags with ispro 0 give an experiment whose value is -1,
  // meaning unset.
  const Case cases[] = {
      {R"({"experiments": {"android_ads": {"flags": {"android_ads_show_ad": 1}}}})", 1},
      {R"({"person": {"ispro": 1}, "experiments": {"android_ads": {"flags": {"android_ads_show_ad": 1}}}})", 0},
      {R"({"person": {"ispro": 0, "is_ad_free": "1"}, "experiments": {"android_ads": {"flags": {"android_ads_show_ad": "1"}}}})",
       0},
      {R"({"person": {"ispro": 2}, "experiments": {"android_ads": {"flags": {"android_ads_show_ad": 1}}}})", 1},
      {R"({"person": {"ispro": 0}, "experiments": {"android_ads": {"flags": {}}}})", -1},
      {R"({"person": {"ispro": 1}, "experiments": {"android_ads": {}}})", -2},
      {R"({"experiments": {"android_ads": []}})", -2},
      {R"({})", -2},
  };
  for (const auto &k : cases) {
    auto j = json_text(k.json);
    glintoExperiment *x = keep(pool, glintoParseExperiment(j.get()));
    // Rows with -2 expect a null pointer, so the getter is not asked: it would return -1 for null,
    // the same as for an unset flag.
    if (k.show == -2) {
      EXPECT_EQ(x, nullptr) << k.json;
    } else {
      ASSERT_TRUE(x) << k.json;
      EXPECT_EQ(glintoExperiment_getShowAds(x), k.show) << k.json;
    }
  }
}

TEST(Records, FailedCopiesFailCreateAndCopy) {
  Pool pool;
  // The originals are made while copying still works, and each holds at least one text, so that
  // its copy has something to fail on.
  glintoLocation *l = keep(pool, glintoLocation_create("1", "a", 0));
  glintoUploadTicket *t = keep(pool, glintoUploadTicket_create("1", 0, 0, nullptr));
  glintoGuestPassInfo *g = keep(pool, glintoGuestPassInfo_create("p", nullptr, 0, nullptr));
  // Declared after the pool and so destroyed before it: real copying is back when the pool
  // releases its objects.
  FailingCopies failing;
  // One failed text is enough to make the whole create return null; no half-filled object is
  // handed out.
  EXPECT_EQ(glintoLocation_create("1", nullptr, 0), nullptr);
  EXPECT_EQ(glintoLocation_copy(l), nullptr);
  EXPECT_EQ(glintoUploadTicket_copy(t), nullptr);
  EXPECT_EQ(glintoGuestPassInfo_copy(g), nullptr);
  EXPECT_EQ(glintoUserPrefsPrivacy_create("me", 1), nullptr);
  EXPECT_EQ(glintoVideoStream_create("hd", nullptr), nullptr);
  // Without texts to copy, nothing fails.
  glintoLocation *bare = keep(pool, glintoLocation_create(nullptr, nullptr, 2));
  // Null texts are not passed to the copy function as a failure, so create succeeds even while
  // every real copy would fail.
  EXPECT_TRUE(bare);
}

}  // namespace
