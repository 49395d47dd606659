// Reply natives that hand Java model objects parsed from the reply: one object, a list of
// them, or a list of texts. Each refuses (null) a record of another response type.
#include <glinto/model.h>
#include <glinto/upload.h>

#include "jni/natives.h"
#include "jni/objects.h"
#include "jni/response.h"
#include "jni/strings.h"
#include "support/owned.h"

using glinto::jni::CallRecord;

namespace {

using ClassOf = JniClass JniState::*;
using List = glinto::Owned<&NArray_release>;

// A fresh object (count 0) is its creator's: wrapped, its one reference goes to the Java
// object; otherwise it is released here.
template <class T>
jobject wrap_fresh(JNIEnv *env, T *object, ClassOf model) noexcept {
  // A parser that found nothing gives null, and Java gets null with no exception.
  if (!object) return nullptr;
  const JniState *state = getJniState();
  if (!state) {
    nobject_release(object);
    return nullptr;
  }
  // The retain in bindNewObject takes the count from 0 to 1, and that one belongs to the wrapper.
  // No release follows here, unlike in wrap_list, where the element already had a reference of the
  // list's.
  return bindNewObject(env, state->*model, object);
}

// The type is checked before anything is parsed. A record of the right type may still have a null
// reply, which is passed on as it is, so a parser used here must accept null. T comes from the
// parser but the Java class comes from model, and the compiler does not check that the two belong
// together: a wrong member would wrap the object in the wrong class.
template <class T>
jobject one(JNIEnv *env, jlong handle, int32_t type, T *(*parse)(const json_t *), ClassOf model) noexcept {
  CallRecord record(handle, type);
  if (!record) return nullptr;
  return wrap_fresh(env, parse(record.reply()), model);
}

// True (the exception described and cleared) when the last JNI call raised one.
bool raised(JNIEnv *env) noexcept {
  // With an exception pending, most JNI calls are not allowed, so this has to run before the next
  // one is made.
  if (!env->ExceptionCheck()) return false;
  env->ExceptionDescribe();
  env->ExceptionClear();
  return true;
}

// Every element goes to Java: detached (the list's reference now ours), wrapped (the Java
// object takes one of its own), ours given back, and the wrapper's local reference deleted
// at once, so that no list is too long for the local reference table. An element that
// cannot be wrapped leaves a null.
jobjectArray wrap_list(JNIEnv *env, NArray *parsed, ClassOf model) noexcept {
  // Takes ownership before any check, so each early return below also frees the parsed list.
  List list(parsed);
  const JniState *state = getJniState();
  // No list gives null, while a list without elements goes on and gives an array of length 0. Java
  // can tell the two apart.
  if (!list || !state) return nullptr;
  const jsize length = NArray_length(list.get());
  jobjectArray array = env->NewObjectArray(length, (state->*model).clazz, nullptr);
  if (raised(env) || !array) return nullptr;
  for (jsize i = 0; i < length; i++) {
    // Detaching matters because the list releases what it still holds when it goes. For an element
    // held only by the list, the count stays 1 here, becomes 2 when the wrapper is made, and drops
    // to 1 with our release, the wrapper's own. If no wrapper could be made, that same release
    // takes it to 0.
    void *element = NArray_detach(list.get(), i);
    jobject wrapper = bindNewObject(env, state->*model, element);
    nobject_release(element);
    // The slot keeps the null that NewObjectArray put there, so later elements stay at their own
    // index.
    if (!wrapper) continue;
    env->SetObjectArrayElement(array, i, wrapper);
    // A failed store is described and cleared, and the loop goes on with the next element.
    raised(env);
    env->DeleteLocalRef(wrapper);
  }
  return array;
}

// L is deduced, so each parser can have its own list type as long as its pointer converts to
// NArray *. The record stays pinned until the array is built, which keeps the reply alive
// throughout the parsing. As in one(), the parser can be handed a null reply.
template <class L>
jobjectArray many(JNIEnv *env, jlong handle, int32_t type, L *(*parse)(const json_t *), ClassOf model) noexcept {
  CallRecord record(handle, type);
  if (!record) return nullptr;
  return wrap_list(env, parse(record.reply()), model);
}

}  // namespace

extern "C" {

jobjectArray native_responseGetPhotoList(JNIEnv *env, jobject, jlong handle) noexcept {
  // The number is the responseType the record must carry. A handle whose record has type 2, the
  // one native_responseGetPhotoInfo asks for, is refused here: 2 is not 3, the record reads as
  // empty and Java gets null.
  return many(env, handle, 3, &glintoParsePhotoList, &JniState::GlintoPhoto);
}

jobjectArray native_responseGetPhotosetList(JNIEnv *env, jobject, jlong handle) noexcept {
  return many(env, handle, 14, &glintoParsePhotoSetList, &JniState::GlintoPhotoSet);
}

jobject native_responseGetUser(JNIEnv *env, jobject, jlong handle) noexcept {
  // Type 5 is also read by native_responseGetPerson, with another parser. Both give a
  // GlintoPerson, so the caller chooses how the reply is read.
  return one(env, handle, 5, &glintoGetUser, &JniState::GlintoPerson);
}

jobjectArray native_getPhotoExifList(JNIEnv *env, jobject, jlong handle) noexcept {
  return many(env, handle, 9, &glintoGetPhotoExifList, &JniState::GlintoPhotoExif);
}

jobjectArray native_responseGetGalleryList(JNIEnv *env, jobject, jlong handle) noexcept {
  return many(env, handle, 12, &parseGalleryList, &JniState::GlintoGallery);
}

jobject native_getGallery(JNIEnv *env, jobject, jlong handle) noexcept {
  // A single gallery is type 11 and a list of them type 12, so neither native accepts the other's
  // handle.
  return one(env, handle, 11, &parseGallery, &JniState::GlintoGallery);
}

jobject native_responseGetPhotoset(JNIEnv *env, jobject, jlong handle) noexcept {
  return one(env, handle, 10, &glintoParsePhotoSet, &JniState::GlintoPhotoSet);
}

jobjectArray native_responseGetGroupList(JNIEnv *env, jobject, jlong handle) noexcept {
  return many(env, handle, 17, &glintoParseGroupList, &JniState::GlintoGroup);
}

jobjectArray native_responseGetCommentList(JNIEnv *env, jobject, jlong handle) noexcept {
  return many(env, handle, 13, &glintoGetCommentList, &JniState::GlintoComment);
}

jobjectArray native_responseGetFavoriteList(JNIEnv *env, jobject, jlong handle) noexcept {
  // The elements are wrapped as GlintoPerson, not GlintoFavorite, so Java must cast them to the
  // person class.
  return many(env, handle, 8, &glintoGetFavoriteList, &JniState::GlintoPerson);
}

jobject native_responseGetPhotoInfo(JNIEnv *env, jobject, jlong handle) noexcept {
  return one(env, handle, 2, &glintoParsePhoto, &JniState::GlintoPhoto);
}

jobject native_responseGetGroupInfo(JNIEnv *env, jobject, jlong handle) noexcept {
  return one(env, handle, 6, &glintoGetGroup, &JniState::GlintoGroup);
}

jobject native_responseGetComment(JNIEnv *env, jobject, jlong handle) noexcept {
  // Shares type 13 with the comment list. The type check cannot tell a single comment from a list,
  // so the caller has to know which request it made.
  return one(env, handle, 13, &glintoGetComment, &JniState::GlintoComment);
}

jobject native_responseGetActivityComposite(JNIEnv *env, jobject, jlong handle) noexcept {
  return one(env, handle, 16, &glintoGetActivityComposite, &JniState::GlintoActivityComposite);
}

jobject native_responseGetPhotoContext(JNIEnv *env, jobject, jlong handle) noexcept {
  return one(env, handle, 32, &glintoGetPhotoContext, &JniState::GlintoPhotoContext);
}

// Of any type: the type says where the reply keeps its paging.
jobject native_responseGetCursor(JNIEnv *env, jobject, jlong handle) noexcept {
  // With no type given, kAnyType switches the type check off; the record still needs its request.
  CallRecord record(handle);
  if (!record) return nullptr;
  return wrap_fresh(env, glintoGetCursorInfo(record.reply(), record->responseType), &JniState::GlintoCursor);
}

jobjectArray native_responseGetNotificationList(JNIEnv *env, jobject, jlong handle) noexcept {
  return many(env, handle, 18, &glintoGetNotificationList, &JniState::GlintoNotification);
}

jobjectArray native_responseGetServiceList(JNIEnv *env, jobject, jlong handle) noexcept {
  return many(env, handle, 20, &glintoGetServiceList, &JniState::GlintoService);
}

jstring native_responseGetContentUrl(JNIEnv *env, jobject, jlong handle) noexcept {
  CallRecord record(handle, 21);
  if (!record) return nullptr;
  // The URL is not released here, unlike the texts held in an OwnedText elsewhere; it is only read
  // to make the Java string.
  return glinto::jni::new_java_string(env, glintoGetServiceConnectUrl(record.reply()));
}

jboolean native_responseGetBoolean(JNIEnv *, jobject, jlong handle) noexcept {
  CallRecord record(handle, 22);
  // Only a result of exactly 1 is true. False covers every other result and also a refused handle,
  // so it does not prove that the check was made.
  return record && glintoGetUploadCheckDuplicateResult(record.reply()) == 1 ? JNI_TRUE : JNI_FALSE;
}

jobjectArray native_responseGetVideoStreamList(JNIEnv *env, jobject, jlong handle) noexcept {
  return many(env, handle, 23, &glintoGetVideoStreamList, &JniState::GlintoVideoStream);
}

jobjectArray native_responseGetErrorInfoList(JNIEnv *env, jobject, jlong handle) noexcept {
  return many(env, handle, 31, &glintoParseErrorInfoList, &JniState::GlintoErrorInfo);
}

jobject native_responseGetGuestPassInfo(JNIEnv *env, jobject, jlong handle) noexcept {
  return one(env, handle, 29, &glintoParseGuestPassInfo, &JniState::GlintoGuestPassInfo);
}

jobjectArray native_responseGetLocationList(JNIEnv *env, jobject, jlong handle) noexcept {
  return many(env, handle, 27, &glintoParseLocationList, &JniState::GlintoLocation);
}

jobject native_responseGetPerson(JNIEnv *env, jobject, jlong handle) noexcept {
  return one(env, handle, 5, &glintoParsePerson, &JniState::GlintoPerson);
}

jobjectArray native_responseGetPersonList(JNIEnv *env, jobject, jlong handle) noexcept {
  return many(env, handle, 15, &glintoParsePersonList, &JniState::GlintoPerson);
}

jobjectArray native_responseGetTagList(JNIEnv *env, jobject, jlong handle) noexcept {
  return many(env, handle, 19, &glintoParseTagList, &JniState::GlintoTag);
}

// Texts, not objects: each element a new Java string, its local reference deleted at once.
jobjectArray native_responseGetTagContentList(JNIEnv *env, jobject, jlong handle) noexcept {
  // many() does not fit here: the elements are plain texts without a reference count, so there is
  // nothing to detach, retain or wrap.
  CallRecord record(handle, 33);
  const JniState *state = getJniState();
  if (!record || !state) return nullptr;
  List texts(glintoParseTagContentList(record.reply()));
  if (!texts) return nullptr;
  const jsize length = NArray_length(texts.get());
  jobjectArray array = env->NewObjectArray(length, state->String.clazz, nullptr);
  if (raised(env) || !array) return nullptr;
  for (jsize i = 0; i < length; i++) {
    // NArray_get leaves the text in the list, which frees it on return. By then the Java string
    // has its own copy.
    jstring text = glinto::jni::new_java_string(env, static_cast<const char *>(NArray_get(texts.get(), i)));
    // As in wrap_list, a text that cannot be made leaves a null and the other texts keep their
    // index.
    if (!text) continue;
    env->SetObjectArrayElement(array, i, text);
    raised(env);
    env->DeleteLocalRef(text);
  }
  return array;
}

jobjectArray native_responseGetUploadTicketList(JNIEnv *env, jobject, jlong handle) noexcept {
  return many(env, handle, 30, &glintoParseUploadTicketList, &JniState::GlintoUploadTicket);
}

jobject native_responseGetUserPrefsGeoPerms(JNIEnv *env, jobject, jlong handle) noexcept {
  // Each preference has a type of its own, and they are not all in a row: 24, 25 and 26 here and
  // below, then 28 for safe search, because 27 is the location list.
  return one(env, handle, 24, &glintoParseUserPrefsGeoPerms, &JniState::GlintoUserPrefsGeoPerms);
}

jobject native_responseGetUserPrefsPrivacy(JNIEnv *env, jobject, jlong handle) noexcept {
  return one(env, handle, 25, &glintoParseUserPrefsPrivacy, &JniState::GlintoUserPrefsPrivacy);
}

jobject native_responseGetUserPrefsSafetyLevel(JNIEnv *env, jobject, jlong handle) noexcept {
  return one(env, handle, 26, &glintoParseUserPrefsSafetyLevel, &JniState::GlintoUserPrefsSafetyLevel);
}

jobject native_responseGetUserPrefsSafeSearch(JNIEnv *env, jobject, jlong handle) noexcept {
  return one(env, handle, 28, &glintoParseUserPrefsSafeSearch, &JniState::GlintoUserPrefsSafeSearch);
}

jobject native_responseGetExperiment(JNIEnv *env, jobject, jlong handle) noexcept {
  // The parsed object does not depend on the record's pin, which ends when one() returns; the
  // wrapper's reference keeps it from then on.
  return one(env, handle, 34, &glintoParseExperiment, &JniState::GlintoExperiment);
}

}  // extern "C"
