// The experiments assigned to the user: whether the app shows ads.
#include <glinto/model/records.h>

#include "json/members.h"
#include "model/model.h"

// Works out one setting, whether to show ads, from two parts of the reply: the person's account
// and the flags of the "android_ads" experiment. The account wins over the flag.
#define GLINTO_MODEL_T glintoExperiment
#define GLINTO_MODEL_FIELDS "model/fields/experiment.def"
#define GLINTO_MODEL_TEXT_RULE report
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoExperiment)
GLINTO_MODEL_COPY(glintoExperiment)
GLINTO_MODEL_LIST(glintoExperimentList, glintoExperiment)

extern "C" {

GLINTO_API glintoExperiment *glintoExperiment_create(void) noexcept { return glinto::model::make<glintoExperiment>(); }

GLINTO_API glintoExperiment *glintoParseExperiment(const json_t *reply) noexcept {
  const json_t *person = json_object_get(reply, "person");
  if (!json_is_object(person)) person = nullptr;  // then both read as unknown
  int32_t isPro = JSON_getGenericInteger(person, "ispro", -1);
  int32_t isAdFree = JSON_getGenericInteger(person, "is_ad_free", -1);
  const json_t *ads = json_object_get(json_object_get(reply, "experiments"), "android_ads");
  const json_t *flags = json_object_get(ads, "flags");
  // Without flags there is no experiment, even for a person whose account alone would settle the
  // answer.
  if (!json_is_object(flags)) return nullptr;
  glintoExperiment *experiment = glintoExperiment_create();
  if (!experiment) return nullptr;
  int32_t show = JSON_getGenericInteger(flags, "android_ads_show_ad", -1);
  // With "ispro" 1 and a flag of 1 the result is 0. With both account values at -1 the flag is
  // stored as it is, so a missing flag stays -1.
  glintoExperiment_setShowAds(experiment, isAdFree == 1 || isPro == 1 ? 0 : show);
  return experiment;
}
}
