// A comment on a photo, with its author, and the comment list.
#include <glinto/model/annotations.h>

#include "model/model.h"

#define GLINTO_COMMENT_FIELDS(F, T)                  \
  F(T, TEXT, Id, id, _, GET)                         \
  F(T, TEXT, Content, content, _, GET)               \
  F(T, TEXT, PathAlias, pathAlias, _, GET)           \
  F(T, TEXT, Permalink, permalink, _, GET)           \
  F(T, INT64, DateCreated, dateCreated, 0, GET)      \
  F(T, REF, Author, author, glintoPerson, GET_SET)

struct glintoComment {
  nobject header;
  GLINTO_COMMENT_FIELDS(GLINTO_MODEL_MEMBER, glintoComment)
};

GLINTO_MODEL_TYPE(glintoComment, GLINTO_COMMENT_FIELDS, glinto::model::TextRule::lenient)
GLINTO_MODEL_ACCESSORS(glintoComment, GLINTO_COMMENT_FIELDS)
GLINTO_MODEL_LIFECYCLE(glintoComment)
GLINTO_MODEL_LIST_FIXED(GlintoCommentList, glintoComment, 16)

extern "C" GLINTO_API glintoComment *glintoComment_create(const char *id, const char *content, const char *pathAlias,
                                                          const char *permalink, int64_t dateCreated) noexcept {
  if (!id || !*id || !content || !*content) return nullptr;
  using glinto::model::store_text;
  glinto::model::Object<glintoComment> comment(glinto::model::make<glintoComment>());
  glintoComment *c = comment.get();
  if (!c || !store_text(c, &glintoComment::id, id) || !store_text(c, &glintoComment::content, content) ||
      !store_text(c, &glintoComment::pathAlias, pathAlias) || !store_text(c, &glintoComment::permalink, permalink))
    return nullptr;
  c->dateCreated = dateCreated;
  return comment.release();
}
