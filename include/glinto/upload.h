/* Uploads: photos and videos as one multipart form each, the buddy icon, the content
 * checksum by which the service recognises a photo it already has, duplicate checks,
 * asynchronous upload tickets, and resumable uploads sent in byte ranges.
 *
 *   httprequest *r = glintoUploadFile(env, 0, "/sdcard/DCIM/p.jpg", "p.jpg", "Title", "a b",
 *                                     0, 0, 0, 1, 0, 0, 1, -1, done, ctx);
 *
 * Every upload goes through the environment's upload pool and is signed for the
 * logged-in user (without the application's key and secret and the user's token it
 * goes out unsigned, after one log line). The user callback receives the raw reply
 * (its JSON argument is null): read it with httprequest_getcontent. Transfer failures
 * show in the request's status: 8 network errors, 9 the source delivered fewer bytes
 * than its length, 7 cancelled.
 *
 * A channel handed to an upload belongs to the returned request, which releases it;
 * when null is returned the channel stays with the caller. The file variants release
 * their own channel (closing the file) on failure. Sources must declare a length
 * below 2147483648 bytes. */
#ifndef GLINTO_UPLOAD_H
#define GLINTO_UPLOAD_H

#include <stdint.h>
#include <jansson.h>
#include <glinto/export.h>
#include <glinto/support/channel.h>
#include <glinto/support/digest.h>
#include <glinto/client/call.h>

GLINTO_BEGIN_DECLS

/* Privacy bits of an upload. */
#define GLINTO_UPLOAD_PUBLIC 1
#define GLINTO_UPLOAD_FRIENDS 2
#define GLINTO_UPLOAD_FAMILY 4

/* A photo or video as a multipart form POST to the upload endpoint (the automatic-upload
 * endpoint when autoUpload is set), the bytes in the last part, "photo", named name.
 * Sent: "title", "tags", "name" when not empty; for automatic uploads "auto_upload" = "1"
 * and "date_posted" when above 0; "should_dedup" = "1" when set; "is_public",
 * "is_friend", "is_family" from privacy; "safety_level", "content_type", "hidden" when
 * not 0; "async" "1" or "0". An async upload gives up after 60 s below 1024 bytes/s, a
 * synchronous one after 600 s. tag below 0: none. The queued request, or null. */
GLINTO_API httprequest *glintoUpload(glintoEnv *env, int32_t async, Nchannel *channel, const char *name,
                                     const char *title, const char *tags, int32_t safetyLevel, int32_t contentType,
                                     int32_t hidden, int32_t privacy, int32_t autoUpload, int32_t datePosted,
                                     int32_t shouldDedup, int32_t tag, glintoUserCallback userCallback,
                                     void *userData) GLINTO_NOEXCEPT;
/* The same for the file at path, read by the upload pool's thread. */
GLINTO_API httprequest *glintoUploadFile(glintoEnv *env, int32_t async, const char *path, const char *name,
                                         const char *title, const char *tags, int32_t safetyLevel, int32_t contentType,
                                         int32_t hidden, int32_t privacy, int32_t autoUpload, int32_t datePosted,
                                         int32_t shouldDedup, int32_t tag, glintoUserCallback userCallback,
                                         void *userData) GLINTO_NOEXCEPT;

/* The user's buddy icon, posted to the upload endpoint followed by "/buddyicon". */
GLINTO_API httprequest *glintoUploadBuddyIcon(glintoEnv *env, Nchannel *channel, const char *fileName, int32_t tag,
                                              glintoUserCallback userCallback, void *userData) GLINTO_NOEXCEPT;
GLINTO_API httprequest *glintoUploadBuddyIconFile(glintoEnv *env, const char *path, const char *fileName, int32_t tag,
                                                  glintoUserCallback userCallback, void *userData) GLINTO_NOEXCEPT;

/* The content checksum, fed into digest and finalised (for the service, an MD5 digest
 * read with Ndigest_hex): every byte of the source, except for a JPEG, where only the
 * entropy-coded data from the first start-of-scan header to the first end-of-image
 * marker counts, so that edited metadata leaves it unchanged. 1 on success; 0 for a
 * source of fewer than two bytes, a JPEG whose markers are malformed or that ends before
 * its end-of-image marker, a source that ends before its declared length, or a file
 * that cannot be opened. The digest is left unfinished on failure. */
GLINTO_API int32_t glintoUploadComputeChannelChecksum(Nchannel *channel, Ndigest *digest) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUploadComputeFileChecksum(const char *path, Ndigest *digest) GLINTO_NOEXCEPT;

/* "glinto.photos.upload.checkDuplicate" with "user_id" and "photo_hashes" (the checksums
 * as the caller joins them, passed unchanged); null when either is null or the hashes
 * are empty. */
GLINTO_API httprequest *glintoUploadCheckDuplicate(glintoEnv *env, const char *userId, const char *photoHashes,
                                                   glintoUserCallback userCallback, void *userData) GLINTO_NOEXCEPT;
/* 1 when the reply marks its first hash as a duplicate ("is_dup" 1), else 0. */
GLINTO_API int32_t glintoGetUploadCheckDuplicateResult(const json_t *json) GLINTO_NOEXCEPT;

/* "glinto.photos.upload.checkTickets" with "tickets"; null when tickets is null or
 * empty. Read the reply with glintoParseUploadTicketList. */
GLINTO_API httprequest *glintoGetUploadTickets(glintoEnv *env, const char *tickets, glintoUserCallback userCallback,
                                               void *userData) GLINTO_NOEXCEPT;

/* Resumable uploads. The start posts the photo's metadata to the resumable-upload
 * endpoint followed by "/start" ("user_id", "name", "title", "tags" when not empty;
 * "content_type", "hidden" when not 0; the privacy bits; "safety_level" when not 0;
 * "format" = "json"). Its reply names the upload's id and transfer URL, and its
 * response header lines are kept (httprequest_getresponseheaderline). */
GLINTO_API httprequest *glintoResumableUploadStart(glintoEnv *env, const char *userId, const char *name,
                                                   const char *title, const char *tags, int32_t safetyLevel,
                                                   int32_t contentType, int32_t hidden, int32_t privacy, int32_t tag,
                                                   glintoUserCallback userCallback, void *userData) GLINTO_NOEXCEPT;
/* One range: the channel's bytes (its length, 1 to 2147483647, is the range length) as
 * the body of a POST to url, with "Content-Range: first-last/totalSize" and the upload's
 * "id" in the query. Null (the channel stays the caller's) when anything is missing,
 * the length is out of range or rangeStart is negative. */
GLINTO_API httprequest *glintoResumableUploadTransfer(glintoEnv *env, Nchannel *channel, const char *url,
                                                      const char *id, int32_t rangeStart, int32_t totalSize,
                                                      int32_t tag, glintoUserCallback userCallback,
                                                      void *userData) GLINTO_NOEXCEPT;
/* The range of the file at path from offset, length bytes long (shortened at the end of
 * the file); a range that holds no byte is refused (null, nothing sent). */
GLINTO_API httprequest *glintoResumableUploadTransferFile(glintoEnv *env, const char *path, const char *url,
                                                          const char *id, int32_t offset, int32_t length, int32_t tag,
                                                          glintoUserCallback userCallback,
                                                          void *userData) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#include <glinto/upload/reply.h>
#include <glinto/upload/resumable_driver.h>

#endif
