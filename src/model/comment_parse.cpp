// Comments from replies: one comment with its author, comment arrays and the
// comment-list reply.
#include <glinto/model/annotations.h>

#include "json/members.h"
#include "model/model.h"
#include "model/photo_owner.h"

extern "C" {

// Turns comment JSON into comments at three levels that call each other: a whole reply is
// unwrapped to an array or a single object, an array is walked row by row, and a row becomes a
// comment with its author attached. Each level opens its own guard and passes its result through
// it, also when one parser runs inside another.
GLINTO_API glintoComment *parseCommentJson(const json_t *c) noexcept {
  glinto::model::ParseGuard guard;
  // A row without a date gets -1, unknown, rather than 0, which is a date.
  int64_t date = JSON_getGenericInteger(c, "datecreate", -1);
  glintoComment *comment = glintoComment_create(JSON_getString(c, "id"), JSON_getString(c, "_content"),
                                                JSON_getString(c, "path_alias"), JSON_getString(c, "permalink"), date);
  // Null here when the id or "_content" is missing or empty; the author is then not built at all.
  if (!comment) return nullptr;
  glinto::model::OwnerJson author;
  author.nsid = JSON_getString(c, "author");
  author.userName = JSON_getString(c, "authorname");
  author.realName = JSON_getString(c, "realname");
  author.iconServer = JSON_getGenericInteger(c, "iconserver", -1);
  author.iconFarm = JSON_getInteger(c, "iconfarm", -1);
  author.iconUrls = json_object_get(c, "iconurls");
  // The comment takes the fresh person's only reference.
  glintoComment_setAuthor(comment, glinto::model::make_owner(author));
  return guard.result(comment);
}

// Rows are appended in array order, and an array with no rows still gives a list.
GLINTO_API GlintoCommentList *parseCommentListJson(const json_t *array) noexcept {
  glinto::model::ParseGuard guard;
  GlintoCommentList *list = GlintoCommentList_create();
  if (!list) return nullptr;
  size_t index;
  const json_t *element;
  json_array_foreach(array, index, element) GlintoCommentList_append(list, parseCommentJson(element));
  return guard.result(list);
}

GLINTO_API GlintoCommentList *glintoGetCommentList(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *comments = json_object_get(reply, "comments");
  if (!json_is_object(comments)) return nullptr;
  const json_t *array = json_object_get(comments, "comment");
  // {"comments": {}} gives an empty list, but {"comments": {"comment": 5}} gives null: a member
  // that is absent counts as no comments, one of the wrong type as a bad reply.
  if (!array) return guard.result(GlintoCommentList_create());
  return guard.result(json_is_array(array) ? parseCommentListJson(array) : nullptr);
}

GLINTO_API glintoComment *glintoGetComment(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *comment = json_object_get(reply, "comment");
  return guard.result(json_is_object(comment) ? parseCommentJson(comment) : nullptr);
}

}  // extern "C"
