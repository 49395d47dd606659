// A mention of a member or a group inside a photo's title, and its list.
#include <glinto/model/annotations.h>

#include "model/model.h"

#define GLINTO_TITLE_ENTITY_FIELDS(F, T)      \
  F(T, INT32, Length, length, -1, GET_SET)    \
  F(T, TEXT, Nsid, nsid, _, GET_SET)          \
  F(T, INT32, Offset, offset, -1, GET_SET)    \
  F(T, TEXT, Type, type, _, GET_SET)

struct glintoTitleEntity {
  nobject header;
  GLINTO_TITLE_ENTITY_FIELDS(GLINTO_MODEL_MEMBER, glintoTitleEntity)
};

GLINTO_MODEL_TYPE(glintoTitleEntity, GLINTO_TITLE_ENTITY_FIELDS, glinto::model::TextRule::report)
GLINTO_MODEL_ACCESSORS(glintoTitleEntity, GLINTO_TITLE_ENTITY_FIELDS)
GLINTO_MODEL_LIFECYCLE(glintoTitleEntity)
GLINTO_MODEL_COPY(glintoTitleEntity)
GLINTO_MODEL_LIST(glintoTitleEntityList, glintoTitleEntity)

extern "C" GLINTO_API glintoTitleEntity *glintoTitleEntity_create(const char *type, const char *nsid, int32_t offset,
                                                                  int32_t length) noexcept {
  if (!type || !*type || !nsid || !*nsid) return nullptr;
  using E = glintoTitleEntity;
  glinto::model::Object<E> entity(glinto::model::make<E>());
  E *e = entity.get();
  if (!e || !glinto::model::store_text(e, &E::type, type) || !glinto::model::store_text(e, &E::nsid, nsid))
    return nullptr;
  e->offset = offset;
  e->length = length;
  return entity.release();
}
