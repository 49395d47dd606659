/* Activity items and composites, events, notifications and photo contexts. */
#ifndef GLINTO_MODEL_ACTIVITY_H
#define GLINTO_MODEL_ACTIVITY_H

#include <stdint.h>
#include <jansson.h>
#include <glinto/export.h>
#include <glinto/support/array.h>
#include <glinto/model/group.h>
#include <glinto/model/person.h>
#include <glinto/model/photo.h>
#include <glinto/model/photoset.h>

GLINTO_BEGIN_DECLS

/* One item of the activity feed: a batch of a member's recent photos. */
typedef struct glintoActivity glintoActivity;
typedef NArray GlintoActivityList;

/* Takes the photo-id list over (an NArray of texts whose element release function frees
 * them, as Nmem_free does). Null when the owner or the list is null, or when a copy
 * fails; the list then stays with the caller. */
GLINTO_API glintoActivity *glintoActivity_create(const char *ownerId, int32_t count, int32_t recommended,
                                                 const char *batchId, int64_t time, NArray *photoIds) GLINTO_NOEXCEPT;
GLINTO_API glintoActivity *glintoActivity_retain(glintoActivity *activity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoActivity_release(glintoActivity *activity) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/activity.def. */
/* Getters: texts and the id list are borrowed. A null activity gives null, -1 for the
 * count and the recommended flag, 0 for the time. */
GLINTO_API const char *glintoActivity_getOwnerId(const glintoActivity *activity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoActivity_getCount(const glintoActivity *activity) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoActivity_getBatchId(const glintoActivity *activity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoActivity_getRecommended(const glintoActivity *activity) GLINTO_NOEXCEPT;
GLINTO_API int64_t glintoActivity_getTime(const glintoActivity *activity) GLINTO_NOEXCEPT;
GLINTO_API NArray *glintoActivity_getPhotoIds(const glintoActivity *activity) GLINTO_NOEXCEPT;

GLINTO_API GlintoActivityList *GlintoActivityList_create(void) GLINTO_NOEXCEPT;
GLINTO_API int32_t GlintoActivityList_release(GlintoActivityList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t GlintoActivityList_length(const GlintoActivityList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t GlintoActivityList_append(GlintoActivityList *list, glintoActivity *activity) GLINTO_NOEXCEPT;
GLINTO_API glintoActivity *GlintoActivityList_get(const GlintoActivityList *list, int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoActivity *GlintoActivityList_detach(GlintoActivityList *list, int32_t index) GLINTO_NOEXCEPT;

/* An activity feed: its items, the owners of the items and every photo of every item,
 * in feed order. It owns the three lists. */
typedef struct glintoActivityComposite glintoActivityComposite;

/* Takes the three lists over as given (any may be null). Null only when memory runs out,
 * and then the lists stay with the caller. */
GLINTO_API glintoActivityComposite *glintoActivityComposite_create(GlintoActivityList *activities,
                                                                   glintoPersonList *persons,
                                                                   glintoPhotoList *photos) GLINTO_NOEXCEPT;
GLINTO_API glintoActivityComposite *glintoActivityComposite_retain(glintoActivityComposite *composite) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoActivityComposite_release(glintoActivityComposite *composite) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/activity_composite.def. */
GLINTO_API GlintoActivityList *glintoActivityComposite_getActivityList(const glintoActivityComposite *composite)
    GLINTO_NOEXCEPT;
GLINTO_API glintoPersonList *glintoActivityComposite_getPersonList(const glintoActivityComposite *composite)
    GLINTO_NOEXCEPT;
GLINTO_API glintoPhotoList *glintoActivityComposite_getPhotoList(const glintoActivityComposite *composite)
    GLINTO_NOEXCEPT;

/* The feed of an activity reply ("photos" "photo"), or null when the reply is malformed:
 * an item without an owner or without photos fails the whole reply. */
GLINTO_API glintoActivityComposite *glintoGetActivityComposite(const json_t *reply) GLINTO_NOEXCEPT;

/* One event of a notification: who did what (a comment, a fave, an invitation...). */
typedef struct glintoEvent glintoEvent;
typedef NArray GlintoEventList;

/* The three texts must be non-null (they may be empty); every other field starts at
 * null or 0. Null too when memory runs out. */
GLINTO_API glintoEvent *glintoEvent_create(const char *type, const char *user, const char *userName) GLINTO_NOEXCEPT;
GLINTO_API glintoEvent *glintoEvent_retain(glintoEvent *event) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEvent_release(glintoEvent *event) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/event.def, but for those written in src/model/event.cpp. */
/* Text setters (copies; null clears): 0, or -1 for a null event; the group id and group
 * name setters also give -1 when the copy fails. */
GLINTO_API int32_t glintoEvent_setRealname(glintoEvent *event, const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEvent_setContent(glintoEvent *event, const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEvent_setCommentid(glintoEvent *event, const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEvent_setPerson(glintoEvent *event, const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEvent_setPersonname(glintoEvent *event, const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEvent_setService(glintoEvent *event, const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEvent_setGroupid(glintoEvent *event, const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEvent_setGroupname(glintoEvent *event, const char *value) GLINTO_NOEXCEPT;
/* Note the order: farm, then server. */
GLINTO_API int32_t glintoEvent_setIconfarm(glintoEvent *event, int32_t iconFarm, int32_t iconServer) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEvent_setDateadded(glintoEvent *event, int64_t dateAdded) GLINTO_NOEXCEPT;
/* Getters: texts are borrowed. A null event gives null, 0 for the icon and the date. */
GLINTO_API const char *glintoEvent_getType(const glintoEvent *event) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEvent_getUser(const glintoEvent *event) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEvent_getUsername(const glintoEvent *event) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEvent_getRealname(const glintoEvent *event) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEvent_getContent(const glintoEvent *event) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEvent_getCommentid(const glintoEvent *event) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEvent_getPerson(const glintoEvent *event) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEvent_getPersonname(const glintoEvent *event) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEvent_getService(const glintoEvent *event) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEvent_getGroupid(const glintoEvent *event) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoEvent_getGroupname(const glintoEvent *event) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEvent_getIconserver(const glintoEvent *event) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoEvent_getIconfarm(const glintoEvent *event) GLINTO_NOEXCEPT;
GLINTO_API int64_t glintoEvent_getDateadded(const glintoEvent *event) GLINTO_NOEXCEPT;

/* One event object, or null when it lacks "type", "user" or "username". */
GLINTO_API glintoEvent *parseGlintoEventJson(const json_t *object) GLINTO_NOEXCEPT;
/* The events of a notification item's "activity" object (which may be null): an empty
 * list when it has no "event" array; null only when memory runs out. */
GLINTO_API GlintoEventList *glintoGetEventList(const json_t *activity) GLINTO_NOEXCEPT;

GLINTO_API GlintoEventList *GlintoEventList_create(void) GLINTO_NOEXCEPT;
GLINTO_API int32_t GlintoEventList_release(GlintoEventList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t GlintoEventList_length(const GlintoEventList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t GlintoEventList_append(GlintoEventList *list, glintoEvent *event) GLINTO_NOEXCEPT;
GLINTO_API glintoEvent *GlintoEventList_get(const GlintoEventList *list, int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoEvent *GlintoEventList_detach(GlintoEventList *list, int32_t index) GLINTO_NOEXCEPT;

/* A notification: what happened (its events) to a photo, photoset, person or group. */
typedef struct glintoNotification glintoNotification;
typedef NArray GlintoNotificationList;

/* Null when the type is null or memory runs out. */
GLINTO_API glintoNotification *glintoNotification_create(const char *type) GLINTO_NOEXCEPT;
GLINTO_API glintoNotification *glintoNotification_retain(glintoNotification *notification) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoNotification_release(glintoNotification *notification) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/notification.def. */
/* Object setters (retain the new, release the old) and the events list setter (the
 * notification takes the list over): 0, or -1 for a null notification. */
GLINTO_API int32_t glintoNotification_setPhoto(glintoNotification *notification, glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoNotification_setPhotoSet(glintoNotification *notification,
                                                  glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoNotification_setPerson(glintoNotification *notification, glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoNotification_setGroup(glintoNotification *notification, glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoNotification_setEvents(glintoNotification *notification,
                                                GlintoEventList *events) GLINTO_NOEXCEPT;
/* Getters (borrowed); null for a null notification. */
GLINTO_API const char *glintoNotification_getType(const glintoNotification *notification) GLINTO_NOEXCEPT;
GLINTO_API glintoPhoto *glintoNotification_getPhoto(const glintoNotification *notification) GLINTO_NOEXCEPT;
GLINTO_API glintoPhotoSet *glintoNotification_getPhotoSet(const glintoNotification *notification) GLINTO_NOEXCEPT;
GLINTO_API glintoPerson *glintoNotification_getPerson(const glintoNotification *notification) GLINTO_NOEXCEPT;
GLINTO_API glintoGroup *glintoNotification_getGroup(const glintoNotification *notification) GLINTO_NOEXCEPT;
GLINTO_API GlintoEventList *glintoNotification_getEvents(const glintoNotification *notification) GLINTO_NOEXCEPT;

/* The notifications of a notification reply ("items" "item"), or null when the reply is
 * malformed. A photo item whose first event is a group invitation gives one notification
 * per event, all sharing the item's subject. */
GLINTO_API GlintoNotificationList *glintoGetNotificationList(const json_t *reply) GLINTO_NOEXCEPT;
/* The group of a notification item: "id", "name", "iconfarm", "iconserver"; its counts
 * are -1. Null without an id. */
GLINTO_API glintoGroup *glintoParseActivityGroup(const json_t *item) GLINTO_NOEXCEPT;

GLINTO_API GlintoNotificationList *GlintoNotificationList_create(void) GLINTO_NOEXCEPT;
GLINTO_API int32_t GlintoNotificationList_release(GlintoNotificationList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t GlintoNotificationList_length(const GlintoNotificationList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t GlintoNotificationList_append(GlintoNotificationList *list,
                                                 glintoNotification *notification) GLINTO_NOEXCEPT;
GLINTO_API glintoNotification *GlintoNotificationList_get(const GlintoNotificationList *list,
                                                          int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoNotification *GlintoNotificationList_detach(GlintoNotificationList *list,
                                                             int32_t index) GLINTO_NOEXCEPT;

/* The photosets and groups a photo belongs to. It owns both lists. */
typedef struct glintoPhotoContext glintoPhotoContext;

/* Takes both lists over as given (either may be null). Null only when memory runs out,
 * and then the lists stay with the caller. */
GLINTO_API glintoPhotoContext *glintoPhotoContext_create(glintoPhotoSetList *photosets,
                                                         glintoGroupList *groups) GLINTO_NOEXCEPT;
GLINTO_API glintoPhotoContext *glintoPhotoContext_retain(glintoPhotoContext *context) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoContext_release(glintoPhotoContext *context) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/photo_context.def. */
GLINTO_API glintoPhotoSetList *glintoPhotoContext_getPhotoSetList(const glintoPhotoContext *context) GLINTO_NOEXCEPT;
GLINTO_API glintoGroupList *glintoPhotoContext_getGroupList(const glintoPhotoContext *context) GLINTO_NOEXCEPT;

/* The context of a photo-contexts reply ("set" and "pool"); either list may be null when
 * its member is malformed. Null only when memory runs out. */
GLINTO_API glintoPhotoContext *glintoGetPhotoContext(const json_t *reply) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
