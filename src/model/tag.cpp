// A tag of a photo or a member, and the tag list.
#include <glinto/model/annotations.h>

#include "model/model.h"

#define GLINTO_MODEL_T glintoTag
#define GLINTO_MODEL_FIELDS "model/fields/tag.def"
#define GLINTO_MODEL_TEXT_RULE report
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoTag)
GLINTO_MODEL_COPY(glintoTag)
GLINTO_MODEL_LIST(glintoTagList, glintoTag)

extern "C" GLINTO_API glintoTag *glintoTag_create(const char *id) noexcept {
  if (!id || !*id) return nullptr;
  glinto::model::Object<glintoTag> tag(glinto::model::make<glintoTag>());
  if (!tag || !glinto::model::store_text(tag.get(), &glintoTag::id, id)) return nullptr;
  return tag.release();
}
