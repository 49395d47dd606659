// The photo model object: its fields, construction, setters, getters, merge and list.
#include <glinto/model/photo.h>

#include <cstring>

#include "model/model.h"

#define GLINTO_MODEL_T glintoPhoto
#define GLINTO_MODEL_FIELDS "model/fields/photo.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoPhoto)
GLINTO_MODEL_LIST_FIXED(glintoPhotoList, glintoPhoto, 8)

namespace {

using glinto::model::store_text;

// Null and the empty string both count as not given.
bool given(const char *text) noexcept { return text && *text; }

// A pair of pixel dimensions is either wholly known or 0 x 0.
void store_pair(int32_t &width, int32_t &height, int32_t w, int32_t h) noexcept {
  // One bad side discards both: 640 x 0 and -1 x -1 are each stored as 0 x 0.
  bool known = w >= 1 && h >= 1;
  width = known ? w : 0;
  height = known ? h : 0;
}

// The larger pair wins, and only when it is larger both ways.
void take_larger(int32_t &width, int32_t &height, int32_t w, int32_t h) noexcept {
  // With 1024 x 768 held, 2048 x 1536 replaces it but 2048 x 700 does not, so width and height are
  // taken over together or not at all. An unknown 0 x 0 cannot win against a stored pair.
  if (w > width && h > height) {
    width = w;
    height = h;
  }
}

}  // namespace

extern "C" {

GLINTO_API glintoPhoto *glintoPhoto_create(int32_t farm, const char *server, const char *id, const char *secret,
                                           const char *title, int32_t isFriend, int32_t isFamily,
                                           int32_t isPublic) noexcept {
  // Farm, server, id and secret are all required, with 0 a valid farm. The parser passes -1 for a
  // missing farm, so a row without one yields no photo. The title is not tested here.
  if (farm < 0 || !given(server) || !given(id) || !given(secret)) return nullptr;
  glinto::model::Object<glintoPhoto> photo(glinto::model::make<glintoPhoto>());
  if (!photo) return nullptr;
  glintoPhoto *p = photo.get();
  // Any failed copy gives up the whole photo; the holder destroys the half-filled object on
  // return.
  if (!store_text(p, &glintoPhoto::id, id) || !store_text(p, &glintoPhoto::server, server) ||
      !store_text(p, &glintoPhoto::secret, secret) || !store_text(p, &glintoPhoto::title, title))
    return nullptr;
  // The numbers are stored as given; the parser uses -1 for a flag the reply did not state.
  p->farm = farm;
  p->isFriend = isFriend;
  p->isFamily = isFamily;
  p->isPublic = isPublic;
  return photo.release();
}

GLINTO_API int32_t glintoPhoto_setInfo(glintoPhoto *photo, int32_t license, int32_t safetyLevel, int32_t rotation,
                                       int32_t contentType, int32_t hidden, int32_t moderationMode) noexcept {
  // The six values are replaced together and unchecked, so a caller who wants to change one has to
  // pass the current values of the other five.
  if (!photo) return -1;
  photo->license = license;
  photo->safetyLevel = safetyLevel;
  photo->rotation = rotation;
  photo->contentType = contentType;
  photo->hidden = hidden;
  photo->moderationMode = moderationMode;
  return 0;
}

GLINTO_API int32_t glintoPhoto_setPermission(glintoPhoto *photo, int32_t permComment, int32_t permAddMeta,
                                             int32_t canComment, int32_t canAddMeta, int32_t publicCanComment,
                                             int32_t publicCanAddMeta) noexcept {
  // As with glintoPhoto_setInfo, the whole group is overwritten: a -1 from a reply that lacks a
  // value replaces what was known before.
  if (!photo) return -1;
  photo->permComment = permComment;
  photo->permAddMeta = permAddMeta;
  photo->canComment = canComment;
  photo->canAddMeta = canAddMeta;
  photo->publicCanComment = publicCanComment;
  photo->publicCanAddMeta = publicCanAddMeta;
  return 0;
}

GLINTO_API int32_t glintoPhoto_setUsage(glintoPhoto *photo, int32_t canDownload, int32_t canBlog, int32_t canPrint,
                                        int32_t canShare) noexcept {
  if (!photo) return -1;
  photo->canDownload = canDownload;
  photo->canBlog = canBlog;
  photo->canPrint = canPrint;
  photo->canShare = canShare;
  return 0;
}

GLINTO_API int32_t glintoPhoto_setFavPermission(glintoPhoto *photo, int32_t canFavorite) noexcept {
  if (!photo) return -1;
  photo->canFavorite = canFavorite;
  return 0;
}

GLINTO_API int32_t glintoPhoto_hasPeople(glintoPhoto *photo, int32_t hasPeople) noexcept {
  if (!photo) return -1;
  photo->hasPeople = hasPeople;
  return 0;
}

GLINTO_API int32_t glintoPhoto_setAvailableSizes(glintoPhoto *photo, int32_t sizes) noexcept {
  // From here to glintoPhoto_setOriginalSize a null photo is ignored and the result is still 0,
  // where the setters above return -1.
  if (photo) photo->availableSizes = sizes;
  return 0;
}

GLINTO_API int32_t glintoPhoto_setResolutionInfo(glintoPhoto *photo, int32_t bits) noexcept {
  if (photo) photo->resolutionInfo = bits;
  return 0;
}

GLINTO_API int32_t glintoPhoto_setSize(glintoPhoto *photo, int32_t width, int32_t height) noexcept {
  // An incomplete pair does not keep the old size but resets it to 0 x 0, since store_pair writes
  // both fields in either case.
  if (photo) store_pair(photo->width, photo->height, width, height);
  return 0;
}

GLINTO_API int32_t glintoPhoto_setOriginalSize(glintoPhoto *photo, int32_t width, int32_t height) noexcept {
  if (photo) store_pair(photo->originalWidth, photo->originalHeight, width, height);
  return 0;
}

GLINTO_API int32_t glintoPhoto_setDates(glintoPhoto *photo, int64_t posted, const char *taken, int32_t takenGranularity,
                                        int64_t lastUpdate) noexcept {
  if (!photo) return -1;
  photo->datePosted = posted;
  store_text(photo, &glintoPhoto::dateTaken, taken);
  photo->dateTakenGranularity = takenGranularity;
  photo->lastUpdate = lastUpdate;
  return 0;
}

GLINTO_API int32_t glintoPhoto_setLocation(glintoPhoto *photo, double latitude, double longitude, const char *venue,
                                           const char *locality, const char *region, const char *neighbourhood,
                                           const char *placeId, const char *woeId, const char *venueId) noexcept {
  if (!photo) return -1;
  photo->latitude = latitude;
  photo->longitude = longitude;
  store_text(photo, &glintoPhoto::venue, venue);
  store_text(photo, &glintoPhoto::locality, locality);
  store_text(photo, &glintoPhoto::region, region);
  store_text(photo, &glintoPhoto::neighbourhood, neighbourhood);
  store_text(photo, &glintoPhoto::placeId, placeId);
  store_text(photo, &glintoPhoto::woeId, woeId);
  store_text(photo, &glintoPhoto::venueId, venueId);
  return 0;
}

GLINTO_API int32_t glintoPhoto_setMediaType(glintoPhoto *photo, int32_t mediaType) noexcept {
  if (!photo) return 0;
  // The result is the previous media type and not a status, so 0 can mean a null photo as well as
  // an earlier type of 0.
  int32_t previous = photo->mediaType;
  photo->mediaType = mediaType;
  return previous;
}

GLINTO_API int32_t glintoPhoto_merge(glintoPhoto *target, const glintoPhoto *source) noexcept {
  // Two photos merge only when both have an id and the ids are equal; otherwise the target stays
  // untouched and the result is -1.
  if (!target || !source || !target->id || !source->id || std::strcmp(target->id, source->id) != 0) return -1;
  if (target == source) return 0;
  using P = glintoPhoto;
  int32_t result =
      glinto::model::merge(target, source, &P::id, &P::width, &P::height, &P::originalWidth, &P::originalHeight,
                           &P::titleEntities, &P::videoInfo, &P::videoDuration, &P::mediaStatus);
  // take_larger compares against the target's own dimensions, so these must still be in place
  // after the merge above. A target of 640 x 480 takes 1024 x 768 from the source, and a source of
  // 0 x 0 leaves it alone.
  take_larger(target->width, target->height, source->width, source->height);
  take_larger(target->originalWidth, target->originalHeight, source->originalWidth, source->originalHeight);
  return result;
}

}  // extern "C"
