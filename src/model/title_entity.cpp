// A mention of a member or a group inside a photo's title, and its list.
#include <glinto/model/annotations.h>

#include "model/model.h"

#define GLINTO_MODEL_T glintoTitleEntity
#define GLINTO_MODEL_FIELDS "model/fields/title_entity.def"
#define GLINTO_MODEL_TEXT_RULE report
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoTitleEntity)
GLINTO_MODEL_COPY(glintoTitleEntity)
GLINTO_MODEL_LIST(glintoTitleEntityList, glintoTitleEntity)

extern "C" GLINTO_API glintoTitleEntity *glintoTitleEntity_create(const char *type, const char *nsid, int32_t offset,
                                                                  int32_t length) noexcept {
  // Both texts are required: null or "" for either gives nullptr before anything is allocated.
  if (!type || !*type || !nsid || !*nsid) return nullptr;
  using E = glintoTitleEntity;
  // The holder owns the record until the release at the end, so a failed text store gives up the
  // half-built entity on return.
  glinto::model::Object<E> entity(glinto::model::make<E>());
  E *e = entity.get();
  if (!e || !glinto::model::store_text(e, &E::type, type) || !glinto::model::store_text(e, &E::nsid, nsid))
    return nullptr;
  // Offset and length are taken as given, negative values included; nothing here checks them
  // against a title.
  e->offset = offset;
  e->length = length;
  return entity.release();
}
