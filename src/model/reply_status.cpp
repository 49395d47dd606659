// The envelope of every reply, and the replies that carry a single value.
#include <glinto/model/reply.h>

#include "json/members.h"

extern "C" {

// Reads status, message, code and single values straight from a reply, with null for an absent
// text and -1 for an absent number.
GLINTO_API const char *glintoGetResultStat(const json_t *reply) noexcept { return JSON_getString(reply, "stat"); }

GLINTO_API const char *glintoGetResultMessage(const json_t *reply) noexcept { return JSON_getString(reply, "message"); }

GLINTO_API int32_t glintoGetResultCode(const json_t *reply) noexcept { return JSON_getInteger(reply, "code", -1); }

GLINTO_API int32_t glintoGetImportRemainingCount(const json_t *reply) noexcept {
  const json_t *import = json_object_get(reply, "import");
  // An "import" that is missing or not an object gives the same -1 as a missing count.
  return json_is_object(import) ? JSON_getInteger(import, "remaining", -1) : -1;
}

GLINTO_API const char *glintoGetServiceConnectUrl(const json_t *reply) noexcept {
  // The top-level url wins whenever it is not null; the guestpass object is consulted only after
  // that.
  if (const char *url = JSON_getContent(reply, "url")) return url;
  return JSON_getString(json_object_get(reply, "guestpass"), "url");
}
}
