// Notifications: fields, accessors and the notification list.
#include <glinto/model/activity.h>

#include "model/model.h"

#define GLINTO_NOTIFICATION_FIELDS(F, T)                    \
  F(T, TEXT, Type, type, _, GET)                            \
  F(T, REF, Photo, photo, glintoPhoto, GET_SET)             \
  F(T, REF, PhotoSet, photoSet, glintoPhotoSet, GET_SET)    \
  F(T, REF, Person, person, glintoPerson, GET_SET)          \
  F(T, REF, Group, group, glintoGroup, GET_SET)             \
  F(T, LIST, Events, events, GlintoEventList, GET_SET)

struct glintoNotification {
  nobject header;
  GLINTO_NOTIFICATION_FIELDS(GLINTO_MODEL_MEMBER, glintoNotification)
};

GLINTO_MODEL_TYPE(glintoNotification, GLINTO_NOTIFICATION_FIELDS, glinto::model::TextRule::lenient)
GLINTO_MODEL_ACCESSORS(glintoNotification, GLINTO_NOTIFICATION_FIELDS)
GLINTO_MODEL_LIFECYCLE(glintoNotification)
GLINTO_MODEL_LIST_FIXED(GlintoNotificationList, glintoNotification, 16)

extern "C" GLINTO_API glintoNotification *glintoNotification_create(const char *type) noexcept {
  if (!type) return nullptr;
  glinto::model::Object<glintoNotification> notification(glinto::model::make<glintoNotification>());
  if (!notification || !glinto::model::store_text(notification.get(), &glintoNotification::type, type))
    return nullptr;
  return notification.release();
}
