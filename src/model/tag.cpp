// A tag of a photo or a member, and the tag list.
#include <glinto/model/annotations.h>

#include "model/model.h"

#define GLINTO_TAG_FIELDS(F, T)                       \
  F(T, TEXT, Author, author, _, GET_SET)              \
  F(T, TEXT, AuthorName, authorName, _, GET_SET)      \
  F(T, TEXT, Content, content, _, GET_SET)            \
  F(T, TEXT, Id, id, _, GET_SET)                      \
  F(T, INT32, MachineTag, machineTag, -1, GET_SET)    \
  F(T, TEXT, Raw, raw, _, GET_SET)

struct glintoTag {
  nobject header;
  GLINTO_TAG_FIELDS(GLINTO_MODEL_MEMBER, glintoTag)
};

GLINTO_MODEL_TYPE(glintoTag, GLINTO_TAG_FIELDS, glinto::model::TextRule::report)
GLINTO_MODEL_ACCESSORS(glintoTag, GLINTO_TAG_FIELDS)
GLINTO_MODEL_LIFECYCLE(glintoTag)
GLINTO_MODEL_COPY(glintoTag)
GLINTO_MODEL_LIST(glintoTagList, glintoTag)

extern "C" GLINTO_API glintoTag *glintoTag_create(const char *id) noexcept {
  if (!id || !*id) return nullptr;
  glinto::model::Object<glintoTag> tag(glinto::model::make<glintoTag>());
  if (!tag || !glinto::model::store_text(tag.get(), &glintoTag::id, id)) return nullptr;
  return tag.release();
}
