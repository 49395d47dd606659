// Builders of the group methods: search, look-up, members, pools, joining, leaving, invitations.
#include <glinto/api/people.h>

#include "api/builder.h"

using namespace glinto::api;

extern "C" {

// The text is the fourth parameter, yet a null or empty one still stops the call before anything
// is built, because send() checks every part before it makes the list. A null userId only drops
// that parameter.
GLINTO_API httprequest *glintoGetGroupListBySearch(glintoEnv *env, const char *text, int32_t page, int32_t perPage,
                                                   const char *userId, int32_t safeSearch, glintoUserCallback callback,
                                                   void *userData) noexcept {
  // Sent with a fixed limit of 30 seconds through the time-out variant of the call. page, per_page
  // and safe_search are plain numbers, passed on without range checks.
  return send(env, "glinto.groups.search", get_timeout(30), callback, userData, Int{"page", page},
              Int{"per_page", perPage}, Int{"safe_search", safeSearch}, RequiredNonEmpty{"text", text},
              Optional{"user_id", userId});
}

// A null language leaves "lang" out of the request altogether, while an empty one is sent as
// "lang=". groupId must be non-null but may be empty.
GLINTO_API httprequest *glintoGroupGetInfo(glintoEnv *env, const char *groupId, const char *language,
                                           glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.groups.getInfo", get(), callback, userData, Required{"group_id", groupId},
              Optional{"lang", language});
}

// The url is passed on as given; only null is refused, and its form is not checked here.
GLINTO_API httprequest *glintoLookupGroup(glintoEnv *env, const char *url, glintoUserCallback callback,
                                          void *userData) noexcept {
  return send(env, "glinto.urls.lookupGroup", get(), callback, userData, Required{"url", url});
}

// A null or empty groupId refuses the call, which is stricter than the group info builder, where
// an empty id passes. Paging is unclamped.
GLINTO_API httprequest *glintoGetMembers(glintoEnv *env, const char *groupId, int32_t page, int32_t perPage,
                                         glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.groups.members.getList", get(), callback, userData, Text{"extras", "relationship"},
              RequiredNonEmpty{"group_id", groupId}, Int{"page", page}, Int{"per_page", perPage});
}

// No argument can refuse this call; page and perPage go out as given, 0 and negatives included.
GLINTO_API httprequest *glintoGetRecommendedGroups(glintoEnv *env, int32_t page, int32_t perPage,
                                                   glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.groups.recommendations", get(), callback, userData, Text{"extras", "pool_recent"},
              Int{"page", page}, Int{"per_page", perPage});
}

// Calls the same service method as the builder below, but with a single "photo_id". Here only null
// ids are refused; empty ones are sent.
GLINTO_API httprequest *glintoAddPhotoToGroupsPool(glintoEnv *env, const char *photoId, const char *groupId,
                                                   glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.groups.pools.add", get(), callback, userData, Required{"photo_id", photoId},
              Required{"group_id", groupId});
}

// The plural form: "photo_ids" takes the caller's text as one value, neither split nor counted
// here. Null and empty are both refused for the group and for the photos.
GLINTO_API httprequest *glintoGetAddPhotosToGroup(glintoEnv *env, const char *groupId, const char *photoIds,
                                                  glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.groups.pools.add", get(), callback, userData, RequiredNonEmpty{"group_id", groupId},
              RequiredNonEmpty{"photo_ids", photoIds});
}

// The counterpart of the single-photo add, with the same two parameters, order and null checks.
GLINTO_API httprequest *glintoRemovePhotoToGroupsPool(glintoEnv *env, const char *photoId, const char *groupId,
                                                      glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.groups.pools.remove", get(), callback, userData, Required{"photo_id", photoId},
              Required{"group_id", groupId});
}

// Goes out as a form post. acceptRules does not gate the call: 0 is sent as "accept_rules=0" and
// the decision is left to the service.
GLINTO_API httprequest *glintoSetGroupJoin(glintoEnv *env, const char *groupId, int32_t acceptRules,
                                           glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.groups.join", form_post(), callback, userData, RequiredNonEmpty{"group_id", groupId},
              Flag{"accept_rules", acceptRules});
}

// Unlike a plain join, this needs a message: null or "" refuses the call, as does a missing group
// id. A message of only blanks passes, since just the first character is tested against the
// terminator.
GLINTO_API httprequest *glintoSetGroupJoinRequest(glintoEnv *env, const char *groupId, int32_t acceptRules,
                                                  const char *message, glintoUserCallback callback,
                                                  void *userData) noexcept {
  return send(env, "glinto.groups.joinRequest", form_post(), callback, userData, RequiredNonEmpty{"group_id", groupId},
              RequiredNonEmpty{"message", message}, Flag{"accept_rules", acceptRules});
}

// Both flags are always sent, and neither holds the call back: with confirmLeave 0 the request
// still goes out, carrying "confirm_leave=0". Only a null or empty groupId stops it.
GLINTO_API httprequest *glintoSetGroupLeave(glintoEnv *env, const char *groupId, int32_t deletePhotos,
                                            int32_t confirmLeave, glintoUserCallback callback,
                                            void *userData) noexcept {
  return send(env, "glinto.groups.leave", form_post(), callback, userData, Flag{"delete_photos", deletePhotos},
              RequiredNonEmpty{"group_id", groupId}, Flag{"confirm_leave", confirmLeave});
}

// The inviting side names just the group and the photo; the two answers below also need a user id.
GLINTO_API httprequest *glintoSetInvitePhotoToGroup(glintoEnv *env, const char *groupId, const char *photoId,
                                                    glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.groups.invite.photo.invite", get(), callback, userData,
              RequiredNonEmpty{"group_id", groupId}, RequiredNonEmpty{"photo_id", photoId});
}

// All three ids must be non-null and non-empty; one missing id refuses the call and nothing is
// sent.
GLINTO_API httprequest *glintoSetInvitePhotoToGroupAccept(glintoEnv *env, const char *groupId, const char *photoId,
                                                          const char *userId, glintoUserCallback callback,
                                                          void *userData) noexcept {
  return send(env, "glinto.groups.invite.photo.accept", get(), callback, userData,
              RequiredNonEmpty{"group_id", groupId}, RequiredNonEmpty{"photo_id", photoId},
              RequiredNonEmpty{"user_id", userId});
}

// Differs from accepting only in the service method, so a change to the parameters or checks of
// one most likely belongs in the other too.
GLINTO_API httprequest *glintoSetInvitePhotoToGroupDecline(glintoEnv *env, const char *groupId, const char *photoId,
                                                           const char *userId, glintoUserCallback callback,
                                                           void *userData) noexcept {
  return send(env, "glinto.groups.invite.photo.decline", get(), callback, userData,
              RequiredNonEmpty{"group_id", groupId}, RequiredNonEmpty{"photo_id", photoId},
              RequiredNonEmpty{"user_id", userId});
}

}  // extern "C"
