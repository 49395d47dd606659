// Notifications from the notification reply: one per item, or one per invitation.
#include <glinto/model/activity.h>

#include <cstring>
#include <utility>

#include "json/members.h"
#include "model/model.h"

namespace {

using glinto::Ref;
using glinto::model::List;

// What an item is about; each notification made from the item retains what it needs,
// and the holder gives up the item's own references when it goes. The fresh objects are
// counted here, so that handing them to any number of notifications and then letting go
// leaves exactly the notifications' counts.
struct Subject {
  Ref<glintoPhoto> photo;
  Ref<glintoPhotoSet> photoset;
  Ref<glintoPerson> person;
  Ref<glintoGroup> group;

  explicit Subject(const char *type, const json_t *item) noexcept {
    if (std::strcmp(type, "photo") == 0)
      photo = Ref<glintoPhoto>::retain_fresh(parseGlintoPhotoJson(item));
    else if (std::strcmp(type, "photoset") == 0)
      photoset = Ref<glintoPhotoSet>::retain_fresh(parsePhotoSetJson(item));
    else if (std::strcmp(type, "person") == 0)
      person = Ref<glintoPerson>::retain_fresh(parseGlintoPersonJson(item));
    else if (std::strcmp(type, "group") == 0)
      group = Ref<glintoGroup>::retain_fresh(glintoParseActivityGroup(item));
  }
};

// Takes the events over: they go into the notification, or with the holder when no
// notification can be made.
glintoNotification *make(const char *type, const Subject &subject, List events) noexcept {
  glintoNotification *n = glintoNotification_create(type);
  if (!n) return nullptr;
  glintoNotification_setPhoto(n, subject.photo.get());
  glintoNotification_setPhotoSet(n, subject.photoset.get());
  glintoNotification_setPerson(n, subject.person.get());
  glintoNotification_setGroup(n, subject.group.get());
  glintoNotification_setEvents(n, events.release());
  return n;
}

bool is_invitation(const char *type, const GlintoEventList *events) noexcept {
  if (std::strcmp(type, "photo") != 0 || GlintoEventList_length(events) == 0) return false;
  const char *first = glintoEvent_getType(GlintoEventList_get(events, 0));
  return first && std::strcmp(first, "group_invite") == 0;
}

void add_item(GlintoNotificationList *list, const json_t *item) noexcept {
  const char *type = JSON_getString(item, "type");
  if (!type) return;
  Subject subject(type, item);
  List events(glintoGetEventList(json_object_get(item, "activity")));
  if (!events) return;
  if (is_invitation(type, events.get())) {
    // One notification per invitation, so that each can be accepted or declined alone.
    int32_t count = GlintoEventList_length(events.get());
    for (int32_t i = 0; i < count; i++) {
      glintoEvent *event = GlintoEventList_get(events.get(), i);
      List one(GlintoEventList_create());
      if (!one || GlintoEventList_append(one.get(), event) != 0) continue;
      GlintoNotificationList_append(list, make(type, subject, std::move(one)));
    }
  } else {
    GlintoNotificationList_append(list, make(type, subject, std::move(events)));
  }
}

}  // namespace

extern "C" {

GLINTO_API glintoGroup *glintoParseActivityGroup(const json_t *item) noexcept {
  glinto::model::ParseGuard guard;
  return guard.result(glintoGroup_create(JSON_getString(item, "id"), JSON_getString(item, "name"), nullptr,
                                         JSON_getInteger(item, "iconfarm", -1),
                                         JSON_getGenericInteger(item, "iconserver", -1), -1, -1, -1));
}

GLINTO_API GlintoNotificationList *glintoGetNotificationList(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *items = json_object_get(reply, "items");
  const json_t *rows = json_object_get(items, "item");
  if (!json_is_object(items) || !json_is_array(rows)) return nullptr;
  List list(GlintoNotificationList_create());
  if (!list) return nullptr;
  size_t index;
  const json_t *item;
  json_array_foreach(rows, index, item) add_item(list.get(), item);
  return guard.result(list.release());
}
}
