// Builders of the methods that read and change one photo or a batch of photos.
#include <glinto/api/photos.h>

#include <jansson.h>

#include "api/builder.h"

using namespace glinto::api;

extern "C" {

// Maps operations on photos, their tags, location and permissions to service methods, each ending
// in a send whose request is returned. The builders differ in the transport they pass: get() for
// the reads and several edits, form_post() for others, and batch(photoIds) where a list of ids is
// changed or deleted. glintoPhotoAddViews is the exception in shape, since it first builds a JSON
// text and can return null before send is reached. No state is kept between calls.
GLINTO_API httprequest *glintoPhotoGetInfo(glintoEnv *env, const char *photoId, const char *secret,
                                           const char *guestPassOwner, const char *guestPassCode,
                                           glintoUserCallback callback, void *userData) noexcept {
  // The secret and the guest pass pair are optional, so one builder serves callers with and
  // without them. The extras are fixed to kInfoExtras.
  return send(env, "glinto.photos.getInfo", get(), callback, userData, Required{"photo_id", photoId},
              Optional{"secret", secret}, Optional{"gp_owner", guestPassOwner}, Optional{"gp_code", guestPassCode},
              Text{"extras", kInfoExtras});
}

GLINTO_API httprequest *glintoSetPhotoMeta(glintoEnv *env, const char *photoId, const char *title,
                                           const char *description, glintoUserCallback callback,
                                           void *userData) noexcept {
  // Title and description are both Required, so this is not a partial update: to change one, a
  // caller passes the current text of the other as well.
  return send(env, "glinto.photos.setMeta", get(), callback, userData, Required{"photo_id", photoId},
              Required{"title", title}, Required{"description", description});
}

GLINTO_API httprequest *glintoSetPhotoPerms(glintoEnv *env, const char *photoIds, int32_t isPublic, int32_t isFriend,
                                            int32_t isFamily, int32_t permComment, int32_t permAddMeta,
                                            glintoUserCallback callback, void *userData) noexcept {
  // batch() receives the same id list that is sent as photo_ids, so keep the two arguments in
  // step. The value -1 is set apart for permComment and permAddMeta, while 0 remains an ordinary
  // value for them. The three flags have no such exception, so a caller who changes one must
  // supply the others too.
  return send(env, "glinto.photos.setPerms", batch(photoIds), callback, userData, Required{"photo_ids", photoIds},
              Flag{"is_friend", isFriend}, Flag{"is_family", isFamily}, Flag{"is_public", isPublic},
              IntUnless{"perm_comment", permComment, -1}, IntUnless{"perm_addmeta", permAddMeta, -1});
}

GLINTO_API httprequest *glintoSetPhotoSafetyLevel(glintoEnv *env, const char *photoId, int32_t safetyLevel,
                                                  int32_t hidden, glintoUserCallback callback,
                                                  void *userData) noexcept {
  // The level goes out as a plain number and hidden as a flag. Both are int32_t in the signature,
  // so mixing them up would still compile.
  return send(env, "glinto.photos.setSafetyLevel", form_post(), callback, userData, Flag{"hidden", hidden},
              RequiredNonEmpty{"photo_id", photoId}, Int{"safety_level", safetyLevel});
}

GLINTO_API httprequest *glintoSetPhotoLocation(glintoEnv *env, const char *photoId, double latitude, double longitude,
                                               int32_t accuracy, const char *venueId, const char *woeId,
                                               glintoUserCallback callback, void *userData) noexcept {
  // The venueId argument travels under the key foursquare_id. Coordinates are doubles here, unlike
  // the text coordinates of glintoGetPhotoListBySearch.
  return send(env, "glinto.photos.geo.setLocation", form_post(), callback, userData, Int{"accuracy", accuracy},
              Optional{"foursquare_id", venueId}, Real{"lat", latitude}, Real{"lon", longitude},
              RequiredNonEmpty{"photo_id", photoId}, Optional{"woe_id", woeId});
}

GLINTO_API httprequest *glintoSetCorrectPhotoLocation(glintoEnv *env, const char *photoId, const char *placeId,
                                                      const char *woeId, const char *venueId,
                                                      glintoUserCallback callback, void *userData) noexcept {
  // Here the venue is RequiredNonEmpty, whereas glintoSetPhotoLocation treats it as optional;
  // placeId and woeId stay optional.
  return send(env, "glinto.photos.geo.correctLocation", form_post(), callback, userData,
              RequiredNonEmpty{"foursquare_id", venueId}, RequiredNonEmpty{"photo_id", photoId},
              Optional{"place_id", placeId}, Optional{"woe_id", woeId});
}

GLINTO_API httprequest *glintoSetRemovePhotoLocation(glintoEnv *env, const char *photoId, glintoUserCallback callback,
                                                     void *userData) noexcept {
  return send(env, "glinto.photos.geo.removeLocation", form_post(), callback, userData,
              RequiredNonEmpty{"photo_id", photoId});
}

GLINTO_API httprequest *glintoDeletePhotos(glintoEnv *env, const char *photoIds, glintoUserCallback callback,
                                           void *userData) noexcept {
  // As in glintoSetPhotoPerms, the id list both selects the transport and forms the payload.
  return send(env, "glinto.photos.delete", batch(photoIds), callback, userData, Required{"photo_ids", photoIds});
}

GLINTO_API httprequest *glintoSetFlagPhoto(glintoEnv *env, const char *photoId, glintoUserCallback callback,
                                           void *userData) noexcept {
  return send(env, "glinto.moderation.flagPhoto", get(), callback, userData, RequiredNonEmpty{"photo_id", photoId});
}

GLINTO_API httprequest *glintoPhotoAddTags(glintoEnv *env, const char *photoId, const char *tags,
                                           glintoUserCallback callback, void *userData) noexcept {
  // get_creator_info is always 1, so callers cannot turn it off.
  return send(env, "glinto.photos.addTags", get(), callback, userData, Required{"photo_id", photoId},
              Required{"tags", tags}, Int{"get_creator_info", 1});
}

GLINTO_API httprequest *glintoPhotoRemoveTag(glintoEnv *env, const char *tagId, glintoUserCallback callback,
                                             void *userData) noexcept {
  // Removal takes the id of a tag, not its text, and needs no photo id; glintoPhotoAddTags takes
  // the text.
  return send(env, "glinto.photos.removeTag", get(), callback, userData, Required{"tag_id", tagId});
}

// Sends several views in one request, as a JSON array in the single field "views". The ids "12"
// and "34" become two objects with those photo_id values and an empty path each. Repeated ids are
// kept as separate entries.
GLINTO_API httprequest *glintoPhotoAddViews(glintoEnv *env, const char *const *photoIds, int32_t count,
                                            glintoUserCallback callback, void *userData) noexcept {
  // A null array or a count of 0 or less ends here with null, before anything is allocated or
  // sent. Otherwise photoIds must hold at least count readable pointers, though single entries may
  // be null.
  if (!photoIds || count <= 0) return nullptr;
  json_t *views = json_array();
  if (!views) return nullptr;
  for (int32_t i = 0; i < count; ++i) {
    // A view whose object cannot be made (a null id, no memory) is left out.
    json_t *view = json_pack("{s:s, s:s}", "photo_id", photoIds[i], "path", "");
    // json_array_append_new takes over the reference to view, even when appending fails, so view
    // must not be released here. If each id was null, the array stays empty and "[]" is still
    // sent.
    if (view) json_array_append_new(views, view);
  }
  // The dump is a separate allocation, so the array can be dropped right after it. Dropping it
  // before the null check keeps the failure path from leaking it.
  char *text = json_dumps(views, JSON_COMPACT);
  json_decref(views);
  if (!text) return nullptr;
  // The text must stay alive for the whole call, so it is released only once send has returned.
  httprequest *request = send(env, "glinto.photos.addView", form_post(), callback, userData, Text{"views", text});
  // json_dumps allocates with jansson's allocator, which may be the library's own.
  json_malloc_t allocate = nullptr;
  // A plain free() would be wrong if the program had installed other allocation functions in
  // jansson; the matching release function is therefore asked for at run time.
  json_free_t release = nullptr;
  json_get_alloc_funcs(&allocate, &release);
  release(text);
  return request;
}

GLINTO_API httprequest *glintoGetPhotoAllContexts(glintoEnv *env, const char *photoId, glintoUserCallback callback,
                                                  void *userData) noexcept {
  return send(env, "glinto.photos.getAllContexts", get(), callback, userData, RequiredNonEmpty{"photo_id", photoId});
}

GLINTO_API httprequest *glintoGetPhotoExif(glintoEnv *env, const char *photoId, glintoUserCallback callback,
                                           void *userData) noexcept {
  // The exif_level is fixed at 1 and is not open to the caller.
  return send(env, "glinto.photos.getExif", get(), callback, userData, Text{"photo_id", photoId}, Int{"exif_level", 1});
}

GLINTO_API httprequest *glintoGetPhotoTagList(glintoEnv *env, const char *photoId, glintoUserCallback callback,
                                              void *userData) noexcept {
  return send(env, "glinto.tags.getListPhoto", get(), callback, userData, RequiredNonEmpty{"photo_id", photoId});
}

GLINTO_API httprequest *glintoGetUserTagList(glintoEnv *env, const char *userId, glintoUserCallback callback,
                                             void *userData) noexcept {
  // The user is optional here, unlike the photo in glintoGetPhotoTagList, and only_raw is always
  // 1.
  return send(env, "glinto.tags.getListUser", get(), callback, userData, Optional{"user_id", userId},
              Int{"only_raw", 1});
}

GLINTO_API httprequest *glintoVideoGetStreamInfo(glintoEnv *env, const char *photoId, const char *secret,
                                                 glintoUserCallback callback, void *userData) noexcept {
  // The secret is Required for a stream, although glintoPhotoGetInfo accepts it as optional.
  return send(env, "glinto.video.getStreamInfo", get(), callback, userData, Required{"photo_id", photoId},
              Required{"secret", secret});
}

}  // extern "C"
