// Galleries: fields, accessors and the gallery list.
#include <glinto/model/photoset.h>

#include "model/model.h"

// Creates galleries and sets their grouped fields. Creation stores the five identifying and
// descriptive texts and fails as a whole if one store fails. The group setters work on a finished
// gallery, and their 0 means only that a gallery was given.
#define GLINTO_MODEL_T glintoGallery
#define GLINTO_MODEL_FIELDS "model/fields/gallery.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoGallery)
GLINTO_MODEL_LIST_FIXED(glintoGalleryList, glintoGallery, 8)

using glinto::model::store_text;

extern "C" {

GLINTO_API glintoGallery *glintoGallery_create(const char *id, const char *owner, const char *userName,
                                               const char *title, const char *description) noexcept {
  // None of the texts is tested for null or empty here, the id included, so store_text alone
  // decides whether creation goes on.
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
  // The results are not passed on: a text that could not be stored still ends in 0.
  store_text(gallery, &glintoGallery::dateCreated, created);
  store_text(gallery, &glintoGallery::dateUpdated, updated);
  return 0;
}

GLINTO_API int32_t glintoGallery_setIconInfo(glintoGallery *gallery, const char *iconServer,
                                             int32_t iconFarm) noexcept {
  if (!gallery) return -1;
  // The server is kept as text while the farm is an integer, unlike in groups and events, where
  // both are integers.
  store_text(gallery, &glintoGallery::iconServer, iconServer);
  gallery->iconFarm = iconFarm;
  return 0;
}

GLINTO_API int32_t glintoGallery_setPrimaryPhotoInfo(glintoGallery *gallery, const char *primaryPhotoId,
                                                     const char *server, int32_t farm, const char *secret) noexcept {
  if (!gallery) return -1;
  store_text(gallery, &glintoGallery::primaryPhotoId, primaryPhotoId);
  store_text(gallery, &glintoGallery::primaryPhotoServer, server);
  // The farm is set whatever became of the server text before it, since the stores do not stop one
  // another.
  gallery->primaryPhotoFarm = farm;
  store_text(gallery, &glintoGallery::primaryPhotoSecret, secret);
  return 0;
}
}
