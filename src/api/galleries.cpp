// Builders of the gallery methods: one gallery, a member's galleries, the galleries of a photo.
#include <glinto/api/collections.h>

#include "api/builder.h"

using namespace glinto::api;

extern "C" {

// A null galleryId gives null without a request; an empty one is still sent, as "gallery_id=".
GLINTO_API httprequest *glintoGetGalleryInfo(glintoEnv *env, const char *galleryId, glintoUserCallback callback,
                                             void *userData) noexcept {
  return send(env, "glinto.galleries.getInfo", get(), callback, userData, Required{"gallery_id", galleryId});
}

// per_page goes out before page, and both are sent unclamped, so a caller counting pages from 0
// really sends "page=0". userId must be non-null.
GLINTO_API httprequest *glintoGetGalleryList(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                             glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.galleries.getList", get(), callback, userData, Required{"user_id", userId},
              Int{"per_page", perPage}, Int{"page", page});
}

// Same paging rules and order as the member's list; only the service method and the id that
// selects the galleries differ.
GLINTO_API httprequest *glintoGetGalleryListForPhoto(glintoEnv *env, const char *photoId, int32_t page, int32_t perPage,
                                                     glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.galleries.getListForPhoto", get(), callback, userData, Required{"photo_id", photoId},
              Int{"per_page", perPage}, Int{"page", page});
}

}  // extern "C"
