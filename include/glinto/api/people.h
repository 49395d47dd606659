/* Request builders: people, contacts and groups.
 *
 * "Required" arguments that are null make a builder return null without sending anything;
 * "required, non-empty" ones do so for an empty text too. Optional texts are sent only when
 * non-null; flags go out as "1" (non-zero) or "0". Page and per page are sent as given unless
 * the builder says "clamped" (0 or below is sent as 1). The reply each builder's comment names
 * is read with that model parser; "status" means only the reply's status matters. */
#ifndef GLINTO_API_PEOPLE_H
#define GLINTO_API_PEOPLE_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/client/call.h>

GLINTO_BEGIN_DECLS

/* ---- People ---- */

/* "glinto.people.getInfo": user id required, non-empty. Reply: glintoParsePerson. */
GLINTO_API httprequest *glintoGetPerson(glintoEnv *env, const char *userId, glintoUserCallback callback,
                                        void *userData) GLINTO_NOEXCEPT;
/* "glinto.people.search": user name required, non-empty; user id, sort and extras optional;
 * 30 s low-speed time. Reply: glintoParsePersonList. */
GLINTO_API httprequest *glintoGetPersonListBySearch(glintoEnv *env, const char *userName, int32_t exact, int32_t page,
                                                    int32_t perPage, const char *userId, const char *sort,
                                                    const char *extras, glintoUserCallback callback,
                                                    void *userData) GLINTO_NOEXCEPT;
/* "glinto.urls.lookupUser": the profile address (required). Reply: glintoParsePerson. */
GLINTO_API httprequest *glintoLookupUser(glintoEnv *env, const char *url, glintoUserCallback callback,
                                         void *userData) GLINTO_NOEXCEPT;
/* "glinto.photos.people.getList": the members marked in a photo (photo id required); page and
 * per page clamped. Reply: glintoParsePersonList. */
GLINTO_API httprequest *glintoGetPeopleTagList(glintoEnv *env, const char *photoId, int32_t page, int32_t perPage,
                                               glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.people.getGroups": user id required; by group name. Reply: glintoParseGroupList. */
GLINTO_API httprequest *glintoGetGroups(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                        glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.people.getPublicGroups": user id required. Reply: glintoParseGroupList. */
GLINTO_API httprequest *glintoGetPublicGroups(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                              glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;

/* ---- Contacts ---- */

/* "glinto.contacts.getList": the caller's contacts; page and per page clamped.
 * Reply: glintoParsePersonList. */
GLINTO_API httprequest *glintoContacts(glintoEnv *env, int32_t page, int32_t perPage, glintoUserCallback callback,
                                       void *userData) GLINTO_NOEXCEPT;
/* "glinto.contacts.getPublicList": user id required. Reply: glintoParsePersonList. */
GLINTO_API httprequest *glintoPublicContacts(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                             glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.contacts.getReverseList": who has the member as a contact; user id required.
 * Reply: glintoParsePersonList. */
GLINTO_API httprequest *glintoGetFollowers(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                           glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.contacts.add": user id required. Reply: glintoParsePerson. */
GLINTO_API httprequest *glintoAddContact(glintoEnv *env, const char *userId, int32_t friendFlag, int32_t familyFlag,
                                         int32_t silentFlag, glintoUserCallback callback,
                                         void *userData) GLINTO_NOEXCEPT;
/* "glinto.contacts.edit": user id required. Reply: glintoParsePerson. */
GLINTO_API httprequest *glintoEditContact(glintoEnv *env, const char *userId, int32_t friendFlag, int32_t familyFlag,
                                          glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.contacts.remove": user id required. Reply: glintoParsePerson. */
GLINTO_API httprequest *glintoRemoveContact(glintoEnv *env, const char *userId, glintoUserCallback callback,
                                            void *userData) GLINTO_NOEXCEPT;
/* "glinto.contacts.block", "glinto.contacts.unblock": user id required. Reply: status. */
GLINTO_API httprequest *glintoBlockContact(glintoEnv *env, const char *userId, glintoUserCallback callback,
                                           void *userData) GLINTO_NOEXCEPT;
GLINTO_API httprequest *glintoUnblockContact(glintoEnv *env, const char *userId, glintoUserCallback callback,
                                             void *userData) GLINTO_NOEXCEPT;
/* "glinto.contacts.import.progress": the members found by the last import from a service
 * (required, non-empty). Reply: glintoParsePersonList and glintoGetImportRemainingCount. */
GLINTO_API httprequest *glintoGetImportContacts(glintoEnv *env, const char *service, glintoUserCallback callback,
                                                void *userData) GLINTO_NOEXCEPT;
/* "glinto.contacts.import.email", as a form post: the addresses and names (both required) as
 * the caller prepared them. Reply: as glintoGetImportContacts. */
GLINTO_API httprequest *glintoImportEmailContacts(glintoEnv *env, const char *emails, const char *names, int32_t async,
                                                  glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.contacts.import.facebook": the other network's access token is optional and is not
 * kept. Reply: as glintoGetImportContacts. */
GLINTO_API httprequest *glintoImportFacebookContacts(glintoEnv *env, const char *accessToken, int32_t async,
                                                     int32_t lite, int32_t checkBlacklist, glintoUserCallback callback,
                                                     void *userData) GLINTO_NOEXCEPT;
/* "glinto.contacts.import.twitter". Reply: as glintoGetImportContacts. */
GLINTO_API httprequest *glintoImportTwitterContacts(glintoEnv *env, int32_t async, glintoUserCallback callback,
                                                    void *userData) GLINTO_NOEXCEPT;

/* ---- Groups ---- */

/* "glinto.groups.search": text required, non-empty; user id optional; safe search always
 * sent; 30 s low-speed time. Reply: glintoParseGroupList. */
GLINTO_API httprequest *glintoGetGroupListBySearch(glintoEnv *env, const char *text, int32_t page, int32_t perPage,
                                                   const char *userId, int32_t safeSearch, glintoUserCallback callback,
                                                   void *userData) GLINTO_NOEXCEPT;
/* "glinto.groups.getInfo": group id required, language optional. Reply: glintoGetGroup. */
GLINTO_API httprequest *glintoGroupGetInfo(glintoEnv *env, const char *groupId, const char *language,
                                           glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.urls.lookupGroup": the group address (required). Reply: glintoGetGroup. */
GLINTO_API httprequest *glintoLookupGroup(glintoEnv *env, const char *url, glintoUserCallback callback,
                                          void *userData) GLINTO_NOEXCEPT;
/* "glinto.groups.members.getList": group id required, non-empty. Reply: glintoParsePersonList. */
GLINTO_API httprequest *glintoGetMembers(glintoEnv *env, const char *groupId, int32_t page, int32_t perPage,
                                         glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.groups.recommendations". Reply: glintoParseGroupList. */
GLINTO_API httprequest *glintoGetRecommendedGroups(glintoEnv *env, int32_t page, int32_t perPage,
                                                   glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.groups.pools.add" of one photo: both ids required. Reply: status. */
GLINTO_API httprequest *glintoAddPhotoToGroupsPool(glintoEnv *env, const char *photoId, const char *groupId,
                                                   glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.groups.pools.add" of comma-separated photo ids: both arguments required, non-empty.
 * Reply: glintoParseErrorInfoList (the photos that could not be added, by reason). */
GLINTO_API httprequest *glintoGetAddPhotosToGroup(glintoEnv *env, const char *groupId, const char *photoIds,
                                                  glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.groups.pools.remove": both ids required. Reply: status. */
GLINTO_API httprequest *glintoRemovePhotoToGroupsPool(glintoEnv *env, const char *photoId, const char *groupId,
                                                      glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.groups.join", as a form post: group id required, non-empty. Reply: status. */
GLINTO_API httprequest *glintoSetGroupJoin(glintoEnv *env, const char *groupId, int32_t acceptRules,
                                           glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.groups.joinRequest", as a form post: group id and message required, non-empty.
 * Reply: status. */
GLINTO_API httprequest *glintoSetGroupJoinRequest(glintoEnv *env, const char *groupId, int32_t acceptRules,
                                                  const char *message, glintoUserCallback callback,
                                                  void *userData) GLINTO_NOEXCEPT;
/* "glinto.groups.leave", as a form post: group id required, non-empty. Reply: status. */
GLINTO_API httprequest *glintoSetGroupLeave(glintoEnv *env, const char *groupId, int32_t deletePhotos,
                                            int32_t confirmLeave, glintoUserCallback callback,
                                            void *userData) GLINTO_NOEXCEPT;
/* "glinto.groups.invite.photo.invite": both ids required, non-empty. Reply: status. */
GLINTO_API httprequest *glintoSetInvitePhotoToGroup(glintoEnv *env, const char *groupId, const char *photoId,
                                                    glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.groups.invite.photo.accept", "...decline": the invitation of a photo by a member
 * (all three ids required, non-empty). Reply: status. */
GLINTO_API httprequest *glintoSetInvitePhotoToGroupAccept(glintoEnv *env, const char *groupId, const char *photoId,
                                                          const char *userId, glintoUserCallback callback,
                                                          void *userData) GLINTO_NOEXCEPT;
GLINTO_API httprequest *glintoSetInvitePhotoToGroupDecline(glintoEnv *env, const char *groupId, const char *photoId,
                                                           const char *userId, glintoUserCallback callback,
                                                           void *userData) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
