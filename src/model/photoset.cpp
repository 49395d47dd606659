// Photosets: fields, accessors and the photoset list.
#include <glinto/model/photoset.h>

#include "model/model.h"

#define GLINTO_PHOTOSET_FIELDS(F, T)                               \
  F(T, TEXT, ID, id, _, GET)                                       \
  F(T, TEXT, Title, title, _, GET)                                 \
  F(T, TEXT, Description, description, _, GET)                     \
  F(T, TEXT, Server, server, _, GET)                               \
  F(T, TEXT, Secret, secret, _, GET)                               \
  F(T, INT32, Farm, farm, 0, GET)                                  \
  F(T, INT32, PhotosCount, photosCount, -1, GET)                   \
  F(T, INT32, VideosCount, videosCount, -1, GET)                   \
  F(T, INT32, ViewsCount, viewsCount, -1, GET)                     \
  F(T, INT32, CommentsCount, commentsCount, -1, GET)               \
  F(T, INT32, CanComment, canComment, -1, GET)                     \
  F(T, INT32, IsAutoUploads, isAutoUploads, 0, GET)                \
  F(T, REF, Primary, primary, glintoPhoto, GET_SET)                \
  F(T, REF, Owner, owner, glintoPerson, GET_SET)                   \
  F(T, INT64, DateCreated, dateCreated, 0, GET)                    \
  F(T, INT64, DateUpdated, dateUpdated, 0, GET)                    \
  F(T, INT32, CoverPhotoServer, coverPhotoServer, -1, GET)         \
  F(T, INT32, CoverPhotoFarm, coverPhotoFarm, -1, GET)

struct glintoPhotoSet {
  nobject header;
  GLINTO_PHOTOSET_FIELDS(GLINTO_MODEL_MEMBER, glintoPhotoSet)
};

GLINTO_MODEL_TYPE(glintoPhotoSet, GLINTO_PHOTOSET_FIELDS, glinto::model::TextRule::lenient)
GLINTO_MODEL_ACCESSORS(glintoPhotoSet, GLINTO_PHOTOSET_FIELDS)
GLINTO_MODEL_LIFECYCLE(glintoPhotoSet)
GLINTO_MODEL_LIST_FIXED(glintoPhotoSetList, glintoPhotoSet, 8)

using glinto::model::store_text;

extern "C" {

GLINTO_API glintoPhotoSet *glintoPhotoSet_create(const char *id, const char *title, const char *description,
                                                 int32_t photosCount, int32_t videosCount, int32_t viewsCount,
                                                 int32_t commentsCount, int32_t canComment, int64_t dateCreated,
                                                 int64_t dateUpdated) noexcept {
  if (!id || !*id) return nullptr;
  glinto::model::Object<glintoPhotoSet> photoset(glinto::model::make<glintoPhotoSet>());
  if (!photoset) return nullptr;
  glintoPhotoSet *s = photoset.get();
  if (!store_text(s, &glintoPhotoSet::id, id) || !store_text(s, &glintoPhotoSet::title, title) ||
      !store_text(s, &glintoPhotoSet::description, description))
    return nullptr;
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
