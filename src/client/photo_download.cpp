// Photo and file downloads through the environment's photo pool.
#include <glinto/client/photos.h>
#include <glinto/model/photo.h>

#include <memory>

#include "client/env.h"
#include "http/http.h"

namespace glinto::client {

namespace {

struct Download {
  const char *url;
  int32_t tag;
  bool hinted;  // photo requests carry cache hints; file downloads do not
  int32_t hints;
  Nchannel *channel;
  int32_t owned;
};

httprequest *queue_download(glintoEnv *env, const Download &d, glintoUserCallback userCallback,
                            void *userData) noexcept {
  if (!env || !d.url || !env->photoPool) return nullptr;
  RequestPtr request(httprequest_create(d.url));
  if (!request) return nullptr;
  if (d.tag >= 0) httprequest_settag(request.get(), d.tag);
  httprequest_setsslverify(request.get(), env->sslVerify);
  if (d.hinted) httprequest_setcachehints(request.get(), d.hints);
  if (d.channel) httprequest_setchannel(request.get(), d.channel, d.owned);
  httprequest_settelemetrylevel(request.get(), 1);
  httprequest *queued =
      push(env, env->photoPool.get(), request.get(), userCallback, userData, GLINTO_DATA_RAW, json_completion);
  if (!queued) {
    // Nothing was queued: the channel, owned or not, goes back to the caller untouched,
    // as on every other failure, so that the caller's release is the only one.
    glinto::http::request_forget_channel(request.get());
    return nullptr;
  }
  (void)request.release();  // the pool's now
  return queued;
}

}  // namespace
}  // namespace glinto::client

using glinto::client::Download;
using glinto::client::queue_download;

extern "C" {

GLINTO_API httprequest *glintoEnv_getPhoto(glintoEnv *env, const glintoPhoto *photo, int32_t size, int32_t cacheHints,
                                           int32_t tag, glintoUserCallback userCallback, void *userData) noexcept {
  if (!env || !photo || !env->photoPool) return nullptr;
  glinto::OwnedText url(glintoPhoto_url(photo, size));
  if (!url) return nullptr;
  return queue_download(env, Download{url.get(), tag, true, cacheHints, nullptr, 0}, userCallback, userData);
}

GLINTO_API httprequest *glintoEnv_getPhotoByUrl(glintoEnv *env, const char *url, int32_t cacheHints, int32_t tag,
                                                glintoUserCallback userCallback, void *userData) noexcept {
  return queue_download(env, Download{url, tag, true, cacheHints, nullptr, 0}, userCallback, userData);
}

GLINTO_API httprequest *glintoEnv_downloadFromUrl(glintoEnv *env, const char *url, Nchannel *channel, int32_t owned,
                                                  int32_t tag, glintoUserCallback userCallback,
                                                  void *userData) noexcept {
  if (!channel) return nullptr;
  return queue_download(env, Download{url, tag, false, 0, channel, owned}, userCallback, userData);
}

}  // extern "C"
