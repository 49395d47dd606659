// Per-item errors of batch replies.
#include <glinto/model/reply.h>

#include "json/members.h"
#include "model/model.h"

// Reads the errors of a batch reply into a list, each with a code, a message and the photo ids it
// concerns. The reply parser checks an entry first, then copies its ids into an array, and the
// create function takes that array over. Entries that lack a part are passed over, while a reply
// without any entries gives null.
#define GLINTO_MODEL_T glintoErrorInfo
#define GLINTO_MODEL_FIELDS "model/fields/error_info.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoErrorInfo)
GLINTO_MODEL_LIST(glintoErrorInfoList, glintoErrorInfo)

namespace {

void free_text(void *text) noexcept { Nmem_free(text); }

// The string ids of one entry, or null when memory runs out.
NArray *ids_of(const json_t *array) noexcept {
  // Sized for every element, though those that are not strings are skipped below.
  glinto::model::List ids(NArray_createLength(static_cast<int32_t>(json_array_size(array))));
  if (!ids) {
    glinto::model::note_failure();
    return nullptr;
  }
  // Set before the first append, so that dropping the array on an early return also frees the
  // copies already in it.
  NArray_setElementReleaseFunc(ids.get(), free_text);
  size_t i;
  const json_t *id;
  json_array_foreach(array, i, id) {
    if (!json_is_string(id)) continue;
    char *copy = Nmem_strdup(json_string_value(id));
    if (!copy || NArray_append(ids.get(), copy) != 0) {
      // After a failed append the copy is still ours to free.
      Nmem_free(copy);
      glinto::model::note_failure();
      return nullptr;
    }
  }
  return ids.release();
}

}  // namespace

extern "C" {

GLINTO_API glintoErrorInfo *glintoErrorInfo_create(int32_t code, const char *message, NArray *ids) noexcept {
  // Takes the ids over before any check, so they are released on every failure path and the caller
  // must not free them after the call.
  glinto::model::List owned(ids);
  if (!ids || !message || !*message) return nullptr;
  glinto::model::Object<glintoErrorInfo> info(glinto::model::make<glintoErrorInfo>());
  if (!info || !glinto::model::store_text(info.get(), &glintoErrorInfo::message, message)) return nullptr;
  info->code = code;
  info->ids = owned.release();
  return info.release();
}

GLINTO_API glintoErrorInfoList *glintoParseErrorInfoList(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *codes = json_object_get(reply, "codes");
  const json_t *entries = json_object_get(codes, "code");
  // The lookups above may run before these checks because json_object_get gives null for anything
  // that is not an object.
  if (!json_is_object(reply) || !json_is_object(codes) || !json_is_array(entries) || json_array_size(entries) == 0)
    return nullptr;
  glintoErrorInfoList *list = glintoErrorInfoList_create(static_cast<int32_t>(json_array_size(entries)));
  if (!list) return nullptr;
  size_t i;
  const json_t *entry;
  json_array_foreach(entries, i, entry) {
    int32_t code = JSON_getGenericInteger(entry, "_content", -1);
    const char *message = JSON_getString(entry, "message");
    const json_t *photoIds = json_object_get(entry, "photo_ids");
    // -1 stands for a missing code, so an entry that really carries -1 is skipped too.
    if (!message || code == -1 || !json_is_array(photoIds) || json_array_size(photoIds) == 0) continue;
    NArray *ids = ids_of(photoIds);
    if (ids) glintoErrorInfoList_append(list, glintoErrorInfo_create(code, message, ids));
  }
  return guard.result(list);
}
}
