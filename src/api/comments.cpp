// Builders of a photo's comments: reading them and adding one.
#include <glinto/api/collections.h>

#include "api/builder.h"

using namespace glinto::api;

namespace {

// The author icons the comment parser reads.
constexpr char kCommentExtras[] = "icon_urls_deep,icon_urls";

}  // namespace

extern "C" {

// A null photoId refuses the call before the list is made, so the result is null and the callback
// is never handed on.
GLINTO_API httprequest *glintoGetComments(glintoEnv *env, const char *photoId, const char *guestPassOwner,
                                          const char *guestPassCode, int32_t page, int32_t perPage,
                                          glintoUserCallback callback, void *userData) noexcept {
  // Each guest pass half is left out on its own when null, but an empty text still goes out, as
  // "gp_code=". Paging is clamped: page 0 or -3 is sent as 1.
  return send(env, "glinto.photos.comments.getList", get(), callback, userData, Required{"photo_id", photoId},
              Optional{"gp_owner", guestPassOwner}, Optional{"gp_code", guestPassCode}, Text{"expand_bbml", "1"},
              Clamped{"page", page}, Clamped{"per_page", perPage}, Text{"extras", kCommentExtras});
}

// Both photoId and commentText must be non-null. Only null is refused, so an empty comment text is
// still sent.
GLINTO_API httprequest *glintoAddComment(glintoEnv *env, const char *photoId, const char *guestPassOwner,
                                         const char *guestPassCode, const char *commentText,
                                         glintoUserCallback callback, void *userData) noexcept {
  return send(env, "glinto.photos.comments.addComment", get(), callback, userData, Required{"photo_id", photoId},
              Optional{"gp_owner", guestPassOwner}, Optional{"gp_code", guestPassCode},
              Required{"comment_text", commentText});
}

}  // extern "C"
