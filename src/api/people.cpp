// Builders of the member look-ups: profiles, searches, marked people and a member's groups.
#include <glinto/api/people.h>

#include "api/builder.h"

using namespace glinto::api;

namespace {

// Turns look-ups about members into named service parameters and passes them to send, returning
// its request to the caller. Two constant lists fix the additional fields asked for: one serves
// glintoGetPerson, the other glintoGetGroups. Nothing else is shared, and no call depends on an
// earlier one. The adjacent literals join into one string, so the comma closing the first is
// needed: without it the list would contain "icon_urlscount_groups_admin".
constexpr char kPersonExtras[] =
    "contacts,reverse_contacts,groups_count,photosets_count,favorites_count,icon_urls_deep,icon_urls,"
    "count_groups_admin,profile_website,ispro";
// Used by glintoGetGroups alone; glintoGetPublicGroups asks for no extras.
constexpr char kGroupExtras[] = "icon_urls_deep,icon_urls,throttle,restrictions";

}  // namespace

extern "C" {

GLINTO_API httprequest *glintoGetPerson(glintoEnv *env, const char *userId, glintoUserCallback callback,
                                        void *userData) noexcept {
  return send(env, "glinto.people.getInfo", get(), callback, userData, Text{"extras", kPersonExtras},
              RequiredNonEmpty{"user_id", userId});
}

GLINTO_API httprequest *glintoGetPersonListBySearch(glintoEnv *env, const char *userName, int32_t exact, int32_t page,
                                                    int32_t perPage, const char *userId, const char *sort,
                                                    const char *extras, glintoUserCallback callback,
                                                    void *userData) noexcept {
  // The only call here with get_timeout(30) instead of get(). Its extras come from the caller, not
  // from kPersonExtras, and userId is optional beside the mandatory userName.
  return send(env, "glinto.people.search", get_timeout(30), callback, userData, Flag{"exact", exact},
              Optional{"extras", extras}, Int{"page", page}, Int{"per_page", perPage}, Optional{"sort", sort},
              Optional{"user_id", userId}, RequiredNonEmpty{"username", userName});
}

GLINTO_API httprequest *glintoLookupUser(glintoEnv *env, const char *url, glintoUserCallback callback,
                                         void *userData) noexcept {
  return send(env, "glinto.urls.lookupUser", get(), callback, userData, Required{"url", url});
}

GLINTO_API httprequest *glintoGetPeopleTagList(glintoEnv *env, const char *photoId, int32_t page, int32_t perPage,
                                               glintoUserCallback callback, void *userData) noexcept {
  // Paging goes through Clamped here, while the other paged look-ups in this group use Int.
  return send(env, "glinto.photos.people.getList", get(), callback, userData, Required{"photo_id", photoId},
              Clamped{"page", page}, Clamped{"per_page", perPage});
}

GLINTO_API httprequest *glintoGetGroups(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                        glintoUserCallback callback, void *userData) noexcept {
  // Sort order and extras are constants, so a caller controls just the member and the paging.
  return send(env, "glinto.people.getGroups", get(), callback, userData, Int{"page", page}, Int{"per_page", perPage},
              Required{"user_id", userId}, Text{"sort", "groupName"}, Text{"extras", kGroupExtras});
}

GLINTO_API httprequest *glintoGetPublicGroups(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                              glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.people.getPublicGroups", get(), callback, userData, Int{"page", page},
              Int{"per_page", perPage}, Required{"user_id", userId});
}

}  // extern "C"
