// Persons: the type, its list, copy and merge.
#include <glinto/model/person.h>

#include "model/model.h"

// In accessor order, as the fields are laid out.
#define GLINTO_PERSON_FIELDS(F, T) \
  F(T, INT32, AlbumsCount, albumsCount, -1, GET_SET) \
  F(T, INT32, CoverPhotoFarm, coverPhotoFarm, -1, GET_SET) \
  F(T, INT32, CoverPhotoServer, coverPhotoServer, -1, GET_SET) \
  F(T, TEXT, CoverPhotoUrl, coverPhotoUrl, _, GET_SET) \
  F(T, TEXT, Description, description, _, GET_SET) \
  F(T, INT32, FavoritesCount, favoritesCount, -1, GET_SET) \
  F(T, INT32, Follower, follower, -1, GET_SET) \
  F(T, INT32, Following, following, -1, GET_SET) \
  F(T, TEXT, Gender, gender, _, GET_SET) \
  F(T, INT32, GroupsAdminCount, groupsAdminCount, -1, GET_SET) \
  F(T, INT32, GroupsCount, groupsCount, -1, GET_SET) \
  F(T, INT32, IconFarm, iconFarm, -1, GET_SET) \
  F(T, INT32, IconServer, iconServer, -1, GET_SET) \
  F(T, TEXT, IconUrlDefault, iconUrlDefault, _, GET_SET) \
  F(T, TEXT, IconUrlLarge, iconUrlLarge, _, GET_SET) \
  F(T, TEXT, IconUrlMedium, iconUrlMedium, _, GET_SET) \
  F(T, TEXT, IconUrlRetina, iconUrlRetina, _, GET_SET) \
  F(T, TEXT, IconUrlSmall, iconUrlSmall, _, GET_SET) \
  F(T, INT32, IsContact, isContact, -1, GET_SET) \
  F(T, INT32, IsFamily, isFamily, -1, GET_SET) \
  F(T, INT32, IsFriend, isFriend, -1, GET_SET) \
  F(T, INT32, IsIgnored, isIgnored, -1, GET_SET) \
  F(T, INT32, IsPro, isPro, -1, GET_SET) \
  F(T, TEXT, Location, location, _, GET_SET) \
  F(T, TEXT, Nsid, nsid, _, GET_SET) \
  F(T, INT32, PhotosCount, photosCount, -1, GET_SET) \
  F(T, INT64, PhotosFirstDate, photosFirstDate, 0, GET_SET) \
  F(T, TEXT, PhotosFirstDateTaken, photosFirstDateTaken, _, GET_SET) \
  F(T, INT32, PhotosViews, photosViews, -1, GET_SET) \
  F(T, TEXT, RealName, realName, _, GET_SET) \
  F(T, TEXT, TimeZoneLabel, timeZoneLabel, _, GET_SET) \
  F(T, TEXT, TimeZoneOffset, timeZoneOffset, _, GET_SET) \
  F(T, TEXT, UserName, userName, _, GET_SET) \
  F(T, TEXT, WebsiteName, websiteName, _, GET_SET) \
  F(T, TEXT, WebsiteUrl, websiteUrl, _, GET_SET)

struct glintoPerson {
  nobject header;
  GLINTO_PERSON_FIELDS(GLINTO_MODEL_MEMBER, glintoPerson)
};

GLINTO_MODEL_TYPE(glintoPerson, GLINTO_PERSON_FIELDS, glinto::model::TextRule::report)
GLINTO_MODEL_ACCESSORS(glintoPerson, GLINTO_PERSON_FIELDS)
GLINTO_MODEL_LIFECYCLE(glintoPerson)
GLINTO_MODEL_COPY(glintoPerson)
GLINTO_MODEL_LIST(glintoPersonList, glintoPerson)

extern "C" {

GLINTO_API glintoPerson *glintoPerson_create(const char *nsid) noexcept {
  if (!nsid || !*nsid) return nullptr;
  glinto::model::Object<glintoPerson> person(glinto::model::make<glintoPerson>());
  if (!person || !glinto::model::store_text(person.get(), &glintoPerson::nsid, nsid)) return nullptr;
  return person.release();
}

GLINTO_API int32_t glintoPerson_merge(glintoPerson *target, const glintoPerson *source) noexcept {
  return glinto::model::merge(target, source, &glintoPerson::nsid);
}

}
