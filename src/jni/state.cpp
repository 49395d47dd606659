/*
 * Builds, once per process, the record of cached Java classes, constructors, method ids and field
 * ids, and shares it with other threads. jni_state_init allocates the record under a mutex, build
 * fills it from the kBound table through the lookup functions, has_members decides whether it is
 * complete, and then the functions in kSelfRegistering run against it. The outcome goes into
 * g_init last and settles later calls. getJniState only reads the pointer, which is stored before
 * the record is filled, so a non-null result does not by itself mean ready.
 */
#include "jni/state.h"

#include <glinto/support/memory.h>

#include <atomic>
#include <mutex>
#include <new>
#include <system_error>

#include "jni/registration.h"
#include "support/log.h"

namespace {

constexpr char kTag[] = "glinto::jni";

// Joins two string literals at compile time, so simple must itself be a literal. The result has
// static storage, which lets JniClass keep the pointer without a copy.
#define GLINTO_CLASS(simple) "com/kelva/mobile/client/android/share/glinto/" simple

// What is cached of a class besides its global reference.
enum class Cache { constructor, listener, photo };

// The pointer to member names the JniState field that receives the class. build and has_members
// run over the same rows, so a class added to kBound is both looked up and checked.
struct Bound {
  JniClass JniState::*member;
  const char *name;
  Cache cache;
};

// The classes registered by register_Glinto once the state is built, in lookup order.
constexpr Bound kBound[] = {
    {&JniState::GlintoPhotoSet, GLINTO_CLASS("GlintoPhotoSet"), Cache::constructor},
    {&JniState::GlintoResponseListener, GLINTO_CLASS("GlintoResponseListener"), Cache::listener},
    {&JniState::GlintoPhoto, GLINTO_CLASS("GlintoPhoto"), Cache::photo},
    {&JniState::GlintoGroup, GLINTO_CLASS("GlintoGroup"), Cache::constructor},
    {&JniState::GlintoFavorite, GLINTO_CLASS("GlintoFavorite"), Cache::constructor},
    {&JniState::GlintoPhotoExif, GLINTO_CLASS("GlintoPhotoExif"), Cache::constructor},
    {&JniState::GlintoComment, GLINTO_CLASS("GlintoComment"), Cache::constructor},
    {&JniState::GlintoGallery, GLINTO_CLASS("GlintoGallery"), Cache::constructor},
    {&JniState::GlintoActivity, GLINTO_CLASS("GlintoActivity"), Cache::constructor},
    {&JniState::GlintoActivityComposite, GLINTO_CLASS("GlintoActivityComposite"), Cache::constructor},
    {&JniState::GlintoCursor, GLINTO_CLASS("GlintoCursor"), Cache::constructor},
    {&JniState::GlintoEvent, GLINTO_CLASS("GlintoEvent"), Cache::constructor},
    {&JniState::GlintoNotification, GLINTO_CLASS("GlintoNotification"), Cache::constructor},
    {&JniState::GlintoService, GLINTO_CLASS("GlintoService"), Cache::constructor},
    {&JniState::GlintoVideoStream, GLINTO_CLASS("GlintoVideoStream"), Cache::constructor},
    {&JniState::GlintoPhotoContext, GLINTO_CLASS("GlintoPhotoContext"), Cache::constructor},
};

// The classes that cache and register themselves, in order, once the others are cached.
struct SelfRegistering {
  // Returns 0 for success; any other value fails the whole initialization. It runs with
  // g_init_mutex held and g_init still -1, so it must not call jni_state_init, which would lock
  // the same non-recursive mutex again.
  int (*init)(JNIEnv *, JniState *, const char *) noexcept;
  const char *name;
};
constexpr SelfRegistering kSelfRegistering[] = {
    {initjnistate_GlintoPerson, GLINTO_CLASS("GlintoPerson")},
    {initjnistate_GlintoTag, GLINTO_CLASS("GlintoTag")},
    {initjnistate_GlintoUserPrefsGeoPerms, GLINTO_CLASS("GlintoUserPrefsGeoPerms")},
    {initjnistate_GlintoUserPrefsPrivacy, GLINTO_CLASS("GlintoUserPrefsPrivacy")},
    {initjnistate_GlintoUserPrefsSafetyLevel, GLINTO_CLASS("GlintoUserPrefsSafetyLevel")},
    {initjnistate_GlintoLocation, GLINTO_CLASS("GlintoLocation")},
    {initjnistate_GlintoTitleEntity, GLINTO_CLASS("GlintoTitleEntity")},
    {initjnistate_GlintoGuestPassInfo, GLINTO_CLASS("GlintoGuestPassInfo")},
    {initjnistate_GlintoUserPrefsSafeSearch, GLINTO_CLASS("GlintoUserPrefsSafeSearch")},
    {initjnistate_GlintoVideoInfo, GLINTO_CLASS("GlintoVideoInfo")},
    {initjnistate_GlintoUploadTicket, GLINTO_CLASS("GlintoUploadTicket")},
    {initjnistate_GlintoErrorInfo, GLINTO_CLASS("GlintoErrorInfo")},
    {initjnistate_GlintoExperiment, GLINTO_CLASS("GlintoExperiment")},
};

#undef GLINTO_CLASS

// -1 not attempted, 1 ready, 0 failed for good.
std::atomic<int> g_init{-1};
std::mutex g_init_mutex;
std::atomic<JniState *> g_state{nullptr};

bool has_members(const JniState &s) noexcept {
  // These members are tested by name because the loop below covers only the class and constructor
  // of each table row.
  if (!s.vm || !s.String.clazz || !s.Glinto.clazz || !s.GlintoNativeHandle || !s.GlintoResponseListener.clazz ||
      !s.GlintoResponseListenerCallback || !s.GlintoPhotoNativeHandle)
    return false;
  for (const Bound &b : kBound) {
    const JniClass &c = s.*b.member;
    // The listener row is excused from the constructor test, since build looks up a callback for
    // it and leaves its constructor null.
    if (!c.clazz || (b.cache != Cache::listener && !c.constructor)) return false;
  }
  return true;
}

// Steps that stop at a missing class or member clear its exception: the remaining
// lookups must not run with one pending, and the load must not end with one.
bool build(JNIEnv *env, JniState &s, const char *mainClassName) noexcept {
  using glinto::jni::lookup_class;
  using glinto::jni::lookup_field;
  using glinto::jni::lookup_method;
  s.String = {"java/lang/String", lookup_class(env, "java/lang/String"), nullptr};
  if (mainClassName && *mainClassName) {
    // JniClass keeps the pointer it is given and the record outlives this call, so the name is
    // copied. With a null or empty name, or a failed copy, Glinto.clazz stays null and has_members
    // returns false.
    s.mainClassName = Nmem_strdup(mainClassName);
    if (s.mainClassName) {
      s.Glinto = {s.mainClassName, lookup_class(env, s.mainClassName), nullptr};
      s.GlintoNativeHandle = lookup_field(env, s.Glinto, "mNativeHandle", "J");
    }
  }
  // A miss does not end the loop, so one failed attempt logs each class that FindClass cannot
  // find, not just the first.
  for (const Bound &b : kBound) {
    JniClass &c = s.*b.member;
    c = {b.name, lookup_class(env, b.name), nullptr};
    switch (b.cache) {
      case Cache::listener:
        s.GlintoResponseListenerCallback = lookup_method(env, c, "callback", "(JIIIIIIIII)I");
        break;
      case Cache::photo:
        s.GlintoPhotoNativeHandle = lookup_field(env, c, "mNativeHandle", "J");
        c.constructor = lookup_method(env, c, "<init>", "(J)V");
        break;
      case Cache::constructor:
        c.constructor = lookup_method(env, c, "<init>", "(J)V");
        break;
    }
  }
  // A JNIEnv belongs to one thread; the JavaVM pointer is what other threads can use to obtain
  // their own.
  if (env->GetJavaVM(&s.vm) != JNI_OK) s.vm = nullptr;
  return has_members(s);
}

}  // namespace

namespace glinto::jni {

jclass lookup_class(JNIEnv *env, const char *name) noexcept {
  jclass local = env->FindClass(name);
  if (!local) {
    env->ExceptionClear();
    log_error(kTag, "cannot find class %s", name);
    return nullptr;
  }
  // The local reference would die when the native call returns. The global one is valid on every
  // thread and keeps the class from being unloaded, which also keeps its method and field ids
  // valid.
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

jmethodID lookup_method(JNIEnv *env, const JniClass &owner, const char *name, const char *signature) noexcept {
  if (!owner.clazz) return nullptr;
  jmethodID id = env->GetMethodID(owner.clazz, name, signature);
  if (!id) {
    env->ExceptionClear();
    log_error(kTag, "cannot find %s.%s%s", owner.name, name, signature);
  }
  return id;
}

jfieldID lookup_field(JNIEnv *env, const JniClass &owner, const char *name, const char *signature) noexcept {
  if (!owner.clazz) return nullptr;
  jfieldID id = env->GetFieldID(owner.clazz, name, signature);
  if (!id) {
    env->ExceptionClear();
    log_error(kTag, "cannot find %s.%s %s", owner.name, name, signature);
  }
  return id;
}

}  // namespace glinto::jni

int jni_state_init(JNIEnv *env, const char *mainClassName) noexcept {
  if (int settled = g_init.load(std::memory_order_acquire); settled >= 0) return settled > 0;
  if (!env) return 0;
  // Created unlocked outside the try block, so that the mutex stays held to the end of the
  // function while a system_error from lock() is still caught. Escaping this noexcept function, it
  // would terminate the process.
  std::unique_lock lock(g_init_mutex, std::defer_lock);
  try {
    lock.lock();
  } catch (const std::system_error &) {
    return 0;
  }
  // Another thread may have finished while this one waited for the mutex; without this second look
  // the state would be built again.
  if (int settled = g_init.load(std::memory_order_acquire); settled >= 0) return settled > 0;
  void *memory = Nmem_calloc(1, sizeof(JniState));
  if (!memory) return 0;  // not settled: a later call tries again
  // Value-initialization leaves each pointer null, which is how has_members recognizes what build
  // could not fill.
  JniState *state = new (memory) JniState{};
  g_state.store(state, std::memory_order_release);
  bool ready = build(env, *state, mainClassName);
  if (ready) {
    for (const SelfRegistering &r : kSelfRegistering) {
      if (r.init(env, state, r.name) != 0) {
        ready = false;
        break;
      }
    }
  }
  // The release store pairs with the acquire loads above: a thread that reads 1 also sees the
  // fields written before it.
  g_init.store(ready ? 1 : 0, std::memory_order_release);
  return ready ? 1 : 0;
}

JniState *getJniState() noexcept { return g_state.load(std::memory_order_acquire); }
