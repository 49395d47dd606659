// One EXIF entry of a photo, and the EXIF reply.
#include <glinto/model/annotations.h>

#include "json/members.h"
#include "model/model.h"

// Turns the EXIF reply of a photo into a flat list of entries. The reply parser finds the "exif"
// array under "photo", puts the camera's name first when there is one, then makes an entry from
// each row through the create function. That function copies nothing out unless all five texts
// were stored.
#define GLINTO_MODEL_T glintoPhotoExif
#define GLINTO_MODEL_FIELDS "model/fields/photo_exif.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoPhotoExif)
GLINTO_MODEL_LIST_FIXED(glintoPhotoExifList, glintoPhotoExif, 8)

namespace {

// The raw and clean values come wrapped: {"_content": "..."}.
const char *wrapped(const json_t *entry, const char *name) noexcept {
  // {"raw": {"_content": "1/60"}} gives "1/60", while {"raw": "1/60"} gives null.
  const json_t *value = json_object_get(entry, name);
  return json_is_object(value) ? JSON_getString(value, "_content") : nullptr;
}

}  // namespace

extern "C" {

GLINTO_API glintoPhotoExif *glintoPhotoExif_create(const char *tagSpace, int32_t tagSpaceId, const char *tag,
                                                   const char *label, const char *raw, const char *clean) noexcept {
  using E = glintoPhotoExif;
  using glinto::model::store_text;
  // Owns the entry until release(), so a failed store drops it with the texts it already has.
  glinto::model::Object<E> exif(glinto::model::make<E>());
  E *e = exif.get();
  if (!e || !store_text(e, &E::tagSpace, tagSpace) || !store_text(e, &E::tag, tag) ||
      !store_text(e, &E::label, label) || !store_text(e, &E::raw, raw) || !store_text(e, &E::clean, clean))
    return nullptr;
  e->tagSpaceId = tagSpaceId;
  return exif.release();
}

GLINTO_API glintoPhotoExifList *glintoGetPhotoExifList(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *photo = json_object_get(reply, "photo");
  const json_t *array = json_object_get(photo, "exif");
  // Both must be there: a photo with a camera but no "exif" array gives null, not a list with the
  // camera alone.
  if (!json_is_object(photo) || !json_is_array(array)) return nullptr;
  glintoPhotoExifList *list = glintoPhotoExifList_create();
  if (!list) return nullptr;
  // The camera's name sits beside the entries; it leads the list as an entry of its own.
  if (const char *camera = JSON_getString(photo, "camera"))
    glintoPhotoExifList_append(list, glintoPhotoExif_create("ExifIFD", 0, "Camera", "Camera", camera, nullptr));
  size_t index;
  const json_t *e;
  // Rows follow the camera in reply order, so with a camera present row 0 is handled as the second
  // entry. A row without "tagspaceid" gets -1, while the camera entry uses 0.
  json_array_foreach(array, index, e) {
    glintoPhotoExifList_append(
        list, glintoPhotoExif_create(JSON_getString(e, "tagspace"), JSON_getInteger(e, "tagspaceid", -1),
                                     JSON_getString(e, "tag"), JSON_getString(e, "label"), wrapped(e, "raw"),
                                     wrapped(e, "clean")));
  }
  return guard.result(list);
}

}  // extern "C"
