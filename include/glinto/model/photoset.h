/* Photosets, galleries and their lists. */
#ifndef GLINTO_MODEL_PHOTOSET_H
#define GLINTO_MODEL_PHOTOSET_H

#include <stdint.h>
#include <jansson.h>
#include <glinto/export.h>
#include <glinto/support/array.h>
#include <glinto/model/person.h>
#include <glinto/model/photo.h>

GLINTO_BEGIN_DECLS

/* A photoset (album): identity, texts, counts, dates, the owner and the primary (cover)
 * photo with its server, secret and farm. */
typedef struct glintoPhotoSet glintoPhotoSet;
typedef NArray glintoPhotoSetList;

/* Null when the id is null or empty or memory runs out; title and description may be
 * null. Farm and is-auto-uploads start at 0, the cover photo server and farm at -1. */
GLINTO_API glintoPhotoSet *glintoPhotoSet_create(const char *id, const char *title, const char *description,
                                                 int32_t photosCount, int32_t videosCount, int32_t viewsCount,
                                                 int32_t commentsCount, int32_t canComment, int64_t dateCreated,
                                                 int64_t dateUpdated) GLINTO_NOEXCEPT;
GLINTO_API glintoPhotoSet *glintoPhotoSet_retain(glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoSet_release(glintoPhotoSet *photoset) GLINTO_NOEXCEPT;

/* Setters: 0, or -1 for a null photoset. Texts are copied (null clears). */
GLINTO_API int32_t glintoPhotoSet_setInfo(glintoPhotoSet *photoset, const char *secret, const char *server,
                                          int32_t farm, int32_t coverPhotoServer,
                                          int32_t coverPhotoFarm) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoSet_setAutoUploads(glintoPhotoSet *photoset, int32_t isAutoUploads) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/photo_set.def. */
/* Object setters: the photoset retains the new object and releases the old one. */
GLINTO_API int32_t glintoPhotoSet_setPrimary(glintoPhotoSet *photoset, glintoPhoto *primary) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoSet_setOwner(glintoPhotoSet *photoset, glintoPerson *owner) GLINTO_NOEXCEPT;

/* Generated from src/model/fields/photo_set.def. */
/* Getters: texts and objects are borrowed. A null photoset gives null, -1 for the counts
 * and the cover photo, 0 for the farm, the dates and is-auto-uploads. */
GLINTO_API const char *glintoPhotoSet_getID(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhotoSet_getTitle(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhotoSet_getDescription(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhotoSet_getServer(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhotoSet_getSecret(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoSet_getFarm(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoSet_getPhotosCount(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoSet_getVideosCount(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoSet_getViewsCount(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoSet_getCommentsCount(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoSet_getCanComment(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoSet_getIsAutoUploads(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API glintoPhoto *glintoPhotoSet_getPrimary(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API glintoPerson *glintoPhotoSet_getOwner(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API int64_t glintoPhotoSet_getDateCreated(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API int64_t glintoPhotoSet_getDateUpdated(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoSet_getCoverPhotoServer(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoSet_getCoverPhotoFarm(const glintoPhotoSet *photoset) GLINTO_NOEXCEPT;

/* One photoset object of a list, or null. */
GLINTO_API glintoPhotoSet *parsePhotoSetJson(const json_t *object) GLINTO_NOEXCEPT;
/* The photoset of a photoset-info reply, or null. */
GLINTO_API glintoPhotoSet *glintoParsePhotoSet(const json_t *reply) GLINTO_NOEXCEPT;
/* The photosets of a list reply ("photosets" "photoset", or a photo context's "set"):
 * null for a malformed reply, an empty list for a reply with neither. */
GLINTO_API glintoPhotoSetList *glintoParsePhotoSetList(const json_t *reply) GLINTO_NOEXCEPT;

GLINTO_API glintoPhotoSetList *glintoPhotoSetList_create(void) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoSetList_release(glintoPhotoSetList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoSetList_length(const glintoPhotoSetList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoSetList_append(glintoPhotoSetList *list, glintoPhotoSet *photoset) GLINTO_NOEXCEPT;
GLINTO_API glintoPhotoSet *glintoPhotoSetList_get(const glintoPhotoSetList *list, int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoPhotoSet *glintoPhotoSetList_detach(glintoPhotoSetList *list, int32_t index) GLINTO_NOEXCEPT;

/* A gallery: a curated collection of other members' photos. The service gives its counts
 * and dates as texts, and the gallery keeps them so. */
typedef struct glintoGallery glintoGallery;
typedef NArray glintoGalleryList;

/* Every text may be null (the id too). Null only when memory runs out. */
GLINTO_API glintoGallery *glintoGallery_create(const char *id, const char *owner, const char *userName,
                                               const char *title, const char *description) GLINTO_NOEXCEPT;
GLINTO_API glintoGallery *glintoGallery_retain(glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGallery_release(glintoGallery *gallery) GLINTO_NOEXCEPT;

/* Generated from src/model/fields/gallery.def, but for those written in src/model/gallery.cpp. */
/* Setters: 0, or -1 for a null gallery. Texts are copied (null clears). */
GLINTO_API int32_t glintoGallery_setDates(glintoGallery *gallery, const char *created,
                                          const char *updated) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGallery_setIconInfo(glintoGallery *gallery, const char *iconServer,
                                             int32_t iconFarm) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGallery_setCountPhotos(glintoGallery *gallery, const char *count) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGallery_setCountVideos(glintoGallery *gallery, const char *count) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGallery_setCountViews(glintoGallery *gallery, const char *count) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGallery_setCountComments(glintoGallery *gallery, const char *count) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGallery_setPrimaryPhotoInfo(glintoGallery *gallery, const char *primaryPhotoId,
                                                     const char *server, int32_t farm,
                                                     const char *secret) GLINTO_NOEXCEPT;

/* Generated from src/model/fields/gallery.def. */
/* Getters: texts are borrowed. A null gallery gives null, -1 for the two farms. */
GLINTO_API const char *glintoGallery_getId(const glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGallery_getOwner(const glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGallery_getUserName(const glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGallery_getIconServer(const glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGallery_getIconFarm(const glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGallery_getPrimaryPhotoId(const glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGallery_getDateCreated(const glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGallery_getDateUpdated(const glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGallery_getCountPhotos(const glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGallery_getCountVideos(const glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGallery_getCountViews(const glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGallery_getCountComments(const glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGallery_getTitle(const glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGallery_getDescription(const glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGallery_getPrimaryPhotoServer(const glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGallery_getPrimaryPhotoFarm(const glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGallery_getPrimaryPhotoSecret(const glintoGallery *gallery) GLINTO_NOEXCEPT;

/* The gallery of a gallery-info reply ("gallery"), or null. */
GLINTO_API glintoGallery *parseGallery(const json_t *reply) GLINTO_NOEXCEPT;
/* One gallery object, or null. */
GLINTO_API glintoGallery *parseGalleryImplementation(const json_t *object) GLINTO_NOEXCEPT;
/* The galleries of a list reply ("galleries" "gallery"), or null. */
GLINTO_API glintoGalleryList *parseGalleryList(const json_t *reply) GLINTO_NOEXCEPT;

GLINTO_API glintoGalleryList *glintoGalleryList_create(void) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGalleryList_release(glintoGalleryList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGalleryList_length(const glintoGalleryList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGalleryList_append(glintoGalleryList *list, glintoGallery *gallery) GLINTO_NOEXCEPT;
GLINTO_API glintoGallery *glintoGalleryList_get(const glintoGalleryList *list, int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoGallery *glintoGalleryList_detach(glintoGalleryList *list, int32_t index) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
