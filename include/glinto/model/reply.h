/* Reply status, paging cursors and batch error entries. */
#ifndef GLINTO_MODEL_REPLY_H
#define GLINTO_MODEL_REPLY_H

#include <stdint.h>
#include <jansson.h>
#include <glinto/export.h>
#include <glinto/support/array.h>
#include <glinto/support/memory.h>

GLINTO_BEGIN_DECLS

/* The reply envelope. Texts are borrowed from the reply. */
GLINTO_API const char *glintoGetResultStat(const json_t *reply) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGetResultMessage(const json_t *reply) GLINTO_NOEXCEPT;
/* "code" when it is a JSON integer, else -1. */
GLINTO_API int32_t glintoGetResultCode(const json_t *reply) GLINTO_NOEXCEPT;
/* "import" "remaining", or -1. */
GLINTO_API int32_t glintoGetImportRemainingCount(const json_t *reply) GLINTO_NOEXCEPT;
/* "url" (plain or wrapped), else "guestpass" "url", else null. */
GLINTO_API const char *glintoGetServiceConnectUrl(const json_t *reply) GLINTO_NOEXCEPT;

/* Paging of a list reply. Every field is -1 when the reply did not give it. */
typedef struct glintoCursor glintoCursor;

/* Note the order: page before per page. Null only when memory runs out. */
GLINTO_API glintoCursor *glintoCursor_create(int32_t total, int32_t pages, int32_t page,
                                             int32_t perPage) GLINTO_NOEXCEPT;
GLINTO_API glintoCursor *glintoCursor_retain(glintoCursor *cursor) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoCursor_release(glintoCursor *cursor) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/cursor.def. */
GLINTO_API int32_t glintoCursor_getTotal(const glintoCursor *cursor) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoCursor_getPages(const glintoCursor *cursor) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoCursor_getPerPage(const glintoCursor *cursor) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoCursor_getPage(const glintoCursor *cursor) GLINTO_NOEXCEPT;

/* A fresh cursor from the object of the reply that the response type names, or null
 * (types 3, 8, 16 photos; 12 galleries; 13 comments; 14 photosets; 15 persons;
 * 17 groups; 18 notifications). */
GLINTO_API glintoCursor *glintoGetCursorInfo(const json_t *reply, int32_t responseType) GLINTO_NOEXCEPT;

/* One error entry of a batch reply: a code, a message and the ids it concerns. */
typedef struct glintoErrorInfo glintoErrorInfo;
typedef NArray glintoErrorInfoList;

/* Takes the id list (an NArray of texts freed with Nmem_free) over in every case: on
 * failure (null or empty message, null ids, no memory) the list is released. */
GLINTO_API glintoErrorInfo *glintoErrorInfo_create(int32_t code, const char *message, NArray *ids) GLINTO_NOEXCEPT;
GLINTO_API glintoErrorInfo *glintoErrorInfo_retain(glintoErrorInfo *info) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoErrorInfo_release(glintoErrorInfo *info) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/error_info.def. */
GLINTO_API int32_t glintoErrorInfo_getCode(const glintoErrorInfo *info) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoErrorInfo_getMessage(const glintoErrorInfo *info) GLINTO_NOEXCEPT;
GLINTO_API NArray *glintoErrorInfo_getIds(const glintoErrorInfo *info) GLINTO_NOEXCEPT;

GLINTO_API glintoErrorInfoList *glintoErrorInfoList_create(int32_t capacity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoErrorInfoList_release(glintoErrorInfoList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoErrorInfoList_length(const glintoErrorInfoList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoErrorInfoList_append(glintoErrorInfoList *list, glintoErrorInfo *info) GLINTO_NOEXCEPT;
GLINTO_API glintoErrorInfo *glintoErrorInfoList_get(const glintoErrorInfoList *list, int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoErrorInfo *glintoErrorInfoList_detach(glintoErrorInfoList *list, int32_t index) GLINTO_NOEXCEPT;

/* The per-item errors of a batch reply ("codes" "code"), or null when there are none. */
GLINTO_API glintoErrorInfoList *glintoParseErrorInfoList(const json_t *reply) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
