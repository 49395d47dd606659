// Galleries from the gallery-info and gallery-list replies.
#include <glinto/model/photoset.h>

#include "json/members.h"
#include "model/model.h"

namespace {

// Title and description come wrapped; a plain string is not read.
const char *wrapped(const json_t *object, const char *name) noexcept {
  // {"title": {"_content": "Dogs"}} read with the name "title" gives "Dogs".
  return JSON_getString(json_object_get(object, name), "_content");
}

}  // namespace

extern "C" {

// Reads one gallery object, for both the single reply and the list. The texts that creation takes
// are read first, and the rest is added by setters whose results are not looked at, so a failure
// there leaves the gallery in place.
GLINTO_API glintoGallery *parseGalleryImplementation(const json_t *g) noexcept {
  glinto::model::ParseGuard guard;
  // This check lets the callers pass on a lookup or a row without testing it: a missing "gallery"
  // arrives as null and gives null.
  if (!json_is_object(g)) return nullptr;
  glinto::model::Object<glintoGallery> gallery(glintoGallery_create(JSON_getString(g, "id"), JSON_getString(g, "owner"),
                                                                    JSON_getString(g, "username"), wrapped(g, "title"),
                                                                    wrapped(g, "description")));
  if (!gallery) return nullptr;
  glintoGallery *out = gallery.get();
  glintoGallery_setDates(out, JSON_getString(g, "date_create"), JSON_getString(g, "date_update"));
  // The server is read as text to match the setter; a missing farm becomes -1.
  glintoGallery_setIconInfo(out, JSON_getString(g, "iconserver"), JSON_getInteger(g, "iconfarm", -1));
  // The four counts stay text as well, so a missing one has no -1 to mark it.
  glintoGallery_setCountPhotos(out, JSON_getString(g, "count_photos"));
  glintoGallery_setCountVideos(out, JSON_getString(g, "count_videos"));
  glintoGallery_setCountViews(out, JSON_getString(g, "count_views"));
  glintoGallery_setCountComments(out, JSON_getString(g, "count_comments"));
  glintoGallery_setPrimaryPhotoInfo(
      out, JSON_getString(g, "primary_photo_id"), JSON_getString(g, "primary_photo_server"),
      JSON_getInteger(g, "primary_photo_farm", -1), JSON_getString(g, "primary_photo_secret"));
  return guard.result(gallery.release());
}

GLINTO_API glintoGallery *parseGallery(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  return guard.result(parseGalleryImplementation(json_object_get(reply, "gallery")));
}

GLINTO_API glintoGalleryList *parseGalleryList(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *galleries = json_object_get(reply, "galleries");
  if (!json_is_object(galleries)) return nullptr;
  const json_t *rows = json_object_get(galleries, "gallery");
  // Unlike the comment list, a reply whose "gallery" member is missing gives null. An empty list
  // needs an empty array.
  if (!json_is_array(rows)) return nullptr;
  glinto::model::List list(glintoGalleryList_create());
  if (!list) return nullptr;
  size_t index;
  const json_t *row;
  // Each row is parsed under its own guard, inside the one opened above, and goes to the list in
  // reply order.
  json_array_foreach(rows, index, row) glintoGalleryList_append(list.get(), parseGalleryImplementation(row));
  return guard.result(list.release());
}
}
