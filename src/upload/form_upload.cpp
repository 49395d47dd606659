// Photo and video uploads as one multipart form each.
#include "upload/upload_common.h"

namespace glinto::upload {
namespace {

// Slow links get longer when the service has to answer with the photo id.
constexpr int32_t kAsyncLowSpeedTime = 60;
constexpr int32_t kSyncLowSpeedTime = 600;

// Stops at the first parameter that cannot be added and leaves the list partly filled, so after
// false the caller must drop the whole request, as glintoUpload does.
bool fill_params(urlparams *list, int32_t async, const char *name, const char *title, const char *tags,
                 int32_t safetyLevel, int32_t contentType, int32_t hidden, int32_t privacy, int32_t autoUpload,
                 int32_t datePosted, int32_t shouldDedup) noexcept {
  if (!list) return false;
  if (!add_text(list, "title", title) || !add_text(list, "tags", tags) || !add_text(list, "name", name)) return false;
  if (autoUpload) {
    if (urlparams_add(list, "auto_upload", "1") != 0) return false;
    // The date goes out only together with auto_upload: with autoUpload 0, a datePosted of
    // 1700000000 is silently left out, and so is a zero or negative date when autoUpload is set.
    if (datePosted > 0 && urlparams_addint(list, "date_posted", datePosted) != 0) return false;
  }
  if (shouldDedup && urlparams_add(list, "should_dedup", "1") != 0) return false;
  // Unlike auto_upload and should_dedup, which are left out when off, async is written either way,
  // as "1" or "0".
  return add_privacy(list, privacy) && add_nonzero(list, "safety_level", safetyLevel) &&
         add_nonzero(list, "content_type", contentType) && add_nonzero(list, "hidden", hidden) &&
         urlparams_add(list, "async", async ? "1" : "0") == 0;
}

}  // namespace
}  // namespace glinto::upload

using namespace glinto::upload;

extern "C" {

// The order of steps matters: the fields are filled in before signing, and the file part is
// attached after it. A field added after sign_for_user would not be covered by the signature.
GLINTO_API httprequest *glintoUpload(glintoEnv *env, int32_t async, Nchannel *channel, const char *name,
                                     const char *title, const char *tags, int32_t safetyLevel, int32_t contentType,
                                     int32_t hidden, int32_t privacy, int32_t autoUpload, int32_t datePosted,
                                     int32_t shouldDedup, int32_t tag, glintoUserCallback userCallback,
                                     void *userData) noexcept {
  if (!env || !channel) return nullptr;
  int64_t length = NchannelGetLength(channel);
  // A negative length is refused along with one over the limit, before any request exists that
  // would have to be undone.
  if (length < 0 || length > kMaxLength) return nullptr;

  // The autoUpload flag picks the endpoint here and adds the auto_upload field in fill_params, so
  // both must be given the same value.
  glinto::client::RequestPtr request = new_request(env, autoUpload ? Endpoint::autoUpload : Endpoint::upload, nullptr,
                                                   HTTPREQUEST_METHOD_MULTIPART, tag);
  if (!request) return nullptr;
  httprequest_setMinSpeed(request.get(), HTTPREQUEST_DEFAULT_LOW_SPEED_LIMIT,
                          async ? kAsyncLowSpeedTime : kSyncLowSpeedTime);
  if (!fill_params(httprequest_getParams(request.get()), async, name, title, tags, safetyLevel, contentType, hidden,
                   privacy, autoUpload, datePosted, shouldDedup))
    return nullptr;
  // No 100-continue round trip before a body that may be large.
  if (httprequest_addheaderline(request.get(), "Expect:") != 0) return nullptr;
  // Signed before the file part exists: the signature covers the fields only.
  if (!sign_for_user(env, request.get())) return nullptr;
  if (!attach_channel(request.get(), name, channel)) return nullptr;
  // The move gives up this function's hold on the request. On the earlier returns the smart
  // pointer still owns it and frees it.
  return push_upload(env, std::move(request), userCallback, userData);
}

// Opens the channel itself and passes the rest to glintoUpload, so the length limit and the
// signing order apply here too.
GLINTO_API httprequest *glintoUploadFile(glintoEnv *env, int32_t async, const char *path, const char *name,
                                         const char *title, const char *tags, int32_t safetyLevel, int32_t contentType,
                                         int32_t hidden, int32_t privacy, int32_t autoUpload, int32_t datePosted,
                                         int32_t shouldDedup, int32_t tag, glintoUserCallback userCallback,
                                         void *userData) noexcept {
  Nchannel *channel = open_file_channel(path);
  if (!channel) return nullptr;
  httprequest *request = glintoUpload(env, async, channel, name, title, tags, safetyLevel, contentType, hidden, privacy,
                                      autoUpload, datePosted, shouldDedup, tag, userCallback, userData);
  // A null request is the only case in which the channel is released here. After a successful
  // start the upload still has to read from it, so it must stay open.
  if (!request) NchannelRelease(channel);
  return request;
}

}  // extern "C"
