// libglinto_testparser: what the JVM tests and the accessor benchmark need of the native
// side beyond the library's own natives. Found by JNI's name lookup, never registered.
//
//   long[] TestParser.parse(String parser, byte[] json)   the objects a public C parser makes
//                                                         of a JSON text (UTF-8), each with the
//                                                         one reference a wrapper owns
//   int TestParser.globalReferences()                     the JNI global references of the VM
//   int TestParser.references(long)                       the reference count of a model object
//   int AccessorBench.trivial(long)                       a native that does nothing, for scale
#include <glinto/model.h>

#include <jansson.h>
#include <jni.h>
#include <jvmti.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Lets a unique_ptr own a jansson root and drop one reference on scope exit, so the early returns
// in parse() need no cleanup. A null root, as after a failed load, never reaches the deleter.
struct JsonFree {
  void operator()(json_t *value) const noexcept { json_decref(value); }
};
using Json = std::unique_ptr<json_t, JsonFree>;

// Releases the list when it leaves scope, so parse() must take its own reference to an element
// while the list is still held.
struct ListFree {
  void operator()(NArray *list) const noexcept { NArray_release(list); }
};
using List = std::unique_ptr<NArray, ListFree>;

// Callers make favorites themselves: here from the people of a photo-favorites reply.
NArray *favorites(const json_t *reply) noexcept {
  // json_object_get gives null for a null object or a missing key, so the chained lookup needs a
  // check only on its final result.
  const json_t *people = json_object_get(json_object_get(reply, "photo"), "person");
  if (!json_is_array(people)) return nullptr;
  NArray *list = GlintoFavoriteList_create();
  size_t index;
  const json_t *p;
  json_array_foreach(people, index, p) {
    // The text is borrowed from the reply, and null when the field is missing or not a string.
    auto text = [p](const char *name) { return json_string_value(json_object_get(p, name)); };
    // Accepts a JSON number or a quoted one: 5 and "5" both give 5. A missing field or another
    // type gives -1, while a string without leading digits gives 0 through atoi.
    auto number = [p](const char *name) -> int32_t {
      const json_t *v = json_object_get(p, name);
      return json_is_integer(v)  ? static_cast<int32_t>(json_integer_value(v))
             : json_is_string(v) ? std::atoi(json_string_value(v))
                                 : -1;
    };
    GlintoFavoriteList_append(list, glintoFavorite_create(text("nsid"), text("username"), text("favedate"),
                                                          number("iconfarm"), number("iconserver")));
  }
  return list;
}

// Objects made through the C API with what no reply can carry: 64-bit dates.
int64_t integer64(const json_t *object, const char *name) noexcept {
  // Missing fields and non-integers read as 0, quoted numbers included, unlike the lookup in
  // favorites().
  return static_cast<int64_t>(json_integer_value(json_object_get(object, name)));
}

void *made_comment(const json_t *j) noexcept {
  return glintoComment_create(json_string_value(json_object_get(j, "id")),
                              json_string_value(json_object_get(j, "content")), nullptr, nullptr, integer64(j, "date"));
}

void *made_photo(const json_t *j) noexcept {
  glintoPhoto *photo =
      glintoPhoto_create(1, "1", json_string_value(json_object_get(j, "id")), "s", nullptr, -1, -1, -1);
  // The dates go in through setters after creation; one absent from the JSON is set as 0.
  glintoPhoto_setPhotoUploadDate(photo, integer64(j, "uploaded"));
  glintoPhoto_setDates(photo, integer64(j, "posted"), nullptr, -1, integer64(j, "updated"));
  return photo;
}

// One entry of the table: exactly one of the two function pointers is set. parse() tests "one"
// first and otherwise calls "many" without a check, so an entry must never leave both null.
struct Parser {
  std::string_view name;
  void *(*one)(const json_t *);
  NArray *(*many)(const json_t *);
};

// The captureless lambda converts to a plain function pointer and widens the parser's own return
// type to void *. The argument may itself be a lambda, as for "cursor", which is then called on
// the spot; commas in it must stay inside parentheses or the preprocessor splits it.
#define ONE(name, parse)                                              \
  {                                                                   \
    name, [](const json_t *j) -> void * { return parse(j); }, nullptr \
  }
#define MANY(name, parse)                                               \
  {                                                                     \
    name, nullptr, [](const json_t *j) -> NArray * { return parse(j); } \
  }

// Java selects an entry by its exact name, so renaming one makes parse() throw for callers still
// using the old name. Names must be unique, because the search would let a later duplicate win.
const Parser kParsers[] = {
    ONE("photo", glintoParsePhoto),
    MANY("photos", glintoParsePhotoList),
    ONE("person", glintoParsePerson),
    MANY("persons", glintoParsePersonList),
    ONE("photoset", glintoParsePhotoSet),
    MANY("photosets", glintoParsePhotoSetList),
    ONE("group", glintoGetGroup),
    MANY("groups", glintoParseGroupList),
    ONE("gallery", parseGallery),
    MANY("galleries", parseGalleryList),
    MANY("favorites", favorites),
    MANY("exif", glintoGetPhotoExifList),
    MANY("comments", glintoGetCommentList),
    ONE("activity", glintoGetActivityComposite),
    MANY("notifications", glintoGetNotificationList),
    ONE("cursor", [](const json_t *j) { return glintoGetCursorInfo(j, 3); }),
    MANY("tags", glintoParseTagList),
    MANY("services", glintoGetServiceList),
    MANY("streams", glintoGetVideoStreamList),
    ONE("context", glintoGetPhotoContext),
    ONE("geoPerms", glintoParseUserPrefsGeoPerms),
    ONE("privacy", glintoParseUserPrefsPrivacy),
    ONE("safetyLevel", glintoParseUserPrefsSafetyLevel),
    ONE("safeSearch", glintoParseUserPrefsSafeSearch),
    MANY("locations", glintoParseLocationList),
    ONE("guestPass", glintoParseGuestPassInfo),
    MANY("tickets", glintoParseUploadTicketList),
    MANY("errors", glintoParseErrorInfoList),
    ONE("experiment", glintoParseExperiment),
    ONE("madeComment", made_comment),
    ONE("madePhoto", made_photo),
};

#undef ONE
#undef MANY

// Only marks the exception as pending; native code runs on, so callers must return right after it.
// If the class lookup fails, the lookup's own exception is pending instead.
void throw_error(JNIEnv *env, const char *message) {
  if (jclass c = env->FindClass("java/lang/IllegalArgumentException")) env->ThrowNew(c, message);
}

// The parser's name is ASCII: its UTF-16 units narrow to it.
std::string ascii(JNIEnv *env, jstring text) {
  // A null string gives an empty name, which matches no entry and ends in the "no such parser"
  // exception.
  std::vector<jchar> units(text ? static_cast<size_t>(env->GetStringLength(text)) : 0);
  if (text) env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), units.data());
  return std::string(units.begin(), units.end());
}

jlongArray parse(JNIEnv *env, jstring parserName, jbyteArray json) {
  const std::string name = ascii(env, parserName);
  const Parser *parser = nullptr;
  for (const Parser &p : kParsers)
    if (p.name == name) parser = &p;
  if (!parser || !json) {
    throw_error(env, "no such parser, or no JSON");
    return nullptr;
  }
  std::vector<char> text(static_cast<size_t>(env->GetArrayLength(json)));
  // The bytes are copied out, so nothing has to be released to the VM on the error paths. An empty
  // array fails to load below and throws.
  env->GetByteArrayRegion(json, 0, static_cast<jsize>(text.size()), reinterpret_cast<jbyte *>(text.data()));
  json_error_t error;
  // The length is passed along, so the text needs no terminating NUL. With flags 0 the root must
  // be an object or array, and text after it is an error.
  Json reply(json_loadb(text.data(), text.size(), 0, &error));
  if (!reply) {
    throw_error(env, error.text);
    return nullptr;
  }
  // Each handle carries one reference for the wrapper that Java makes of it.
  std::vector<jlong> handles;
  if (parser->one) {
    // A new object starts at count 0, so this retain brings it to 1. The handle is the object's
    // address; a parser returning null leaves the result empty.
    if (void *object = parser->one(reply.get())) handles.push_back(reinterpret_cast<jlong>(nobject_retain(object)));
  } else if (List list{parser->many(reply.get())}) {
    // The list lives until the end of this branch, so elements are retained before it is released.
    // Null elements are skipped: a list of three with one null gives two handles.
    for (int32_t i = 0; i < NArray_length(list.get()); i++)
      if (void *object = NArray_get(list.get(), i)) handles.push_back(reinterpret_cast<jlong>(nobject_retain(object)));
  }
  // Finding nothing yields an array of length 0, not null. Null here means the allocation failed,
  // with Java's exception already pending.
  jlongArray result = env->NewLongArray(static_cast<jsize>(handles.size()));
  if (result) env->SetLongArrayRegion(result, 0, static_cast<jsize>(handles.size()), handles.data());
  return result;
}

// Called by FollowReferences for each reference it reports; the last argument is the counter that
// globalReferences passed in.
jint JNICALL count_global(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo *, jlong, jlong, jlong, jlong *,
                          jlong *, jint, void *count) {
  if (kind == JVMTI_HEAP_REFERENCE_JNI_GLOBAL) ++*static_cast<jint *>(count);
  return 0;  // the roots only
}

}  // namespace

extern "C" {

JNIEXPORT jlongArray JNICALL Java_com_kelva_mobile_client_android_share_glinto_TestParser_parse(JNIEnv *env, jclass,
                                                                                                jstring parser,
                                                                                                jbyteArray json) {
  return parse(env, parser, json);
}

// JNI's lookup builds the symbol from the class name, so the benchmark class needs its own entry
// point to the same parse().
JNIEXPORT jlongArray JNICALL Java_com_kelva_mobile_client_android_share_glinto_AccessorBench_parse(JNIEnv *env, jclass,
                                                                                                   jstring parser,
                                                                                                   jbyteArray json) {
  return parse(env, parser, json);
}

JNIEXPORT jint JNICALL Java_com_kelva_mobile_client_android_share_glinto_TestParser_globalReferences(JNIEnv *env,
                                                                                                     jclass) {
  JavaVM *vm = nullptr;
  jvmtiEnv *jvmti = nullptr;
  // Asking GetEnv for a JVMTI version creates a tool environment, which must be disposed of below.
  if (env->GetJavaVM(&vm) != JNI_OK || vm->GetEnv(reinterpret_cast<void **>(&jvmti), JVMTI_VERSION_1_2) != JNI_OK)
    return -1;
  jvmtiCapabilities capabilities;
  std::memset(&capabilities, 0, sizeof capabilities);
  // FollowReferences needs this capability, so it is added before the walk; if it is refused, the
  // && skips the walk.
  capabilities.can_tag_objects = 1;
  jvmtiHeapCallbacks callbacks;
  // Zeroing leaves the other callbacks null, so the VM reports heap references only.
  std::memset(&callbacks, 0, sizeof callbacks);
  callbacks.heap_reference_callback = count_global;
  jint count = 0;
  const bool counted = jvmti->AddCapabilities(&capabilities) == JVMTI_ERROR_NONE &&
                       jvmti->FollowReferences(0, nullptr, nullptr, &callbacks, &count) == JVMTI_ERROR_NONE;
  // Runs whether or not the count succeeded, so repeated calls do not pile up environments. A walk
  // that failed midway gives -1, not its partial count.
  jvmti->DisposeEnvironment();
  return counted ? count : -1;
}

JNIEXPORT jint JNICALL Java_com_kelva_mobile_client_android_share_glinto_TestParser_references(JNIEnv *, jclass,
                                                                                               jlong handle) {
  // Works for any model object because the nobject header comes first in it. The handle must still
  // hold a reference, since the memory is read directly; 0 gives -1.
  const auto *object = reinterpret_cast<const nobject *>(handle);
  return object ? static_cast<jint>(object->refcount) : -1;
}

JNIEXPORT jint JNICALL Java_com_kelva_mobile_client_android_share_glinto_AccessorBench_trivial(JNIEnv *, jobject,
                                                                                               jlong handle) {
  // Returns the low 32 bits without following the handle, so the time measured is that of the
  // native call itself.
  return static_cast<jint>(handle);
}

}  // extern "C"
