/* Request builders that read and change one photo or a batch of photos: information, EXIF,
 * tags, contexts and video streams; title and description, permissions, safety level and
 * location; deleting, flagging for moderation and reporting views.
 *
 * A required argument that is null (for "non-empty" ones also an empty text) makes the builder
 * return null without sending anything. Photo ids of a batch are one comma-separated text;
 * a batch call allows 15 s plus half a second per photo of low-speed time. */
#ifndef GLINTO_API_PHOTOS_H
#define GLINTO_API_PHOTOS_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/client/call.h>

GLINTO_BEGIN_DECLS

/* "glinto.photos.getInfo": photo id required; secret and guest pass optional.
 * Reply: glintoParsePhoto. */
GLINTO_API httprequest *glintoPhotoGetInfo(glintoEnv *env, const char *photoId, const char *secret,
                                           const char *guestPassOwner, const char *guestPassCode,
                                           glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.photos.setMeta": all three required. */
GLINTO_API httprequest *glintoSetPhotoMeta(glintoEnv *env, const char *photoId, const char *title,
                                           const char *description, glintoUserCallback callback,
                                           void *userData) GLINTO_NOEXCEPT;
/* "glinto.photos.setPerms": a permission of -1 is left out. */
GLINTO_API httprequest *glintoSetPhotoPerms(glintoEnv *env, const char *photoIds, int32_t isPublic, int32_t isFriend,
                                            int32_t isFamily, int32_t permComment, int32_t permAddMeta,
                                            glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.photos.setSafetyLevel", as a form post. */
GLINTO_API httprequest *glintoSetPhotoSafetyLevel(glintoEnv *env, const char *photoId, int32_t safetyLevel,
                                                  int32_t hidden, glintoUserCallback callback,
                                                  void *userData) GLINTO_NOEXCEPT;
/* "glinto.photos.geo.setLocation", as a form post; venue and woe id optional. */
GLINTO_API httprequest *glintoSetPhotoLocation(glintoEnv *env, const char *photoId, double latitude, double longitude,
                                               int32_t accuracy, const char *venueId, const char *woeId,
                                               glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.photos.geo.correctLocation", as a form post; photo and venue id required, place
 * and woe id optional. */
GLINTO_API httprequest *glintoSetCorrectPhotoLocation(glintoEnv *env, const char *photoId, const char *placeId,
                                                      const char *woeId, const char *venueId,
                                                      glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.photos.geo.removeLocation", as a form post. */
GLINTO_API httprequest *glintoSetRemovePhotoLocation(glintoEnv *env, const char *photoId, glintoUserCallback callback,
                                                     void *userData) GLINTO_NOEXCEPT;
/* "glinto.photos.delete". */
GLINTO_API httprequest *glintoDeletePhotos(glintoEnv *env, const char *photoIds, glintoUserCallback callback,
                                           void *userData) GLINTO_NOEXCEPT;
/* "glinto.moderation.flagPhoto". */
GLINTO_API httprequest *glintoSetFlagPhoto(glintoEnv *env, const char *photoId, glintoUserCallback callback,
                                           void *userData) GLINTO_NOEXCEPT;
/* "glinto.photos.addTags": the tags as the user typed them. Reply: glintoParseTagList. */
GLINTO_API httprequest *glintoPhotoAddTags(glintoEnv *env, const char *photoId, const char *tags,
                                           glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.photos.removeTag". */
GLINTO_API httprequest *glintoPhotoRemoveTag(glintoEnv *env, const char *tagId, glintoUserCallback callback,
                                             void *userData) GLINTO_NOEXCEPT;
/* "glinto.photos.addView", as a form post: one view of each of the count photo ids, sent as
 * the JSON array [{"photo_id": id, "path": ""}, ...]. Null for a null array or a count of 0
 * or below; null entries are skipped. */
GLINTO_API httprequest *glintoPhotoAddViews(glintoEnv *env, const char *const *photoIds, int32_t count,
                                            glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.photos.getAllContexts". Reply: glintoGetPhotoContext. */
GLINTO_API httprequest *glintoGetPhotoAllContexts(glintoEnv *env, const char *photoId, glintoUserCallback callback,
                                                  void *userData) GLINTO_NOEXCEPT;
/* "glinto.photos.getExif": a null photo id is sent empty. Reply: glintoGetPhotoExifList. */
GLINTO_API httprequest *glintoGetPhotoExif(glintoEnv *env, const char *photoId, glintoUserCallback callback,
                                           void *userData) GLINTO_NOEXCEPT;
/* "glinto.tags.getListPhoto". Reply: glintoParseTagList. */
GLINTO_API httprequest *glintoGetPhotoTagList(glintoEnv *env, const char *photoId, glintoUserCallback callback,
                                              void *userData) GLINTO_NOEXCEPT;
/* "glinto.tags.getListUser": without a user id, the caller's own tags.
 * Reply: glintoParseTagContentList. */
GLINTO_API httprequest *glintoGetUserTagList(glintoEnv *env, const char *userId, glintoUserCallback callback,
                                             void *userData) GLINTO_NOEXCEPT;
/* "glinto.video.getStreamInfo": both required. Reply: glintoGetVideoStreamList. */
GLINTO_API httprequest *glintoVideoGetStreamInfo(glintoEnv *env, const char *photoId, const char *secret,
                                                 glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
