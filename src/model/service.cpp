// External sharing services, from the services reply and from a photo's "sharing".
#include <glinto/model/records.h>

#include <cstring>

#include "json/members.h"
#include "model/model.h"

// Builds sharing services from two reply shapes. glintoGetServiceList reads full service objects
// through service_of, which creates the service from its id and type and then fills the rest with
// setters, while parseServiceListJson gets bare type ids and creates services with nothing more.
// In both, -1 marks a number the reply did not give.
#define GLINTO_MODEL_T glintoService
#define GLINTO_MODEL_FIELDS "model/fields/service.def"
#define GLINTO_MODEL_TEXT_RULE report
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoService)
GLINTO_MODEL_LIST(glintoServiceList, glintoService)

namespace {

glintoService *service_of(const json_t *s) noexcept {
  int32_t typeId = JSON_getGenericInteger(s, "service_type_id", -1);
  // The second name is tried only when the first gives -1: with no service_type_id and a type_id
  // of 3, the type is 3.
  if (typeId == -1) typeId = JSON_getGenericInteger(s, "type_id", -1);
  // Each service starts from unknown flags.
  int32_t family = -1, friends = -1, privately = -1;
  size_t i;
  const json_t *pass;
  // Each listed kind raises its flag to 1, and unlisted kinds stay -1, never 0. A list of "family"
  // and "private" gives family 1, friends -1, private 1. A missing list runs no passes, and
  // unrecognised kinds are ignored.
  json_array_foreach(json_object_get(json_object_get(s, "available_guestpasses"), "guestpass"), i, pass) {
    const char *kind = JSON_getString(pass, "_content");
    if (!kind) continue;
    if (std::strcmp(kind, "family") == 0)
      family = 1;
    else if (std::strcmp(kind, "friends") == 0)
      friends = 1;
    else if (std::strcmp(kind, "private") == 0)
      privately = 1;
  }
  glinto::model::Object<glintoService> service(glintoService_create(JSON_getString(s, "id"), typeId));
  if (!service) return nullptr;
  glintoService *v = service.get();
  glintoService_setUsage(v, JSON_getGenericInteger(s, "can_share", -1));
  // A text that cannot be set abandons the whole service, which Object still owns at this point.
  if (glintoService_setDetails(v, JSON_getString(s, "title"), JSON_getString(s, "name")) != 0 ||
      glintoService_setType(v, JSON_getString(s, "type")) != 0)
    return nullptr;
  glintoService_setGuestPassRequired(v, JSON_getGenericInteger(s, "guestpass_required", -1));
  glintoService_setFamilyGuestPassRequired(v, family);
  glintoService_setFriendGuestPassRequired(v, friends);
  glintoService_setPrivateGuestPassRequired(v, privately);
  return service.release();
}

}  // namespace

extern "C" {

GLINTO_API glintoService *glintoService_create(const char *id, int32_t typeId) noexcept {
  glinto::model::Object<glintoService> service(glinto::model::make<glintoService>());
  if (!service || !glinto::model::store_text(service.get(), &glintoService::id, id)) return nullptr;
  service->typeId = typeId;
  return service.release();
}

GLINTO_API int32_t glintoService_setDetails(glintoService *service, const char *title, const char *name) noexcept {
  if (!service) return -1;
  // Both texts are attempted even if the first fails, and the results are joined with a bitwise
  // or, so 0 and -1 give -1 and only two zeros report success.
  int32_t a = glinto::model::set_text(service, &glintoService::title, title);
  int32_t b = glinto::model::set_text(service, &glintoService::name, name);
  return a | b;
}

GLINTO_API glintoServiceList *parseServiceListJson(const json_t *array) noexcept {
  glinto::model::ParseGuard guard;
  // json_array_size gives 0 for null or a non-array, so such input adds no services here, whereas
  // glintoGetServiceList returns null for it.
  glintoServiceList *list = glintoServiceList_create(static_cast<int32_t>(json_array_size(array)));
  if (!list) return nullptr;
  size_t i;
  const json_t *element;
  json_array_foreach(array, i, element)
      glintoServiceList_append(list, glintoService_create("", JSON_parseGenericInteger(element, -1)));
  // An element that yields no integer still becomes a service, with type -1.
  return guard.result(list);
}

GLINTO_API glintoServiceList *glintoGetServiceList(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  const json_t *services = json_object_get(reply, "services");
  const json_t *array = json_object_get(services, "service");
  // Missing levels come through json_object_get as null, so this one test covers an absent
  // "services" as well as a wrong type.
  if (!json_is_array(array)) return nullptr;
  glintoServiceList *list = glintoServiceList_create(static_cast<int32_t>(json_array_size(array)));
  if (!list) return nullptr;
  size_t i;
  const json_t *element;
  json_array_foreach(array, i, element) glintoServiceList_append(list, service_of(element));
  return guard.result(list);
}
}
