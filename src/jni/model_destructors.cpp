// The destructor natives of the model classes: each gives back the reference that its Java
// wrapper owns (bindNewObject took it).
#include <glinto/model.h>

#include "jni/natives.h"
#include "jni/objects.h"

namespace {

// The model type is deduced from the release function, so the cast follows the function a row
// names. The handle itself is a bare number with no type in it: a handle of another model would be
// cast all the same, so each Java class has to pass its own handle to its own destructor. The
// int32_t that release returns is dropped, as Java gets no result from a destructor.
template <class Model>
void release_model(jlong handle, int32_t (*release)(Model *) noexcept) noexcept {
  // A handle of 0 releases nothing. Nothing here marks a handle as spent, so a wrapper must hand
  // its handle in once; a second call would give back a reference the wrapper no longer owns.
  if (auto *object = static_cast<Model *>(convertJLongToPointer(handle))) release(object);
}

}  // namespace

// One row per destructor of src/jni/natives/*.natives.
#define GLINTO_DESTRUCTOR(function, release) \
  void function(JNIEnv *, jobject, jlong handle) noexcept { release_model(handle, &release); }

extern "C" {
// The rows stand inside extern "C", so each expands to a function with C linkage. The pointer type
// in release_model includes noexcept, so a release function declared without it does not compile
// here.
GLINTO_DESTRUCTOR(native_activityDestructor, glintoActivity_release)
GLINTO_DESTRUCTOR(native_activityCompositeDestructor, glintoActivityComposite_release)
GLINTO_DESTRUCTOR(native_commentDestructor, glintoComment_release)
GLINTO_DESTRUCTOR(native_cursorDestructor, glintoCursor_release)
GLINTO_DESTRUCTOR(native_errorInfoDestructor, glintoErrorInfo_release)
GLINTO_DESTRUCTOR(native_eventDestructor, glintoEvent_release)
GLINTO_DESTRUCTOR(native_experimentDestructor, glintoExperiment_release)
GLINTO_DESTRUCTOR(native_favoriteDestructor, glintoFavorite_release)
GLINTO_DESTRUCTOR(native_galleryDestructor, glintoGallery_release)
GLINTO_DESTRUCTOR(native_groupDestructor, glintoGroup_release)
GLINTO_DESTRUCTOR(native_guestPassInfoDestructor, glintoGuestPassInfo_release)
GLINTO_DESTRUCTOR(native_locationDestructor, glintoLocation_release)
GLINTO_DESTRUCTOR(native_notificationDestructor, glintoNotification_release)
GLINTO_DESTRUCTOR(native_personDestructor, glintoPerson_release)
GLINTO_DESTRUCTOR(native_photoDestructor, glintoPhoto_release)
GLINTO_DESTRUCTOR(native_photoContextDestructor, glintoPhotoContext_release)
GLINTO_DESTRUCTOR(native_photoExifDestructor, glintoPhotoExif_release)
GLINTO_DESTRUCTOR(native_photosetDestructor, glintoPhotoSet_release)
GLINTO_DESTRUCTOR(native_serviceDestructor, glintoService_release)
GLINTO_DESTRUCTOR(native_tagDestructor, glintoTag_release)
GLINTO_DESTRUCTOR(native_titleEntityDestructor, glintoTitleEntity_release)
GLINTO_DESTRUCTOR(native_uploadTicketDestructor, glintoUploadTicket_release)
GLINTO_DESTRUCTOR(native_userPrefsGeoPermsDestructor, glintoUserPrefsGeoPerms_release)
GLINTO_DESTRUCTOR(native_userPrefsPrivacyDestructor, glintoUserPrefsPrivacy_release)
GLINTO_DESTRUCTOR(native_userPrefsSafeSearchDestructor, glintoUserPrefsSafeSearch_release)
GLINTO_DESTRUCTOR(native_userPrefsSafetyLevelDestructor, glintoUserPrefsSafetyLevel_release)
GLINTO_DESTRUCTOR(native_videoInfoDestructor, glintoVideoInfo_release)
GLINTO_DESTRUCTOR(native_videoStreamDestructor, glintoVideoStream_release)
}

#undef GLINTO_DESTRUCTOR
