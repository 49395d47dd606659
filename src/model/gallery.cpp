// Galleries: fields, accessors and the gallery list.
#include <glinto/model/photoset.h>

#include "model/model.h"

// Counts and dates are texts: the service sends them so and the gallery keeps them as given.
#define GLINTO_GALLERY_FIELDS(F, T)                                    \
  F(T, TEXT, Id, id, _, GET)                                           \
  F(T, TEXT, Owner, owner, _, GET)                                     \
  F(T, TEXT, UserName, userName, _, GET)                               \
  F(T, TEXT, IconServer, iconServer, _, GET)                           \
  F(T, INT32, IconFarm, iconFarm, -1, GET)                             \
  F(T, TEXT, PrimaryPhotoId, primaryPhotoId, _, GET)                   \
  F(T, TEXT, DateCreated, dateCreated, _, GET)                         \
  F(T, TEXT, DateUpdated, dateUpdated, _, GET)                         \
  F(T, TEXT, CountPhotos, countPhotos, _, GET_SET)                     \
  F(T, TEXT, CountVideos, countVideos, _, GET_SET)                     \
  F(T, TEXT, CountViews, countViews, _, GET_SET)                       \
  F(T, TEXT, CountComments, countComments, _, GET_SET)                 \
  F(T, TEXT, Title, title, _, GET)                                     \
  F(T, TEXT, Description, description, _, GET)                         \
  F(T, TEXT, PrimaryPhotoServer, primaryPhotoServer, _, GET)           \
  F(T, INT32, PrimaryPhotoFarm, primaryPhotoFarm, -1, GET)             \
  F(T, TEXT, PrimaryPhotoSecret, primaryPhotoSecret, _, GET)

struct glintoGallery {
  nobject header;
  GLINTO_GALLERY_FIELDS(GLINTO_MODEL_MEMBER, glintoGallery)
};

GLINTO_MODEL_TYPE(glintoGallery, GLINTO_GALLERY_FIELDS, glinto::model::TextRule::lenient)
GLINTO_MODEL_ACCESSORS(glintoGallery, GLINTO_GALLERY_FIELDS)
GLINTO_MODEL_LIFECYCLE(glintoGallery)
GLINTO_MODEL_LIST_FIXED(glintoGalleryList, glintoGallery, 8)

using glinto::model::store_text;

extern "C" {

GLINTO_API glintoGallery *glintoGallery_create(const char *id, const char *owner, const char *userName,
                                               const char *title, const char *description) noexcept {
  glinto::model::Object<glintoGallery> gallery(glinto::model::make<glintoGallery>());
  if (!gallery) return nullptr;
  glintoGallery *g = gallery.get();
  if (!store_text(g, &glintoGallery::id, id) || !store_text(g, &glintoGallery::owner, owner) ||
      !store_text(g, &glintoGallery::userName, userName) || !store_text(g, &glintoGallery::title, title) ||
      !store_text(g, &glintoGallery::description, description))
    return nullptr;
  return gallery.release();
}

GLINTO_API int32_t glintoGallery_setDates(glintoGallery *gallery, const char *created, const char *updated) noexcept {
  if (!gallery) return -1;
  store_text(gallery, &glintoGallery::dateCreated, created);
  store_text(gallery, &glintoGallery::dateUpdated, updated);
  return 0;
}

GLINTO_API int32_t glintoGallery_setIconInfo(glintoGallery *gallery, const char *iconServer, int32_t iconFarm) noexcept {
  if (!gallery) return -1;
  store_text(gallery, &glintoGallery::iconServer, iconServer);
  gallery->iconFarm = iconFarm;
  return 0;
}

GLINTO_API int32_t glintoGallery_setPrimaryPhotoInfo(glintoGallery *gallery, const char *primaryPhotoId,
                                                     const char *server, int32_t farm, const char *secret) noexcept {
  if (!gallery) return -1;
  store_text(gallery, &glintoGallery::primaryPhotoId, primaryPhotoId);
  store_text(gallery, &glintoGallery::primaryPhotoServer, server);
  gallery->primaryPhotoFarm = farm;
  store_text(gallery, &glintoGallery::primaryPhotoSecret, secret);
  return 0;
}

}
