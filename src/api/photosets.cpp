// Builders of the photoset methods: create, delete, list, search, and edit a set's photos and cover.
#include <glinto/api/collections.h>

#include "api/builder.h"

using namespace glinto::api;

extern "C" {

// Covers the life of a photoset, from creation with a first photo to edits and deletion, by
// mapping arguments to service parameters and returning the request from send. The set's id ties
// the calls together: info, edits and deletion take it as photosetId, so a set must exist on the
// service before they are of use. Adding photos chooses its transport with batch(photoIds); the
// other calls use get(). No set data is held here between calls.
GLINTO_API httprequest *glintoCreatePhotoSet(glintoEnv *env, const char *title, const char *description,
                                             const char *primaryPhotoId, glintoUserCallback callback,
                                             void *userData) noexcept {
  // A set cannot be requested without a cover: primaryPhotoId is Required along with the title,
  // and only the description is optional.
  return send(env, "glinto.photosets.create", get(), callback, userData, Required{"title", title},
              Required{"primary_photo_id", primaryPhotoId}, Optional{"description", description});
}

GLINTO_API httprequest *glintoDeletePhotoSet(glintoEnv *env, const char *photosetId, glintoUserCallback callback,
                                             void *userData) noexcept {
  return send(env, "glinto.photosets.delete", get(), callback, userData, Required{"photoset_id", photosetId});
}

GLINTO_API httprequest *glintoPhotoSets(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                        glintoUserCallback callback, void *userData) noexcept {
  // Paging is Clamped here but passed as Int in glintoGetPhotoSetListBySearch, so the two lists do
  // not treat paging values through the same field type.
  return send(env, "glinto.photosets.getList", get(), callback, userData, Clamped{"page", page},
              Clamped{"per_page", perPage}, Optional{"user_id", userId});
}

GLINTO_API httprequest *glintoPhotoSetGetInfo(glintoEnv *env, const char *photosetId, const char *guestPassOwner,
                                              const char *guestPassCode, glintoUserCallback callback,
                                              void *userData) noexcept {
  // The guest pass owner and code are separate optional fields; nothing here checks that they come
  // as a pair.
  return send(env, "glinto.photosets.getInfo", get(), callback, userData, Required{"photoset_id", photosetId},
              Optional{"gp_owner", guestPassOwner}, Optional{"gp_code", guestPassCode});
}

GLINTO_API httprequest *glintoGetPhotoSetListBySearch(glintoEnv *env, const char *userId, const char *text,
                                                      int32_t page, int32_t perPage, glintoUserCallback callback,
                                                      void *userData) noexcept {
  // The search text is RequiredNonEmpty, while the user is optional. Extras are fixed to
  // kDefaultExtras.
  return send(env, "glinto.photosets.search", get(), callback, userData, Text{"extras", kDefaultExtras},
              Int{"page", page}, Int{"per_page", perPage}, RequiredNonEmpty{"text", text}, Optional{"user_id", userId});
}

GLINTO_API httprequest *glintoAddPhotosToPhotoSet(glintoEnv *env, const char *photosetId, const char *photoIds,
                                                  glintoUserCallback callback, void *userData) noexcept {
  // The ids travel as one string under photo_ids, and batch() looks at that same string.
  return send(env, "glinto.photosets.addPhoto", batch(photoIds), callback, userData,
              Required{"photoset_id", photosetId}, Required{"photo_ids", photoIds});
}

GLINTO_API httprequest *glintoRemovePhotosFromPhotoSet(glintoEnv *env, const char *photosetId, const char *photoIds,
                                                       glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.photosets.removePhotos", get(), callback, userData, Required{"photoset_id", photosetId},
              Required{"photo_ids", photoIds});
}

GLINTO_API httprequest *glintoPrimaryPhotoForPhotoSet(glintoEnv *env, const char *photosetId, const char *photoId,
                                                      glintoUserCallback callback, void *userData) noexcept {
  // Takes one photo id under photo_id, not the list key photo_ids used when adding or removing.
  return send(env, "glinto.photosets.setPrimaryPhoto", get(), callback, userData, Required{"photoset_id", photosetId},
              Required{"photo_id", photoId});
}

}  // extern "C"
