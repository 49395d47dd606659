// The photo model object: its fields, construction, setters, getters, merge and list.
#include <glinto/model/photo.h>

#include <cstring>

#include "model/model.h"

// In the order of the object; see the public header for what each value means when
// not given. Accessors by hand: the setters that store several fields at once, the
// size setters that normalise, and the setters whose names differ from their getters.
#define GLINTO_PHOTO_FIELDS(F, T)                                               \
  F(T, TEXT, Id, id, _, GET)                                                    \
  F(T, TEXT, Secret, secret, _, GET)                                            \
  F(T, TEXT, Server, server, _, GET)                                            \
  F(T, INT32, Farm, farm, -1, GET)                                              \
  F(T, INT64, PhotoUploadDate, uploadDate, 0, GET_SET)                          \
  F(T, INT32, IsFavorite, isFavorite, -1, GET_SET)                              \
  F(T, INT32, License, license, -1, GET)                                        \
  F(T, INT32, SafetyLevel, safetyLevel, -1, GET)                                \
  F(T, INT32, ContentType, contentType, -1, GET)                                \
  F(T, INT32, ModerationMode, moderationMode, -1, GET)                          \
  F(T, INT32, Hidden, hidden, -1, GET)                                          \
  F(T, INT32, Rotation, rotation, -1, GET)                                      \
  F(T, TEXT, OriginalSecret, originalSecret, _, GET_SET)                        \
  F(T, TEXT, OriginalFormat, originalFormat, _, GET_SET)                        \
  F(T, TEXT, SecretH, secretH, _, GET_SET)                                      \
  F(T, TEXT, SecretK, secretK, _, GET_SET)                                      \
  F(T, REF, Owner, owner, glintoPerson, GET_SET)                                \
  F(T, TEXT, Title, title, _, GET)                                              \
  F(T, TEXT, Description, description, _, GET_SET)                              \
  F(T, INT32, IsPublic, isPublic, -1, GET)                                      \
  F(T, INT32, IsFriend, isFriend, -1, GET)                                      \
  F(T, INT32, IsFamily, isFamily, -1, GET)                                      \
  F(T, INT64, DatePosted, datePosted, 0, GET)                                   \
  F(T, TEXT, DateTaken, dateTaken, _, GET)                                      \
  F(T, INT32, DateTakenGranularity, dateTakenGranularity, -1, GET)              \
  F(T, INT64, LastUpdate, lastUpdate, 0, GET)                                   \
  F(T, INT32, PermComment, permComment, -1, GET)                                \
  F(T, INT32, PermAddMeta, permAddMeta, -1, GET)                                \
  F(T, INT32, Viewcount, viewCount, -1, GET_SET)                                \
  F(T, INT32, Favscount, favCount, -1, GET_SET)                                 \
  F(T, INT32, CanComment, canComment, -1, GET)                                  \
  F(T, INT32, CanAddMeta, canAddMeta, -1, GET)                                  \
  F(T, INT32, PublicCanComment, publicCanComment, -1, GET)                      \
  F(T, INT32, PublicCanAddMeta, publicCanAddMeta, -1, GET)                      \
  F(T, INT32, CanDownload, canDownload, -1, GET)                                \
  F(T, INT32, CanBlog, canBlog, -1, GET)                                        \
  F(T, INT32, CanPrint, canPrint, -1, GET)                                      \
  F(T, INT32, CanShare, canShare, -1, GET)                                      \
  F(T, INT32, CanFavorite, canFavorite, -1, GET)                                \
  F(T, INT32, HasPeople, hasPeople, -1, GET)                                    \
  F(T, INT32, CommentCount, commentCount, -1, GET_SET)                          \
  F(T, INT32, Width, width, 0, GET)                                             \
  F(T, INT32, Height, height, 0, GET)                                           \
  F(T, INT32, OriginalWidth, originalWidth, 0, GET)                             \
  F(T, INT32, OriginalHeight, originalHeight, 0, GET)                           \
  F(T, INT32, MediaType, mediaType, 0, GET)                                     \
  F(T, INT32, ResolutionInfo, resolutionInfo, 0, GET)                           \
  F(T, DOUBLE, Latitude, latitude, 0.0, GET)                                    \
  F(T, DOUBLE, Longitude, longitude, 0.0, GET)                                  \
  F(T, TEXT, Venue, venue, _, GET)                                              \
  F(T, TEXT, Locality, locality, _, GET)                                        \
  F(T, TEXT, Region, region, _, GET)                                            \
  F(T, TEXT, Neighbourhood, neighbourhood, _, GET)                              \
  F(T, TEXT, PlaceId, placeId, _, GET)                                          \
  F(T, TEXT, WoeId, woeId, _, GET)                                              \
  F(T, TEXT, VenueId, venueId, _, GET)                                          \
  F(T, LIST, Comments, comments, GlintoCommentList, GET_SET)                    \
  F(T, LIST, Faves, faves, glintoPersonList, GET_SET)                           \
  F(T, LIST, TitleEntities, titleEntities, glintoTitleEntityList, GET_SET)      \
  F(T, REF, VideoInfo, videoInfo, glintoVideoInfo, GET_SET)                     \
  F(T, LIST, ShareServices, shareServices, glintoServiceList, GET_SET)          \
  F(T, INT32, VideoDuration, videoDuration, -1, GET_SET)                        \
  F(T, INT32, MediaStatus, mediaStatus, 0, GET_SET)                             \
  F(T, INT32, AvailableSizes, availableSizes, -1, GET)

struct glintoPhoto {
  nobject header;
  GLINTO_PHOTO_FIELDS(GLINTO_MODEL_MEMBER, glintoPhoto)
};

GLINTO_MODEL_TYPE(glintoPhoto, GLINTO_PHOTO_FIELDS, glinto::model::TextRule::lenient)
GLINTO_MODEL_ACCESSORS(glintoPhoto, GLINTO_PHOTO_FIELDS)
GLINTO_MODEL_LIFECYCLE(glintoPhoto)
GLINTO_MODEL_LIST_FIXED(glintoPhotoList, glintoPhoto, 8)

namespace {

using glinto::model::store_text;

bool given(const char *text) noexcept { return text && *text; }

// A pair of pixel dimensions is either wholly known or 0 x 0.
void store_pair(int32_t &width, int32_t &height, int32_t w, int32_t h) noexcept {
  bool known = w >= 1 && h >= 1;
  width = known ? w : 0;
  height = known ? h : 0;
}

// The larger pair wins, and only when it is larger both ways.
void take_larger(int32_t &width, int32_t &height, int32_t w, int32_t h) noexcept {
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
  if (farm < 0 || !given(server) || !given(id) || !given(secret)) return nullptr;
  glinto::model::Object<glintoPhoto> photo(glinto::model::make<glintoPhoto>());
  if (!photo) return nullptr;
  glintoPhoto *p = photo.get();
  if (!store_text(p, &glintoPhoto::id, id) || !store_text(p, &glintoPhoto::server, server) ||
      !store_text(p, &glintoPhoto::secret, secret) || !store_text(p, &glintoPhoto::title, title))
    return nullptr;
  p->farm = farm;
  p->isFriend = isFriend;
  p->isFamily = isFamily;
  p->isPublic = isPublic;
  return photo.release();
}

GLINTO_API int32_t glintoPhoto_setInfo(glintoPhoto *photo, int32_t license, int32_t safetyLevel, int32_t rotation,
                                       int32_t contentType, int32_t hidden, int32_t moderationMode) noexcept {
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
  if (photo) photo->availableSizes = sizes;
  return 0;
}

GLINTO_API int32_t glintoPhoto_setResolutionInfo(glintoPhoto *photo, int32_t bits) noexcept {
  if (photo) photo->resolutionInfo = bits;
  return 0;
}

GLINTO_API int32_t glintoPhoto_setSize(glintoPhoto *photo, int32_t width, int32_t height) noexcept {
  if (photo) store_pair(photo->width, photo->height, width, height);
  return 0;
}

GLINTO_API int32_t glintoPhoto_setOriginalSize(glintoPhoto *photo, int32_t width, int32_t height) noexcept {
  if (photo) store_pair(photo->originalWidth, photo->originalHeight, width, height);
  return 0;
}

GLINTO_API int32_t glintoPhoto_setDates(glintoPhoto *photo, int64_t posted, const char *taken,
                                        int32_t takenGranularity, int64_t lastUpdate) noexcept {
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
  int32_t previous = photo->mediaType;
  photo->mediaType = mediaType;
  return previous;
}

GLINTO_API int32_t glintoPhoto_merge(glintoPhoto *target, const glintoPhoto *source) noexcept {
  if (!target || !source || !target->id || !source->id || std::strcmp(target->id, source->id) != 0) return -1;
  if (target == source) return 0;
  using P = glintoPhoto;
  int32_t result = glinto::model::merge(target, source, &P::id, &P::width, &P::height, &P::originalWidth,
                                        &P::originalHeight, &P::titleEntities, &P::videoInfo,
                                        &P::videoDuration, &P::mediaStatus);
  take_larger(target->width, target->height, source->width, source->height);
  take_larger(target->originalWidth, target->originalHeight, source->originalWidth, source->originalHeight);
  return result;
}

}  // extern "C"
