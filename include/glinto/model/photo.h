/* Photos, photo lists and image URLs.
 *
 * A photo is filled from very different replies (search rows with extras, the full
 * photo-info reply, photosets, feeds), so every field that a reply did not give keeps
 * its value when not given: -1 for flags and counts, 0 for dates, enumerations, pixel
 * dimensions and the resolution bits, 0.0 for coordinates, null for texts, objects
 * and lists, -1 for the available sizes. Getters of a null photo answer these.
 * Texts are copied by setters and borrowed by getters. Object setters retain (a fresh
 * object handed over needs no release by the caller); list setters take the list. */
#ifndef GLINTO_MODEL_PHOTO_H
#define GLINTO_MODEL_PHOTO_H

#include <stdint.h>
#include <jansson.h>
#include <glinto/export.h>
#include <glinto/support/array.h>
#include <glinto/support/memory.h>
#include <glinto/model/person.h>
#include <glinto/model/records.h>
#include <glinto/model/annotations.h>

GLINTO_BEGIN_DECLS

typedef struct glintoPhoto glintoPhoto;
typedef NArray glintoPhotoList;

/* Size bits of the available sizes and of the resolution info. */
#define GLINTO_SIZE_SQUARE 0x800       /* "s", 75 */
#define GLINTO_SIZE_LARGE_SQUARE 0x400 /* "q", 150 */
#define GLINTO_SIZE_THUMBNAIL 0x200    /* "t", 100 */
#define GLINTO_SIZE_SMALL 0x100        /* "m", 240 */
#define GLINTO_SIZE_SMALL_320 0x80     /* "n", 320 */
#define GLINTO_SIZE_MEDIUM 0x40        /* no suffix, 500 */
#define GLINTO_SIZE_MEDIUM_640 0x20    /* "z", 640 */
#define GLINTO_SIZE_MEDIUM_800 0x10    /* "c", 800 */
#define GLINTO_SIZE_LARGE 0x8          /* "b", 1024 */
#define GLINTO_SIZE_LARGE_1600 0x4     /* "h", 1600 */
#define GLINTO_SIZE_LARGE_2048 0x2     /* "k", 2048 */
#define GLINTO_SIZE_ORIGINAL 0x1       /* "o" */

/* Media type: 0 unknown, 1 photo, 2 video. Media status: 0 unknown, 1 ready, 2 processing. */

/* Null when farm is negative, when server, id or secret is null or empty, or when
 * memory runs out. The title may be null. */
GLINTO_API glintoPhoto *glintoPhoto_create(int32_t farm, const char *server, const char *id, const char *secret,
                                           const char *title, int32_t isFriend, int32_t isFamily,
                                           int32_t isPublic) GLINTO_NOEXCEPT;
GLINTO_API glintoPhoto *glintoPhoto_retain(glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_release(glintoPhoto *photo) GLINTO_NOEXCEPT;

/* ---- setters: 0, or -1 for a null photo unless noted ---- */

/* Generated from src/model/fields/photo.def, but for those written in src/model/photo.cpp. */
GLINTO_API int32_t glintoPhoto_setInfo(glintoPhoto *photo, int32_t license, int32_t safetyLevel, int32_t rotation,
                                       int32_t contentType, int32_t hidden, int32_t moderationMode) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setPermission(glintoPhoto *photo, int32_t permComment, int32_t permAddMeta,
                                             int32_t canComment, int32_t canAddMeta, int32_t publicCanComment,
                                             int32_t publicCanAddMeta) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setUsage(glintoPhoto *photo, int32_t canDownload, int32_t canBlog, int32_t canPrint,
                                        int32_t canShare) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setFavPermission(glintoPhoto *photo, int32_t canFavorite) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setViewcount(glintoPhoto *photo, int32_t views) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setFavscount(glintoPhoto *photo, int32_t faves) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setCommentCount(glintoPhoto *photo, int32_t comments) GLINTO_NOEXCEPT;
/* A setter despite its name: stores the has-people flag. */
GLINTO_API int32_t glintoPhoto_hasPeople(glintoPhoto *photo, int32_t hasPeople) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setIsFavorite(glintoPhoto *photo, int32_t isFavorite) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setVideoDuration(glintoPhoto *photo, int32_t seconds) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setMediaStatus(glintoPhoto *photo, int32_t status) GLINTO_NOEXCEPT;
/* Always 0; a null photo is ignored. */
GLINTO_API int32_t glintoPhoto_setAvailableSizes(glintoPhoto *photo, int32_t sizes) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setResolutionInfo(glintoPhoto *photo, int32_t bits) GLINTO_NOEXCEPT;
/* Both stored as 0 when either is below 1. Always 0; a null photo is ignored. */
GLINTO_API int32_t glintoPhoto_setSize(glintoPhoto *photo, int32_t width, int32_t height) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setOriginalSize(glintoPhoto *photo, int32_t width, int32_t height) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setPhotoUploadDate(glintoPhoto *photo, int64_t date) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setDates(glintoPhoto *photo, int64_t posted, const char *taken, int32_t takenGranularity,
                                        int64_t lastUpdate) GLINTO_NOEXCEPT;
/* Replaces the two coordinates and all seven place texts (null clears). */
GLINTO_API int32_t glintoPhoto_setLocation(glintoPhoto *photo, double latitude, double longitude, const char *venue,
                                           const char *locality, const char *region, const char *neighbourhood,
                                           const char *placeId, const char *woeId, const char *venueId) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setOriginalSecret(glintoPhoto *photo, const char *secret) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setOriginalFormat(glintoPhoto *photo, const char *format) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setSecretH(glintoPhoto *photo, const char *secret) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setSecretK(glintoPhoto *photo, const char *secret) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setDescription(glintoPhoto *photo, const char *description) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setOwner(glintoPhoto *photo, glintoPerson *owner) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setVideoInfo(glintoPhoto *photo, glintoVideoInfo *info) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setComments(glintoPhoto *photo, GlintoCommentList *comments) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setFaves(glintoPhoto *photo, glintoPersonList *faves) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setTitleEntities(glintoPhoto *photo, glintoTitleEntityList *entities) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_setShareServices(glintoPhoto *photo, glintoServiceList *services) GLINTO_NOEXCEPT;
/* Returns the previous media type; 0 for a null photo. */
GLINTO_API int32_t glintoPhoto_setMediaType(glintoPhoto *photo, int32_t mediaType) GLINTO_NOEXCEPT;

/* ---- getters, in field order ---- */

/* Generated from src/model/fields/photo.def. */
GLINTO_API const char *glintoPhoto_getId(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhoto_getSecret(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhoto_getServer(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getFarm(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int64_t glintoPhoto_getPhotoUploadDate(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getIsFavorite(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getLicense(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getSafetyLevel(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getContentType(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getModerationMode(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getHidden(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getRotation(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhoto_getOriginalSecret(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhoto_getOriginalFormat(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhoto_getSecretH(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhoto_getSecretK(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API glintoPerson *glintoPhoto_getOwner(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhoto_getTitle(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhoto_getDescription(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getIsPublic(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getIsFriend(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getIsFamily(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int64_t glintoPhoto_getDatePosted(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhoto_getDateTaken(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getDateTakenGranularity(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int64_t glintoPhoto_getLastUpdate(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getPermComment(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getPermAddMeta(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getViewcount(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getFavscount(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getCanComment(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getCanAddMeta(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getPublicCanComment(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getPublicCanAddMeta(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getCanDownload(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getCanBlog(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getCanPrint(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getCanShare(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getCanFavorite(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getHasPeople(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getCommentCount(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getWidth(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getHeight(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getOriginalWidth(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getOriginalHeight(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getMediaType(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getResolutionInfo(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API double glintoPhoto_getLatitude(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API double glintoPhoto_getLongitude(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhoto_getVenue(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhoto_getLocality(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhoto_getRegion(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhoto_getNeighbourhood(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhoto_getPlaceId(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhoto_getWoeId(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhoto_getVenueId(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API GlintoCommentList *glintoPhoto_getComments(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API glintoPersonList *glintoPhoto_getFaves(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API glintoTitleEntityList *glintoPhoto_getTitleEntities(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API glintoVideoInfo *glintoPhoto_getVideoInfo(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API glintoServiceList *glintoPhoto_getShareServices(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getVideoDuration(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getMediaStatus(const glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhoto_getAvailableSizes(const glintoPhoto *photo) GLINTO_NOEXCEPT;

/* Folds what source knows into target without overwriting what target knows; the
 * image dimensions take source's pair only when both are larger. Title entities,
 * video info, video duration and media status are left alone. -1 when either is
 * null, the ids differ, or a copy failed (what was merged stays merged). */
GLINTO_API int32_t glintoPhoto_merge(glintoPhoto *target, const glintoPhoto *source) GLINTO_NOEXCEPT;

/* The address of the photo's image for the requested longest side in pixels, falling
 * back to a smaller size when the larger one's secret is unknown. Free with Nmem_free;
 * null for a null photo or when memory runs out. A video's address is its still. */
GLINTO_API char *glintoPhoto_url(const glintoPhoto *photo, int32_t size) GLINTO_NOEXCEPT;

/* The base of every image address (process-wide). An http:// or https:// address; a
 * missing final "/" is added. Null or "" restores the built-in host. 0, or -1 when
 * the text is not such an address or memory runs out (the base is unchanged then). */
#define GLINTO_STATIC_HOST_DEFAULT "https://live.staticglinto.kelva.com/"
GLINTO_API int32_t glintoPhoto_setStaticHost(const char *base) GLINTO_NOEXCEPT;

/* ---- parsers: fresh results owned by the caller ---- */

/* One photo object in any of the service's shapes; null without farm, server, id or secret. */
GLINTO_API glintoPhoto *parseGlintoPhotoJson(const json_t *photo) GLINTO_NOEXCEPT;
/* The reply's "photo" object. */
GLINTO_API glintoPhoto *glintoParsePhoto(const json_t *reply) GLINTO_NOEXCEPT;
/* "photos" "photo", or the photos of a "photoset" reply. */
GLINTO_API glintoPhotoList *glintoParsePhotoList(const json_t *reply) GLINTO_NOEXCEPT;
/* The "photo" array of a photoset object; the set's owner becomes every photo's owner. */
GLINTO_API glintoPhotoList *parsePhotoSetPhotoArray(const json_t *photoset) GLINTO_NOEXCEPT;

GLINTO_API glintoPhotoList *glintoPhotoList_create(void) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoList_release(glintoPhotoList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoList_length(const glintoPhotoList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoList_append(glintoPhotoList *list, glintoPhoto *photo) GLINTO_NOEXCEPT;
GLINTO_API glintoPhoto *glintoPhotoList_get(const glintoPhotoList *list, int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoPhoto *glintoPhotoList_detach(glintoPhotoList *list, int32_t index) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
