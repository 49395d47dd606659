// Photos from replies: one photo in any shape the service sends, photo lists and the
// photos of a photoset.
//
// The same photo arrives as a search row (flat owner keys, extras at the top level,
// "sizes" as a text), as the photo-info reply (nested owner, visibility, dates,
// editability and usage objects, "sizes" as an object) and inside feeds, so every
// field has its fallbacks and stays at its value when not given.
#include <glinto/model/photo.h>

#include <string_view>

#include "json/member_walk.h"
#include "json/members.h"
#include "model/model.h"
#include "model/photo_owner.h"

namespace {

using glinto::json::content;
using glinto::json::Members;
using glinto::json::number;
using glinto::json::text;
using glinto::model::Object;

int32_t integer(const json_t *object, const char *name, int32_t fallback = -1) noexcept {
  return JSON_getGenericInteger(object, name, fallback);
}
// Reads a value already looked up. A literal 0 as second argument is an exact match for int32_t,
// so integer(value, 0) lands here and not in the overload above, where it would have to become a
// null name.
int32_t integer(const json_t *value, int32_t fallback = -1) noexcept { return glinto::json::integer(value, fallback); }

// What the parser reads of a photo object: a search row's flat extras and the nested
// objects of a photo-info reply, each read in one walk over its members.
// clang-format off
#define GLINTO_PHOTO_MEMBERS(X)                                                                              \
  X(id) X(secret) X(server) X(farm) X(title) X(description) X(dateuploaded) X(dateupload) X(isfavorite)     \
  X(license) X(safety_level) X(rotation) X(originalsecret) X(originalformat) X(secret_h) X(secret_k)        \
  X(owner) X(ownername) X(realname) X(iconurls) X(visibility) X(ispublic) X(isfriend) X(isfamily)           \
  X(content_type) X(hidden) X(moderation_mode) X(dates) X(permissions) X(editability) X(publiceditability)  \
  X(usage) X(can_comment) X(can_addmeta) X(can_download) X(can_share) X(can_favorite) X(count_faves)        \
  X(views) X(people) X(comments) X(width_l) X(height_l) X(width_m) X(height_m) X(width_t) X(height_t)       \
  X(sizes) X(location) X(latitude) X(longitude) X(place_id) X(woeid) X(venues) X(title_entities)            \
  X(sharing) X(video) X(media) X(media_status) X(video_duration)
// clang-format on
#define GLINTO_PHOTO_VISIBILITY(X) X(ispublic) X(isfriend) X(isfamily) X(content_type) X(hidden) X(moderation_mode)
#define GLINTO_PHOTO_OWNER(X) X(nsid) X(username) X(realname) X(location) X(iconserver) X(iconfarm) X(iconurls)
#define GLINTO_PHOTO_DATES(X) X(posted) X(taken) X(takengranularity) X(lastupdate)
#define GLINTO_PHOTO_PERMISSIONS(X) X(permcomment) X(permaddmeta)
#define GLINTO_PHOTO_EDITABILITY(X) X(cancomment) X(canaddmeta)
#define GLINTO_PHOTO_USAGE(X) X(candownload) X(canblog) X(canprint) X(canshare)
#define GLINTO_PHOTO_LOCATION(X) X(latitude) X(longitude) X(place_id) X(woeid) X(neighbourhood) X(locality) X(region)
#define GLINTO_PHOTO_VENUE(X) X(_content) X(id) X(woe_id) X(latitude) X(longitude)
#define GLINTO_PHOTO_VIDEO(X) X(ready) X(failed) X(pending) X(duration) X(width) X(height)
// Each call turns one of the member lists above into a key set, such as PhotoKeys, whose names are
// then used as P::id or L::latitude. A JSON key has to be added to its list before the parser can
// look it up this way.
GLINTO_JSON_MEMBERS(PhotoKeys, GLINTO_PHOTO_MEMBERS)
GLINTO_JSON_MEMBERS(VisibilityKeys, GLINTO_PHOTO_VISIBILITY)
GLINTO_JSON_MEMBERS(OwnerKeys, GLINTO_PHOTO_OWNER)
GLINTO_JSON_MEMBERS(DatesKeys, GLINTO_PHOTO_DATES)
GLINTO_JSON_MEMBERS(PermissionKeys, GLINTO_PHOTO_PERMISSIONS)
GLINTO_JSON_MEMBERS(EditabilityKeys, GLINTO_PHOTO_EDITABILITY)
GLINTO_JSON_MEMBERS(UsageKeys, GLINTO_PHOTO_USAGE)
GLINTO_JSON_MEMBERS(LocationKeys, GLINTO_PHOTO_LOCATION)
GLINTO_JSON_MEMBERS(VenueKeys, GLINTO_PHOTO_VENUE)
GLINTO_JSON_MEMBERS(VideoKeys, GLINTO_PHOTO_VIDEO)

using P = PhotoKeys;
using Row = Members<PhotoKeys>;

struct SizeInfo {
  int32_t bit;
  const char *suffix;  // as a comma-separated "sizes" text lists it; null for the 500 image
  const char *label;   // as a "sizes" object lists it
  // kBitOnly records that the size exists and nothing more; kDisplay also offers the entry's
  // dimensions to the display pair, and kOriginal offers them to the original pair.
  enum { kBitOnly, kDisplay, kOriginal } offers;
};

// Both readers of "sizes" scan this table, so a new size needs just one row here. Labels must stay
// distinct, as sizes_from_list stops at the first one that matches.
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

// Collects what the extras, the sizes member and the secrets tell about one photo, until
// parseGlintoPhotoJson stores it. The resolution bits are separate from the available sizes, which
// are returned as a value of their own.
struct Dimensions {
  Pair display, original;
  int32_t resolution = 0;
};

// The dimension extras: the first of large, medium and thumbnail that is known sets the
// pair, and a larger known size marks the smaller ones as present too.
void read_extras(const Row &row, Dimensions &d) noexcept {
  struct Step {
    P::Key width, height;
    int32_t bit;
  };
  // Largest first: the order decides which size gives the display pair and lets values carry
  // downwards.
  static constexpr Step kSteps[] = {{P::width_l, P::height_l, GLINTO_SIZE_LARGE},
                                    {P::width_m, P::height_m, GLINTO_SIZE_MEDIUM},
                                    {P::width_t, P::height_t, GLINTO_SIZE_THUMBNAIL}};
  int32_t w = 0, h = 0;
  for (const Step &step : kSteps) {
    // An absent key keeps the value of the step before. With only width_l 1024 and height_l 768
    // given, all three steps see 1024 x 768, so that is the pair and the large, medium and
    // thumbnail bits are all set. With only width_m 500 and height_m 375, the large step is still
    // 0 x 0 and sets nothing.
    w = integer(row[step.width], w);
    h = integer(row[step.height], h);
    if (w > 0 && h > 0) {
      if (!d.display.set()) d.display = {w, h};
      d.resolution |= step.bit;
    }
  }
}

// Turns a text such as "s,q,z" into bits, here those for square, large square and medium 640. A
// token must match a suffix exactly; unknown or empty ones add nothing, and an empty text gives 0.
// The 500 image has no suffix, so its bit is not set on this path.
int32_t sizes_from_text(std::string_view text) noexcept {
  int32_t bits = 0;
  while (true) {
    size_t comma = text.find(',');
    // Without a comma, find gives npos and substr takes the whole rest, so the last token is
    // handled before the return.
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
      // A size already seen is passed over, so of two entries with the same label only the first
      // can offer its dimensions.
      if ((bits & size.bit) || std::string_view(label) != size.label) continue;
      bits |= size.bit;
      // The pair may already hold what read_extras found: 1024 x 768 from there gives way to a
      // Large 2048 entry of 2048 x 1536, but not to a Medium one of 500 x 375.
      if (size.offers == SizeInfo::kDisplay) d.display.offer(element);
      if (size.offers == SizeInfo::kOriginal) d.original.offer(element);
      break;
    }
  }
  return bits;
}

// -1 when the reply does not say which sizes exist.
int32_t available_sizes(const json_t *sizes, Dimensions &d) noexcept {
  // A text carries no dimensions, so d is left alone on this path. An empty text or an empty list
  // gives 0, meaning no known size, as opposed to -1.
  if (json_is_string(sizes)) return sizes_from_text(json_string_value(sizes));
  const json_t *list = json_object_get(sizes, "size");
  if (json_is_array(list)) return sizes_from_list(list, d);
  return -1;
}

// The texts are borrowed from the reply, so a Place must not outlive it. Coordinates found nowhere
// stay 0.0.
struct Place {
  double latitude = 0.0, longitude = 0.0;
  const char *venue = nullptr, *locality = nullptr, *region = nullptr, *neighbourhood = nullptr;
  const char *placeId = nullptr, *woeId = nullptr, *venueId = nullptr;
};

// Sources are tried from general to specific: the nested location, then the row's own keys for a
// pair that it left open, then the venue on top.
Place read_place(const Row &row) noexcept {
  Place place;
  bool coordinates = false, named = false;
  if (const json_t *location = row[P::location]) {
    using L = LocationKeys;
    Members<L> l(location);
    // Coordinates count only as a pair, so a latitude from here is not joined to a longitude from
    // the row.
    if (l[L::latitude] && l[L::longitude]) {
      place.latitude = number(l[L::latitude], 0.0);
      place.longitude = number(l[L::longitude], 0.0);
      coordinates = true;
    }
    // The two place ids follow the same rule: if either is missing, both are read from the row
    // instead.
    if (l[L::place_id] && l[L::woeid]) {
      place.placeId = text(l[L::place_id]);
      place.woeId = text(l[L::woeid]);
      named = true;
    }
    place.neighbourhood = content(l[L::neighbourhood]);
    place.locality = content(l[L::locality]);
    place.region = content(l[L::region]);
  }
  if (!coordinates) {
    place.latitude = number(row[P::latitude], place.latitude);
    place.longitude = number(row[P::longitude], place.longitude);
  }
  if (!named) {
    place.placeId = text(row[P::place_id]);
    place.woeId = text(row[P::woeid]);
  }
  if (const json_t *venues = row[P::venues]) {
    using V = VenueKeys;
    Members<V> v(json_object_get(venues, "venue"));
    place.venue = text(v[V::_content]);
    place.venueId = text(v[V::id]);
    // The venue's place is the more precise one; a venue without one keeps the place
    // already known rather than losing it.
    if (const char *woeId = text(v[V::woe_id])) place.woeId = woeId;
    // Each venue coordinate falls back to the one found so far, so a venue without a position
    // changes nothing.
    place.latitude = number(v[V::latitude], place.latitude);
    place.longitude = number(v[V::longitude], place.longitude);
  }
  return place;
}

// An owner object supplies everything itself, while a row has the nsid as the text of "owner" and
// the rest in flat keys. The texts are borrowed from the reply.
glinto::model::OwnerJson read_owner(const Row &row) noexcept {
  glinto::model::OwnerJson owner;
  const json_t *o = row[P::owner];
  if (json_is_object(o)) {
    using O = OwnerKeys;
    Members<O> m(o);
    owner.nsid = text(m[O::nsid]);
    owner.userName = text(m[O::username]);
    owner.realName = text(m[O::realname]);
    owner.location = text(m[O::location]);
    owner.iconServer = integer(m[O::iconserver]);
    owner.iconFarm = integer(m[O::iconfarm]);
    owner.iconUrls = m[O::iconurls];
  } else {
    // Location, icon server and icon farm are not read from a row and keep the defaults of
    // OwnerJson: null, -1 and -1.
    owner.nsid = text(o);
    owner.userName = text(row[P::ownername]);
    owner.realName = text(row[P::realname]);
    owner.iconUrls = row[P::iconurls];
  }
  return owner;
}

// read_visibility fills this by position, so the order of the fields and of its initialiser must
// change together.
struct Visibility {
  int32_t isPublic, isFriend, isFamily, contentType, hidden, moderationMode;
};

// The same six keys, in a "visibility" object or at the top level of the row.
template <class Set>
Visibility read_visibility(const Members<Set> &m) noexcept {
  return {integer(m[Set::ispublic]),     integer(m[Set::isfriend]), integer(m[Set::isfamily]),
          integer(m[Set::content_type]), integer(m[Set::hidden]),   integer(m[Set::moderation_mode])};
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
    // A missing offset or length reads as -1 and fails this test, while a length of 0 passes.
    if (!type || offset < 0 || length < 0) continue;
    // Only the first letter decides which key is read; the full type text still goes into the
    // entity.
    const char *key = type[0] == 'u' ? "u_nsid" : type[0] == 'g' ? "g_nsid" : nullptr;
    const char *nsid = key ? JSON_getString(e, key) : nullptr;
    if (!nsid) continue;
    glintoTitleEntityList_append(list, glintoTitleEntity_create(type, nsid, offset, length));
  }
  return list;
}

// Gives 1 for photo, 2 for video and 0 for an absent or unknown text; the match is case-sensitive.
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

// Gathers the owner, visibility and sizes first, then creates the photo and fills it through its
// setters. A row without a farm, server, id or secret gives null, since glintoPhoto_create refuses
// it; other missing numbers become -1 or 0.
GLINTO_API glintoPhoto *parseGlintoPhotoJson(const json_t *p) noexcept {
  glinto::model::ParseGuard guard;
  if (!p) return nullptr;
  const Row row(p);
  const char *originalSecret = text(row[P::originalsecret]);
  const char *originalFormat = text(row[P::originalformat]);
  const char *secretH = text(row[P::secret_h]);
  const char *secretK = text(row[P::secret_k]);
  glinto::model::OwnerJson owner = read_owner(row);

  // One source serves all six values: once a visibility member exists, a key it lacks is -1 even
  // if the row has it at the top level.
  const Visibility visibility =
      row[P::visibility] ? read_visibility(Members<VisibilityKeys>(row[P::visibility])) : read_visibility(row);
  using D = DatesKeys;
  using E = EditabilityKeys;
  using U = UsageKeys;
  const Members<D> dates(row[P::dates]);
  const Members<PermissionKeys> permissions(row[P::permissions]);
  const json_t *editability = row[P::editability];
  const Members<E> edit(editability), publicEdit(row[P::publiceditability]);
  const json_t *usage = row[P::usage];

  Dimensions dims;
  read_extras(row, dims);
  // Must run after read_extras, whose display pair the listed sizes are compared with.
  int32_t sizes = available_sizes(row[P::sizes], dims);

  Object<glintoPhoto> photo(glintoPhoto_create(integer(row[P::farm]), text(row[P::server]), text(row[P::id]),
                                               text(row[P::secret]), content(row[P::title]), visibility.isFriend,
                                               visibility.isFamily, visibility.isPublic));
  if (!photo) return nullptr;
  glintoPhoto *ph = photo.get();

  // Photo-info replies say "dateuploaded"; list rows asked for the date_upload extra say "dateupload".
  int32_t uploaded = integer(row[P::dateuploaded], 0);
  // 0 counts as not given, so the second key is tried when the first is missing or 0; with
  // neither, the date is 0.
  glintoPhoto_setPhotoUploadDate(ph, uploaded ? uploaded : integer(row[P::dateupload], 0));
  glintoPhoto_setIsFavorite(ph, integer(row[P::isfavorite]));
  glintoPhoto_setInfo(ph, integer(row[P::license]), integer(row[P::safety_level]), integer(row[P::rotation]),
                      visibility.contentType, visibility.hidden, visibility.moderationMode);
  Place place = read_place(row);
  glintoPhoto_setLocation(ph, place.latitude, place.longitude, place.venue, place.locality, place.region,
                          place.neighbourhood, place.placeId, place.woeId, place.venueId);
  glintoPhoto_setAvailableSizes(ph, sizes);

  // The photo takes the fresh person's only reference.
  glintoPhoto_setOwner(ph, glinto::model::make_owner(owner));

  using PK = PermissionKeys;
  // With an editability object, can_comment and can_addmeta of the row are not consulted, even for
  // a key the object lacks. The permissions and the public values come from the same place either
  // way.
  if (editability)
    glintoPhoto_setPermission(ph, integer(permissions[PK::permcomment]), integer(permissions[PK::permaddmeta]),
                              integer(edit[E::cancomment]), integer(edit[E::canaddmeta]),
                              integer(publicEdit[E::cancomment]), integer(publicEdit[E::canaddmeta]));
  else
    glintoPhoto_setPermission(ph, integer(permissions[PK::permcomment]), integer(permissions[PK::permaddmeta]),
                              integer(row[P::can_comment]), integer(row[P::can_addmeta]),
                              integer(publicEdit[E::cancomment]), integer(publicEdit[E::canaddmeta]));
  glintoPhoto_setFavPermission(ph, integer(row[P::can_favorite]));
  if (usage) {
    const Members<U> u(usage);
    glintoPhoto_setUsage(ph, integer(u[U::candownload]), integer(u[U::canblog]), integer(u[U::canprint]),
                         integer(u[U::canshare]));
  } else {
    // The row's key list has nothing for blogging or printing, so both are stored as -1.
    glintoPhoto_setUsage(ph, integer(row[P::can_download]), -1, -1, integer(row[P::can_share]));
  }
  glintoPhoto_setFavscount(ph, integer(row[P::count_faves]));
  glintoPhoto_setViewcount(ph, integer(row[P::views]));
  glintoPhoto_hasPeople(ph, integer(row[P::people], "haspeople"));

  // Each of the three secrets, when given, also marks its size as present, on top of the bits from
  // the extras.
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
  // Has to follow the three secret blocks above, which still add bits; stored earlier, those would
  // be lost.
  glintoPhoto_setResolutionInfo(ph, dims.resolution);
  glintoPhoto_setDates(ph, integer(dates[D::posted], 0), text(dates[D::taken]), integer(dates[D::takengranularity]),
                       integer(dates[D::lastupdate], 0));
  if (const char *description = content(row[P::description])) glintoPhoto_setDescription(ph, description);
  glintoPhoto_setCommentCount(ph, integer(row[P::comments], "_content"));

  const json_t *entities = row[P::title_entities];
  // An empty array still leads to an empty list, while a reply without the key leaves the field
  // alone.
  if (json_is_array(entities)) glintoPhoto_setTitleEntities(ph, title_entities(entities));
  const json_t *sharing = row[P::sharing];
  if (json_is_array(sharing)) {
    if (glintoServiceList *services = parseServiceListJson(sharing)) glintoPhoto_setShareServices(ph, services);
  }
  const json_t *video = row[P::video];
  if (json_is_object(video)) {
    using V = VideoKeys;
    const Members<V> v(video);
    glintoPhoto_setVideoInfo(
        ph, glintoVideoInfo_create(integer(v[V::ready]), integer(v[V::failed]), integer(v[V::pending]),
                                   integer(v[V::duration]), integer(v[V::width]), integer(v[V::height])));
  }

  glintoPhoto_setMediaType(ph, media_type(text(row[P::media])));
  glintoPhoto_setVideoDuration(ph, integer(row[P::video_duration]));
  glintoPhoto_setMediaStatus(ph, media_status(text(row[P::media_status])));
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
  // A reply without photos is taken for a photoset reply. A photos member of the wrong type does
  // not come this way but gives null below.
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
    // An element that makes no photo is skipped, so the list can be shorter than the array.
    if (!photo) continue;
    // A set that names no owner leaves the one a row may name.
    if (setOwner) glintoPhoto_setOwner(photo, setOwner.get());
    glintoPhotoList_append(list, photo);
  }
  return guard.result(list);
}

}  // extern "C"
