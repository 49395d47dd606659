// Groups: fields, accessors, merge and the group list.
#include <glinto/model/group.h>

#include "model/model.h"

// Creates groups and sets their fields in related sets. Creation requires an id and stores the
// texts before the numbers; the setters then fill in roles, throttle, access, privacy and
// restrictions in any order, as none reads what another wrote. Each returns -1 for a null group
// and otherwise 0. Merging is left to the shared model code.
#define GLINTO_MODEL_T glintoGroup
#define GLINTO_MODEL_FIELDS "model/fields/group.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoGroup)
GLINTO_MODEL_LIST_FIXED(glintoGroupList, glintoGroup, 16)

using glinto::model::store_text;

extern "C" {

GLINTO_API glintoGroup *glintoGroup_create(const char *id, const char *name, const char *description, int32_t iconFarm,
                                           int32_t iconServer, int32_t topicCount, int32_t membersCount,
                                           int32_t poolCount) noexcept {
  // Name and description may be absent as far as this check goes; the id may be neither null nor
  // "".
  if (!id || !*id) return nullptr;
  glinto::model::Object<glintoGroup> group(glinto::model::make<glintoGroup>());
  if (!group) return nullptr;
  glintoGroup *g = group.get();
  // A failed store returns before the numbers are set, and the owner drops the group.
  if (!store_text(g, &glintoGroup::id, id) || !store_text(g, &glintoGroup::name, name) ||
      !store_text(g, &glintoGroup::description, description))
    return nullptr;
  g->iconFarm = iconFarm;
  g->iconServer = iconServer;
  g->topicCount = topicCount;
  g->membersCount = membersCount;
  g->poolCount = poolCount;
  return group.release();
}

GLINTO_API int32_t glintoGroup_setRoles(glintoGroup *group, const char *adminRole, const char *memberRole,
                                        const char *moderatorRole) noexcept {
  if (!group) return -1;
  // Role texts go to store_text even when null, unlike the throttle mode below. The returned 0
  // does not say that they were stored.
  store_text(group, &glintoGroup::adminRole, adminRole);
  store_text(group, &glintoGroup::memberRole, memberRole);
  store_text(group, &glintoGroup::moderatorRole, moderatorRole);
  return 0;
}

GLINTO_API int32_t glintoGroup_setThrottleInfo(glintoGroup *group, int32_t count, const char *mode,
                                               int32_t remaining) noexcept {
  if (!group) return -1;
  group->throttleCount = count;
  group->throttleRemaining = remaining;
  // A null mode keeps the one already held, though both numbers are replaced. With mode "day"
  // stored, a call with 5, null and 2 leaves count 5, remaining 2 and mode "day".
  if (mode) store_text(group, &glintoGroup::throttleMode, mode);
  return 0;
}

GLINTO_API int32_t glintoGroup_setInfo(glintoGroup *group, int32_t eighteenPlus, int32_t invitationOnly) noexcept {
  if (!group) return -1;
  group->eighteenPlus = eighteenPlus;
  group->invitationOnly = invitationOnly;
  return 0;
}

GLINTO_API int32_t glintoGroup_setAccessInfo(glintoGroup *group, int32_t isAdmin, int32_t isMember,
                                             int32_t isModerator) noexcept {
  if (!group) return -1;
  // The three flags are stored as given, with no check against each other or against the role
  // texts.
  group->isAdmin = isAdmin;
  group->isMember = isMember;
  group->isModerator = isModerator;
  return 0;
}

GLINTO_API int32_t glintoGroup_setPrivacy(glintoGroup *group, int32_t privacy, int32_t isPoolModerated) noexcept {
  if (!group) return -1;
  group->privacy = privacy;
  group->isPoolModerated = isPoolModerated;
  return 0;
}

GLINTO_API int32_t glintoGroup_setRestrictions(glintoGroup *group, int32_t photosOk, int32_t videosOk, int32_t imagesOk,
                                               int32_t screensOk, int32_t artOk, int32_t safeOk, int32_t moderateOk,
                                               int32_t restrictedOk, int32_t hasGeo) noexcept {
  if (!group) return -1;
  // All nine values are int32_t, so the order of the arguments is the only thing that tells them
  // apart. The call replaces the whole set; a caller changing one must pass the other eight again.
  group->photosOk = photosOk;
  group->videosOk = videosOk;
  group->imagesOk = imagesOk;
  group->screensOk = screensOk;
  group->artOk = artOk;
  group->safeOk = safeOk;
  group->moderateOk = moderateOk;
  group->restrictedOk = restrictedOk;
  group->hasGeo = hasGeo;
  return 0;
}

GLINTO_API int32_t glintoGroup_merge(glintoGroup *target, const glintoGroup *source) noexcept {
  // The id member is named for the shared merge, whose result is returned unchanged. Null
  // arguments are not tested here.
  return glinto::model::merge(target, source, &glintoGroup::id);
}
}
