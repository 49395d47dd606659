// A comment on a photo, with its author, and the comment list.
#include <glinto/model/annotations.h>

#include "model/model.h"

// Makes comments whose id and content are never empty: the create function tests both, stores the
// texts in a fresh object, and hands it out only after each store has succeeded.
#define GLINTO_MODEL_T glintoComment
#define GLINTO_MODEL_FIELDS "model/fields/comment.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoComment)
GLINTO_MODEL_LIST_FIXED(GlintoCommentList, glintoComment, 16)

extern "C" GLINTO_API glintoComment *glintoComment_create(const char *id, const char *content, const char *pathAlias,
                                                          const char *permalink, int64_t dateCreated) noexcept {
  // Null and "" are refused alike. The path alias and the permalink are not tested here.
  if (!id || !*id || !content || !*content) return nullptr;
  using glinto::model::store_text;
  // Owns the half-built comment, so an early return drops it; release() passes it on.
  glinto::model::Object<glintoComment> comment(glinto::model::make<glintoComment>());
  glintoComment *c = comment.get();
  if (!c || !store_text(c, &glintoComment::id, id) || !store_text(c, &glintoComment::content, content) ||
      !store_text(c, &glintoComment::pathAlias, pathAlias) || !store_text(c, &glintoComment::permalink, permalink))
    return nullptr;
  c->dateCreated = dateCreated;
  return comment.release();
}
