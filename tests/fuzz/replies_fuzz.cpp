// Every JSON reply parser over bytes that jansson accepted: the whole-reply parsers on
// the document, the parsers of one object or array on each of its first nodes (real
// replies nest them anywhere), then every getter of what came back, copies and merges,
// and the release. The JSON member helpers run over every member met on the way.
#include <glinto/client/json.h>
#include <glinto/model.h>
#include <glinto/support/memory.h>
#include <glinto/upload.h>
#include <jansson.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "model_walk.h"

namespace {

using glinto::fuzz::touch;
using glinto::fuzz::walk;
using glinto::fuzz::walk_list;

// Neither call is guarded, so a parser that returns null also sends null through the getters in
// walk and through the release function.
template <class T>
void object(T *made, int32_t (*release)(T *)) {
  walk(made);
  release(made);
}

// Unlike object, this skips the walk for a null list, but the release still runs and has to accept
// null. The element type E is deduced from the getter, so a length, get or release function of
// another list type does not compile.
template <class L, class E>
void list(L *made, int32_t (*length)(const L *), E *(*get)(const L *, int32_t), int32_t (*release)(L *)) {
  if (made) walk_list(made, length, get);
  release(made);
}

// The lambda captures nothing, which is what lets it convert to the plain function pointer Parser.
// The release function's name is pasted from T: OBJECT(glintoGetComment, glintoComment) calls
// glintoGetComment and then glintoComment_release.
#define OBJECT(parse, T) [](const json_t *j) { object(parse(j), &T##_release); }
#define LIST(parse, L) [](const json_t *j) { list(parse(j), &L##_length, &L##_get, &L##_release); }

using Parser = void (*)(const json_t *);

// Whole replies ({"photo": {...}, "stat": "ok"}).
constexpr Parser kReplyParsers[] = {
    OBJECT(glintoGetActivityComposite, glintoActivityComposite),
    LIST(glintoGetNotificationList, GlintoNotificationList),
    OBJECT(glintoGetPhotoContext, glintoPhotoContext),
    LIST(glintoGetCommentList, GlintoCommentList),
    OBJECT(glintoGetComment, glintoComment),
    LIST(glintoGetFavoriteList, glintoPersonList),
    LIST(glintoParseTagList, glintoTagList),
    LIST(glintoParseTagContentList, NArray),
    LIST(glintoGetPhotoExifList, glintoPhotoExifList),
    LIST(glintoParseGroupList, glintoGroupList),
    OBJECT(glintoGetGroup, glintoGroup),
    OBJECT(glintoParsePerson, glintoPerson),
    OBJECT(glintoGetUser, glintoPerson),
    LIST(glintoParsePersonList, glintoPersonList),
    OBJECT(glintoParsePhoto, glintoPhoto),
    LIST(glintoParsePhotoList, glintoPhotoList),
    OBJECT(glintoParsePhotoSet, glintoPhotoSet),
    LIST(glintoParsePhotoSetList, glintoPhotoSetList),
    OBJECT(parseGallery, glintoGallery),
    LIST(parseGalleryList, glintoGalleryList),
    LIST(glintoParseLocationList, glintoLocationList),
    LIST(glintoGetServiceList, glintoServiceList),
    LIST(glintoGetVideoStreamList, glintoVideoStreamList),
    LIST(glintoParseUploadTicketList, glintoUploadTicketList),
    OBJECT(glintoParseUserPrefsGeoPerms, glintoUserPrefsGeoPerms),
    OBJECT(glintoParseUserPrefsPrivacy, glintoUserPrefsPrivacy),
    OBJECT(glintoParseUserPrefsSafetyLevel, glintoUserPrefsSafetyLevel),
    OBJECT(glintoParseUserPrefsSafeSearch, glintoUserPrefsSafeSearch),
    OBJECT(glintoParseGuestPassInfo, glintoGuestPassInfo),
    OBJECT(glintoParseExperiment, glintoExperiment),
    LIST(glintoParseErrorInfoList, glintoErrorInfoList),
    [](const json_t *j) {
      // These readers return plain values rather than a model object, so touch takes each result
      // and there is nothing to release.
      touch(glintoGetResultStat(j));
      touch(glintoGetResultMessage(j));
      touch(glintoGetResultCode(j));
      touch(glintoGetImportRemainingCount(j));
      touch(glintoGetServiceConnectUrl(j));
      touch(glintoGetUploadCheckDuplicateResult(j));
      // The same reply is read once for each type value, and each cursor is released before the
      // next one is made.
      for (int32_t type : {3, 8, 12, 13, 14, 15, 16, 17, 18})
        object(glintoGetCursorInfo(j, type), &glintoCursor_release);
    },
};

// One object or array of a reply.
constexpr Parser kNodeParsers[] = {
    OBJECT(parseGlintoEventJson, glintoEvent),
    LIST(glintoGetEventList, GlintoEventList),
    OBJECT(glintoParseActivityGroup, glintoGroup),
    OBJECT(parseCommentJson, glintoComment),
    LIST(parseCommentListJson, GlintoCommentList),
    OBJECT(glintoParseTag, glintoTag),
    OBJECT(parseGlintoPersonJson, glintoPerson),
    LIST(parseGlintoPersonListJson, glintoPersonList),
    LIST(parsePhotoSetPhotoArray, glintoPhotoList),
    OBJECT(parsePhotoSetJson, glintoPhotoSet),
    OBJECT(parseGalleryImplementation, glintoGallery),
    LIST(parseServiceListJson, glintoServiceList),
    // A photo also through its copy, its merges and its addresses.
    [](const json_t *j) {
      glintoPhoto *photo = parseGlintoPhotoJson(j);
      walk(photo);
      // Each address is a separate allocation owned by the caller, hence the free on every turn.
      for (int32_t size : {0, 75, 100, 240, 500, 1024, 4096}) Nmem_free(glintoPhoto_url(photo, size));
      // The node is parsed a second time because a merge needs two independent photos. If that
      // gives null, the merges are skipped and the first photo is still walked and released below.
      if (glintoPhoto *other = parseGlintoPhotoJson(j)) {
        glintoPhoto_merge(other, photo);
        glintoPhoto_merge(photo, other);
        walk(other);
        glintoPhoto_release(other);
      }
      // This second walk comes after the other photo is gone: a merge that had kept a pointer into
      // it, instead of its own copy or reference, would read freed memory here.
      walk(photo);
      glintoPhoto_release(photo);
    },
    [](const json_t *j) {
      // No null check on purpose of coverage: for a node that is no person, copy, merge, walk and
      // release all run on whatever the parser and the copy returned, null included.
      glintoPerson *person = parseGlintoPersonJson(j);
      glintoPerson *copy = glintoPerson_copy(person);
      glintoPerson_merge(copy, person);
      walk(copy);
      glintoPerson_release(copy);
      glintoPerson_release(person);
    },
};

// Looked up in every object, present or not, so the helper also meets missing members; the loop
// over existing names alone would never ask for one.
constexpr const char *kMemberNames[] = {"_content", "id", "stat"};

// Every getter runs on every member whatever its JSON type, so a number getter also meets strings,
// arrays and nulls. The cast is there because jansson's iteration macro wants a non-const object;
// nothing is modified.
void read_members(const json_t *node) {
  if (!json_is_object(node)) return;
  const char *name;
  const json_t *value;
  json_object_foreach(const_cast<json_t *>(node), name, value) {
    touch(JSON_getInteger(node, name, -1));
    touch(JSON_getDouble(node, name, 0.0));
    touch(JSON_getGenericDouble(node, name, 0.0));
    touch(JSON_getString(node, name));
    touch(JSON_parseGenericInteger(value, -1));
    touch(JSON_getGenericInteger(node, name, -1));
    touch(JSON_getContent(node, name));
  }
  for (const char *name : kMemberNames) touch(JSON_getContent(node, name));
}

// The first nodes of the document in breadth order: enough for the replies' depth, few
// enough that one input stays fast.
constexpr int kNodes = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  json_error_t error;
  // JSON_DECODE_ANY also accepts a bare string, number or null as the document, so the parsers
  // meet roots that are neither object nor array. The length is passed, so the input needs no
  // terminating NUL.
  json_t *root = json_loadb(reinterpret_cast<const char *>(data), size, JSON_DECODE_ANY, &error);
  if (!root) return 0;
  for (Parser parse : kReplyParsers) parse(root);
  // The queue holds borrowed pointers into the document: no reference is taken, and they are valid
  // only until root is released at the end.
  const json_t *queue[kNodes];
  int head = 0, tail = 0;
  queue[tail++] = root;
  // For {"photo": {"id": 1, "tags": []}} the queue becomes the root, the photo object and the tags
  // array; the number 1 is not queued, but read_members meets it as a member of the photo. The
  // loop ends when head catches up with tail, and tail stops at kNodes, so the array cannot
  // overflow.
  while (head < tail) {
    const json_t *node = queue[head++];
    read_members(node);
    for (Parser parse : kNodeParsers) parse(node);
    auto push = [&](const json_t *child) {
      if ((json_is_object(child) || json_is_array(child)) && tail < kNodes) queue[tail++] = child;
    };
    if (json_is_array(node)) {
      for (size_t i = 0; i < json_array_size(node); i++) push(json_array_get(node, i));
    } else if (json_is_object(node)) {
      const char *name;
      const json_t *value;
      json_object_foreach(const_cast<json_t *>(node), name, value) push(value);
    }
  }
  json_decref(root);
  return 0;
}
