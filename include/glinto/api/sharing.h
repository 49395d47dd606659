/* Request builders: sharing and guest passes, push registration, preferences, the profile
 * and cover photo, place suggestions, experiment flags, short addresses, and the service's
 * own method catalogue.
 *
 * "Required" arguments that are null make a builder return null without sending anything;
 * "required, non-empty" ones do so for an empty text too. Optional texts are sent only when
 * non-null; flags go out as "1" (non-zero) or "0"; integers as decimal text, unchecked. */
#ifndef GLINTO_API_SHARING_H
#define GLINTO_API_SHARING_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/client/call.h>

GLINTO_BEGIN_DECLS

/* The kind of item a sharing call names, which picks the parameter its id travels in:
 * "photo_id", "set_id" or "group_id". Any other kind makes the builder return null. */
#define GLINTO_SHARE_PHOTO 0
#define GLINTO_SHARE_SET 1
#define GLINTO_SHARE_GROUP 2

/* ---- Sharing and guest passes ---- */

/* "glinto.sharing.canShare": item id required, owner id optional. Reply: glintoGetServiceList. */
GLINTO_API httprequest *glintoCanShare(glintoEnv *env, const char *itemId, const char *ownerId, int32_t itemKind,
                                       glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.sharing.post": service id, item id and owner id optional (without an item, the
 * caller's photostream); title and message sent only when non-empty. Reply: status. */
GLINTO_API httprequest *glintoSharePostToService(glintoEnv *env, int32_t serviceTypeId, const char *serviceId,
                                                 const char *itemId, const char *ownerId, const char *title,
                                                 const char *message, int32_t itemKind, glintoUserCallback callback,
                                                 void *userData) GLINTO_NOEXCEPT;
/* "glinto.sharing.post" of a photoset, with the guest passes that open its family, friends and
 * private photos (the three flags always sent). Reply: status. */
GLINTO_API httprequest *glintoShareAlbumPostToService(glintoEnv *env, int32_t serviceTypeId, const char *serviceId,
                                                      const char *setId, const char *ownerId, const char *title,
                                                      const char *message, int32_t familyFlag, int32_t friendsFlag,
                                                      int32_t privateFlag, glintoUserCallback callback,
                                                      void *userData) GLINTO_NOEXCEPT;
/* "glinto.sharing.connect": callback URL required. Reply: glintoGetServiceConnectUrl. */
GLINTO_API httprequest *glintoShareConnectService(glintoEnv *env, int32_t serviceTypeId, const char *callbackUrl,
                                                  glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.sharing.getServices", with no parameters. Reply: glintoGetServiceList. */
GLINTO_API httprequest *glintoGetShareServices(glintoEnv *env, glintoUserCallback callback,
                                               void *userData) GLINTO_NOEXCEPT;
/* "glinto.sharing.setToken": the other service's token (required), which is not kept.
 * Reply: status. */
GLINTO_API httprequest *glintoSetSharingToken(glintoEnv *env, int32_t serviceTypeId, const char *token,
                                              glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.sharing.createGuestpass" for a photo (required). Reply: glintoGetServiceConnectUrl. */
GLINTO_API httprequest *glintoGuestPassForPhoto(glintoEnv *env, const char *photoId, glintoUserCallback callback,
                                                void *userData) GLINTO_NOEXCEPT;
/* "glinto.sharing.createGuestpass" for a photoset (required), opening the kinds of its
 * non-public photos the flags name. Reply: glintoGetServiceConnectUrl. */
GLINTO_API httprequest *glintoGuestPassForAlbum(glintoEnv *env, const char *setId, int32_t familyFlag,
                                                int32_t friendFlag, int32_t privateFlag, glintoUserCallback callback,
                                                void *userData) GLINTO_NOEXCEPT;
/* "glinto.guestpass.getInfo": owner and code required, non-empty. Reply: glintoParseGuestPassInfo. */
GLINTO_API httprequest *glintoGetGuestPassInfo(glintoEnv *env, const char *guestPassOwner, const char *guestPassCode,
                                               glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.urls.shortenFor": item type ("photo", "photoset", ...) and id required.
 * Reply: glintoGetServiceConnectUrl. */
GLINTO_API httprequest *glintoGetShortUrl(glintoEnv *env, const char *itemType, const char *itemId,
                                          glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;

/* ---- Push registration ---- */

/* "glinto.push.android.register": consumer URI and version required. Reply: status. */
GLINTO_API httprequest *glintoRegisterForPush(glintoEnv *env, const char *consumerUri, const char *version,
                                              glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.push.android.unregister": consumer URI required. Reply: status. */
GLINTO_API httprequest *glintoUnregisterForPush(glintoEnv *env, const char *consumerUri, glintoUserCallback callback,
                                                void *userData) GLINTO_NOEXCEPT;

/* ---- Preferences: setters reply with a status, getters with their glintoParseUserPrefs* ---- */

GLINTO_API httprequest *glintoSetPrefsGeoPerms(glintoEnv *env, int32_t importExif, int32_t geoPerms,
                                               glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
GLINTO_API httprequest *glintoSetPrefsPrivacy(glintoEnv *env, int32_t privacy, glintoUserCallback callback,
                                              void *userData) GLINTO_NOEXCEPT;
GLINTO_API httprequest *glintoSetPrefsSafeSearch(glintoEnv *env, int32_t safeSearch, glintoUserCallback callback,
                                                 void *userData) GLINTO_NOEXCEPT;
GLINTO_API httprequest *glintoSetPrefsSafetyLevel(glintoEnv *env, int32_t safetyLevel, glintoUserCallback callback,
                                                  void *userData) GLINTO_NOEXCEPT;
GLINTO_API httprequest *glintoGetUserPrefsGeoPerms(glintoEnv *env, glintoUserCallback callback,
                                                   void *userData) GLINTO_NOEXCEPT;
GLINTO_API httprequest *glintoGetUserPrefsPrivacy(glintoEnv *env, glintoUserCallback callback,
                                                  void *userData) GLINTO_NOEXCEPT;
GLINTO_API httprequest *glintoGetUserPrefsSafetyLevel(glintoEnv *env, glintoUserCallback callback,
                                                      void *userData) GLINTO_NOEXCEPT;
GLINTO_API httprequest *glintoGetUserPrefsSafeSearch(glintoEnv *env, glintoUserCallback callback,
                                                     void *userData) GLINTO_NOEXCEPT;

/* ---- Profile, cover, places and experiments ---- */

/* "glinto.profile.setProfile", as a form post: each text sent only when given. Reply: status. */
GLINTO_API httprequest *glintoSetProfile(glintoEnv *env, const char *websiteUrl, const char *websiteName,
                                         const char *description, glintoUserCallback callback,
                                         void *userData) GLINTO_NOEXCEPT;
/* "glinto.coverphoto.setAccountCover", as a form post: photo id required, non-empty, and the
 * crop rectangle within the photo. Reply: status. */
GLINTO_API httprequest *glintoSetAccountCover(glintoEnv *env, const char *photoId, int32_t x, int32_t y, int32_t width,
                                              int32_t height, glintoUserCallback callback,
                                              void *userData) GLINTO_NOEXCEPT;
/* "glinto.geocode.getSuggestions": places near a point (six decimals). Reply: glintoParseLocationList. */
GLINTO_API httprequest *glintoGetGeocodeSuggestions(glintoEnv *env, double latitude, double longitude, int32_t accuracy,
                                                    int32_t venues, int32_t safe, int32_t limit,
                                                    glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.people.getFlagsForBuckets" of the ads experiment. Reply: glintoParseExperiment. */
GLINTO_API httprequest *glintoGetExperiments(glintoEnv *env, glintoUserCallback callback,
                                             void *userData) GLINTO_NOEXCEPT;

/* ---- Method reflection (diagnostics) ----
 * The replies are printed, not handed to a caller: the method names, sorted, to standard
 * output as "Method #<n>: <name>" (and each method's description is then fetched as by
 * glinto_getMethodInfo); a method's description, arguments and errors to standard error. */
GLINTO_API httprequest *glinto_getMethods(glintoEnv *env) GLINTO_NOEXCEPT;
GLINTO_API httprequest *glinto_getMethodInfo(glintoEnv *env, const char *methodName) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
