// The example reply callback of the photo-list methods: downloads each photo's 240 image
// into "data/photo%d.jpg".
#include <glinto/api/search.h>

#include <atomic>
#include <cstdio>

#include <glinto/model/photo.h>
#include <glinto/http/pool.h>
#include <glinto/http/request.h>

#include "api/search_callback.h"
#include "support/owned.h"

namespace glinto::api {
namespace {

// Turns a photo-list reply into files on disk: the reply callback parses the list, puts a download
// on the environment's API pool for the photos that yield a URL, and returns without waiting for
// them. write_photo runs later as the callback of each download. The two counters are the state
// those runs share, and they are atomic so that several threads can raise and read them.
std::atomic<int32_t> downloads{0};
std::atomic<int64_t> bytes{0};

int32_t write_photo(httprequest *request) noexcept {
  int32_t length = 0;
  const char *body = httprequest_getcontent(request, &length);
  // A failed or cancelled transfer's bytes, or an error page, are no photo.
  if (!body || length <= 0 || !httprequest_success(request) || httprequest_getcode(request) != 200) return 0;
  // fetch_add returns the value before the addition, so the first image gets 0 + 1 = 1 and becomes
  // data/photo1.jpg. Two downloads finishing together cannot draw the same number.
  const int32_t number = downloads.fetch_add(1) + 1;
  bytes.fetch_add(length);
  char name[32];
  const int written = std::snprintf(name, sizeof name, "data/photo%d.jpg", number);
  if (written < 0 || written >= static_cast<int>(sizeof name)) return 0;
  OwnedFile file(std::fopen(name, "wb"));
  if (!file) return 0;
  // The result is kept instead of acted on, because the file must be closed either way and fclose
  // can still fail while it writes out buffered bytes.
  const bool whole = std::fwrite(body, 1, static_cast<size_t>(length), file.get()) == static_cast<size_t>(length);
  // Only a complete image may stay under the name.
  if (std::fclose(file.release()) != 0 || !whole) std::remove(name);
  return 0;
}

}  // namespace

int32_t search_callback_downloads() noexcept { return downloads.load(); }
int64_t search_callback_bytes() noexcept { return bytes.load(); }

}  // namespace glinto::api

extern "C" GLINTO_API int32_t glintoSearchCB(glintoEnv *env, httprequest *, json_t *reply, void *) noexcept {
  if (!reply) return -1;
  glintoPhotoList *list = glintoParsePhotoList(reply);
  httppool *pool = glintoEnv_getApiPool(env);
  // Without a pool the count is 0, so the loop is skipped and the list is still released below.
  const int32_t count = pool ? glintoPhotoList_length(list) : 0;
  for (int32_t i = 0; i < count; ++i) {
    char *url = glintoPhoto_url(glintoPhotoList_get(list, i), 0);
    httprequest *download = url ? httprequest_create(url) : nullptr;
    Nmem_free(url);
    if (!download) continue;
    httprequest_setcallback(download, glinto::api::write_photo);
    // A request that the pool refuses is still ours to release; after a successful add it is not
    // touched here again.
    if (httppool_add(pool, download) != 0) httprequest_release(download);
  }
  glintoPhotoList_release(list);
  return 0;
}
