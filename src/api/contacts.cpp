// Builders of the caller's contacts: lists, edits, blocks and imports from other address books.
#include <glinto/api/people.h>

#include "api/builder.h"

using namespace glinto::api;

namespace {

// The same person fields in the two orders the list methods have always sent.
constexpr char kContactFields[] =
    "iconurls,nsid,username,iconserver,iconfarm,realname,user_contact,user_friend,user_family,"
    "reverse_contacts_count,contacts_count,public_photo_count";
// Only the order differs from the list above: realname comes before iconfarm and iconserver. Keep
// the two sets of fields equal when adding one.
constexpr char kFollowerFields[] =
    "iconurls,nsid,username,realname,iconfarm,iconserver,user_contact,user_friend,user_family,"
    "reverse_contacts_count,contacts_count,public_photo_count";
// Shared by the three list builders, so a change here alters the contacts, public contacts and
// followers requests together.
constexpr char kContactExtras[] = "icon_urls_deep,icon_urls,include_contacts_meta";
// Sent by all four import builders; the same token also closes the contact list extras above.
constexpr char kImportExtras[] = "include_contacts_meta";

}  // namespace

extern "C" {

// The only list here with clamped paging: page 0 goes out as 1, and perPage 0 becomes
// "per_page=1", not a request for some default size.
GLINTO_API httprequest *glintoContacts(glintoEnv *env, int32_t page, int32_t perPage, glintoUserCallback callback,
                                       void *userData) noexcept {
  return send(env, "glinto.contacts.getList", get(), callback, userData, Clamped{"page", page},
              Clamped{"per_page", perPage}, Text{"fields", kContactFields}, Text{"extras", kContactExtras},
              Text{"sort", "display-name"});
}

// Unlike the caller's own list, paging is plain Int here, so page 0 is sent as 0. A null userId
// refuses the call, while an empty one passes and goes out as "user_id=".
GLINTO_API httprequest *glintoPublicContacts(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                             glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.contacts.getPublicList", get(), callback, userData, Required{"user_id", userId},
              Int{"page", page}, Int{"per_page", perPage}, Text{"fields", kContactFields},
              Text{"extras", kContactExtras}, Text{"sort", "display-name"});
}

// The followers are the reverse list of userId. It takes the same parameters in the same order as
// the public list, but with the follower field order.
GLINTO_API httprequest *glintoGetFollowers(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                           glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.contacts.getReverseList", get(), callback, userData, Required{"user_id", userId},
              Int{"page", page}, Int{"per_page", perPage}, Text{"fields", kFollowerFields},
              Text{"extras", kContactExtras}, Text{"sort", "display-name"});
}

// Each flag is reduced to "1" or "0": 1, 7 and -1 all send "1". All three are always sent, so the
// request spells out a 0 instead of leaving the flag away.
GLINTO_API httprequest *glintoAddContact(glintoEnv *env, const char *userId, int32_t friendFlag, int32_t familyFlag,
                                         int32_t silentFlag, glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.contacts.add", get(), callback, userData, Required{"user_id", userId},
              Flag{"friend", friendFlag}, Flag{"family", familyFlag}, Flag{"silent", silentFlag});
}

// There is no "leave unchanged" value: both friend and family go out on every call. A caller who
// means to change one must also pass the wanted value of the other, since 0 is sent as "0".
GLINTO_API httprequest *glintoEditContact(glintoEnv *env, const char *userId, int32_t friendFlag, int32_t familyFlag,
                                          glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.contacts.edit", get(), callback, userData, Required{"user_id", userId},
              Flag{"friend", friendFlag}, Flag{"family", familyFlag});
}

// Only a null userId is refused; an empty one still makes a request. The block and unblock
// builders below keep the same rule.
GLINTO_API httprequest *glintoRemoveContact(glintoEnv *env, const char *userId, glintoUserCallback callback,
                                            void *userData) noexcept {
  return send(env, "glinto.contacts.remove", get(), callback, userData, Required{"user_id", userId});
}

GLINTO_API httprequest *glintoBlockContact(glintoEnv *env, const char *userId, glintoUserCallback callback,
                                           void *userData) noexcept {
  return send(env, "glinto.contacts.block", get(), callback, userData, Required{"user_id", userId});
}

GLINTO_API httprequest *glintoUnblockContact(glintoEnv *env, const char *userId, glintoUserCallback callback,
                                             void *userData) noexcept {
  return send(env, "glinto.contacts.unblock", get(), callback, userData, Required{"user_id", userId});
}

// The service name is checked more strictly than the user ids above: null and "" both refuse the
// call, so no request is queued without a name.
GLINTO_API httprequest *glintoGetImportContacts(glintoEnv *env, const char *service, glintoUserCallback callback,
                                                void *userData) noexcept {
  return send(env, "glinto.contacts.import.progress", get(), callback, userData, RequiredNonEmpty{"service", service},
              Text{"extras", kImportExtras});
}

// Both texts must be non-null, but either may be empty: a caller that has no names passes "" for
// them, because null would refuse the whole import. async is an Int here, so a value of 2 is sent
// as 2.
GLINTO_API httprequest *glintoImportEmailContacts(glintoEnv *env, const char *emails, const char *names, int32_t async,
                                                  glintoUserCallback callback, void *userData) noexcept {
  // Address lists can be long and are personal data: a form body, not the query string.
  return send(env, "glinto.contacts.import.email", form_post(), callback, userData, Required{"emails", emails},
              Required{"names", names}, Int{"async", async}, Text{"extras", kImportExtras}, Text{"store_pending", "1"});
}

// No argument can refuse this call. A null accessToken drops the parameter and the request still
// goes out; an empty one is sent as "access_token=". async is a Flag here, so 2 becomes "1",
// unlike in the email and Twitter imports.
GLINTO_API httprequest *glintoImportFacebookContacts(glintoEnv *env, const char *accessToken, int32_t async,
                                                     int32_t lite, int32_t checkBlacklist, glintoUserCallback callback,
                                                     void *userData) noexcept {
  return send(env, "glinto.contacts.import.facebook", get(), callback, userData, Optional{"access_token", accessToken},
              Flag{"async", async}, Flag{"lite", lite}, Flag{"check_blacklist", checkBlacklist},
              Text{"extras", kImportExtras});
}

// Nothing but async comes from the caller, and it is sent as its decimal value without being
// reduced to 0 or 1.
GLINTO_API httprequest *glintoImportTwitterContacts(glintoEnv *env, int32_t async, glintoUserCallback callback,
                                                    void *userData) noexcept {
  return send(env, "glinto.contacts.import.twitter", get(), callback, userData, Int{"async", async},
              Text{"extras", kImportExtras});
}

}  // extern "C"
