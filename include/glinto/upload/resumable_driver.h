/* A whole resumable upload: the start, then the file in ranges, a few at a time, each
 * failed range sent again after a growing pause, ending in one completion.
 *
 *   glintoResumableUpload *u = glintoResumableUpload_create(env, "/sdcard/v.mp4");
 *   glintoResumableUpload_setMetadata(u, nsid, "v.mp4", "Title", NULL, 0, 0, 0, GLINTO_UPLOAD_PUBLIC);
 *   glintoResumableUpload_setProgressCallback(u, progress, ctx);  // save the id and confirmed
 *   glintoResumableUpload_start(u, done, ctx);
 *   ...
 *   static void done(glintoResumableUpload *u, int32_t result, void *ctx) {
 *     if (result == GLINTO_RESUMABLE_DONE) use(glintoResumableUpload_getPhotoId(u));
 *     glintoResumableUpload_release(u);
 *   }
 *
 * After a restart, glintoResumableUpload_resume with the saved id, transfer URL and
 * confirmed byte count continues the same upload instead of starting a new one.
 *
 * Which ranges are sent again: those that got no answer (connection failures, resets,
 * a range that moved less than 1024 bytes per second for the stall time, or that ran past
 * the range time-out) and
 * those the service answered with HTTP 5xx or 429. A range the service refused (any other
 * answer without stat "ok") ends the upload at once: sending it again cannot mend it.
 *
 * Threads: the callbacks run on the thread that drives the upload pool (the looper
 * thread, or the caller of glintoEnv_step when the environment is not started), except
 * that an upload ended while none of its requests is in flight (cancelled during a pause,
 * or a range that could not be queued again) calls its completion on the thread that
 * ended it. Release an upload before its environment. Setters are for before the start; the getters may be called from the
 * callbacks and after the completion. The completion runs exactly once after a
 * successful start. */
#ifndef GLINTO_UPLOAD_RESUMABLE_DRIVER_H
#define GLINTO_UPLOAD_RESUMABLE_DRIVER_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/client/call.h>
#include <glinto/http/request.h>

GLINTO_BEGIN_DECLS

typedef struct glintoResumableUpload glintoResumableUpload;

/* Results of an upload, given to its completion. */
#define GLINTO_RESUMABLE_DONE 0       /* the service holds the file: glintoResumableUpload_getPhotoId */
#define GLINTO_RESUMABLE_REFUSED 1    /* the service refused the start or a range (getErrorCode, getHttpCode) */
#define GLINTO_RESUMABLE_FAILED 2     /* a request failed maxAttempts times (getRequestStatus, getHttpCode) */
#define GLINTO_RESUMABLE_CANCELLED 3  /* glintoResumableUpload_cancel, or its requests were cancelled */
#define GLINTO_RESUMABLE_FILE_ERROR 4 /* the file could no longer be read whole */

/* sent: bytes of the file the service has acknowledged; confirmed: bytes from the start of
 * the file that it holds without a gap, the point from which a restart resumes; total:
 * the file's size. Runs after each acknowledged range. */
typedef void (*glintoResumableProgressCallback)(glintoResumableUpload *upload, int64_t sent, int64_t confirmed,
                                                int64_t total, void *userData);
typedef void (*glintoResumableCompletion)(glintoResumableUpload *upload, int32_t result, void *userData);

/* An upload of the file at path (its size is read now: 1 to 2147483647 bytes); null when
 * env or path is null, the file cannot be read or its size is out of range. Defaults:
 * ranges of 1048576 bytes, 2 in flight, 4 attempts per request, pauses of 250 ms doubling
 * up to 8000 ms, a stall limit of 60 s. */
GLINTO_API glintoResumableUpload *glintoResumableUpload_create(glintoEnv *env, const char *path) GLINTO_NOEXCEPT;
/* Releasing a running upload cancels its requests; its completion is then not called. */
GLINTO_API void glintoResumableUpload_release(glintoResumableUpload *upload) GLINTO_NOEXCEPT;

/* The start's parameters, as glintoResumableUploadStart takes them (null or empty texts
 * and 0 numbers are not sent). 0, or -1 after the start or when memory runs out. */
GLINTO_API int32_t glintoResumableUpload_setMetadata(glintoResumableUpload *upload, const char *userId,
                                                     const char *name, const char *title, const char *tags,
                                                     int32_t safetyLevel, int32_t contentType, int32_t hidden,
                                                     int32_t privacy) GLINTO_NOEXCEPT;
/* rangeSize 1 to 2147483647 bytes, inFlight 1 to 64 ranges at once; -1 outside those. */
GLINTO_API int32_t glintoResumableUpload_setRanges(glintoResumableUpload *upload, int32_t rangeSize,
                                                   int32_t inFlight) GLINTO_NOEXCEPT;
/* maxAttempts per request, the first included (1 to 100); the pause before the second
 * attempt (0 to 600000 ms), doubled for each further one up to maxBackoffMs. */
GLINTO_API int32_t glintoResumableUpload_setRetry(glintoResumableUpload *upload, int32_t maxAttempts,
                                                  int32_t backoffMs, int32_t maxBackoffMs) GLINTO_NOEXCEPT;
/* A range that sends less than 1024 bytes per second for this long (1 to 3600 s) is
 * given up and sent again. */
GLINTO_API int32_t glintoResumableUpload_setStallTimeout(glintoResumableUpload *upload,
                                                         int32_t seconds) GLINTO_NOEXCEPT;
/* A request (the start or a range) not answered within this long after it was queued is
 * given up and sent again; 0 (the default): no such limit. */
GLINTO_API int32_t glintoResumableUpload_setRangeTimeout(glintoResumableUpload *upload,
                                                         int32_t milliseconds) GLINTO_NOEXCEPT;
/* Continues an upload started earlier: no start request; the ranges from confirmed (0 to
 * the file's size) on are sent to url under id. */
GLINTO_API int32_t glintoResumableUpload_resume(glintoResumableUpload *upload, const char *id, const char *url,
                                                int64_t confirmed) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoResumableUpload_setProgressCallback(glintoResumableUpload *upload,
                                                             glintoResumableProgressCallback callback,
                                                             void *userData) GLINTO_NOEXCEPT;
/* Queues the start (or the first ranges of a resumed upload); 0, or -1 when it was
 * started before or nothing could be queued (the completion is then not called). */
GLINTO_API int32_t glintoResumableUpload_start(glintoResumableUpload *upload, glintoResumableCompletion completion,
                                               void *userData) GLINTO_NOEXCEPT;
/* Cancels the requests in flight and the pauses; the completion follows with
 * GLINTO_RESUMABLE_CANCELLED (unless the upload ended before). From any thread. */
GLINTO_API int32_t glintoResumableUpload_cancel(glintoResumableUpload *upload) GLINTO_NOEXCEPT;

/* The upload's id and transfer URL, once the start was answered (null before). */
GLINTO_API const char *glintoResumableUpload_getId(const glintoResumableUpload *upload) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoResumableUpload_getUrl(const glintoResumableUpload *upload) GLINTO_NOEXCEPT;
/* The stored photo's id when the result is GLINTO_RESUMABLE_DONE, else null. */
GLINTO_API const char *glintoResumableUpload_getPhotoId(const glintoResumableUpload *upload) GLINTO_NOEXCEPT;
GLINTO_API int64_t glintoResumableUpload_getConfirmed(const glintoResumableUpload *upload) GLINTO_NOEXCEPT;
GLINTO_API int64_t glintoResumableUpload_getTotal(const glintoResumableUpload *upload) GLINTO_NOEXCEPT;
/* Requests sent again so far. */
GLINTO_API int32_t glintoResumableUpload_getRetries(const glintoResumableUpload *upload) GLINTO_NOEXCEPT;
/* Of the request that ended the upload (or the last that failed): its status (as
 * httprequest_status: 2 answered, 7 cancelled, 8 failed, 9 file unreadable), its HTTP code, the
 * service's error code (-1 when none) and message (null when none). */
GLINTO_API int32_t glintoResumableUpload_getRequestStatus(const glintoResumableUpload *upload) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoResumableUpload_getHttpCode(const glintoResumableUpload *upload) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoResumableUpload_getErrorCode(const glintoResumableUpload *upload) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoResumableUpload_getErrorMessage(const glintoResumableUpload *upload) GLINTO_NOEXCEPT;
/* That request's failure kind (HTTPREQUEST_FAILURE_*, as httprequest_getfailure) and text
 * ("" when none). */
GLINTO_API int32_t glintoResumableUpload_getFailure(const glintoResumableUpload *upload) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoResumableUpload_getFailureText(const glintoResumableUpload *upload) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
