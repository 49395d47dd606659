// The process-wide JNI state: every Java class, constructor, field and method that the
// bridge uses from arbitrary threads, cached once when the library is loaded.
#pragma once

#include <jni.h>

namespace glinto::jni {

// The bridge's Java package, and the main class whose natives are the environment's.
inline constexpr char kPackage[] = "com/kelva/mobile/client/android/share/glinto/";
inline constexpr char kMainClassName[] = "com/kelva/mobile/client/android/share/glinto/Glinto";

}  // namespace glinto::jni

// One cached class: its full name (a constant string), a global reference, and for model
// classes the (J)V constructor that wraps a native object's handle.
struct JniClass {
  const char *name;
  jclass clazz;
  jmethodID constructor;
};

// Allocated zero-filled when the library loads and never freed: global references live as
// long as the process. Read-only once jni_state_init has returned 1.
struct JniState {
  JavaVM *vm;
  char *mainClassName;  // a private copy of the name given to jni_state_init

  JniClass String;  // the element class of every String[] the bridge makes
  JniClass Glinto;
  jfieldID GlintoNativeHandle;  // "J": the environment's handle
  JniClass GlintoResponseListener;
  jmethodID GlintoResponseListenerCallback;  // "(JIIIIIIIII)I"
  JniClass GlintoPhoto;
  jfieldID GlintoPhotoNativeHandle;  // "J": the photo's handle

  JniClass GlintoPhotoSet;
  JniClass GlintoPerson;
  JniClass GlintoGroup;
  JniClass GlintoGallery;
  JniClass GlintoPhotoExif;
  JniClass GlintoFavorite;
  JniClass GlintoComment;
  JniClass GlintoActivity;
  JniClass GlintoActivityComposite;
  JniClass GlintoCursor;
  JniClass GlintoEvent;
  JniClass GlintoNotification;
  JniClass GlintoTag;
  JniClass GlintoService;
  JniClass GlintoVideoStream;
  JniClass GlintoUserPrefsGeoPerms;
  JniClass GlintoUserPrefsPrivacy;
  JniClass GlintoUserPrefsSafetyLevel;
  JniClass GlintoLocation;
  JniClass GlintoUserPrefsSafeSearch;
  JniClass GlintoTitleEntity;
  JniClass GlintoGuestPassInfo;
  JniClass GlintoVideoInfo;
  JniClass GlintoUploadTicket;
  JniClass GlintoPhotoContext;
  JniClass GlintoErrorInfo;
  JniClass GlintoExperiment;
};

namespace glinto::jni {

// A global reference to the named class; null (logged) when it is missing. These leave no
// Java exception pending, so that a caller may go on with other lookups.
jclass lookup_class(JNIEnv *env, const char *name) noexcept;
// Null when owner has no class or the member is missing (logged).
jmethodID lookup_method(JNIEnv *env, const JniClass &owner, const char *name, const char *signature) noexcept;
jfieldID lookup_field(JNIEnv *env, const JniClass &owner, const char *name, const char *signature) noexcept;

}  // namespace glinto::jni

// 1 when the state is ready, 0 when it is not (a failed attempt is final). Only the first
// call does the work; the others return its outcome without touching the VM.
int jni_state_init(JNIEnv *env, const char *mainClassName) noexcept;
// The state record, or null before jni_state_init allocated it.
JniState *getJniState() noexcept;
