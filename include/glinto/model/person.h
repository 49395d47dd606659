/* Persons (members of the service) and their lists. */
#ifndef GLINTO_MODEL_PERSON_H
#define GLINTO_MODEL_PERSON_H

#include <stdint.h>
#include <jansson.h>
#include <glinto/export.h>
#include <glinto/support/array.h>

GLINTO_BEGIN_DECLS

/* A member: identity, names, icons, profile texts, photo statistics and the
 * relationship flags between the member and the caller. Integers are -1 and the
 * first date 0 when not given; texts are null. */
typedef struct glintoPerson glintoPerson;
typedef NArray glintoPersonList;

/* Null when the nsid is null or empty. */
GLINTO_API glintoPerson *glintoPerson_create(const char *nsid) GLINTO_NOEXCEPT;
GLINTO_API glintoPerson *glintoPerson_retain(glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_release(glintoPerson *person) GLINTO_NOEXCEPT;
/* Null when any copy fails. */
GLINTO_API glintoPerson *glintoPerson_copy(const glintoPerson *person) GLINTO_NOEXCEPT;
/* Fills what target does not know from source; both need the same nsid, else -1 and
 * no change. -1 also when a copy failed (what merged stays merged). */
GLINTO_API int32_t glintoPerson_merge(glintoPerson *target, const glintoPerson *source) GLINTO_NOEXCEPT;

/* Generated from src/model/fields/person.def. */
/* Text setters copy (null clears) and return -1 when the copy fails, leaving the
 * field null. The nsid setter takes any text, null included. Getters of a null
 * person give -1, 0 for the first date and null for texts. */
GLINTO_API int32_t glintoPerson_getAlbumsCount(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setAlbumsCount(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_getCoverPhotoFarm(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setCoverPhotoFarm(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_getCoverPhotoServer(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setCoverPhotoServer(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getCoverPhotoUrl(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setCoverPhotoUrl(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getDescription(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setDescription(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_getFavoritesCount(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setFavoritesCount(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_getFollower(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setFollower(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_getFollowing(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setFollowing(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getGender(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setGender(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_getGroupsAdminCount(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setGroupsAdminCount(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_getGroupsCount(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setGroupsCount(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_getIconFarm(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setIconFarm(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_getIconServer(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setIconServer(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getIconUrlDefault(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setIconUrlDefault(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getIconUrlLarge(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setIconUrlLarge(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getIconUrlMedium(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setIconUrlMedium(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getIconUrlRetina(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setIconUrlRetina(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getIconUrlSmall(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setIconUrlSmall(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_getIsContact(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setIsContact(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_getIsFamily(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setIsFamily(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_getIsFriend(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setIsFriend(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_getIsIgnored(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setIsIgnored(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_getIsPro(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setIsPro(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getLocation(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setLocation(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getNsid(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setNsid(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_getPhotosCount(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setPhotosCount(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int64_t glintoPerson_getPhotosFirstDate(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setPhotosFirstDate(glintoPerson *person, int64_t value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getPhotosFirstDateTaken(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setPhotosFirstDateTaken(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_getPhotosViews(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setPhotosViews(glintoPerson *person, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getRealName(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setRealName(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getTimeZoneLabel(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setTimeZoneLabel(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getTimeZoneOffset(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setTimeZoneOffset(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getUserName(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setUserName(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getWebsiteName(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setWebsiteName(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPerson_getWebsiteUrl(const glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPerson_setWebsiteUrl(glintoPerson *person, const char *value) GLINTO_NOEXCEPT;

GLINTO_API glintoPersonList *glintoPersonList_create(int32_t capacity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPersonList_release(glintoPersonList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPersonList_length(const glintoPersonList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPersonList_append(glintoPersonList *list, glintoPerson *person) GLINTO_NOEXCEPT;
GLINTO_API glintoPerson *glintoPersonList_get(const glintoPersonList *list, int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoPerson *glintoPersonList_detach(glintoPersonList *list, int32_t index) GLINTO_NOEXCEPT;

/* One person object of a reply; null without "nsid" or "id". */
GLINTO_API glintoPerson *parseGlintoPersonJson(const json_t *object) GLINTO_NOEXCEPT;
/* The reply's "person", else its "user". */
GLINTO_API glintoPerson *glintoParsePerson(const json_t *reply) GLINTO_NOEXCEPT;
/* The reply's "user": nsid from "id", user name from "username" "_content". */
GLINTO_API glintoPerson *glintoGetUser(const json_t *reply) GLINTO_NOEXCEPT;
/* One entry per element that parses; a value that is not an array gives an empty list. */
GLINTO_API glintoPersonList *parseGlintoPersonListJson(const json_t *array) GLINTO_NOEXCEPT;
/* People, contact and member list replies; null when none of their shapes is there. */
GLINTO_API glintoPersonList *glintoParsePersonList(const json_t *reply) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
