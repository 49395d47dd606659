// Photos from replies: one photo in any shape the service sends, photo lists and the
// photos of a photoset.
//
// The same photo arrives as a search row (flat owner keys, extras at the top level,
// "sizes" as a text), as the photo-info reply (nested owner, visibility, dates,
// editability and usage objects, "sizes" as an object) and inside feeds, so every
// field has its fallbacks and stays at its value when not given.
#include <glinto/model/photo.h>

#include <string_view>

#include "json/members.h"
#include "model/model.h"
#include "model/photo_owner.h"

namespace {

using glinto::model::Object;

int32_t integer(const json_t *object, const char *name, int32_t fallback = -1) noexcept {
  return JSON_getGenericInteger(object, name, fallback);
}

bool has(const json_t *object, const char *name) noexcept { return json_object_get(object, name) != nullptr; }

struct SizeInfo {
  int32_t bit;
  const char *suffix;  // as a comma-separated "sizes" text lists it; null for the 500 image
  const char *label;   // as a "sizes" object lists it
  enum { kBitOnly, kDisplay, kOriginal } offers;
};

constexpr SizeInfo kSizes[] = {
    {GLINTO_SIZE_SQUARE, "s", "Square", SizeInfo::kBitOnly},
    {GLINTO_SIZE_LARGE_SQUARE, "q", "Large Square", SizeInfo::kBitOnly},
    {GLINTO_SIZE_THUMBNAIL, "t", "Thumbnail", SizeInfo::kBitOnly},
    {GLINTO_SIZE_SMALL, "m", "Small", SizeInfo::kDisplay},
    {GLINTO_SIZE_SMALL_320, "n", "Small 320", SizeInfo::kBitOnly},
    {GLINTO_SIZE_MEDIUM, nullptr, "Medium", SizeInfo::kDisplay},
    {GLINTO_SIZE_MEDIUM_640, "z", "Medium 640", SizeInfo::kDisplay},
    {GLINTO_SIZE_MEDIUM_800, "c", "Medium 800", SizeInfo::kDisplay},
    {GLINTO_SIZE_LARGE, "b", "Large", SizeInfo::kDisplay},
    {GLINTO_SIZE_LARGE_1600, "h", "Large 1600", SizeInfo::kDisplay},
    {GLINTO_SIZE_LARGE_2048, "k", "Large 2048", SizeInfo::kDisplay},
    {GLINTO_SIZE_ORIGINAL, "o", "Original", SizeInfo::kOriginal},
};

struct Pair {
  int32_t width = 0, height = 0;
  bool set() const noexcept { return width >= 1 && height >= 1; }
  // A size listed in a "sizes" object replaces the pair only when larger both ways.
  void offer(const json_t *size) noexcept {
    int32_t w = integer(size, "width"), h = integer(size, "height");
    if (w > width && h > height) {
      width = w;
      height = h;
    }
  }
};

struct Dimensions {
  Pair display, original;
  int32_t resolution = 0;
};

// The dimension extras: the first of large, medium and thumbnail that is known sets the
// pair, and a larger known size marks the smaller ones as present too.
void read_extras(const json_t *p, Dimensions &d) noexcept {
  struct Step {
    const char *width, *height;
    int32_t bit;
  };
  static constexpr Step kSteps[] = {{"width_l", "height_l", GLINTO_SIZE_LARGE},
                                    {"width_m", "height_m", GLINTO_SIZE_MEDIUM},
                                    {"width_t", "height_t", GLINTO_SIZE_THUMBNAIL}};
  int32_t w = 0, h = 0;
  for (const Step &step : kSteps) {
    w = integer(p, step.width, w);
    h = integer(p, step.height, h);
    if (w > 0 && h > 0) {
      if (!d.display.set()) d.display = {w, h};
      d.resolution |= step.bit;
    }
  }
}

int32_t sizes_from_text(std::string_view text) noexcept {
  int32_t bits = 0;
  while (true) {
    size_t comma = text.find(',');
    std::string_view token = text.substr(0, comma);
    for (const SizeInfo &size : kSizes)
      if (size.suffix && token == size.suffix) bits |= size.bit;
    if (comma == std::string_view::npos) return bits;
    text.remove_prefix(comma + 1);
  }
}

int32_t sizes_from_list(const json_t *list, Dimensions &d) noexcept {
  int32_t bits = 0;
  size_t index;
  const json_t *element;
  json_array_foreach(list, index, element) {
    const char *label = JSON_getString(element, "label");
    if (!label) continue;
    for (const SizeInfo &size : kSizes) {
      if ((bits & size.bit) || std::string_view(label) != size.label) continue;
      bits |= size.bit;
      if (size.offers == SizeInfo::kDisplay) d.display.offer(element);
      if (size.offers == SizeInfo::kOriginal) d.original.offer(element);
      break;
    }
  }
  return bits;
}

// -1 when the reply does not say which sizes exist.
int32_t available_sizes(const json_t *p, Dimensions &d) noexcept {
  const json_t *sizes = json_object_get(p, "sizes");
  if (json_is_string(sizes)) return sizes_from_text(json_string_value(sizes));
  const json_t *list = json_object_get(sizes, "size");
  if (json_is_array(list)) return sizes_from_list(list, d);
  return -1;
}

struct Place {
  double latitude = 0.0, longitude = 0.0;
  const char *venue = nullptr, *locality = nullptr, *region = nullptr, *neighbourhood = nullptr;
  const char *placeId = nullptr, *woeId = nullptr, *venueId = nullptr;
};

Place read_place(const json_t *p) noexcept {
  Place place;
  bool coordinates = false, named = false;
  if (const json_t *l = json_object_get(p, "location")) {
    if (has(l, "latitude") && has(l, "longitude")) {
      place.latitude = JSON_getDouble(l, "latitude", 0.0);
      place.longitude = JSON_getDouble(l, "longitude", 0.0);
      coordinates = true;
    }
    if (has(l, "place_id") && has(l, "woeid")) {
      place.placeId = JSON_getString(l, "place_id");
      place.woeId = JSON_getString(l, "woeid");
      named = true;
    }
    place.neighbourhood = JSON_getContent(l, "neighbourhood");
    place.locality = JSON_getContent(l, "locality");
    place.region = JSON_getContent(l, "region");
  }
  if (!coordinates) {
    place.latitude = JSON_getDouble(p, "latitude", place.latitude);
    place.longitude = JSON_getDouble(p, "longitude", place.longitude);
  }
  if (!named) {
    place.placeId = JSON_getString(p, "place_id");
    place.woeId = JSON_getString(p, "woeid");
  }
  if (const json_t *venues = json_object_get(p, "venues")) {
    const json_t *v = json_object_get(venues, "venue");
    place.venue = JSON_getString(v, "_content");
    place.venueId = JSON_getString(v, "id");
    // The venue's place is the more precise one; a venue without one keeps the place
    // already known rather than losing it.
    if (const char *woeId = JSON_getString(v, "woe_id")) place.woeId = woeId;
    place.latitude = JSON_getDouble(v, "latitude", place.latitude);
    place.longitude = JSON_getDouble(v, "longitude", place.longitude);
  }
  return place;
}

glinto::model::OwnerJson read_owner(const json_t *p) noexcept {
  glinto::model::OwnerJson owner;
  const json_t *o = json_object_get(p, "owner");
  if (json_is_object(o)) {
    owner.nsid = JSON_getString(o, "nsid");
    owner.userName = JSON_getString(o, "username");
    owner.realName = JSON_getString(o, "realname");
    owner.location = JSON_getString(o, "location");
    owner.iconServer = integer(o, "iconserver");
    owner.iconFarm = integer(o, "iconfarm");
    owner.iconUrls = json_object_get(o, "iconurls");
  } else {
    owner.nsid = JSON_getString(p, "owner");
    owner.userName = JSON_getString(p, "ownername");
    owner.realName = JSON_getString(p, "realname");
    owner.iconUrls = json_object_get(p, "iconurls");
  }
  return owner;
}

// Mentions of members ("u") and groups ("g") in the title; entries naming neither, or
// without a position, are skipped. The list is kept even when it stays empty.
glintoTitleEntityList *title_entities(const json_t *array) noexcept {
  glintoTitleEntityList *list = glintoTitleEntityList_create(static_cast<int32_t>(json_array_size(array)));
  if (!list) return nullptr;
  size_t index;
  const json_t *e;
  json_array_foreach(array, index, e) {
    int32_t offset = integer(e, "i"), length = integer(e, "l");
    const char *type = JSON_getString(e, "t");
    if (!type || offset < 0 || length < 0) continue;
    const char *key = type[0] == 'u' ? "u_nsid" : type[0] == 'g' ? "g_nsid" : nullptr;
    const char *nsid = key ? JSON_getString(e, key) : nullptr;
    if (!nsid) continue;
    glintoTitleEntityList_append(list, glintoTitleEntity_create(type, nsid, offset, length));
  }
  return list;
}

int32_t media_type(const char *media) noexcept {
  if (!media) return 0;
  std::string_view m(media);
  return m == "photo" ? 1 : m == "video" ? 2 : 0;
}

int32_t media_status(const char *status) noexcept {
  if (!status) return 0;
  std::string_view s(status);
  return s == "ready" ? 1 : s == "processing" ? 2 : 0;
}

}  // namespace

extern "C" {

GLINTO_API glintoPhoto *parseGlintoPhotoJson(const json_t *p) noexcept {
  glinto::model::ParseGuard guard;
  if (!p) return nullptr;
  const char *originalSecret = JSON_getString(p, "originalsecret");
  const char *originalFormat = JSON_getString(p, "originalformat");
  const char *secretH = JSON_getString(p, "secret_h");
  const char *secretK = JSON_getString(p, "secret_k");
  glinto::model::OwnerJson owner = read_owner(p);

  const json_t *visibility = has(p, "visibility") ? json_object_get(p, "visibility") : p;
  const json_t *dates = json_object_get(p, "dates");
  const json_t *permissions = json_object_get(p, "permissions");
  const json_t *editability = json_object_get(p, "editability");
  const json_t *publicEditability = json_object_get(p, "publiceditability");
  const json_t *usage = json_object_get(p, "usage");

  Dimensions dims;
  read_extras(p, dims);
  int32_t sizes = available_sizes(p, dims);

  Object<glintoPhoto> photo(glintoPhoto_create(integer(p, "farm"), JSON_getString(p, "server"), JSON_getString(p, "id"),
                                               JSON_getString(p, "secret"), JSON_getContent(p, "title"),
                                               integer(visibility, "isfriend"), integer(visibility, "isfamily"),
                                               integer(visibility, "ispublic")));
  if (!photo) return nullptr;
  glintoPhoto *ph = photo.get();

  // Photo-info replies say "dateuploaded"; list rows asked for the date_upload extra say "dateupload".
  int32_t uploaded = integer(p, "dateuploaded", 0);
  glintoPhoto_setPhotoUploadDate(ph, uploaded ? uploaded : integer(p, "dateupload", 0));
  glintoPhoto_setIsFavorite(ph, integer(p, "isfavorite"));
  glintoPhoto_setInfo(ph, integer(p, "license"), integer(p, "safety_level"), integer(p, "rotation"),
                      integer(visibility, "content_type"), integer(visibility, "hidden"),
                      integer(visibility, "moderation_mode"));
  Place place = read_place(p);
  glintoPhoto_setLocation(ph, place.latitude, place.longitude, place.venue, place.locality, place.region,
                          place.neighbourhood, place.placeId, place.woeId, place.venueId);
  glintoPhoto_setAvailableSizes(ph, sizes);

  // The photo takes the fresh person's only reference.
  glintoPhoto_setOwner(ph, glinto::model::make_owner(owner));

  if (editability)
    glintoPhoto_setPermission(ph, integer(permissions, "permcomment"), integer(permissions, "permaddmeta"),
                              integer(editability, "cancomment"), integer(editability, "canaddmeta"),
                              integer(publicEditability, "cancomment"), integer(publicEditability, "canaddmeta"));
  else
    glintoPhoto_setPermission(ph, integer(permissions, "permcomment"), integer(permissions, "permaddmeta"),
                              integer(p, "can_comment"), integer(p, "can_addmeta"),
                              integer(publicEditability, "cancomment"), integer(publicEditability, "canaddmeta"));
  glintoPhoto_setFavPermission(ph, integer(p, "can_favorite"));
  if (usage)
    glintoPhoto_setUsage(ph, integer(usage, "candownload"), integer(usage, "canblog"), integer(usage, "canprint"),
                         integer(usage, "canshare"));
  else
    glintoPhoto_setUsage(ph, integer(p, "can_download"), -1, -1, integer(p, "can_share"));
  glintoPhoto_setFavscount(ph, integer(p, "count_faves"));
  glintoPhoto_setViewcount(ph, integer(p, "views"));
  glintoPhoto_hasPeople(ph, integer(json_object_get(p, "people"), "haspeople"));

  if (originalSecret) {
    glintoPhoto_setOriginalSecret(ph, originalSecret);
    dims.resolution |= GLINTO_SIZE_ORIGINAL;
  }
  if (originalFormat) glintoPhoto_setOriginalFormat(ph, originalFormat);
  if (secretH) {
    glintoPhoto_setSecretH(ph, secretH);
    dims.resolution |= GLINTO_SIZE_LARGE_1600;
  }
  if (secretK) {
    glintoPhoto_setSecretK(ph, secretK);
    dims.resolution |= GLINTO_SIZE_LARGE_2048;
  }

  glintoPhoto_setSize(ph, dims.display.width, dims.display.height);
  glintoPhoto_setOriginalSize(ph, dims.original.width, dims.original.height);
  glintoPhoto_setResolutionInfo(ph, dims.resolution);
  glintoPhoto_setDates(ph, integer(dates, "posted", 0), JSON_getString(dates, "taken"),
                       integer(dates, "takengranularity"), integer(dates, "lastupdate", 0));
  if (const char *description = JSON_getContent(p, "description")) glintoPhoto_setDescription(ph, description);
  glintoPhoto_setCommentCount(ph, integer(json_object_get(p, "comments"), "_content"));

  const json_t *entities = json_object_get(p, "title_entities");
  if (json_is_array(entities)) glintoPhoto_setTitleEntities(ph, title_entities(entities));
  const json_t *sharing = json_object_get(p, "sharing");
  if (json_is_array(sharing)) {
    if (glintoServiceList *services = parseServiceListJson(sharing)) glintoPhoto_setShareServices(ph, services);
  }
  const json_t *video = json_object_get(p, "video");
  if (json_is_object(video))
    glintoPhoto_setVideoInfo(
        ph, glintoVideoInfo_create(integer(video, "ready"), integer(video, "failed"), integer(video, "pending"),
                                   integer(video, "duration"), integer(video, "width"), integer(video, "height")));

  glintoPhoto_setMediaType(ph, media_type(JSON_getString(p, "media")));
  glintoPhoto_setVideoDuration(ph, integer(p, "video_duration"));
  glintoPhoto_setMediaStatus(ph, media_status(JSON_getString(p, "media_status")));
  return guard.result(photo.release());
}

GLINTO_API glintoPhoto *glintoParsePhoto(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *photo = json_object_get(reply, "photo");
  return guard.result(json_is_object(photo) ? parseGlintoPhotoJson(photo) : nullptr);
}

GLINTO_API glintoPhotoList *glintoParsePhotoList(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  if (!json_is_object(reply)) return nullptr;
  const json_t *photos = json_object_get(reply, "photos");
  if (!photos) return guard.result(parsePhotoSetPhotoArray(json_object_get(reply, "photoset")));
  const json_t *array = json_object_get(photos, "photo");
  if (!json_is_object(photos) || !json_is_array(array)) return nullptr;
  glintoPhotoList *list = glintoPhotoList_create();
  if (!list) return nullptr;
  size_t index;
  const json_t *element;
  json_array_foreach(array, index, element) glintoPhotoList_append(list, parseGlintoPhotoJson(element));
  return guard.result(list);
}

GLINTO_API glintoPhotoList *parsePhotoSetPhotoArray(const json_t *photoset) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *array = json_object_get(photoset, "photo");
  if (!json_is_object(photoset) || !json_is_array(array)) return nullptr;
  glintoPhotoList *list = glintoPhotoList_create();
  if (!list) return nullptr;
  // One person for the whole set. The parser holds a reference of its own while the
  // photos take theirs, so a photo dropped on the way cannot destroy the shared owner.
  glinto::model::OwnerJson owner;
  owner.nsid = JSON_getString(photoset, "owner");
  owner.userName = JSON_getString(photoset, "ownername");
  auto setOwner = glinto::Ref<glintoPerson>::retain_fresh(glinto::model::make_owner(owner));
  size_t index;
  const json_t *element;
  json_array_foreach(array, index, element) {
    glintoPhoto *photo = parseGlintoPhotoJson(element);
    if (!photo) continue;
    // A set that names no owner leaves the one a row may name.
    if (setOwner) glintoPhoto_setOwner(photo, setOwner.get());
    glintoPhotoList_append(list, photo);
  }
  return guard.result(list);
}

}  // extern "C"
