// Builders of push registration, place suggestions and experiment flags.
#include <glinto/api/sharing.h>

#include "api/builder.h"

using namespace glinto::api;

extern "C" {

// Each of these four calls names a service method, pairs the C arguments with that method's
// parameter keys and returns whatever send gives back. They keep no state of their own, so no
// order of calls is imposed here. The callback and userData go to send untouched, and all four use
// get().
GLINTO_API httprequest *glintoRegisterForPush(glintoEnv *env, const char *consumerUri, const char *version,
                                              glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.push.android.register", get(), callback, userData, Required{"consumeruri", consumerUri},
              Required{"version", version});
}

GLINTO_API httprequest *glintoUnregisterForPush(glintoEnv *env, const char *consumerUri, glintoUserCallback callback,
                                                void *userData) noexcept {
  return send(env, "glinto.push.android.unregister", get(), callback, userData, Required{"consumeruri", consumerUri});
}

GLINTO_API httprequest *glintoGetGeocodeSuggestions(glintoEnv *env, double latitude, double longitude, int32_t accuracy,
                                                    int32_t venues, int32_t safe, int32_t limit,
                                                    glintoUserCallback callback, void *userData) noexcept {
  // Accuracy, safe, venues and limit share the type int32_t, and venues comes before safe in the
  // signature but after it here. Check each key against its argument when editing, because a swap
  // still compiles.
  return send(env, "glinto.geocode.getSuggestions", get(), callback, userData, Int{"accuracy", accuracy},
              Real{"lat", latitude}, Int{"limit", limit}, Real{"lon", longitude}, Flag{"safe", safe},
              Flag{"venues", venues});
}

GLINTO_API httprequest *glintoGetExperiments(glintoEnv *env, glintoUserCallback callback, void *userData) noexcept {
  // The experiments value is fixed, so callers cannot choose it.
  return send(env, "glinto.people.getFlagsForBuckets", get(), callback, userData, Text{"experiments", "android_ads"});
}

}  // extern "C"
