// Builders of the methods whose replies are photo lists.
#include <glinto/api/search.h>

#include <algorithm>

#include "api/builder.h"

using namespace glinto::api;

extern "C" {

// Builds the requests that list photos, whether by search, owner, group, set, date or activity
// batch, and returns the request that send produces. The thread between them is kDefaultExtras,
// which settles the additional fields asked for about the photos; only
// glintoInterestingnessGetList lets a caller replace it. This accessor hands out that same
// constant, not a copy, so the caller must not free it. No call changes shared state or relies on
// another having run.
GLINTO_API const char *glinto_photo_defaultExtras(void) noexcept { return kDefaultExtras; }

GLINTO_API httprequest *glintoSearch(glintoEnv *env, const char *text, int32_t page, int32_t perPage,
                                     glintoUserCallback callback, void *userData) noexcept {
  // The simple search: text and paging only. It calls the same service method as
  // glintoGetPhotoListBySearch, but with Clamped paging and the plain get().
  return send(env, "glinto.photos.search", get(), callback, userData, Clamped{"page", page},
              Clamped{"per_page", perPage}, Text{"extras", kDefaultExtras}, Text{"text", text});
}

GLINTO_API httprequest *glintoGetPhotoListBySearch(glintoEnv *env, const char *text, int32_t page, int32_t perPage,
                                                   const char *userId, const char *tags, const char *tagMode,
                                                   int32_t privacyFilter, int32_t safeSearch, const char *sort,
                                                   const char *woeId, const char *placeId, const char *latitude,
                                                   const char *longitude, const char *radius,
                                                   glintoUserCallback callback, void *userData) noexcept {
  // The full search swaps get() for get_timeout(30). Its text filters are Optional, the search
  // text included, so a search can rest on tags or a place alone. Privacy and safe search are
  // plain Int fields with no value set apart for "not given". Latitude, longitude and radius
  // arrive as text, so their number format is the caller's choice.
  return send(env, "glinto.photos.search", get_timeout(30), callback, userData, Text{"extras", kDefaultExtras},
              Optional{"lat", latitude}, Optional{"lon", longitude}, Int{"page", page}, Int{"per_page", perPage},
              Optional{"place_id", placeId}, Int{"privacy_filter", privacyFilter}, Optional{"radius", radius},
              Int{"safe_search", safeSearch}, Optional{"sort", sort}, Optional{"tag_mode", tagMode},
              Optional{"tags", tags}, Optional{"text", text}, Optional{"user_id", userId}, Optional{"woe_id", woeId});
}

GLINTO_API httprequest *glintoPeoplePhotos(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                           glintoUserCallback callback, void *userData) noexcept {
  // The safe_search value is the fixed text "3", so the caller has no say in it;
  // glintoGetPublicPhotos sends no such field.
  return send(env, "glinto.people.getPhotos", get(), callback, userData, Clamped{"page", page},
              Clamped{"per_page", perPage}, Required{"user_id", userId}, Text{"extras", kDefaultExtras},
              Text{"safe_search", "3"});
}

GLINTO_API httprequest *glintoGetPublicPhotos(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                              glintoUserCallback callback, void *userData) noexcept {
  // Page and perPage go through Int rather than the Clamped used by glintoPeoplePhotos, so moving
  // a caller from one to the other can change how unusual paging values are handled.
  return send(env, "glinto.people.getPublicPhotos", get(), callback, userData, Int{"page", page},
              Int{"per_page", perPage}, Required{"user_id", userId}, Text{"extras", kDefaultExtras});
}

GLINTO_API httprequest *glintoGetProfilePhotos(glintoEnv *env, const char *userId, int32_t publicOnly, int32_t page,
                                               int32_t perPage, glintoUserCallback callback, void *userData) noexcept {
  // The publicOnly argument comes before the paging values in the signature, and all three are
  // int32_t, so a call with shifted arguments would compile.
  return send(env, "glinto.people.getProfilePhotos", get(), callback, userData, Int{"per_page", perPage},
              Int{"page", page}, Flag{"public_only", publicOnly}, Text{"user_id", userId},
              Text{"extras", kDefaultExtras});
}

GLINTO_API httprequest *glintoContactsPhotos(glintoEnv *env, int32_t count, int32_t singlePhoto,
                                             glintoUserCallback callback, void *userData) noexcept {
  // This list has no pages, just a count, limited here to 0 through 50 before it is bound: 80
  // becomes 50, -3 becomes 0, and 20 stays 20.
  return send(env, "glinto.photos.getContactsPhotos", get(), callback, userData, Int{"count", std::clamp(count, 0, 50)},
              Flag{"single_photo", singlePhoto}, Text{"extras", kDefaultExtras});
}

GLINTO_API httprequest *glintoGetFavoritesPhotos(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                                 glintoUserCallback callback, void *userData) noexcept {
  // The user is optional here, whereas the public photo list requires one.
  return send(env, "glinto.favorites.getList", get(), callback, userData, Int{"page", page}, Int{"per_page", perPage},
              Text{"extras", kDefaultExtras}, Optional{"user_id", userId});
}

GLINTO_API httprequest *glintoInterestingnessGetList(glintoEnv *env, int32_t page, int32_t perPage, const char *date,
                                                     const char *extras, glintoUserCallback callback,
                                                     void *userData) noexcept {
  // Null extras fall back to kDefaultExtras. The test is for null alone, so an empty string from
  // the caller is kept and replaces the defaults.
  return send(env, "glinto.interestingness.getList", get(), callback, userData, Optional{"date", date},
              Text{"extras", extras ? extras : kDefaultExtras}, Clamped{"page", page}, Clamped{"per_page", perPage});
}

GLINTO_API httprequest *glintoGetGroupsPoolPhotos(glintoEnv *env, const char *groupId, const char *userId, int32_t page,
                                                  int32_t perPage, glintoUserCallback callback,
                                                  void *userData) noexcept {
  // The group is Required and the user only an optional addition to it. Both are strings next to
  // each other in the signature, so take care not to exchange them.
  return send(env, "glinto.groups.pools.getPhotos", get(), callback, userData, Required{"group_id", groupId},
              Int{"page", page}, Int{"per_page", perPage}, Text{"extras", kDefaultExtras}, Optional{"user_id", userId});
}

GLINTO_API httprequest *glintoPhotoSetPhotos(glintoEnv *env, const char *photosetId, const char *guestPassOwner,
                                             const char *guestPassCode, int32_t page, int32_t perPage,
                                             glintoUserCallback callback, void *userData) noexcept {
  // Uses the same optional gp_owner and gp_code keys as glintoPhotoSetGetInfo, so a guest pass
  // given there can be given here as well.
  return send(env, "glinto.photosets.getPhotos", get(), callback, userData, Clamped{"page", page},
              Clamped{"per_page", perPage}, Required{"photoset_id", photosetId}, Optional{"gp_owner", guestPassOwner},
              Optional{"gp_code", guestPassCode}, Text{"extras", kDefaultExtras});
}

GLINTO_API httprequest *glintoActivityBatchPhotos(glintoEnv *env, const char *batchId, int32_t page, int32_t perPage,
                                                  glintoUserCallback callback, void *userData) noexcept {
  // The batchId names an activity batch and is Required; it is unrelated to the batch() transport
  // used for lists of photo ids.
  return send(env, "glinto.activity.getBatchPhotos", get(), callback, userData, Required{"batch_id", batchId},
              Int{"per_page", perPage}, Int{"page", page}, Text{"extras", kDefaultExtras});
}

}  // extern "C"
