/* Groups and their lists. */
#ifndef GLINTO_MODEL_GROUP_H
#define GLINTO_MODEL_GROUP_H

#include <stdint.h>
#include <jansson.h>
#include <glinto/export.h>
#include <glinto/support/array.h>
#include <glinto/model/photo.h>

GLINTO_BEGIN_DECLS

/* A group: identity and texts, the caller's roles, the throttle, the kinds of content it
 * accepts, its counts, and (from some list rows) a few of its photos. Every integer field
 * is -1 when not given, every text null. */
typedef struct glintoGroup glintoGroup;
typedef NArray glintoGroupList;

/* Null when the id is null or empty or memory runs out; name and description may be null.
 * Every integer field not given here is -1. */
GLINTO_API glintoGroup *glintoGroup_create(const char *id, const char *name, const char *description, int32_t iconFarm,
                                           int32_t iconServer, int32_t topicCount, int32_t membersCount,
                                           int32_t poolCount) GLINTO_NOEXCEPT;
GLINTO_API glintoGroup *glintoGroup_retain(glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_release(glintoGroup *group) GLINTO_NOEXCEPT;

/* Generated from src/model/fields/group.def, but for those written in src/model/group.cpp. */
/* Setters: 0, or -1 for a null group. Texts are copied (null clears). */
GLINTO_API int32_t glintoGroup_setRules(glintoGroup *group, const char *rules) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_setLanguage(glintoGroup *group, const char *language) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_setCoverPhotoUrl(glintoGroup *group, const char *url) GLINTO_NOEXCEPT;
/* Note the order: admin, member, moderator. */
GLINTO_API int32_t glintoGroup_setRoles(glintoGroup *group, const char *adminRole, const char *memberRole,
                                        const char *moderatorRole) GLINTO_NOEXCEPT;
/* A null mode keeps the mode already stored. */
GLINTO_API int32_t glintoGroup_setThrottleInfo(glintoGroup *group, int32_t count, const char *mode,
                                               int32_t remaining) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_setInfo(glintoGroup *group, int32_t eighteenPlus,
                                       int32_t invitationOnly) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_setAccessInfo(glintoGroup *group, int32_t isAdmin, int32_t isMember,
                                             int32_t isModerator) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_setPrivacy(glintoGroup *group, int32_t privacy, int32_t isPoolModerated) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_setRestrictions(glintoGroup *group, int32_t photosOk, int32_t videosOk, int32_t imagesOk,
                                               int32_t screensOk, int32_t artOk, int32_t safeOk, int32_t moderateOk,
                                               int32_t restrictedOk, int32_t hasGeo) GLINTO_NOEXCEPT;
/* The group takes the list over (the caller must not release it); null clears. */
GLINTO_API int32_t glintoGroup_setPhotos(glintoGroup *group, glintoPhotoList *photos) GLINTO_NOEXCEPT;

/* Generated from src/model/fields/group.def. */
/* Getters: texts, objects and lists are borrowed. A null group gives null, or -1. */
GLINTO_API const char *glintoGroup_getId(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGroup_getName(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGroup_getDescription(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGroup_getRules(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGroup_getLanguage(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGroup_getMemberRole(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGroup_getModeratorRole(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGroup_getAdminRole(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGroup_getThrottleMode(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGroup_getCoverPhotoUrl(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getIconFarm(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getIconServer(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getPrivacy(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getIsPoolModerated(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getIsAdmin(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getIsMember(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getIsModerator(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getEighteenPlus(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getInvitationOnly(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getThrottleCount(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getThrottleRemaining(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getMembersCount(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getPoolCount(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getTopicCount(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getPhotosOk(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getVideosOk(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getImagesOk(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getScreensOk(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getArtOk(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getSafeOk(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getModerateOk(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getRestrictedOk(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroup_getHasGeo(const glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API glintoPhotoList *glintoGroup_getPhotos(const glintoGroup *group) GLINTO_NOEXCEPT;

/* Folds what source knows about the same group (same non-null id) into target, filling
 * only what target lacks: -1 integers, null texts, no photos. -1 and no change when
 * the ids differ; -1 too when a copy failed (what was merged stays merged). */
GLINTO_API int32_t glintoGroup_merge(glintoGroup *target, const glintoGroup *source) GLINTO_NOEXCEPT;

/* The groups of a list reply ("groups" "group", or a photo context's "pool"): null for a
 * malformed reply, an empty list for a reply with neither. */
GLINTO_API glintoGroupList *glintoParseGroupList(const json_t *reply) GLINTO_NOEXCEPT;
/* The group of a group-info reply, or null. */
GLINTO_API glintoGroup *glintoGetGroup(const json_t *reply) GLINTO_NOEXCEPT;

GLINTO_API glintoGroupList *glintoGroupList_create(void) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroupList_release(glintoGroupList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroupList_length(const glintoGroupList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGroupList_append(glintoGroupList *list, glintoGroup *group) GLINTO_NOEXCEPT;
GLINTO_API glintoGroup *glintoGroupList_get(const glintoGroupList *list, int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoGroup *glintoGroupList_detach(glintoGroupList *list, int32_t index) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
