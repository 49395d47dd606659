/*
 * Builds a person from the loose owner members gathered in an OwnerJson and hands it to the
 * caller, who owns it from then on.
 */
#include "model/photo_owner.h"

#include "json/members.h"

namespace glinto::model {

glintoPerson *make_owner(const OwnerJson &owner) noexcept {
  glintoPerson *person = glintoPerson_create(owner.nsid);
  if (!person) return nullptr;
  glintoPerson_setUserName(person, owner.userName);
  glintoPerson_setRealName(person, owner.realName);
  glintoPerson_setLocation(person, owner.location);
  glintoPerson_setIconServer(person, owner.iconServer);
  glintoPerson_setIconFarm(person, owner.iconFarm);
  // Null or any other type means no icon URLs were given, so the five setters are skipped and the
  // fields stay as created.
  if (json_is_object(owner.iconUrls)) {
    glintoPerson_setIconUrlSmall(person, JSON_getString(owner.iconUrls, "small"));
    glintoPerson_setIconUrlMedium(person, JSON_getString(owner.iconUrls, "medium"));
    glintoPerson_setIconUrlLarge(person, JSON_getString(owner.iconUrls, "large"));
    glintoPerson_setIconUrlRetina(person, JSON_getString(owner.iconUrls, "retina"));
    glintoPerson_setIconUrlDefault(person, JSON_getString(owner.iconUrls, "default"));
  }
  return person;
}

}  // namespace glinto::model
