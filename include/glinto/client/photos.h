/* Photo and file downloads through the environment's photo pool, and the photo cache
 * (memory, then disk) in front of it.
 *
 * Downloads are GETs: with the cache enabled the pool offers each one to the memory
 * cache, whose misses go on to the disk cache, whose misses go to the network; what
 * arrives is stored back into both. The user callback runs once, on the thread that
 * drives the pool, with a null JSON value; httprequest_getcontent gives the image bytes,
 * also when they came from a cache (httprequest_fromcache 1, status 2, code 200). The
 * returned request stays valid until its user callback has returned. */
#ifndef GLINTO_CLIENT_PHOTOS_H
#define GLINTO_CLIENT_PHOTOS_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/support/channel.h>
#include <glinto/http/request.h>
#include <glinto/client/env.h>
#include <glinto/client/call.h>
#include <glinto/imagecache/memorycache.h>
#include <glinto/imagecache/diskcache.h>

GLINTO_BEGIN_DECLS

typedef struct glintoPhoto glintoPhoto;

/* Memory and disk limits used for a negative argument of glintoEnv_enablePhotoCache. */
#define GLINTO_PHOTO_MEMORY_CACHE_DEFAULT 20971520
#define GLINTO_PHOTO_DISK_CACHE_DEFAULT 104857600

/* The image of photo at size (its longest side in pixels, see glintoPhoto_url), with
 * cache hints (CACHEHINT_*: CACHEHINT_CACHE_ONLY completes a miss with status 8 without
 * network traffic). A tag of 0 or more groups the request for httppool_canceltag. The
 * queued request, or null when nothing was queued. */
GLINTO_API httprequest *glintoEnv_getPhoto(glintoEnv *env, const glintoPhoto *photo, int32_t size, int32_t cacheHints,
                                           int32_t tag, glintoUserCallback userCallback,
                                           void *userData) GLINTO_NOEXCEPT;
/* The same for any URL. */
GLINTO_API httprequest *glintoEnv_getPhotoByUrl(glintoEnv *env, const char *url, int32_t cacheHints, int32_t tag,
                                                glintoUserCallback userCallback, void *userData) GLINTO_NOEXCEPT;
/* A GET whose body goes into channel; never answered from the caches. One ownership
 * rule: when a request is returned, an owned channel (owned non-zero) is the request's
 * and released with it, after the user callback, and a borrowed one must outlive the
 * request; when null is returned, nothing was queued and the channel is still the
 * caller's, untouched, whatever failed (a missing argument, no memory, a queue that
 * refuses, as during glintoEnv_release). */
GLINTO_API httprequest *glintoEnv_downloadFromUrl(glintoEnv *env, const char *url, Nchannel *channel, int32_t owned,
                                                  int32_t tag, glintoUserCallback userCallback,
                                                  void *userData) GLINTO_NOEXCEPT;

/* Puts a memory cache of memoryBytes (a negative value: 20 MiB), over a disk cache of
 * diskBytes (negative: 100 MiB) in the directory diskPath when it is given, in front of
 * the photo pool; diskFlag non-zero sets aside what the directory held. Replaces earlier
 * caches: callable at any time from any thread, also while downloads run; the old caches
 * finish what they are doing and are released on the pool's driving thread once nothing
 * refers to them, and the new ones serve every lookup from the next one on. 0; -1 when a
 * cache could not be made (the ones that could are used) or the environment has no photo
 * pool; 0 for a null environment. */
GLINTO_API int32_t glintoEnv_enablePhotoCache(glintoEnv *env, int32_t memoryBytes, int32_t diskBytes, int32_t diskFlag,
                                              const char *diskPath) GLINTO_NOEXCEPT;
/* The caches set by the latest glintoEnv_enablePhotoCache; null when none or for a null
 * environment. Valid until the next glintoEnv_enablePhotoCache or glintoEnv_release. */
GLINTO_API staticimagecache *glintoEnv_getPhotoMemCache(const glintoEnv *env) GLINTO_NOEXCEPT;
GLINTO_API staticimagediskcache *glintoEnv_getPhotoDiskCache(const glintoEnv *env) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
