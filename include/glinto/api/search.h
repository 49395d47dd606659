/* Request builders whose replies are photo lists: searches, a member's photos, contacts'
 * photos, favorites, interestingness, group pools, photoset photos and activity batches.
 * Read their replies with glintoParsePhotoList (glintoGetProfilePhotos: with
 * glintoGetActivityComposite).
 *
 * Page and per-page are sent as given, except where a builder says "clamped": there a value
 * of 0 or below is sent as 1. A required argument that is null makes the builder return null
 * without sending anything. */
#ifndef GLINTO_API_SEARCH_H
#define GLINTO_API_SEARCH_H

#include <stdint.h>
#include <jansson.h>
#include <glinto/export.h>
#include <glinto/client/call.h>

GLINTO_BEGIN_DECLS

/* The "extras" every photo-list builder asks for unless told otherwise: a constant, not freed. */
GLINTO_API const char *glinto_photo_defaultExtras(void) GLINTO_NOEXCEPT;

/* "glinto.photos.search": page and per page clamped; a null text is sent empty. */
GLINTO_API httprequest *glintoSearch(glintoEnv *env, const char *text, int32_t page, int32_t perPage,
                                     glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.photos.search" with every filter (each text optional; privacy filter and safe
 * search always sent), page and per page as given; 30 s low-speed time. */
GLINTO_API httprequest *glintoGetPhotoListBySearch(glintoEnv *env, const char *text, int32_t page, int32_t perPage,
                                                   const char *userId, const char *tags, const char *tagMode,
                                                   int32_t privacyFilter, int32_t safeSearch, const char *sort,
                                                   const char *woeId, const char *placeId, const char *latitude,
                                                   const char *longitude, const char *radius,
                                                   glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.people.getPhotos": user id required; page and per page clamped. */
GLINTO_API httprequest *glintoPeoplePhotos(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                           glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.people.getPublicPhotos": user id required. */
GLINTO_API httprequest *glintoGetPublicPhotos(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                              glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.people.getProfilePhotos": a null user id is sent empty. */
GLINTO_API httprequest *glintoGetProfilePhotos(glintoEnv *env, const char *userId, int32_t publicOnly, int32_t page,
                                               int32_t perPage, glintoUserCallback callback,
                                               void *userData) GLINTO_NOEXCEPT;
/* "glinto.photos.getContactsPhotos": the count is limited to 0..50. */
GLINTO_API httprequest *glintoContactsPhotos(glintoEnv *env, int32_t count, int32_t singlePhoto,
                                             glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.favorites.getList": without a user id, the caller's own favorites. */
GLINTO_API httprequest *glintoGetFavoritesPhotos(glintoEnv *env, const char *userId, int32_t page, int32_t perPage,
                                                 glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.interestingness.getList": date optional, null extras mean the default ones; page and
 * per page clamped. */
GLINTO_API httprequest *glintoInterestingnessGetList(glintoEnv *env, int32_t page, int32_t perPage, const char *date,
                                                     const char *extras, glintoUserCallback callback,
                                                     void *userData) GLINTO_NOEXCEPT;
/* "glinto.groups.pools.getPhotos": group id required, user id optional. */
GLINTO_API httprequest *glintoGetGroupsPoolPhotos(glintoEnv *env, const char *groupId, const char *userId, int32_t page,
                                                  int32_t perPage, glintoUserCallback callback,
                                                  void *userData) GLINTO_NOEXCEPT;
/* "glinto.photosets.getPhotos": photoset id required; the guest-pass owner and code (both
 * optional) open another member's private photoset; page and per page clamped. */
GLINTO_API httprequest *glintoPhotoSetPhotos(glintoEnv *env, const char *photosetId, const char *guestPassOwner,
                                             const char *guestPassCode, int32_t page, int32_t perPage,
                                             glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;
/* "glinto.activity.getBatchPhotos": batch id required. */
GLINTO_API httprequest *glintoActivityBatchPhotos(glintoEnv *env, const char *batchId, int32_t page, int32_t perPage,
                                                  glintoUserCallback callback, void *userData) GLINTO_NOEXCEPT;

/* An example reply callback for the photo-list methods (nothing registers it): for each
 * photo of the reply it downloads the 240 image through the environment's API pool into
 * "data/photo%d.jpg" (relative to the current directory, numbered by a process-wide counter
 * from 1). -1 when the reply is null, else 0. */
GLINTO_API int32_t glintoSearchCB(glintoEnv *env, httprequest *request, json_t *reply, void *userData) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
