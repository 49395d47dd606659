// Photosets from list rows, the photoset-info reply and photoset lists.
#include <glinto/model/person.h>
#include <glinto/model/photo.h>
#include <glinto/model/photoset.h>

#include "json/members.h"
#include "model/model.h"

namespace {

using glinto::model::Object;

// Up to three member names, the first that gives a count winning.
using Names = const char *const[3];

// A later member is read only while the earlier ones gave -1.
int32_t first_count(const json_t *j, Names &names) noexcept {
  int32_t value = -1;
  for (const char *name : names) {
    if (!name) break;
    value = JSON_getGenericInteger(j, name, -1);
    if (value != -1) break;
  }
  return value;
}

// How the two reply shapes differ.
struct Shape {
  Names photos, videos, views, comments;
  bool info;  // the photoset-info reply rather than a list row
};

constexpr Shape kRow{{"photos", "count_photo"},
                     {"videos", "count_video"},
                     {"count_views", "views", "view_count"},
                     {"count_comments", "comments", "comment_count"},
                     false};
constexpr Shape kInfo{{"count_photos"}, {"count_videos"}, {"count_views"}, {"count_comments"}, true};

glintoPhotoSet *parse(const json_t *j, const Shape &shape) noexcept {
  const char *id = JSON_getString(j, "id");
  if (!id) return nullptr;
  const char *primaryId = JSON_getString(j, "primary");
  const char *secret = JSON_getString(j, "secret");
  const char *server = JSON_getString(j, "server");
  int32_t farm = JSON_getGenericInteger(j, "farm", -1);
  int32_t photos = first_count(j, shape.photos);
  int32_t videos = first_count(j, shape.videos);
  int32_t views = first_count(j, shape.views);
  int32_t comments = first_count(j, shape.comments);
  int32_t canComment = JSON_getGenericInteger(j, "can_comment", -1);
  // List rows give the dates as numbers only; the info reply as numbers or digit strings.
  int64_t created = shape.info ? JSON_getGenericInteger(j, "date_create", 0) : JSON_getInteger(j, "date_create", -1);
  int64_t updated = shape.info ? JSON_getGenericInteger(j, "date_update", 0) : JSON_getInteger(j, "date_update", -1);
  const char *title = JSON_getContent(j, "title");
  const char *description =
      shape.info ? JSON_getString(json_object_get(j, "description"), "_content") : JSON_getContent(j, "description");
  const char *owner = JSON_getString(j, "owner");
  const char *userName = JSON_getString(j, shape.info ? "username" : "ownername");
  const char *realName = shape.info ? nullptr : JSON_getString(j, "realname");
  int32_t coverServer = JSON_getGenericInteger(j, "coverphoto_server", -1);
  int32_t coverFarm = JSON_getGenericInteger(j, "coverphoto_farm", -1);
  int32_t autoUpload = JSON_getGenericInteger(j, "auto_upload", 0);
  if (autoUpload == 1 && (!title || !*title)) title = "Auto Upload";

  Object<glintoPhotoSet> photoset(
      glintoPhotoSet_create(id, title, description, photos, videos, views, comments, canComment, created, updated));
  if (!photoset) return nullptr;
  glintoPhotoSet *s = photoset.get();
  glintoPhotoSet_setAutoUploads(s, autoUpload == 1 ? 1 : 0);
  glintoPhotoSet_setInfo(s, secret, server, farm, coverServer, coverFarm);
  if (glintoPerson *person = glintoPerson_create(owner)) {
    glintoPerson_setUserName(person, userName);
    glintoPerson_setRealName(person, realName);
    glintoPhotoSet_setOwner(s, person);
  }
  // A cover photo needs a farm and the three texts; the photoset stands without one.
  if (glintoPhoto *primary = glintoPhoto_create(farm, server, primaryId, secret, nullptr, -1, -1, -1))
    glintoPhotoSet_setPrimary(s, primary);
  return photoset.release();
}

}  // namespace

extern "C" {

GLINTO_API glintoPhotoSet *parsePhotoSetJson(const json_t *object) noexcept {
  glinto::model::ParseGuard guard;
  return guard.result(parse(object, kRow));
}

GLINTO_API glintoPhotoSet *glintoParsePhotoSet(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *photoset = json_object_get(reply, "photoset");
  if (!json_is_object(photoset)) return nullptr;
  return guard.result(parse(photoset, kInfo));
}

GLINTO_API glintoPhotoSetList *glintoParsePhotoSetList(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *rows;
  if (const json_t *photosets = json_object_get(reply, "photosets")) {
    if (!json_is_object(photosets)) return nullptr;
    rows = json_object_get(photosets, "photoset");
    if (!rows) return nullptr;
  } else {
    // A photo's contexts list the photosets that hold it under "set".
    rows = json_object_get(reply, "set");
    if (!rows) return guard.result(glintoPhotoSetList_create());
  }
  if (!json_is_array(rows)) return nullptr;
  glinto::model::List list(glintoPhotoSetList_create());
  if (!list) return nullptr;
  size_t index;
  const json_t *row;
  json_array_foreach(rows, index, row) glintoPhotoSetList_append(list.get(), parsePhotoSetJson(row));
  return guard.result(list.release());
}
}
