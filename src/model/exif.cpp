// One EXIF entry of a photo, and the EXIF reply.
#include <glinto/model/annotations.h>

#include "json/members.h"
#include "model/model.h"

#define GLINTO_EXIF_FIELDS(F, T)                 \
  F(T, TEXT, TagSpace, tagSpace, _, GET)         \
  F(T, INT32, TagSpaceId, tagSpaceId, -1, GET)   \
  F(T, TEXT, Tag, tag, _, GET)                   \
  F(T, TEXT, Label, label, _, GET)               \
  F(T, TEXT, Raw, raw, _, GET)                   \
  F(T, TEXT, Clean, clean, _, GET)

struct glintoPhotoExif {
  nobject header;
  GLINTO_EXIF_FIELDS(GLINTO_MODEL_MEMBER, glintoPhotoExif)
};

GLINTO_MODEL_TYPE(glintoPhotoExif, GLINTO_EXIF_FIELDS, glinto::model::TextRule::lenient)
GLINTO_MODEL_ACCESSORS(glintoPhotoExif, GLINTO_EXIF_FIELDS)
GLINTO_MODEL_LIFECYCLE(glintoPhotoExif)
GLINTO_MODEL_LIST_FIXED(glintoPhotoExifList, glintoPhotoExif, 8)

namespace {

// The raw and clean values come wrapped: {"_content": "..."}.
const char *wrapped(const json_t *entry, const char *name) noexcept {
  const json_t *value = json_object_get(entry, name);
  return json_is_object(value) ? JSON_getString(value, "_content") : nullptr;
}

}  // namespace

extern "C" {

GLINTO_API glintoPhotoExif *glintoPhotoExif_create(const char *tagSpace, int32_t tagSpaceId, const char *tag,
                                                   const char *label, const char *raw, const char *clean) noexcept {
  using E = glintoPhotoExif;
  using glinto::model::store_text;
  glinto::model::Object<E> exif(glinto::model::make<E>());
  E *e = exif.get();
  if (!e || !store_text(e, &E::tagSpace, tagSpace) || !store_text(e, &E::tag, tag) ||
      !store_text(e, &E::label, label) || !store_text(e, &E::raw, raw) || !store_text(e, &E::clean, clean))
    return nullptr;
  e->tagSpaceId = tagSpaceId;
  return exif.release();
}

GLINTO_API glintoPhotoExifList *glintoGetPhotoExifList(const json_t *reply) noexcept {
  const json_t *photo = json_object_get(reply, "photo");
  const json_t *array = json_object_get(photo, "exif");
  if (!json_is_object(photo) || !json_is_array(array)) return nullptr;
  glintoPhotoExifList *list = glintoPhotoExifList_create();
  if (!list) return nullptr;
  // The camera's name sits beside the entries; it leads the list as an entry of its own.
  if (const char *camera = JSON_getString(photo, "camera"))
    glintoPhotoExifList_append(list, glintoPhotoExif_create("ExifIFD", 0, "Camera", "Camera", camera, nullptr));
  size_t index;
  const json_t *e;
  json_array_foreach(array, index, e) {
    glintoPhotoExifList_append(list, glintoPhotoExif_create(JSON_getString(e, "tagspace"),
                                                            JSON_getInteger(e, "tagspaceid", -1),
                                                            JSON_getString(e, "tag"), JSON_getString(e, "label"),
                                                            wrapped(e, "raw"), wrapped(e, "clean")));
  }
  return list;
}

}  // extern "C"
