// One person's fave of a photo, and the favorites reply (read as persons).
#include <glinto/model/annotations.h>

#include "model/model.h"

// Creates faves from plain values and reads the favorites reply. The two paths do not meet: the
// reply parser hands its "person" array to the person list parser and returns persons, without
// making a fave.
#define GLINTO_MODEL_T glintoFavorite
#define GLINTO_MODEL_FIELDS "model/fields/favorite.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoFavorite)
GLINTO_MODEL_LIST_FIXED(GlintoFavoriteList, glintoFavorite, 16)

extern "C" {

GLINTO_API glintoFavorite *glintoFavorite_create(const char *nsid, const char *userName, const char *date,
                                                 int32_t iconFarm, int32_t iconServer) noexcept {
  // The nsid is the one required text; a null or empty one gives null before anything is
  // allocated.
  if (!nsid || !*nsid) return nullptr;
  using glinto::model::store_text;
  glinto::model::Object<glintoFavorite> favorite(glinto::model::make<glintoFavorite>());
  glintoFavorite *f = favorite.get();
  // The && and || order matters: f is tested before the first store uses it.
  if (!f || !store_text(f, &glintoFavorite::nsid, nsid) || !store_text(f, &glintoFavorite::userName, userName) ||
      !store_text(f, &glintoFavorite::date, date))
    return nullptr;
  f->iconFarm = iconFarm;
  f->iconServer = iconServer;
  return favorite.release();
}

GLINTO_API glintoPersonList *glintoGetFavoriteList(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *photo = json_object_get(reply, "photo");
  const json_t *persons = json_object_get(photo, "person");
  // An empty "person" array passes this check and goes to the list parser; a missing one gives
  // null.
  if (!json_is_object(photo) || !json_is_array(persons)) return nullptr;
  return guard.result(parseGlintoPersonListJson(persons));
}

}  // extern "C"
