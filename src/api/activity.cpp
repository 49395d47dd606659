// Builders of the caller's feeds: the contacts' activity and the notification feed.
#include <glinto/api/activity.h>

#include "api/builder.h"

using namespace glinto::api;

extern "C" {

// Paging goes out as Int, so page and perPage reach the service exactly as given, 0 or a negative
// included. No part here can refuse the call.
GLINTO_API httprequest *glintoActivityContactsPhotos(glintoEnv *env, int32_t page, int32_t perPage,
                                                     glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.activity.getContactsPhotos", get(), callback, userData, Int{"per_page", perPage},
              Int{"page", page}, Text{"extras", kDefaultExtras});
}

GLINTO_API httprequest *glintoActivityRecentByType(glintoEnv *env, int32_t page, int32_t perPage, int32_t perObject,
                                                   glintoUserCallback callback, void *userData) noexcept {
  // The notification feed asks for its own set of extras, not the photo-row set used above.
  // per_object goes last, also unclamped.
  return send(env, "glinto.activity.recentByType", get(), callback, userData, Int{"per_page", perPage},
              Int{"page", page}, Text{"extras", kNotificationExtras}, Int{"per_object", perObject});
}

}  // extern "C"
