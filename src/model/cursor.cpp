// Paging of list replies: the smallest model type, and the worked example of model.h.
#include <glinto/model/reply.h>

#include "json/members.h"
#include "model/model.h"

#define GLINTO_MODEL_T glintoCursor
#define GLINTO_MODEL_FIELDS "model/fields/cursor.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoCursor)

namespace {

// The member of the reply that holds the counters, for each kind of list reply.
const json_t *counters_of(const json_t *reply, int32_t responseType) noexcept {
  static const char *const kPhotos[] = {"photos", "photoset", "photo", nullptr};
  static const char *const kGalleries[] = {"galleries", nullptr};
  static const char *const kComments[] = {"comments", nullptr};
  static const char *const kPhotosets[] = {"photosets", nullptr};
  static const char *const kPersons[] = {"contacts", "people", "members", nullptr};
  static const char *const kGroups[] = {"groups", nullptr};
  static const char *const kNotifications[] = {"items", nullptr};
  const char *const *names = nullptr;
  switch (responseType) {
    case 3:
    case 8:
    case 16:
      names = kPhotos;
      break;
    case 12:
      names = kGalleries;
      break;
    case 13:
      names = kComments;
      break;
    case 14:
      names = kPhotosets;
      break;
    case 15:
      names = kPersons;
      break;
    case 17:
      names = kGroups;
      break;
    case 18:
      names = kNotifications;
      break;
    default:
      return nullptr;
  }
  if (!json_is_object(reply)) return nullptr;
  // The first member present wins, even when it is not an object.
  for (; *names; names++)
    if (const json_t *found = json_object_get(reply, *names)) return json_is_object(found) ? found : nullptr;
  return nullptr;
}

}  // namespace

extern "C" {

GLINTO_API glintoCursor *glintoCursor_create(int32_t total, int32_t pages, int32_t page, int32_t perPage) noexcept {
  glintoCursor *cursor = glinto::model::make<glintoCursor>();
  if (!cursor) return nullptr;
  cursor->total = total;
  cursor->pages = pages;
  cursor->page = page;
  cursor->perPage = perPage;
  return cursor;
}

GLINTO_API glintoCursor *glintoGetCursorInfo(const json_t *reply, int32_t responseType) noexcept {
  const json_t *c = counters_of(reply, responseType);
  if (!c) return nullptr;
  // Numbers in some replies, digit strings in others.
  int32_t perPage = JSON_getGenericInteger(c, "per_page", -1);
  if (perPage == -1) perPage = JSON_getGenericInteger(c, "perpage", -1);
  return glintoCursor_create(JSON_getGenericInteger(c, "total", -1), JSON_getGenericInteger(c, "pages", -1),
                             JSON_getGenericInteger(c, "page", -1), perPage);
}
}
