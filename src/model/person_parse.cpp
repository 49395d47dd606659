// Persons from replies: one person object, the "user" of a login reply, and the
// people, contact and member lists.
#include <glinto/model/person.h>

#include "json/members.h"
#include "model/model.h"

namespace {

using glinto::model::Object;

// The first key, and the second when the first gives nothing.
int32_t integer_or(const json_t *j, const char *first, const char *second) noexcept {
  // -1 stands for not given, so a real 0 under the first key is kept: contact 0 with user_contact
  // 1 gives 0, while user_contact 1 alone gives 1.
  int32_t value = JSON_getGenericInteger(j, first, -1);
  return value == -1 ? JSON_getGenericInteger(j, second, -1) : value;
}

// The "_content" of an object member, as a generic integer.
int32_t content_integer(const json_t *j, const char *name, int32_t defaultValue) noexcept {
  // A missing member makes json_object_get return null, and the read then ends in defaultValue;
  // this also covers a null j, as when a person has no photos object.
  return JSON_getGenericInteger(json_object_get(j, name), "_content", defaultValue);
}

}  // namespace

extern "C" {

// Builds the person in a holder and releases it only at the end, so a failed return destroys it.
// Without an nsid or id there is nothing to build and the result is null.
GLINTO_API glintoPerson *parseGlintoPersonJson(const json_t *j) noexcept {
  glinto::model::ParseGuard guard;
  const char *nsid = JSON_getString(j, "nsid");
  if (!nsid) nsid = JSON_getString(j, "id");
  Object<glintoPerson> person(glintoPerson_create(nsid));
  if (!person) return nullptr;
  glintoPerson *p = person.get();

  const json_t *icons = json_object_get(j, "iconurls");
  // Anything but an object counts as no icons, so the five URL reads further down all look into
  // null.
  if (!json_is_object(icons)) icons = nullptr;
  const json_t *timezone = json_object_get(j, "timezone");
  const json_t *website = json_object_get(j, "profile_website");
  if (!json_is_object(website)) website = nullptr;
  const json_t *photos = json_object_get(j, "photos");
  int32_t photosCount = content_integer(photos, "count", -1);
  // The nested count wins, even when it is 0; the flat key is read only when the nested one gave
  // -1. With no photos object and public_photo_count 42, the result is 42.
  if (photosCount == -1) photosCount = JSON_getGenericInteger(j, "public_photo_count", -1);

  // A text that could not be copied fails the whole person rather than leave a gap
  // that reads as "not given".
  int32_t failed = 0;
  // The |= keeps any nonzero result while the remaining setters still run, so a single check at
  // the end covers all the texts.
  failed |= glintoPerson_setUserName(p, JSON_getContent(j, "username"));
  failed |= glintoPerson_setRealName(p, JSON_getContent(j, "realname"));
  failed |= glintoPerson_setGender(p, JSON_getString(j, "gender"));
  failed |= glintoPerson_setLocation(p, JSON_getContent(j, "location"));
  failed |= glintoPerson_setTimeZoneLabel(p, JSON_getString(timezone, "label"));
  failed |= glintoPerson_setTimeZoneOffset(p, JSON_getString(timezone, "offset"));
  failed |= glintoPerson_setDescription(p, JSON_getContent(j, "description"));
  failed |= glintoPerson_setWebsiteName(p, JSON_getString(website, "name"));
  failed |= glintoPerson_setWebsiteUrl(p, JSON_getString(website, "url"));
  // An absent first date is stored as 0, unlike the counts and flags around it, where -1 means not
  // given.
  glintoPerson_setPhotosFirstDate(p, content_integer(photos, "firstdate", 0));
  failed |= glintoPerson_setPhotosFirstDateTaken(p, JSON_getContent(photos, "firstdatetaken"));
  glintoPerson_setPhotosViews(p, content_integer(photos, "views", -1));
  glintoPerson_setPhotosCount(p, photosCount);
  glintoPerson_setAlbumsCount(p, JSON_getGenericInteger(j, "photosets_count", -1));
  glintoPerson_setGroupsCount(p, JSON_getGenericInteger(j, "groups_count", -1));
  glintoPerson_setGroupsAdminCount(p, JSON_getGenericInteger(j, "count_groups_admin", -1));
  glintoPerson_setFavoritesCount(p, JSON_getGenericInteger(j, "favorites_count", -1));
  glintoPerson_setIsPro(p, JSON_getGenericInteger(j, "ispro", -1));
  // The three relation flags may come bare or with a user_ prefix; the bare name is tried first.
  glintoPerson_setIsContact(p, integer_or(j, "contact", "user_contact"));
  glintoPerson_setIsFriend(p, integer_or(j, "friend", "user_friend"));
  glintoPerson_setIsFamily(p, integer_or(j, "family", "user_family"));
  glintoPerson_setIsIgnored(p, JSON_getGenericInteger(j, "ignored", -1));
  glintoPerson_setIconServer(p, JSON_getGenericInteger(j, "iconserver", -1));
  glintoPerson_setIconFarm(p, JSON_getGenericInteger(j, "iconfarm", -1));
  failed |= glintoPerson_setIconUrlSmall(p, JSON_getString(icons, "small"));
  failed |= glintoPerson_setIconUrlMedium(p, JSON_getString(icons, "medium"));
  failed |= glintoPerson_setIconUrlLarge(p, JSON_getString(icons, "large"));
  failed |= glintoPerson_setIconUrlRetina(p, JSON_getString(icons, "retina"));
  failed |= glintoPerson_setIconUrlDefault(p, JSON_getString(icons, "default"));
  glintoPerson_setCoverPhotoServer(p, JSON_getGenericInteger(j, "coverphoto_server", -1));
  glintoPerson_setCoverPhotoFarm(p, JSON_getGenericInteger(j, "coverphoto_farm", -1));
  glintoPerson_setFollowing(p, JSON_getGenericInteger(j, "contacts", -1));
  glintoPerson_setFollower(p, integer_or(j, "reverse_contacts", "reverse_contacts_count"));
  failed |= glintoPerson_setCoverPhotoUrl(p, JSON_getString(json_object_get(j, "coverphoto_url"), "s"));
  return guard.result(failed ? nullptr : person.release());
}

GLINTO_API glintoPerson *glintoGetUser(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *user = json_object_get(reply, "user");
  if (!json_is_object(user)) return nullptr;
  // A login reply is read for two things only: the nsid, found under id, and the user name.
  // Everything else stays as glintoPerson_create left it.
  Object<glintoPerson> person(glintoPerson_create(JSON_getString(user, "id")));
  if (!person) return nullptr;
  const char *name = JSON_getString(json_object_get(user, "username"), "_content");
  if (glintoPerson_setUserName(person.get(), name) != 0) return nullptr;
  return guard.result(person.release());
}

GLINTO_API glintoPerson *glintoParsePerson(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *person = json_object_get(reply, "person");
  // Falls back to the user member when person is no object, so a login reply can pass through here
  // too; with neither, the result is null.
  return guard.result(json_is_object(person) ? parseGlintoPersonJson(person) : glintoGetUser(reply));
}

GLINTO_API glintoPersonList *parseGlintoPersonListJson(const json_t *array) noexcept {
  glinto::model::ParseGuard guard;
  // json_array_size is 0 for null or a non-array, and the loop then runs no rounds, so such input
  // gives an empty list and not null.
  glintoPersonList *list = glintoPersonList_create(static_cast<int32_t>(json_array_size(array)));
  if (!list) return nullptr;
  size_t i;
  const json_t *element;
  json_array_foreach(array, i, element) glintoPersonList_append(list, parseGlintoPersonJson(element));
  return guard.result(list);
}

GLINTO_API glintoPersonList *glintoParsePersonList(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *container = json_object_get(reply, "people");
  if (!json_is_object(container)) container = json_object_get(reply, "contacts");
  if (!json_is_object(container)) {
    // Clears a contacts member of the wrong type; otherwise it would pass the null test below and
    // the top-level members would not be tried.
    container = nullptr;
    const json_t *import = json_object_get(reply, "import");
    const json_t *members = json_object_get(import, "members");
    // An import with no members comes as an empty array.
    if (json_is_array(members)) return guard.result(glintoPersonList_create(0));
    if (json_is_object(members)) container = members;
  }
  if (!container) {
    container = json_object_get(reply, "members");
    if (!json_is_object(container)) return nullptr;
  }
  const json_t *array = json_object_get(container, "person");
  if (!json_is_array(array)) array = json_object_get(container, "contact");
  if (!json_is_array(array)) array = json_object_get(container, "member");
  // With none of the three keys holding an array, the result is an empty list, while a reply
  // without a container has already returned null.
  return guard.result(parseGlintoPersonListJson(array));
}
}
