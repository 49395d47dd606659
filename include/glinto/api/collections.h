/* Request builders: photosets, galleries, favorites and comments.
 *
 * "Required" arguments that are null make a builder return null without sending anything;
 * "required, non-empty" ones do so for an empty text too. Optional texts are sent only when
 * non-null. The guest-pass owner and code, where taken, are the two values that open another
 * member's private photo or photoset; both are optional. Page and per page are sent as given
 * unless the builder says "clamped" (0 or below is sent as 1). */
#ifndef GLINTO_API_COLLECTIONS_H
#define GLINTO_API_COLLECTIONS_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/client/call.h>

GLINTO_BEGIN_DECLS

/* ---- Photosets ---- */

/* "glinto.photosets.create": title and primary photo id required, description optional.
 * Reply: glintoParsePhotoSet. */
GLINTO_API httprequest *glintoCreatePhotoSet(glintoEnv *env, const char *title, const char *description,
                                             const char *primaryPhotoId, glintoUserCallback callback,
                                             void *userData) GLINTO_NOEXCEPT;
/* "glinto.photosets.delete": photoset id required. Reply: status. */
GLINTO_API httprequest *glintoDeletePhotoSet(glintoEnv *env, const char *photosetId, glintoUserCallback callback,
                                             void *userData) GLINTO_NOEXCEPT;
/* "glinto.photosets.getList": without a user id, the caller's own; page and per page clamped.
 * Reply: glintoParsePhotoSetList. */
GLINTO_API httprequest *glintoPhotoSets(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                        glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.photosets.getInfo": photoset id required. Reply: glintoParsePhotoSet. */
GLINTO_API httprequest *glintoPhotoSetGetInfo(glintoEnv *env, const char *photosetId, const char *guestPassOwner,
                                              const char *guestPassCode, glintoUserCallback callback,
                                              void *userData) GLINTO_NOEXCEPT;
/* "glinto.photosets.search": text required, non-empty; user id optional.
 * Reply: glintoParsePhotoSetList. */
GLINTO_API httprequest *glintoGetPhotoSetListBySearch(glintoEnv *env, const char *userId, const char *text,
                                                      int32_t page, int32_t perPage, glintoUserCallback callback,
                                                      void *userData) GLINTO_NOEXCEPT;
/* "glinto.photosets.addPhoto": both required, the photo ids comma-separated; the low-speed
 * time grows with the number of photos (15 s + n / 2). Reply: status. */
GLINTO_API httprequest *glintoAddPhotosToPhotoSet(glintoEnv *env, const char *photosetId, const char *photoIds,
                                                  glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.photosets.removePhotos": both required, the photo ids comma-separated. Reply: status. */
GLINTO_API httprequest *glintoRemovePhotosFromPhotoSet(glintoEnv *env, const char *photosetId, const char *photoIds,
                                                       glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.photosets.setPrimaryPhoto": both ids required. Reply: status. */
GLINTO_API httprequest *glintoPrimaryPhotoForPhotoSet(glintoEnv *env, const char *photosetId, const char *photoId,
                                                      glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;

/* ---- Galleries ---- */

/* "glinto.galleries.getInfo": gallery id required. Reply: parseGallery. */
GLINTO_API httprequest *glintoGetGalleryInfo(glintoEnv *env, const char *galleryId, glintoUserCallback callback,
                                             void *userData) GLINTO_NOEXCEPT;
/* "glinto.galleries.getList": user id required. Reply: parseGalleryList. */
GLINTO_API httprequest *glintoGetGalleryList(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                             glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.galleries.getListForPhoto": photo id required. Reply: parseGalleryList. */
GLINTO_API httprequest *glintoGetGalleryListForPhoto(glintoEnv *env, const char *photoId, int32_t page, int32_t perPage,
                                                     glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;

/* ---- Favorites (a member's favorite photos: glintoGetFavoritesPhotos) ---- */

/* "glinto.photos.getFavorites": who faved a photo (photo id required); page and per page
 * clamped. Reply: glintoGetFavoriteList. */
GLINTO_API httprequest *glintoGetFavorites(glintoEnv *env, const char *photoId, const char *guestPassOwner,
                                           const char *guestPassCode, int32_t page, int32_t perPage,
                                           glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.favorites.add": photo id required. Reply: status. */
GLINTO_API httprequest *glintoAddFavorite(glintoEnv *env, const char *photoId, const char *guestPassOwner,
                                          const char *guestPassCode, glintoUserCallback callback,
                                          void *userData) GLINTO_NOEXCEPT;
/* "glinto.favorites.remove": photo id required. Reply: status. */
GLINTO_API httprequest *glintoRemoveFavorite(glintoEnv *env, const char *photoId, glintoUserCallback callback,
                                             void *userData) GLINTO_NOEXCEPT;

/* ---- Comments ---- */

/* "glinto.photos.comments.getList": photo id required; page and per page clamped.
 * Reply: glintoGetCommentList. */
GLINTO_API httprequest *glintoGetComments(glintoEnv *env, const char *photoId, const char *guestPassOwner,
                                          const char *guestPassCode, int32_t page, int32_t perPage,
                                          glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.photos.comments.addComment": photo id and comment text required. Reply: glintoGetComment. */
GLINTO_API httprequest *glintoAddComment(glintoEnv *env, const char *photoId, const char *guestPassOwner,
                                         const char *guestPassCode, const char *commentText,
                                         glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
