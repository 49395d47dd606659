// What a guest pass grants, from the guest-pass reply.
#include <glinto/model/records.h>

#include "json/members.h"
#include "model/model.h"

// The three macros must be defined before model_type.h, which expands the struct and accessors
// from them and then undefines them. With report, a text setter answers -1 when its copy fails.
#define GLINTO_MODEL_T glintoGuestPassInfo
#define GLINTO_MODEL_FIELDS "model/fields/guest_pass_info.def"
#define GLINTO_MODEL_TEXT_RULE report
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoGuestPassInfo)
GLINTO_MODEL_COPY(glintoGuestPassInfo)

extern "C" {

GLINTO_API glintoGuestPassInfo *glintoGuestPassInfo_create(const char *photoId, const char *photosetId,
                                                           int32_t isPhotoStream, const char *ownerId) noexcept {
  using glinto::model::store_text;
  glinto::model::Object<glintoGuestPassInfo> info(glinto::model::make<glintoGuestPassInfo>());
  // The order matters: a null info stops the chain before it is dereferenced. On a failed copy,
  // info releases the object with the texts already stored.
  if (!info || !store_text(info.get(), &glintoGuestPassInfo::photoId, photoId) ||
      !store_text(info.get(), &glintoGuestPassInfo::photosetId, photosetId) ||
      !store_text(info.get(), &glintoGuestPassInfo::ownerId, ownerId))
    return nullptr;
  info->isPhotoStream = isPhotoStream;
  return info.release();
}

// Holds no ParseGuard, since create itself gives null when the object or a text copy fails. The
// photostream value is reduced to 0 or 1, so 5 is stored as 1.
GLINTO_API glintoGuestPassInfo *glintoParseGuestPassInfo(const json_t *reply) noexcept {
  const json_t *pass = json_object_get(reply, "guestpass");
  if (pass && !json_is_object(pass)) return glintoGuestPassInfo_create(nullptr, nullptr, 0, nullptr);
  // A missing "guestpass" reads as all defaults.
  return glintoGuestPassInfo_create(JSON_getString(pass, "photo_id"), JSON_getString(pass, "photoset_id"),
                                    JSON_getGenericInteger(pass, "is_photostream", 0) != 0,
                                    JSON_getString(json_object_get(pass, "owner"), "nsid"));
}
}
