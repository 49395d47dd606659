/*
 * Binds native method tables to Java classes in two ways. Some classes cache their class and
 * constructor and register in one step while the state is built; the rest are registered
 * afterwards from a fixed list. That list takes its class names from the state, so the state has
 * to be complete before it runs.
 */
#include "jni/registration.h"

#include "support/log.h"

namespace {

constexpr char kTag[] = "glinto::jni";

}  // namespace

namespace glinto::jni {

int init_self_registering(JNIEnv *env, JniState *state, JniClass JniState::*member, const char *className,
                          const JNINativeMethod *methods, int count) noexcept {
  if (!env || !state || !className) return -1;
  JniClass &slot = state->*member;
  slot.name = className;
  slot.clazz = lookup_class(env, className);
  slot.constructor = lookup_method(env, slot, "<init>", "(J)V");
  // Both lookups are judged together here. A failure leaves the slot as far as it was filled, name
  // included.
  if (!slot.clazz || !slot.constructor) return -1;
  if (env->RegisterNatives(slot.clazz, methods, count) < 0) {
    // A failed RegisterNatives leaves an exception such as NoSuchMethodError pending, which would
    // disturb the JNI calls that follow.
    env->ExceptionClear();
    log_error(kTag, "RegisterNatives failed for '%s'", className);
    return -1;
  }
  return 0;
}

}  // namespace glinto::jni

extern "C" int register_Glinto(JNIEnv *env) noexcept {
  const JniState *s = getJniState();
  if (!env || !s) return 0;
  struct Registrar {
    int (*registrar)(JNIEnv *, const char *) noexcept;
    const char *className;
  };
  // Built on each call, because the names are known only at run time. The first two tables go to
  // the same main class.
  const Registrar order[] = {
      {register_GlintoEnv, s->mainClassName},
      {register_GlintoApi, s->mainClassName},
      {register_GlintoResponse, s->GlintoResponseListener.name},
      {register_GlintoPhoto, s->GlintoPhoto.name},
      {register_GlintoPhotoSet, s->GlintoPhotoSet.name},
      {register_GlintoGroup, s->GlintoGroup.name},
      {register_GlintoGallery, s->GlintoGallery.name},
      {register_GlintoFavorite, s->GlintoFavorite.name},
      {register_GlintoPhotoExif, s->GlintoPhotoExif.name},
      {register_GlintoComment, s->GlintoComment.name},
      {register_GlintoActivity, s->GlintoActivity.name},
      {register_GlintoActivityComposite, s->GlintoActivityComposite.name},
      {register_GlintoCursor, s->GlintoCursor.name},
      {register_GlintoEvent, s->GlintoEvent.name},
      {register_GlintoNotification, s->GlintoNotification.name},
      {register_GlintoService, s->GlintoService.name},
      {register_GlintoVideoStream, s->GlintoVideoStream.name},
      {register_GlintoPhotoContext, s->GlintoPhotoContext.name},
  };
  // Registrars report success as 1, unlike init_self_registering, whose success is 0.
  for (const Registrar &r : order)
    if (r.registrar(env, r.className) != 1) return 0;
  return 1;
}
