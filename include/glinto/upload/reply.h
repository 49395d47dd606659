/* The reply of a form upload: a small XML document,
 *   <rsp stat="ok"><photoid>ID</photoid></rsp>          (duplicate="1" on photoid when the
 *                                                        service kept an earlier copy)
 *   <rsp stat="ok"><ticketid>ID</ticketid></rsp>        (an asynchronous upload)
 *   <rsp stat="fail"><err code="N" msg="TEXT"/></rsp>
 *
 *   glintoUploadReply *r = glintoParseUploadReply(body, length);
 *   if (r && glintoUploadReply_isOk(r)) use(glintoUploadReply_getPhotoId(r));
 *   glintoUploadReply_release(r); */
#ifndef GLINTO_UPLOAD_REPLY_H
#define GLINTO_UPLOAD_REPLY_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

typedef struct glintoUploadReply glintoUploadReply;

/* The reply held in body (length bytes, negative: NUL-terminated); null when it holds no
 * <rsp> element (an error page, an empty body) or memory runs out. */
GLINTO_API glintoUploadReply *glintoParseUploadReply(const char *body, int32_t length) GLINTO_NOEXCEPT;
GLINTO_API void glintoUploadReply_release(glintoUploadReply *reply) GLINTO_NOEXCEPT;

/* 1 when stat is "ok", else 0 (also for a null reply). */
GLINTO_API int32_t glintoUploadReply_isOk(const glintoUploadReply *reply) GLINTO_NOEXCEPT;
/* The new photo's id, or the asynchronous upload's ticket id; null when the reply has none.
 * Borrowed: valid until the reply is released. */
GLINTO_API const char *glintoUploadReply_getPhotoId(const glintoUploadReply *reply) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoUploadReply_getTicketId(const glintoUploadReply *reply) GLINTO_NOEXCEPT;
/* 1 when the service kept an earlier copy instead of storing a new photo, else 0. */
GLINTO_API int32_t glintoUploadReply_isDuplicate(const glintoUploadReply *reply) GLINTO_NOEXCEPT;
/* The service's error code (-1 when none) and message (null when none). */
GLINTO_API int32_t glintoUploadReply_getErrorCode(const glintoUploadReply *reply) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoUploadReply_getErrorMessage(const glintoUploadReply *reply) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
