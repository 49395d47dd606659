// Registration of the bridge's natives: the load sequence, the registrars of the classes
// registered after the state is built, and the initialisers of the classes that cache and
// register themselves while it is built. The registrars and initialisers are generated
// from src/jni/natives/*.natives into native_tables.cpp.
#pragma once

#include <jni.h>

#include "jni/state.h"
#include "support/jni_utils.h"

namespace glinto::jni {

// The load hook's work: JNI 1.4 on success (also when mainClassName is not found, which
// binds nothing), -1 with one log line otherwise. Leaves no Java exception pending.
jint load_library(JavaVM *vm, const char *mainClassName) noexcept;

// Stores className in state->*member, caches the class's global reference and (J)V
// constructor there, and registers the table on it: 0, or -1 (logged) on any failure.
int init_self_registering(JNIEnv *env, JniState *state, JniClass JniState::*member, const char *className,
                          const JNINativeMethod *methods, int count) noexcept;

}  // namespace glinto::jni

extern "C" {

// The natives of every class that does not register itself, in order; 1, or 0 at the
// first table that fails (the tables before it stay registered).
int register_Glinto(JNIEnv *env) noexcept;

// One table each: 1 when it was registered on className, else 0.
int register_GlintoEnv(JNIEnv *env, const char *className) noexcept;
int register_GlintoApi(JNIEnv *env, const char *className) noexcept;
int register_GlintoResponse(JNIEnv *env, const char *className) noexcept;
int register_GlintoPhoto(JNIEnv *env, const char *className) noexcept;
int register_GlintoPhotoSet(JNIEnv *env, const char *className) noexcept;
int register_GlintoGroup(JNIEnv *env, const char *className) noexcept;
int register_GlintoGallery(JNIEnv *env, const char *className) noexcept;
int register_GlintoFavorite(JNIEnv *env, const char *className) noexcept;
int register_GlintoPhotoExif(JNIEnv *env, const char *className) noexcept;
int register_GlintoComment(JNIEnv *env, const char *className) noexcept;
int register_GlintoActivity(JNIEnv *env, const char *className) noexcept;
int register_GlintoActivityComposite(JNIEnv *env, const char *className) noexcept;
int register_GlintoCursor(JNIEnv *env, const char *className) noexcept;
int register_GlintoEvent(JNIEnv *env, const char *className) noexcept;
int register_GlintoNotification(JNIEnv *env, const char *className) noexcept;
int register_GlintoService(JNIEnv *env, const char *className) noexcept;
int register_GlintoVideoStream(JNIEnv *env, const char *className) noexcept;
int register_GlintoPhotoContext(JNIEnv *env, const char *className) noexcept;

// Cache the class in state and register its table: 0, or -1.
int initjnistate_GlintoPerson(JNIEnv *env, JniState *state, const char *className) noexcept;
int initjnistate_GlintoTag(JNIEnv *env, JniState *state, const char *className) noexcept;
int initjnistate_GlintoUserPrefsGeoPerms(JNIEnv *env, JniState *state, const char *className) noexcept;
int initjnistate_GlintoUserPrefsPrivacy(JNIEnv *env, JniState *state, const char *className) noexcept;
int initjnistate_GlintoUserPrefsSafetyLevel(JNIEnv *env, JniState *state, const char *className) noexcept;
int initjnistate_GlintoLocation(JNIEnv *env, JniState *state, const char *className) noexcept;
int initjnistate_GlintoTitleEntity(JNIEnv *env, JniState *state, const char *className) noexcept;
int initjnistate_GlintoGuestPassInfo(JNIEnv *env, JniState *state, const char *className) noexcept;
int initjnistate_GlintoUserPrefsSafeSearch(JNIEnv *env, JniState *state, const char *className) noexcept;
int initjnistate_GlintoVideoInfo(JNIEnv *env, JniState *state, const char *className) noexcept;
int initjnistate_GlintoUploadTicket(JNIEnv *env, JniState *state, const char *className) noexcept;
int initjnistate_GlintoErrorInfo(JNIEnv *env, JniState *state, const char *className) noexcept;
int initjnistate_GlintoExperiment(JNIEnv *env, JniState *state, const char *className) noexcept;

}  // extern "C"
