// What a guest pass grants, from the guest-pass reply.
#include <glinto/model/records.h>

#include "json/members.h"
#include "model/model.h"

#define GLINTO_GUEST_PASS_FIELDS(F, T)                  \
  F(T, INT32, IsPhotoStream, isPhotoStream, 0, GET_SET) \
  F(T, TEXT, OwnerId, ownerId, _, GET_SET)              \
  F(T, TEXT, PhotoId, photoId, _, GET_SET)              \
  F(T, TEXT, PhotosetId, photosetId, _, GET_SET)

struct glintoGuestPassInfo {
  nobject header;
  GLINTO_GUEST_PASS_FIELDS(GLINTO_MODEL_MEMBER, glintoGuestPassInfo)
};

GLINTO_MODEL_TYPE(glintoGuestPassInfo, GLINTO_GUEST_PASS_FIELDS, glinto::model::TextRule::report)
GLINTO_MODEL_ACCESSORS(glintoGuestPassInfo, GLINTO_GUEST_PASS_FIELDS)
GLINTO_MODEL_LIFECYCLE(glintoGuestPassInfo)
GLINTO_MODEL_COPY(glintoGuestPassInfo)

extern "C" {

GLINTO_API glintoGuestPassInfo *glintoGuestPassInfo_create(const char *photoId, const char *photosetId,
                                                           int32_t isPhotoStream, const char *ownerId) noexcept {
  using glinto::model::store_text;
  glinto::model::Object<glintoGuestPassInfo> info(glinto::model::make<glintoGuestPassInfo>());
  if (!info || !store_text(info.get(), &glintoGuestPassInfo::photoId, photoId) ||
      !store_text(info.get(), &glintoGuestPassInfo::photosetId, photosetId) ||
      !store_text(info.get(), &glintoGuestPassInfo::ownerId, ownerId))
    return nullptr;
  info->isPhotoStream = isPhotoStream;
  return info.release();
}

GLINTO_API glintoGuestPassInfo *glintoParseGuestPassInfo(const json_t *reply) noexcept {
  const json_t *pass = json_object_get(reply, "guestpass");
  if (pass && !json_is_object(pass)) return glintoGuestPassInfo_create(nullptr, nullptr, 0, nullptr);
  // A missing "guestpass" reads as all defaults.
  return glintoGuestPassInfo_create(JSON_getString(pass, "photo_id"), JSON_getString(pass, "photoset_id"),
                                    JSON_getGenericInteger(pass, "is_photostream", 0) != 0,
                                    JSON_getString(json_object_get(pass, "owner"), "nsid"));
}

}
