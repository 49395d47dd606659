// The photosets and groups a photo belongs to.
#include <glinto/model/activity.h>

#include "model/model.h"

#define GLINTO_MODEL_T glintoPhotoContext
#define GLINTO_MODEL_FIELDS "model/fields/photo_context.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"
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
  glinto::model::ParseGuard guard;
  glinto::model::List photosets(glintoParsePhotoSetList(reply));
  glinto::model::List groups(glintoParseGroupList(reply));
  glintoPhotoContext *context = glintoPhotoContext_create(photosets.get(), groups.get());
  if (!context) return nullptr;
  photosets.release();
  groups.release();
  return guard.result(context);
}
}
