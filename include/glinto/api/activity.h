/* Request builders of the caller's feeds: the contacts' activity and the notification feed
 * (the photos of one activity batch: glintoActivityBatchPhotos). Page and per page are sent
 * as given. */
#ifndef GLINTO_API_ACTIVITY_H
#define GLINTO_API_ACTIVITY_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/client/call.h>

GLINTO_BEGIN_DECLS

/* "glinto.activity.getContactsPhotos". Reply: glintoGetActivityComposite. */
GLINTO_API httprequest *glintoActivityContactsPhotos(glintoEnv *env, int32_t page, int32_t perPage,
                                                     glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.activity.recentByType": per object passed through as given.
 * Reply: glintoGetNotificationList. */
GLINTO_API httprequest *glintoActivityRecentByType(glintoEnv *env, int32_t page, int32_t perPage, int32_t perObject,
                                                   glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
