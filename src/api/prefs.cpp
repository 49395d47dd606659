// Builders of the caller's preferences, profile texts and cover photo.
#include <glinto/api/sharing.h>

#include "api/builder.h"

using namespace glinto::api;

extern "C" {

// Values go out unchecked: the service owns their ranges and answers out-of-range ones with an error.
GLINTO_API httprequest *glintoSetPrefsGeoPerms(glintoEnv *env, int32_t importExif, int32_t geoPerms,
                                               glintoUserCallback callback, void *userData) noexcept {
  // The signature has importExif first, but geoPerms is bound first here. Both are int32_t, so the
  // key beside each value is the only guard against a mix-up.
  return send(env, "glinto.prefs.setGeoPerms", get(), callback, userData, Int{"geoperms", geoPerms},
              Flag{"importexif", importExif});
}

GLINTO_API httprequest *glintoSetPrefsPrivacy(glintoEnv *env, int32_t privacy, glintoUserCallback callback,
                                              void *userData) noexcept {
  // The number is passed on as Int under one key. Nothing is stored locally, so
  // glintoGetUserPrefsPrivacy has to ask the service for the value.
  return send(env, "glinto.prefs.setPrivacy", get(), callback, userData, Int{"privacy", privacy});
}

GLINTO_API httprequest *glintoSetPrefsSafeSearch(glintoEnv *env, int32_t safeSearch, glintoUserCallback callback,
                                                 void *userData) noexcept {
  // Sets the safe_search preference, which is separate from the safety_level that the next builder
  // sets; the two similar names must not be exchanged.
  return send(env, "glinto.prefs.setSafeSearch", get(), callback, userData, Int{"safe_search", safeSearch});
}

GLINTO_API httprequest *glintoSetPrefsSafetyLevel(glintoEnv *env, int32_t safetyLevel, glintoUserCallback callback,
                                                  void *userData) noexcept {
  // This is the account-wide preference. The level of a single photo goes through
  // glintoSetPhotoSafetyLevel, which also takes a photo id.
  return send(env, "glinto.prefs.setSafetyLevel", get(), callback, userData, Int{"safety_level", safetyLevel});
}

GLINTO_API httprequest *glintoGetUserPrefsGeoPerms(glintoEnv *env, glintoUserCallback callback,
                                                   void *userData) noexcept {
  // The four getters pass no fields after userData, so the request names no user.
  return send(env, "glinto.prefs.getGeoPerms", get(), callback, userData);
}

GLINTO_API httprequest *glintoGetUserPrefsPrivacy(glintoEnv *env, glintoUserCallback callback,
                                                  void *userData) noexcept {
  return send(env, "glinto.prefs.getPrivacy", get(), callback, userData);
}

GLINTO_API httprequest *glintoGetUserPrefsSafetyLevel(glintoEnv *env, glintoUserCallback callback,
                                                      void *userData) noexcept {
  return send(env, "glinto.prefs.getSafetyLevel", get(), callback, userData);
}

GLINTO_API httprequest *glintoGetUserPrefsSafeSearch(glintoEnv *env, glintoUserCallback callback,
                                                     void *userData) noexcept {
  return send(env, "glinto.prefs.getSafeSearch", get(), callback, userData);
}

GLINTO_API httprequest *glintoSetProfile(glintoEnv *env, const char *websiteUrl, const char *websiteName,
                                         const char *description, glintoUserCallback callback,
                                         void *userData) noexcept {
  // The three texts are each Optional, so none of them is mandatory for the call. Unlike the
  // preference setters, this one uses form_post().
  return send(env, "glinto.profile.setProfile", form_post(), callback, userData, Optional{"description", description},
              Optional{"website_name", websiteName}, Optional{"website_url", websiteUrl});
}

GLINTO_API httprequest *glintoSetAccountCover(glintoEnv *env, const char *photoId, int32_t x, int32_t y, int32_t width,
                                              int32_t height, glintoUserCallback callback, void *userData) noexcept {
  // The rectangle arguments are renamed to the short keys w and h, and their order differs from
  // the signature. They go out unchecked: negative or zero sizes are not stopped in this builder.
  return send(env, "glinto.coverphoto.setAccountCover", form_post(), callback, userData, Int{"h", height},
              RequiredNonEmpty{"photo_id", photoId}, Int{"w", width}, Int{"x", x}, Int{"y", y});
}

}  // extern "C"
