// Notifications: fields, accessors and the notification list.
#include <glinto/model/activity.h>

#include "model/model.h"

// The three macros here are the parameters of model_type.h, so they must be defined before its
// include below.
#define GLINTO_MODEL_T glintoNotification
#define GLINTO_MODEL_FIELDS "model/fields/notification.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoNotification)
GLINTO_MODEL_LIST_FIXED(GlintoNotificationList, glintoNotification, 16)

extern "C" GLINTO_API glintoNotification *glintoNotification_create(const char *type) noexcept {
  if (!type) return nullptr;
  glinto::model::Object<glintoNotification> notification(glinto::model::make<glintoNotification>());
  // Until release the holder owns the object, so a failed copy of the type destroys the half-made
  // notification on return.
  if (!notification || !glinto::model::store_text(notification.get(), &glintoNotification::type, type)) return nullptr;
  return notification.release();
}
