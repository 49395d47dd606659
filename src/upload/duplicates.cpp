// Asking the service whether photos with these checksums are already the user's.
#include <glinto/client/json.h>

#include "upload/upload_common.h"

extern "C" {

// Null means nothing was queued, so userCallback will not run. An empty photoHashes is turned away
// like a null one, while an empty userId goes through to the service.
GLINTO_API httprequest *glintoUploadCheckDuplicate(glintoEnv *env, const char *userId, const char *photoHashes,
                                                   glintoUserCallback userCallback, void *userData) noexcept {
  if (!env || !userId || !photoHashes || !*photoHashes) return nullptr;
  glinto::upload::ParamsPtr params(urlparams_create());
  if (!params || urlparams_add(params.get(), "user_id", userId) != 0 ||
      urlparams_add(params.get(), "photo_hashes", photoHashes) != 0)
    return nullptr;
  return glintoEnv_apiCall(env, "glinto.photos.upload.checkDuplicate", params.get(), userCallback, userData);
}

// Looks only at the first entry of the list, so the answer is about one checksum even when the
// request named several. An is_dup of 1 gives 1 and any other number gives 0.
GLINTO_API int32_t glintoGetUploadCheckDuplicateResult(const json_t *json) noexcept {
  const json_t *hashes = json_is_object(json) ? json_object_get(json, "photo_hashes") : nullptr;
  const json_t *list = json_is_object(hashes) ? json_object_get(hashes, "photo_hash") : nullptr;
  const json_t *first = json_is_array(list) ? json_array_get(list, 0) : nullptr;
  return JSON_getGenericInteger(first, "is_dup", 0) == 1 ? 1 : 0;
}

}  // extern "C"
