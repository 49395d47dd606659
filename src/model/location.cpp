// Places, and the geocode-suggestion reply.
#include <glinto/model/records.h>

#include "json/members.h"
#include "model/model.h"

#define GLINTO_MODEL_T glintoLocation
#define GLINTO_MODEL_FIELDS "model/fields/location.def"
#define GLINTO_MODEL_TEXT_RULE report
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoLocation)
GLINTO_MODEL_COPY(glintoLocation)
GLINTO_MODEL_LIST(glintoLocationList, glintoLocation)

namespace {

// The type value that makes location_of read the venue member names; glintoParseLocationList
// passes it for the "venues" array.
constexpr int32_t kVenue = 3;

// One suggestion; places and venues name their members differently.
glintoLocation *location_of(const json_t *j, int32_t type) noexcept {
  // Null for a non-object element is harmless to the callers, as appending null adds nothing.
  if (!json_is_object(j)) return nullptr;
  const bool venue = type == kVenue;
  glinto::model::Object<glintoLocation> location(
      glintoLocation_create(JSON_getString(j, venue ? "woe_id" : "woeid"), JSON_getString(j, "name"), type));
  if (!location) return nullptr;
  glintoLocation *l = location.get();
  // Collects the setters' answers, 0 or -1 under the report rule: once one gives -1, OR-ing
  // further zeros keeps it at -1, so a single check at the end covers them all.
  int32_t failed = 0;
  failed |= glintoLocation_setAddress(l, JSON_getString(j, venue ? "address" : "streetname"));
  failed |= glintoLocation_setCity(l, JSON_getString(j, venue ? "city" : "town"));
  if (venue) {
    // A venue's "state" is the short code; its state stays unknown.
    failed |= glintoLocation_setStateShortCode(l, JSON_getString(j, "state"));
  } else {
    failed |= glintoLocation_setState(l, JSON_getString(j, "state"));
    failed |= glintoLocation_setStateShortCode(l, JSON_getString(j, "stateshortcode"));
  }
  failed |= glintoLocation_setZip(l, JSON_getString(j, venue ? "postal_code" : "zip"));
  failed |= glintoLocation_setCountry(l, JSON_getString(j, "country"));
  // A venue carries its coordinates itself, other places carry them inside "centroid". A missing
  // coordinate is stored as 0.0 and cannot be told from a real 0.0.
  const json_t *at = venue ? j : json_object_get(j, "centroid");  // JSON_get* give 0.0 for a non-object
  glintoLocation_setLatitude(l, JSON_getGenericDouble(at, "latitude", 0.0));
  glintoLocation_setLongitude(l, JSON_getGenericDouble(at, "longitude", 0.0));
  // When a text was lost the location is destroyed here. The failed copy was also counted, so the
  // guard in glintoParseLocationList then drops the whole list.
  return failed ? nullptr : location.release();
}

// Keeps the array's order. The loop runs zero times for a null or non-array value, so an absent
// group of suggestions adds nothing.
void append_each(glintoLocationList *list, const json_t *array, int32_t type) noexcept {
  size_t i;
  const json_t *element;
  json_array_foreach(array, i, element) glintoLocationList_append(list, location_of(element, type));
}

}  // namespace

extern "C" {

GLINTO_API glintoLocation *glintoLocation_create(const char *woeid, const char *name, int32_t type) noexcept {
  glinto::model::Object<glintoLocation> location(glinto::model::make<glintoLocation>());
  // Tests the object before storing into it; any failure releases it together with a text already
  // copied.
  if (!location || !glinto::model::store_text(location.get(), &glintoLocation::woeid, woeid) ||
      !glinto::model::store_text(location.get(), &glintoLocation::name, name))
    return nullptr;
  location->type = type;
  return location.release();
}

GLINTO_API glintoLocationList *glintoParseLocationList(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  // 30 sizes the first allocation.
  glinto::model::List list(glintoLocationList_create(30));
  if (!list) return nullptr;
  const json_t *woe = json_object_get(reply, "woe");
  // Optional, and placed ahead of all suggestions with type 2.
  if (json_is_object(woe)) glintoLocationList_append(list.get(), location_of(woe, 2));
  const json_t *suggestions = json_object_get(reply, "suggestions");
  // "suggestions" is required: without it the result is null even if "woe" was read, and the list
  // frees that location.
  if (!json_is_object(suggestions)) return nullptr;
  // The order of these calls is the order of the result: localities (0), neighbourhoods (1), then
  // venues (3), which come from the reply's top level and not from "suggestions".
  append_each(list.get(), json_object_get(suggestions, "locality"), 0);
  append_each(list.get(), json_object_get(suggestions, "neighbourhood"), 1);
  append_each(list.get(), json_object_get(json_object_get(reply, "venues"), "venue"), kVenue);
  return guard.result(list.release());
}
}
