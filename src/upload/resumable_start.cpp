// Starting a resumable upload: the photo's metadata, answered with the upload's id and
// the URL its ranges go to.
#include "upload/upload_common.h"

namespace glinto::upload {
namespace {

// In seconds, against the 600 that the public range builders use. This request carries only text
// fields, while a range carries file bytes.
constexpr int32_t kStartLowSpeedTime = 120;

// The chain stops at the first failed add and may leave the list partly filled, so the caller must
// drop the request on false. Null or empty texts and zero numbers are left out without counting as
// failures, while the three privacy fields go out in every case.
bool fill_params(urlparams *list, const char *userId, const char *name, const char *title, const char *tags,
                 int32_t safetyLevel, int32_t contentType, int32_t hidden, int32_t privacy) noexcept {
  return list && add_text(list, "user_id", userId) && add_text(list, "name", name) && add_text(list, "title", title) &&
         add_text(list, "tags", tags) && add_nonzero(list, "content_type", contentType) &&
         add_nonzero(list, "hidden", hidden) && add_privacy(list, privacy) &&
         add_nonzero(list, "safety_level", safetyLevel) && urlparams_add(list, "format", "json") == 0 &&
         urlparams_add(list, "nojsoncallback", "1") == 0;
}

}  // namespace
}  // namespace glinto::upload

using namespace glinto::upload;

extern "C" GLINTO_API httprequest *glintoResumableUploadStart(glintoEnv *env, const char *userId, const char *name,
                                                              const char *title, const char *tags, int32_t safetyLevel,
                                                              int32_t contentType, int32_t hidden, int32_t privacy,
                                                              int32_t tag, glintoUserCallback userCallback,
                                                              void *userData) noexcept {
  // A null or closing environment is refused in here, so env needs no check of its own.
  glinto::client::RequestPtr request =
      new_request(env, Endpoint::resumable, "/start", HTTPREQUEST_METHOD_MULTIPART, tag);
  if (!request) return nullptr;
  httprequest_setMinSpeed(request.get(), HTTPREQUEST_DEFAULT_LOW_SPEED_LIMIT, kStartLowSpeedTime);
  // The reply's headers name the upload too (Location, X-Upload-Id).
  if (httprequest_collectresponseheaders(request.get()) != 0) return nullptr;
  // The parameters go in before signing, so that the signature is made over the complete list.
  if (!fill_params(httprequest_getParams(request.get()), userId, name, title, tags, safetyLevel, contentType, hidden,
                   privacy))
    return nullptr;
  if (!sign_for_user(env, request.get())) return nullptr;
  // Ownership moves into push_upload, which gives back a plain pointer once the request is queued
  // and otherwise releases it.
  return push_upload(env, std::move(request), userCallback, userData);
}
