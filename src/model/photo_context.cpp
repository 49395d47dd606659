// The photosets and groups a photo belongs to.
#include <glinto/model/activity.h>

#include "model/model.h"

#define GLINTO_PHOTO_CONTEXT_FIELDS(F, T)                           \
  F(T, LIST, PhotoSetList, photosets, glintoPhotoSetList, GET)      \
  F(T, LIST, GroupList, groups, glintoGroupList, GET)

struct glintoPhotoContext {
  nobject header;
  GLINTO_PHOTO_CONTEXT_FIELDS(GLINTO_MODEL_MEMBER, glintoPhotoContext)
};

GLINTO_MODEL_TYPE(glintoPhotoContext, GLINTO_PHOTO_CONTEXT_FIELDS, glinto::model::TextRule::lenient)
GLINTO_MODEL_ACCESSORS(glintoPhotoContext, GLINTO_PHOTO_CONTEXT_FIELDS)
GLINTO_MODEL_LIFECYCLE(glintoPhotoContext)

extern "C" {

GLINTO_API glintoPhotoContext *glintoPhotoContext_create(glintoPhotoSetList *photosets,
                                                         glintoGroupList *groups) noexcept {
  glintoPhotoContext *context = glinto::model::make<glintoPhotoContext>();
  if (!context) return nullptr;
  context->photosets = photosets;
  context->groups = groups;
  return context;
}

// A photo-contexts reply carries its photosets under "set" and its group pools under "pool".
GLINTO_API glintoPhotoContext *glintoGetPhotoContext(const json_t *reply) noexcept {
  glinto::model::List photosets(glintoParsePhotoSetList(reply));
  glinto::model::List groups(glintoParseGroupList(reply));
  glintoPhotoContext *context = glintoPhotoContext_create(photosets.get(), groups.get());
  if (!context) return nullptr;
  photosets.release();
  groups.release();
  return context;
}

}
