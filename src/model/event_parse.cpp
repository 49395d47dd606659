// Events from the "activity" object of a notification item.
#include <glinto/model/activity.h>

#include "json/members.h"
#include "model/model.h"

extern "C" {

// Builds an event in two steps: the create function decides from type, user and user name whether
// there is an event at all, then the setters add the optional members. Numbers that are missing
// become -1 for the icon and 0 for the date. The setters' results are not looked at here, so one
// that reports -1 does not end the parse.
GLINTO_API glintoEvent *parseGlintoEventJson(const json_t *e) noexcept {
  glinto::model::ParseGuard guard;
  glinto::model::Object<glintoEvent> event(
      glintoEvent_create(JSON_getString(e, "type"), JSON_getString(e, "user"), JSON_getString(e, "username")));
  if (!event) return nullptr;
  glintoEvent *out = event.get();
  glintoEvent_setIconfarm(out, JSON_getGenericInteger(e, "iconfarm", -1), JSON_getGenericInteger(e, "iconserver", -1));
  glintoEvent_setDateadded(out, JSON_getGenericInteger(e, "dateadded", 0));
  glintoEvent_setRealname(out, JSON_getString(e, "realname"));
  glintoEvent_setCommentid(out, JSON_getString(e, "commentid"));
  glintoEvent_setContent(out, JSON_getString(e, "_content"));
  glintoEvent_setPerson(out, JSON_getString(e, "person"));
  glintoEvent_setPersonname(out, JSON_getString(e, "personname"));
  glintoEvent_setService(out, JSON_getString(e, "service"));
  glintoEvent_setGroupid(out, JSON_getString(e, "group_id"));
  glintoEvent_setGroupname(out, JSON_getString(e, "group_name"));
  return guard.result(event.release());
}

GLINTO_API GlintoEventList *glintoGetEventList(const json_t *activity) noexcept {
  glinto::model::ParseGuard guard;
  glinto::model::List list(GlintoEventList_create());
  if (!list) return nullptr;
  const json_t *events = json_object_get(activity, "event");
  // A missing "event" member, or one that is not an array, gives an empty list rather than null.
  if (json_is_array(events)) {
    size_t index;
    const json_t *e;
    json_array_foreach(events, index, e) GlintoEventList_append(list.get(), parseGlintoEventJson(e));
  }
  return guard.result(list.release());
}
}
