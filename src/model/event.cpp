// Events of notifications: fields, accessors and the event list.
#include <glinto/model/activity.h>

#include "model/model.h"

// Creates events and fills in the parts that are set by hand. The create function needs type, user
// and user name, and the setters then add group, icon and date to the finished event. Those
// setters return 0 when done and -1 for a null event.
#define GLINTO_MODEL_T glintoEvent
#define GLINTO_MODEL_FIELDS "model/fields/event.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoEvent)
GLINTO_MODEL_LIST_FIXED(GlintoEventList, glintoEvent, 8)

using glinto::model::store_text;

namespace {

// The group texts are the event's only setters that report a failed copy.
int32_t set_reported(glintoEvent *event, char *glintoEvent::*member, const char *value) noexcept {
  if (!event) return -1;
  // Turns the true or false of the store into the 0 or -1 the setters return.
  return store_text(event, member, value) ? 0 : -1;
}

}  // namespace

extern "C" {

GLINTO_API glintoEvent *glintoEvent_create(const char *type, const char *user, const char *userName) noexcept {
  // Only null is refused; an empty string passes, so a user name of "" still makes an event.
  if (!type || !user || !userName) return nullptr;
  glinto::model::Object<glintoEvent> event(glinto::model::make<glintoEvent>());
  if (!event) return nullptr;
  glintoEvent *e = event.get();
  if (!store_text(e, &glintoEvent::type, type) || !store_text(e, &glintoEvent::user, user) ||
      !store_text(e, &glintoEvent::userName, userName))
    return nullptr;
  return event.release();
}

GLINTO_API int32_t glintoEvent_setGroupid(glintoEvent *event, const char *value) noexcept {
  return set_reported(event, &glintoEvent::groupId, value);
}

GLINTO_API int32_t glintoEvent_setGroupname(glintoEvent *event, const char *value) noexcept {
  return set_reported(event, &glintoEvent::groupName, value);
}

// The farm comes before the server. Both are plain integers, so swapped arguments would compile
// unnoticed.
GLINTO_API int32_t glintoEvent_setIconfarm(glintoEvent *event, int32_t iconFarm, int32_t iconServer) noexcept {
  if (!event) return -1;
  event->iconFarm = iconFarm;
  event->iconServer = iconServer;
  return 0;
}

GLINTO_API int32_t glintoEvent_setDateadded(glintoEvent *event, int64_t dateAdded) noexcept {
  if (!event) return -1;
  event->dateAdded = dateAdded;
  return 0;
}
}
