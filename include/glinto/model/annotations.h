/* Comments, favorites, tags, EXIF entries and title entities.
 *
 * Model conventions (see model.h): a fresh object has count 0 and belongs to its
 * caller; lists retain what they append; getters return borrowed values and, for a
 * null object, the value of a field that the reply did not give. */
#ifndef GLINTO_MODEL_ANNOTATIONS_H
#define GLINTO_MODEL_ANNOTATIONS_H

#include <stdint.h>
#include <jansson.h>
#include <glinto/export.h>
#include <glinto/support/array.h>
#include <glinto/model/person.h>

GLINTO_BEGIN_DECLS

/* ---- comment ---- */

typedef struct glintoComment glintoComment;
typedef NArray GlintoCommentList;

/* Null when the id or the content is null or empty, or when memory runs out. */
GLINTO_API glintoComment *glintoComment_create(const char *id, const char *content, const char *pathAlias,
                                               const char *permalink, int64_t dateCreated) GLINTO_NOEXCEPT;
GLINTO_API glintoComment *glintoComment_retain(glintoComment *comment) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoComment_release(glintoComment *comment) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/comment.def. */
GLINTO_API const char *glintoComment_getId(const glintoComment *comment) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoComment_getContent(const glintoComment *comment) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoComment_getPathAlias(const glintoComment *comment) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoComment_getPermalink(const glintoComment *comment) GLINTO_NOEXCEPT;
GLINTO_API int64_t glintoComment_getDateCreated(const glintoComment *comment) GLINTO_NOEXCEPT;
GLINTO_API glintoPerson *glintoComment_getAuthor(const glintoComment *comment) GLINTO_NOEXCEPT;
/* Retains the author (null clears) and releases the previous one. */
GLINTO_API int32_t glintoComment_setAuthor(glintoComment *comment, glintoPerson *author) GLINTO_NOEXCEPT;

GLINTO_API GlintoCommentList *GlintoCommentList_create(void) GLINTO_NOEXCEPT;
GLINTO_API int32_t GlintoCommentList_release(GlintoCommentList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t GlintoCommentList_length(const GlintoCommentList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t GlintoCommentList_append(GlintoCommentList *list, glintoComment *comment) GLINTO_NOEXCEPT;
GLINTO_API glintoComment *GlintoCommentList_get(const GlintoCommentList *list, int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoComment *GlintoCommentList_detach(GlintoCommentList *list, int32_t index) GLINTO_NOEXCEPT;

/* One comment object, with its author when it names one; null without id or content. */
GLINTO_API glintoComment *parseCommentJson(const json_t *comment) GLINTO_NOEXCEPT;
/* Every element of the array that parses; an empty list for anything but an array. */
GLINTO_API GlintoCommentList *parseCommentListJson(const json_t *array) GLINTO_NOEXCEPT;
/* "comments" "comment": an empty list when "comment" is missing, null when "comments"
 * is not an object or "comment" is neither missing nor an array. */
GLINTO_API GlintoCommentList *glintoGetCommentList(const json_t *reply) GLINTO_NOEXCEPT;
/* The reply's "comment" object, or null. */
GLINTO_API glintoComment *glintoGetComment(const json_t *reply) GLINTO_NOEXCEPT;

/* ---- favorite ---- */

typedef struct glintoFavorite glintoFavorite;
typedef NArray GlintoFavoriteList;

/* Null when the nsid is null or empty, or when memory runs out. */
GLINTO_API glintoFavorite *glintoFavorite_create(const char *nsid, const char *userName, const char *date,
                                                 int32_t iconFarm, int32_t iconServer) GLINTO_NOEXCEPT;
GLINTO_API glintoFavorite *glintoFavorite_retain(glintoFavorite *favorite) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoFavorite_release(glintoFavorite *favorite) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/favorite.def. */
GLINTO_API const char *glintoFavorite_getNsid(const glintoFavorite *favorite) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoFavorite_getUserName(const glintoFavorite *favorite) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoFavorite_getDate(const glintoFavorite *favorite) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoFavorite_getIconFarm(const glintoFavorite *favorite) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoFavorite_getIconServer(const glintoFavorite *favorite) GLINTO_NOEXCEPT;

GLINTO_API GlintoFavoriteList *GlintoFavoriteList_create(void) GLINTO_NOEXCEPT;
GLINTO_API int32_t GlintoFavoriteList_release(GlintoFavoriteList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t GlintoFavoriteList_length(const GlintoFavoriteList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t GlintoFavoriteList_append(GlintoFavoriteList *list, glintoFavorite *favorite) GLINTO_NOEXCEPT;
GLINTO_API glintoFavorite *GlintoFavoriteList_get(const GlintoFavoriteList *list, int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoFavorite *GlintoFavoriteList_detach(GlintoFavoriteList *list, int32_t index) GLINTO_NOEXCEPT;

/* The people who made a photo a favorite ("photo" "person"), as persons; null when
 * "photo" is not an object or "person" is not an array. */
GLINTO_API glintoPersonList *glintoGetFavoriteList(const json_t *reply) GLINTO_NOEXCEPT;

/* ---- tag ---- */

typedef struct glintoTag glintoTag;
typedef NArray glintoTagList;

/* Null when the id is null or empty, or when memory runs out. */
GLINTO_API glintoTag *glintoTag_create(const char *id) GLINTO_NOEXCEPT;
GLINTO_API glintoTag *glintoTag_retain(glintoTag *tag) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTag_release(glintoTag *tag) GLINTO_NOEXCEPT;
GLINTO_API glintoTag *glintoTag_copy(const glintoTag *tag) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/tag.def. */
/* Text setters answer -1 when a non-null value cannot be copied (the field is null then). */
GLINTO_API const char *glintoTag_getAuthor(const glintoTag *tag) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTag_setAuthor(glintoTag *tag, const char *author) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoTag_getAuthorName(const glintoTag *tag) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTag_setAuthorName(glintoTag *tag, const char *authorName) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoTag_getContent(const glintoTag *tag) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTag_setContent(glintoTag *tag, const char *content) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoTag_getId(const glintoTag *tag) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTag_setId(glintoTag *tag, const char *id) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTag_getMachineTag(const glintoTag *tag) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTag_setMachineTag(glintoTag *tag, int32_t machineTag) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoTag_getRaw(const glintoTag *tag) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTag_setRaw(glintoTag *tag, const char *raw) GLINTO_NOEXCEPT;

GLINTO_API glintoTagList *glintoTagList_create(int32_t capacity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTagList_release(glintoTagList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTagList_length(const glintoTagList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTagList_append(glintoTagList *list, glintoTag *tag) GLINTO_NOEXCEPT;
GLINTO_API glintoTag *glintoTagList_get(const glintoTagList *list, int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoTag *glintoTagList_detach(glintoTagList *list, int32_t index) GLINTO_NOEXCEPT;

/* One tag object in either of the service's forms; null without an id. */
GLINTO_API glintoTag *glintoParseTag(const json_t *tag) GLINTO_NOEXCEPT;
/* "tags" "tag" of the reply's "photo" object when there is one, else of the reply. */
GLINTO_API glintoTagList *glintoParseTagList(const json_t *reply) GLINTO_NOEXCEPT;
/* The texts of "who" "tags" "tag": an NArray of copies that releasing the array frees. */
GLINTO_API NArray *glintoParseTagContentList(const json_t *reply) GLINTO_NOEXCEPT;

/* ---- EXIF entry ---- */

typedef struct glintoPhotoExif glintoPhotoExif;
typedef NArray glintoPhotoExifList;

/* Every text may be null; null only when memory runs out. */
GLINTO_API glintoPhotoExif *glintoPhotoExif_create(const char *tagSpace, int32_t tagSpaceId, const char *tag,
                                                   const char *label, const char *raw,
                                                   const char *clean) GLINTO_NOEXCEPT;
GLINTO_API glintoPhotoExif *glintoPhotoExif_retain(glintoPhotoExif *exif) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoExif_release(glintoPhotoExif *exif) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/photo_exif.def. */
GLINTO_API const char *glintoPhotoExif_getTagSpace(const glintoPhotoExif *exif) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoExif_getTagSpaceId(const glintoPhotoExif *exif) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhotoExif_getTag(const glintoPhotoExif *exif) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhotoExif_getLabel(const glintoPhotoExif *exif) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhotoExif_getRaw(const glintoPhotoExif *exif) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoPhotoExif_getClean(const glintoPhotoExif *exif) GLINTO_NOEXCEPT;

GLINTO_API glintoPhotoExifList *glintoPhotoExifList_create(void) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoExifList_release(glintoPhotoExifList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoExifList_length(const glintoPhotoExifList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoPhotoExifList_append(glintoPhotoExifList *list, glintoPhotoExif *exif) GLINTO_NOEXCEPT;
GLINTO_API glintoPhotoExif *glintoPhotoExifList_get(const glintoPhotoExifList *list, int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoPhotoExif *glintoPhotoExifList_detach(glintoPhotoExifList *list, int32_t index) GLINTO_NOEXCEPT;

/* "photo" "exif", led by a "Camera" entry when the photo names its camera; null when
 * "photo" is not an object or "exif" not an array. */
GLINTO_API glintoPhotoExifList *glintoGetPhotoExifList(const json_t *reply) GLINTO_NOEXCEPT;

/* ---- title entity: a member ("u") or group ("g") mentioned in a title ---- */

typedef struct glintoTitleEntity glintoTitleEntity;
typedef NArray glintoTitleEntityList;

/* Null when the type or the nsid is null or empty, or when memory runs out. */
GLINTO_API glintoTitleEntity *glintoTitleEntity_create(const char *type, const char *nsid, int32_t offset,
                                                       int32_t length) GLINTO_NOEXCEPT;
GLINTO_API glintoTitleEntity *glintoTitleEntity_retain(glintoTitleEntity *entity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTitleEntity_release(glintoTitleEntity *entity) GLINTO_NOEXCEPT;
GLINTO_API glintoTitleEntity *glintoTitleEntity_copy(const glintoTitleEntity *entity) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/title_entity.def. */
/* Text setters answer -1 when a non-null value cannot be copied (the field is null then). */
GLINTO_API int32_t glintoTitleEntity_getLength(const glintoTitleEntity *entity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTitleEntity_setLength(glintoTitleEntity *entity, int32_t length) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoTitleEntity_getNsid(const glintoTitleEntity *entity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTitleEntity_setNsid(glintoTitleEntity *entity, const char *nsid) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTitleEntity_getOffset(const glintoTitleEntity *entity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTitleEntity_setOffset(glintoTitleEntity *entity, int32_t offset) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoTitleEntity_getType(const glintoTitleEntity *entity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTitleEntity_setType(glintoTitleEntity *entity, const char *type) GLINTO_NOEXCEPT;

GLINTO_API glintoTitleEntityList *glintoTitleEntityList_create(int32_t capacity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTitleEntityList_release(glintoTitleEntityList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTitleEntityList_length(const glintoTitleEntityList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoTitleEntityList_append(glintoTitleEntityList *list, glintoTitleEntity *entity) GLINTO_NOEXCEPT;
GLINTO_API glintoTitleEntity *glintoTitleEntityList_get(const glintoTitleEntityList *list,
                                                        int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoTitleEntity *glintoTitleEntityList_detach(glintoTitleEntityList *list, int32_t index) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
