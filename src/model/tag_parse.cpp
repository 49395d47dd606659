// Tags from replies. A photo's tags name their author as "author"/"authorname" and
// their id as "id"; a member's tag list uses the "tag_creator_*" and "full_tag_id"
// forms.
#include <glinto/support/memory.h>
#include <glinto/model/annotations.h>

#include "json/members.h"
#include "model/model.h"

namespace {

// Reads tags in either naming style by trying the member-list name first and taking the photo name
// when that text is missing or empty. glintoParseTag builds one tag this way, glintoParseTagList
// applies it to each element of a list, and glintoParseTagContentList skips tag objects and copies
// just the texts into an array.
const char *either(const json_t *object, const char *first, const char *second) noexcept {
  const char *text = JSON_getString(object, first);
  return text && *text ? text : JSON_getString(object, second);
}

// The texts come from Nmem_strdup, so the array must give them back through Nmem_free.
void free_text(void *text) { Nmem_free(text); }

}  // namespace

extern "C" {

GLINTO_API glintoTag *glintoParseTag(const json_t *t) noexcept {
  glinto::model::ParseGuard guard;
  // glintoTag_create refuses a null or empty id, so an element with neither id form gives no tag.
  glintoTag *tag = glintoTag_create(either(t, "full_tag_id", "id"));
  if (!tag) return nullptr;
  glintoTag_setAuthor(tag, either(t, "tag_creator_id", "author"));
  glintoTag_setAuthorName(tag, either(t, "tag_creator_name", "authorname"));
  glintoTag_setRaw(tag, JSON_getString(t, "raw"));
  glintoTag_setContent(tag, JSON_getString(t, "_content"));
  glintoTag_setMachineTag(tag, JSON_getGenericInteger(t, "machine_tag", -1));
  return guard.result(tag);
}

GLINTO_API glintoTagList *glintoParseTagList(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *photo = json_object_get(reply, "photo");
  // Once "photo" is an object only its tags count; tags at the top level are not tried as a second
  // choice.
  const json_t *owner = json_is_object(photo) ? photo : reply;
  const json_t *tags = json_object_get(owner, "tags");
  const json_t *array = json_object_get(tags, "tag");
  // A reply without tags gives null, not an empty list.
  if (!json_is_object(tags) || !json_is_array(array)) return nullptr;
  glintoTagList *list = glintoTagList_create(static_cast<int32_t>(json_array_size(array)));
  if (!list) return nullptr;
  size_t index;
  const json_t *element;
  json_array_foreach(array, index, element) glintoTagList_append(list, glintoParseTag(element));
  return guard.result(list);
}

GLINTO_API NArray *glintoParseTagContentList(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *who = json_object_get(reply, "who");
  const json_t *tags = json_object_get(who, "tags");
  const json_t *array = json_object_get(tags, "tag");
  if (!json_is_object(who) || !json_is_object(tags) || !json_is_array(array)) return nullptr;
  NArray *texts = NArray_createLength(static_cast<int32_t>(json_array_size(array)));
  if (!texts) return nullptr;
  NArray_setElementReleaseFunc(texts, free_text);
  size_t index;
  const json_t *element;
  json_array_foreach(array, index, element) {
    const char *content = JSON_getString(element, "_content");
    // Elements without text are skipped, so positions in the result may not match those in the
    // reply.
    if (!content) continue;
    char *copy = Nmem_strdup(content);
    // The array owns a copy only after a successful append; until then it must be freed here. The
    // failure is noted and the loop carries on with the next element.
    if (!copy || NArray_append(texts, copy) != 0) {
      Nmem_free(copy);
      glinto::model::note_failure();
    }
  }
  return guard.result(texts);
}

}  // extern "C"
