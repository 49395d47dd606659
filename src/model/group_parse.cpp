// Groups from list replies (compact rows, loosely typed) and from the group-info reply
// (texts and counts wrapped under "_content").
#include <glinto/model/group.h>
#include <glinto/model/photo.h>

#include "json/members.h"
#include "model/model.h"

namespace {

using glinto::model::List;
using glinto::model::Object;

// The nine restriction flags, numbers only; all -1 when the member is not an object
// (the helpers find nothing in a value that is not one).
void read_restrictions(glintoGroup *group, const json_t *r) noexcept {
  // JSON_getInteger gives -1 for each flag on its own, so an object holding only "safe_ok" 1
  // yields 1 for that flag and -1 for the other eight.
  glintoGroup_setRestrictions(group, JSON_getInteger(r, "photos_ok", -1), JSON_getInteger(r, "videos_ok", -1),
                              JSON_getInteger(r, "images_ok", -1), JSON_getInteger(r, "screens_ok", -1),
                              JSON_getInteger(r, "art_ok", -1), JSON_getInteger(r, "safe_ok", -1),
                              JSON_getInteger(r, "moderate_ok", -1), JSON_getInteger(r, "restricted_ok", -1),
                              JSON_getInteger(r, "has_geo", -1));
}

// A value that is not an object still reaches the setter, as -1, null and -1; glintoGetGroup
// relies on that, while parse_row checks first.
void read_throttle(glintoGroup *group, const json_t *t) noexcept {
  glintoGroup_setThrottleInfo(group, JSON_getGenericInteger(t, "count", -1), JSON_getString(t, "mode"),
                              JSON_getInteger(t, "remaining", -1));
}

// The text sits one level down, as "s" inside "coverphoto_url"; null when either level is absent.
const char *cover_url(const json_t *object) noexcept {
  return JSON_getString(json_object_get(object, "coverphoto_url"), "s");
}

// Unwraps {"rules": {"_content": "x"}} to "x"; a bare {"rules": "x"} gives null, because the inner
// value is then not an object.
const char *content_of(const json_t *object, const char *name) noexcept {
  return JSON_getString(json_object_get(object, name), "_content");
}

// Unwraps {"members": {"_content": 12}} to 12; a missing member or a missing "_content" gives -1.
int32_t generic_content_of(const json_t *object, const char *name) noexcept {
  return JSON_getGenericInteger(json_object_get(object, name), "_content", -1);
}

// Returns a fresh group that the caller's list takes over, or null when the group cannot be
// created.
glintoGroup *parse_row(const json_t *row) noexcept {
  const char *id = JSON_getString(row, "nsid");
  if (!id) id = JSON_getString(row, "id");
  const char *name = JSON_getString(row, "name");
  if (!name) name = JSON_getString(row, "title");
  // Parsed first so that a row that makes no group releases it with the row.
  List photos(glintoParsePhotoList(row));
  // A row passes no description and a topic count of 0, whereas glintoGetGroup passes -1 for a
  // topic count the reply lacks.
  Object<glintoGroup> group(glintoGroup_create(
      id, name, nullptr, JSON_getInteger(row, "iconfarm", -1), JSON_getGenericInteger(row, "iconserver", -1), 0,
      JSON_getInteger(row, "members", -1), JSON_getInteger(row, "pool_count", -1)));
  if (!group) return nullptr;
  glintoGroup *g = group.get();
  glintoGroup_setInfo(g, JSON_getInteger(row, "eighteenplus", -1), JSON_getInteger(row, "invitation_only", -1));
  glintoGroup_setAccessInfo(g, JSON_getInteger(row, "admin", -1), JSON_getInteger(row, "is_member", -1),
                            JSON_getInteger(row, "is_moderator", -1));
  // release() gives up the local hold, so the photo list is not freed at the end of this function
  // while the group refers to it.
  glintoGroup_setPhotos(g, photos.release());
  glintoGroup_setCoverPhotoUrl(g, cover_url(row));
  const json_t *throttle = json_object_get(row, "throttle");
  // Without a throttle object the setter is not called at all, so the group keeps the values it
  // was created with; the same goes for the restrictions below.
  if (json_is_object(throttle)) read_throttle(g, throttle);
  const json_t *restrictions = json_object_get(row, "restrictions");
  if (json_is_object(restrictions)) read_restrictions(g, restrictions);
  return group.release();
}

}  // namespace

extern "C" {

GLINTO_API glintoGroupList *glintoParseGroupList(const json_t *reply) noexcept {
  // Must stand before any parsing: it records this thread's failure count, and result() compares
  // against that mark.
  glinto::model::ParseGuard guard;
  const json_t *rows;
  // Once "groups" is present, "pool" is not consulted: {"groups": {}} gives null, while a reply
  // with neither member gives an empty list.
  if (const json_t *groups = json_object_get(reply, "groups")) {
    if (!json_is_object(groups)) return nullptr;
    rows = json_object_get(groups, "group");
    if (!rows) return nullptr;
  } else {
    // A photo's contexts list the groups whose pool holds it under "pool".
    rows = json_object_get(reply, "pool");
    if (!rows) return guard.result(glintoGroupList_create());
  }
  if (!json_is_array(rows)) return nullptr;
  List list(glintoGroupList_create());
  if (!list) return nullptr;
  size_t index;
  const json_t *row;
  // The append's result can be ignored: a null row adds nothing, and an allocation failure raises
  // the count that the guard checks, so the caller gets null and not a shortened list.
  json_array_foreach(rows, index, row) glintoGroupList_append(list.get(), parse_row(row));
  return guard.result(list.release());
}

GLINTO_API glintoGroup *glintoGetGroup(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *g = json_object_get(reply, "group");
  if (!json_is_object(g)) return nullptr;
  // "name" wins when both are present; "groupname" is only the fallback.
  const char *name = JSON_getContent(g, "name");
  if (!name) name = JSON_getContent(g, "groupname");
  Object<glintoGroup> group(glintoGroup_create(
      JSON_getString(g, "id"), name, content_of(g, "description"), JSON_getInteger(g, "iconfarm", -1),
      JSON_getGenericInteger(g, "iconserver", -1), generic_content_of(g, "topic_count"),
      generic_content_of(g, "members"), generic_content_of(g, "pool_count")));
  if (!group) return nullptr;
  glintoGroup *out = group.get();
  glintoGroup_setRules(out, content_of(g, "rules"));
  glintoGroup_setPrivacy(out, generic_content_of(g, "privacy"), JSON_getInteger(g, "ispoolmoderated", -1));
  glintoGroup_setLanguage(out, JSON_getString(g, "lang"));
  const json_t *roles = json_object_get(g, "roles");
  // A reply without "roles" passes three nulls here.
  glintoGroup_setRoles(out, JSON_getString(roles, "admin"), JSON_getString(roles, "member"),
                       JSON_getString(roles, "moderator"));
  // The administrator flag is "is_admin" in this reply but "admin" in a list row.
  glintoGroup_setAccessInfo(out, JSON_getInteger(g, "is_admin", -1), JSON_getInteger(g, "is_member", -1),
                            JSON_getInteger(g, "is_moderator", -1));
  // Called without the object checks of parse_row, so an absent member passes the unknown values
  // explicitly.
  read_throttle(out, json_object_get(g, "throttle"));
  read_restrictions(out, json_object_get(g, "restrictions"));
  glintoGroup_setCoverPhotoUrl(out, cover_url(g));
  return guard.result(group.release());
}
}
