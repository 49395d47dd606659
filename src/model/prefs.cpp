// The user's preferences: geo permissions, default privacy, safety level, safe search.
#include <glinto/model/records.h>

#include "json/members.h"
#include "model/model.h"

// Turns preference replies into small records, one type for each preference. A parser takes the
// "person" object from the reply, forces the number into its allowed range and hands it with the
// nsid to the matching create function. The create functions build on make_prefs, directly or
// through single_value, and do no range check themselves, so only parsed values are held to the
// ranges. Each group of three defines belongs to the model_type.h include that follows it.
#define GLINTO_MODEL_T glintoUserPrefsGeoPerms
#define GLINTO_MODEL_FIELDS "model/fields/user_prefs_geo_perms.def"
#define GLINTO_MODEL_TEXT_RULE report
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoUserPrefsGeoPerms)
GLINTO_MODEL_COPY(glintoUserPrefsGeoPerms)

#define GLINTO_MODEL_T glintoUserPrefsPrivacy
#define GLINTO_MODEL_FIELDS "model/fields/user_prefs_privacy.def"
#define GLINTO_MODEL_TEXT_RULE report
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoUserPrefsPrivacy)
GLINTO_MODEL_COPY(glintoUserPrefsPrivacy)

#define GLINTO_MODEL_T glintoUserPrefsSafetyLevel
#define GLINTO_MODEL_FIELDS "model/fields/user_prefs_safety_level.def"
#define GLINTO_MODEL_TEXT_RULE report
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoUserPrefsSafetyLevel)
GLINTO_MODEL_COPY(glintoUserPrefsSafetyLevel)

#define GLINTO_MODEL_T glintoUserPrefsSafeSearch
#define GLINTO_MODEL_FIELDS "model/fields/user_prefs_safe_search.def"
#define GLINTO_MODEL_TEXT_RULE report
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoUserPrefsSafeSearch)
GLINTO_MODEL_COPY(glintoUserPrefsSafeSearch)

namespace {

// A preference record with its nsid copied, or null.
template <class T>
T *make_prefs(const char *nsid) noexcept {
  // Object holds the record until release, so a failed nsid copy returns null without leaving the
  // record to the caller.
  glinto::model::Object<T> prefs(glinto::model::make<T>());
  if (!prefs || !glinto::model::store_text(prefs.get(), &T::nsid, nsid)) return nullptr;
  return prefs.release();
}

// Serves the record types whose one setting is a field called value; the geo record has two
// settings and uses make_prefs itself.
template <class T>
T *single_value(const char *nsid, int32_t value) noexcept {
  T *prefs = make_prefs<T>(nsid);
  if (prefs) prefs->value = value;
  return prefs;
}

// The "person" of a preference reply, or null when it is not an object.
const json_t *person_of(const json_t *reply) noexcept {
  // A null or missing "person" fails the object test too, so callers need only one null check.
  const json_t *person = json_object_get(reply, "person");
  return json_is_object(person) ? person : nullptr;
}

// The member as a generic integer when it lies in [low, high], else fallback (also
// its default when missing).
int32_t in_range(const json_t *j, const char *name, int32_t low, int32_t high, int32_t fallback) noexcept {
  // Both bounds are included. With bounds 1 to 6 and fallback 6, a reply value of 4 stays 4, while
  // 0, 9 or a missing member gives 6.
  int32_t value = JSON_getGenericInteger(j, name, fallback);
  return value >= low && value <= high ? value : fallback;
}

}  // namespace

extern "C" {

// The caller's numbers are kept as they are, even outside the range the parser enforces.
GLINTO_API glintoUserPrefsGeoPerms *glintoUserPrefsGeoPerms_create(const char *nsid, int32_t importExifLocation,
                                                                   int32_t geoPerms) noexcept {
  glintoUserPrefsGeoPerms *prefs = make_prefs<glintoUserPrefsGeoPerms>(nsid);
  if (!prefs) return nullptr;
  prefs->importExifLocation = importExifLocation;
  prefs->geoPerms = geoPerms;
  return prefs;
}

GLINTO_API glintoUserPrefsPrivacy *glintoUserPrefsPrivacy_create(const char *nsid, int32_t privacy) noexcept {
  return single_value<glintoUserPrefsPrivacy>(nsid, privacy);
}

GLINTO_API glintoUserPrefsSafetyLevel *glintoUserPrefsSafetyLevel_create(const char *nsid,
                                                                         int32_t safetyLevel) noexcept {
  return single_value<glintoUserPrefsSafetyLevel>(nsid, safetyLevel);
}

GLINTO_API glintoUserPrefsSafeSearch *glintoUserPrefsSafeSearch_create(const char *nsid, int32_t safeSearch) noexcept {
  return single_value<glintoUserPrefsSafeSearch>(nsid, safeSearch);
}

GLINTO_API glintoUserPrefsGeoPerms *glintoParseUserPrefsGeoPerms(const json_t *reply) noexcept {
  const json_t *p = person_of(reply);
  if (!p) return nullptr;
  // Any nonzero importgeoexif becomes 1, and a missing one counts as 0. A geoperms value outside 1
  // to 6 becomes 6, the top of the range.
  return glintoUserPrefsGeoPerms_create(JSON_getString(p, "nsid"), JSON_getGenericInteger(p, "importgeoexif", 0) != 0,
                                        in_range(p, "geoperms", 1, 6, 6));
}

GLINTO_API glintoUserPrefsPrivacy *glintoParseUserPrefsPrivacy(const json_t *reply) noexcept {
  const json_t *p = person_of(reply);
  // Falls back to the highest value, so a privacy of 0 or 7 is recorded as 5.
  return p ? glintoUserPrefsPrivacy_create(JSON_getString(p, "nsid"), in_range(p, "privacy", 1, 5, 5)) : nullptr;
}

GLINTO_API glintoUserPrefsSafetyLevel *glintoParseUserPrefsSafetyLevel(const json_t *reply) noexcept {
  const json_t *p = person_of(reply);
  // Here the fallback is the lowest value: a safety_level of 4, or none at all, is recorded as 1.
  return p ? glintoUserPrefsSafetyLevel_create(JSON_getString(p, "nsid"), in_range(p, "safety_level", 1, 3, 1))
           : nullptr;
}

GLINTO_API glintoUserPrefsSafeSearch *glintoParseUserPrefsSafeSearch(const json_t *reply) noexcept {
  const json_t *p = person_of(reply);
  // Same range and fallback as the safety level: 2 is kept, 5 becomes 1.
  return p ? glintoUserPrefsSafeSearch_create(JSON_getString(p, "nsid"), in_range(p, "safe_search", 1, 3, 1)) : nullptr;
}
}
