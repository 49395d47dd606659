// The activity feed: items with their owners and photos, each photo with its comments,
// faves and sharing services. Any malformed item fails the whole reply.
#include <glinto/model/activity.h>
#include <glinto/model/annotations.h>
#include <glinto/model/records.h>

#include "json/members.h"
#include "model/model.h"

namespace {

using glinto::model::List;
using glinto::model::Object;

void free_text(void *text) { Nmem_free(text); }

struct Feed {
  List activities, persons, photos;
};

// The owner of an item, with what the item says of them; false only when a person
// named by the item cannot be made or kept.
bool add_owner(Feed &feed, const json_t *item, const char *owner) noexcept {
  Object<glintoPerson> person(glintoPerson_create(owner));
  if (!person) return false;
  glintoPerson *p = person.get();
  glintoPerson_setUserName(p, JSON_getString(item, "ownername"));
  glintoPerson_setRealName(p, JSON_getString(item, "realname"));
  glintoPerson_setIconServer(p, JSON_getGenericInteger(item, "iconserver", -1));
  glintoPerson_setIconFarm(p, JSON_getGenericInteger(item, "iconfarm", -1));
  const json_t *urls = json_object_get(item, "iconurls");
  if (json_is_object(urls)) {
    glintoPerson_setIconUrlSmall(p, JSON_getString(urls, "small"));
    glintoPerson_setIconUrlMedium(p, JSON_getString(urls, "medium"));
    glintoPerson_setIconUrlLarge(p, JSON_getString(urls, "large"));
    glintoPerson_setIconUrlRetina(p, JSON_getString(urls, "retina"));
    glintoPerson_setIconUrlDefault(p, JSON_getString(urls, "default"));
  }
  // The list takes our reference over, and gives it back on failure.
  return glintoPersonList_append(feed.persons.get(), person.release()) == 0;
}

// One photo of an item: its id goes to the item's id list, the photo to the feed.
bool add_photo(Feed &feed, NArray *ids, const json_t *p) noexcept {
  int32_t comments = JSON_getGenericInteger(p, "count_comments", -1);
  int32_t faves = JSON_getGenericInteger(p, "count_faves", -1);
  int32_t views = JSON_getGenericInteger(p, "count_views", -1);
  int64_t uploaded = JSON_getGenericInteger(p, "dateupload", 0);
  const json_t *sharing = json_object_get(p, "sharing");
  const json_t *commentRows = json_object_get(p, "comments");
  const json_t *faveRows = json_object_get(p, "people_who_faved");
  List services(json_is_array(sharing) ? parseServiceListJson(sharing) : glintoServiceList_create(0));
  List commentList(json_is_array(commentRows) ? parseCommentListJson(commentRows) : GlintoCommentList_create());
  List faveList(json_is_array(faveRows) ? parseGlintoPersonListJson(faveRows) : glintoPersonList_create(0));
  if (!services || !commentList || !faveList) return false;

  Object<glintoPhoto> photo(parseGlintoPhotoJson(p));
  if (!photo) return true;  // a row that makes no photo is left out, as list parsers do
  glintoPhoto *ph = photo.get();
  char *id = glinto::model::duplicate_text(glintoPhoto_getId(ph));
  if (!id || NArray_append(ids, id) != 0) {
    Nmem_free(id);
    glinto::model::note_failure();
    return false;
  }
  // The feed's own counts and upload date win over what the row also says.
  glintoPhoto_setPhotoUploadDate(ph, uploaded);
  glintoPhoto_setCommentCount(ph, comments);
  glintoPhoto_setViewcount(ph, views);
  glintoPhoto_setFavscount(ph, faves);
  glintoPhoto_setComments(ph, commentList.release());
  glintoPhoto_setFaves(ph, faveList.release());
  glintoPhoto_setShareServices(ph, services.release());
  return glintoPhotoList_append(feed.photos.get(), photo.release()) == 0;
}

bool add_item(Feed &feed, const json_t *item) noexcept {
  const json_t *flag = json_object_get(item, "recommended");
  int32_t recommended = json_is_true(flag) ? 1 : flag ? JSON_parseGenericInteger(flag, 0) : 0;
  int32_t count = JSON_getGenericInteger(item, "count", 0);
  const char *batchId = JSON_getString(item, "batchid");
  int64_t time = JSON_getGenericInteger(item, "time", 0);
  const char *owner = JSON_getString(item, "owner");
  if (owner && !add_owner(feed, item, owner)) return false;

  // Without a photos array there is no id list, and so no activity: the item fails.
  List ids;
  const json_t *rows = json_object_get(item, "photos");
  if (json_is_array(rows)) {
    ids.reset(NArray_createLength(static_cast<int32_t>(json_array_size(rows))));
    if (!ids) {
      glinto::model::note_failure();
      return false;
    }
    NArray_setElementReleaseFunc(ids.get(), free_text);
    size_t index;
    const json_t *p;
    json_array_foreach(rows, index, p) {
      if (!add_photo(feed, ids.get(), p)) return false;
    }
  }
  glintoActivity *activity = glintoActivity_create(owner, count, recommended, batchId, time, ids.get());
  if (!activity) return false;
  ids.release();
  return GlintoActivityList_append(feed.activities.get(), activity) == 0;
}

}  // namespace

extern "C" GLINTO_API glintoActivityComposite *glintoGetActivityComposite(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *rows = json_object_get(json_object_get(reply, "photos"), "photo");
  if (!json_is_array(rows)) return nullptr;
  Feed feed;
  feed.activities.reset(GlintoActivityList_create());
  feed.persons.reset(glintoPersonList_create(static_cast<int32_t>(json_array_size(rows))));
  feed.photos.reset(glintoPhotoList_create());
  if (!feed.activities || !feed.persons || !feed.photos) return nullptr;
  size_t index;
  const json_t *item;
  json_array_foreach(rows, index, item) {
    if (!add_item(feed, item)) return nullptr;
  }
  glintoActivityComposite *composite =
      glintoActivityComposite_create(feed.activities.get(), feed.persons.get(), feed.photos.get());
  if (!composite) return nullptr;
  feed.activities.release();
  feed.persons.release();
  feed.photos.release();
  return guard.result(composite);
}
