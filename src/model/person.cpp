// Persons: the type, its list, copy and merge.
#include <glinto/model/person.h>

#include "model/model.h"

#define GLINTO_MODEL_T glintoPerson
#define GLINTO_MODEL_FIELDS "model/fields/person.def"
// The person parser ORs the results of the text setters and gives up on nonzero, so the rule here
// must keep them reporting a failed copy.
#define GLINTO_MODEL_TEXT_RULE report
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoPerson)
GLINTO_MODEL_COPY(glintoPerson)
GLINTO_MODEL_LIST(glintoPersonList, glintoPerson)

extern "C" {

GLINTO_API glintoPerson *glintoPerson_create(const char *nsid) noexcept {
  // A person cannot exist without an nsid: null and empty are both turned away before anything is
  // allocated.
  if (!nsid || !*nsid) return nullptr;
  glinto::model::Object<glintoPerson> person(glinto::model::make<glintoPerson>());
  if (!person || !glinto::model::store_text(person.get(), &glintoPerson::nsid, nsid)) return nullptr;
  return person.release();
}

GLINTO_API int32_t glintoPerson_merge(glintoPerson *target, const glintoPerson *source) noexcept {
  return glinto::model::merge(target, source, &glintoPerson::nsid);
}
}
