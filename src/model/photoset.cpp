// Photosets: fields, accessors and the photoset list.
#include <glinto/model/photoset.h>

#include "model/model.h"

// Builds photosets in stages: glintoPhotoSet_create makes one with its id, texts, counts and
// dates, and the two setters fill in the image host values and the auto-upload flag on a photoset
// that already exists. The three defines configure the model_type.h include after them, so they
// must come before it.
#define GLINTO_MODEL_T glintoPhotoSet
#define GLINTO_MODEL_FIELDS "model/fields/photo_set.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoPhotoSet)
GLINTO_MODEL_LIST_FIXED(glintoPhotoSetList, glintoPhotoSet, 8)

using glinto::model::store_text;

extern "C" {

GLINTO_API glintoPhotoSet *glintoPhotoSet_create(const char *id, const char *title, const char *description,
                                                 int32_t photosCount, int32_t videosCount, int32_t viewsCount,
                                                 int32_t commentsCount, int32_t canComment, int64_t dateCreated,
                                                 int64_t dateUpdated) noexcept {
  // An id is required: null or empty is refused before anything is allocated.
  if (!id || !*id) return nullptr;
  glinto::model::Object<glintoPhotoSet> photoset(glinto::model::make<glintoPhotoSet>());
  if (!photoset) return nullptr;
  glintoPhotoSet *s = photoset.get();
  // The chain stops at the first text that fails to store, and the photoset's Object still owns it
  // then, so the half-filled photoset goes no further.
  if (!store_text(s, &glintoPhotoSet::id, id) || !store_text(s, &glintoPhotoSet::title, title) ||
      !store_text(s, &glintoPhotoSet::description, description))
    return nullptr;
  // Numbers are stored unchecked; the parser passes -1 for a count the reply lacks.
  s->photosCount = photosCount;
  s->videosCount = videosCount;
  s->viewsCount = viewsCount;
  s->commentsCount = commentsCount;
  s->canComment = canComment;
  s->dateCreated = dateCreated;
  s->dateUpdated = dateUpdated;
  return photoset.release();
}

GLINTO_API int32_t glintoPhotoSet_setInfo(glintoPhotoSet *photoset, const char *secret, const char *server,
                                          int32_t farm, int32_t coverPhotoServer, int32_t coverPhotoFarm) noexcept {
  if (!photoset) return -1;
  store_text(photoset, &glintoPhotoSet::secret, secret);
  store_text(photoset, &glintoPhotoSet::server, server);
  // All the values are set together, so a caller changing one must pass the others again.
  photoset->farm = farm;
  photoset->coverPhotoServer = coverPhotoServer;
  photoset->coverPhotoFarm = coverPhotoFarm;
  return 0;
}

GLINTO_API int32_t glintoPhotoSet_setAutoUploads(glintoPhotoSet *photoset, int32_t isAutoUploads) noexcept {
  if (!photoset) return -1;
  photoset->isAutoUploads = isAutoUploads;
  return 0;
}
}
