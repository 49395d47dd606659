// Builders of a photo's favorites: who faved it, and faving or unfaving it.
#include <glinto/api/collections.h>

#include "api/builder.h"

using namespace glinto::api;

extern "C" {

// Of the arguments only photoId can refuse the call, when it is null. Paging is clamped, so page 0
// and perPage 0 are both sent as 1.
GLINTO_API httprequest *glintoGetFavorites(glintoEnv *env, const char *photoId, const char *guestPassOwner,
                                           const char *guestPassCode, int32_t page, int32_t perPage,
                                           glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.photos.getFavorites", get(), callback, userData, Required{"photo_id", photoId},
              Optional{"gp_owner", guestPassOwner}, Optional{"gp_code", guestPassCode}, Clamped{"page", page},
              Clamped{"per_page", perPage});
}

// The guest pass halves are independent: a null one is left out, and nothing here checks that both
// are given together. An empty one still goes out with its name.
GLINTO_API httprequest *glintoAddFavorite(glintoEnv *env, const char *photoId, const char *guestPassOwner,
                                          const char *guestPassCode, glintoUserCallback callback,
                                          void *userData) noexcept {
  return send(env, "glinto.favorites.add", get(), callback, userData, Required{"photo_id", photoId},
              Optional{"gp_owner", guestPassOwner}, Optional{"gp_code", guestPassCode});
}

// Takes no guest pass, unlike adding, so the photo id is the only parameter sent.
GLINTO_API httprequest *glintoRemoveFavorite(glintoEnv *env, const char *photoId, glintoUserCallback callback,
                                             void *userData) noexcept {
  return send(env, "glinto.favorites.remove", get(), callback, userData, Required{"photo_id", photoId});
}

}  // extern "C"
