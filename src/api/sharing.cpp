// Builders of sharing to other services, guest passes and short addresses.
#include <glinto/api/sharing.h>

#include "api/builder.h"

using namespace glinto::api;

namespace {

// The parameter that carries the id of a shared item of this kind; null for an unknown kind.
const char *item_parameter(int32_t kind) noexcept {
  // The kind itself is the index, so the names must keep the order of the GLINTO_SHARE_ values:
  // kind 1 gives "set_id". A new kind needs a name here and a new upper bound in the test below.
  static constexpr const char *kNames[] = {"photo_id", "set_id", "group_id"};
  // The range is tested before the array is read, so a negative or too large kind never becomes an
  // index.
  return kind >= GLINTO_SHARE_PHOTO && kind <= GLINTO_SHARE_GROUP ? kNames[kind] : nullptr;
}

}  // namespace

extern "C" {

// The itemKind decides under which name itemId travels, so the same id means a different thing
// with another kind.
GLINTO_API httprequest *glintoCanShare(glintoEnv *env, const char *itemId, const char *ownerId, int32_t itemKind,
                                       glintoUserCallback callback, void *userData) noexcept {
  // Null for an unknown kind. The Check stands ahead of the parameter that uses the name, and
  // tells send whether there is a name to use.
  const char *item = item_parameter(itemKind);
  return send(env, "glinto.sharing.canShare", get(), callback, userData, Check{item != nullptr}, Required{item, itemId},
              Optional{"owner_id", ownerId});
}

// Here itemId is Optional, where glintoCanShare has it as Required, yet itemKind must be a known
// kind even when no item is given. The title and the message are passed as NonEmpty.
GLINTO_API httprequest *glintoSharePostToService(glintoEnv *env, int32_t serviceTypeId, const char *serviceId,
                                                 const char *itemId, const char *ownerId, const char *title,
                                                 const char *message, int32_t itemKind, glintoUserCallback callback,
                                                 void *userData) noexcept {
  const char *item = item_parameter(itemKind);
  return send(env, "glinto.sharing.post", get(), callback, userData, Check{item != nullptr},
              Int{"service_type_id", serviceTypeId}, Optional{"service_id", serviceId}, Optional{item, itemId},
              Optional{"owner_id", ownerId}, NonEmpty{"title", title}, NonEmpty{"message", message});
}

// Calls the same service method as glintoSharePostToService, but the item is always sent as
// set_id, so there is no kind to look up or check. What it adds are the three guest pass flags.
GLINTO_API httprequest *glintoShareAlbumPostToService(glintoEnv *env, int32_t serviceTypeId, const char *serviceId,
                                                      const char *setId, const char *ownerId, const char *title,
                                                      const char *message, int32_t familyFlag, int32_t friendsFlag,
                                                      int32_t privateFlag, glintoUserCallback callback,
                                                      void *userData) noexcept {
  return send(env, "glinto.sharing.post", get(), callback, userData, Int{"service_type_id", serviceTypeId},
              Optional{"service_id", serviceId}, Optional{"set_id", setId}, Optional{"owner_id", ownerId},
              NonEmpty{"title", title}, NonEmpty{"message", message}, Flag{"guestpass_family", familyFlag},
              Flag{"guestpass_friends", friendsFlag}, Flag{"guestpass_private", privateFlag});
}

// Both parameters are needed: the number selects the service, and callback_url goes to the service
// as the caller wrote it. It is unrelated to the callback argument, which receives the reply.
GLINTO_API httprequest *glintoShareConnectService(glintoEnv *env, int32_t serviceTypeId, const char *callbackUrl,
                                                  glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.sharing.connect", get(), callback, userData, Int{"service_type_id", serviceTypeId},
              Required{"callback_url", callbackUrl});
}

// There are no parameters to build, so send is bypassed and null goes to glintoEnv_apiCall as the
// list. The method name and the format fields are added there for every call.
GLINTO_API httprequest *glintoGetShareServices(glintoEnv *env, glintoUserCallback callback, void *userData) noexcept {
  return glintoEnv_apiCall(env, "glinto.sharing.getServices", nullptr, callback, userData);
}

// The token belongs to the other service and is only sent along; nothing here stores it in the
// environment, whose own token is set by glintoEnv_setToken.
GLINTO_API httprequest *glintoSetSharingToken(glintoEnv *env, int32_t serviceTypeId, const char *token,
                                              glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.sharing.setToken", get(), callback, userData, Int{"service_type_id", serviceTypeId},
              Required{"token", token});
}

// The key is "photo", not the "photo_id" of item_parameter. Photo and album passes use one service
// method, and this key is what tells them apart.
GLINTO_API httprequest *glintoGuestPassForPhoto(glintoEnv *env, const char *photoId, glintoUserCallback callback,
                                                void *userData) noexcept {
  return send(env, "glinto.sharing.createGuestpass", get(), callback, userData, Required{"photo", photoId});
}

// The album form of createGuestpass, keyed by "set". Its flags are named is_family, is_friend and
// is_private, while glintoShareAlbumPostToService sends guestpass_family and so on; the two sets
// of names are not interchangeable.
GLINTO_API httprequest *glintoGuestPassForAlbum(glintoEnv *env, const char *setId, int32_t familyFlag,
                                                int32_t friendFlag, int32_t privateFlag, glintoUserCallback callback,
                                                void *userData) noexcept {
  return send(env, "glinto.sharing.createGuestpass", get(), callback, userData, Required{"set", setId},
              Flag{"is_family", familyFlag}, Flag{"is_friend", friendFlag}, Flag{"is_private", privateFlag});
}

// The owner comes first in the argument list although the code is sent first. Both are plain
// strings, so swapped arguments would still compile.
GLINTO_API httprequest *glintoGetGuestPassInfo(glintoEnv *env, const char *guestPassOwner, const char *guestPassCode,
                                               glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.guestpass.getInfo", get(), callback, userData, RequiredNonEmpty{"gp_code", guestPassCode},
              RequiredNonEmpty{"gp_owner", guestPassOwner});
}

// The itemType is text that is sent as given, not one of the GLINTO_SHARE_ numbers that
// item_parameter translates.
GLINTO_API httprequest *glintoGetShortUrl(glintoEnv *env, const char *itemType, const char *itemId,
                                          glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.urls.shortenFor", get(), callback, userData, Required{"type", itemType},
              Required{"id", itemId});
}

}  // extern "C"
