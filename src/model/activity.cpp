// Activity items, the activity list and the activity composite.
#include <glinto/model/activity.h>

#include "model/model.h"

// These macros are the parameters of model_type.h, which is included once per type. The header has
// to undefine them, because the type and field list are defined anew for the composite below.
#define GLINTO_MODEL_T glintoActivity
#define GLINTO_MODEL_FIELDS "model/fields/activity.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoActivity)
GLINTO_MODEL_LIST_FIXED(GlintoActivityList, glintoActivity, 16)

#define GLINTO_MODEL_T glintoActivityComposite
#define GLINTO_MODEL_FIELDS "model/fields/activity_composite.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoActivityComposite)

using glinto::model::store_text;

extern "C" {

// On success the activity takes over photoIds, so the caller must not release it; on a null return
// the caller still owns it. A null ownerId or photoIds is refused before anything is allocated.
GLINTO_API glintoActivity *glintoActivity_create(const char *ownerId, int32_t count, int32_t recommended,
                                                 const char *batchId, int64_t time, NArray *photoIds) noexcept {
  if (!ownerId || !photoIds) return nullptr;
  glinto::model::Object<glintoActivity> activity(glinto::model::make<glintoActivity>());
  if (!activity) return nullptr;
  glintoActivity *a = activity.get();
  if (!store_text(a, &glintoActivity::ownerId, ownerId) || !store_text(a, &glintoActivity::batchId, batchId))
    return nullptr;
  a->count = count;
  a->recommended = recommended;
  a->time = time;
  // Taken over only once nothing can fail, so that a failure leaves it with the caller.
  a->photoIds = photoIds;
  // Gives up the holder's ownership, so the activity outlives this function.
  return activity.release();
}

// The three lists are stored as given, without a copy or a null check. Allocation is the only step
// that can fail, and it comes before they are touched.
GLINTO_API glintoActivityComposite *glintoActivityComposite_create(GlintoActivityList *activities,
                                                                   glintoPersonList *persons,
                                                                   glintoPhotoList *photos) noexcept {
  glintoActivityComposite *composite = glinto::model::make<glintoActivityComposite>();
  if (!composite) return nullptr;
  composite->activities = activities;
  composite->persons = persons;
  composite->photos = photos;
  return composite;
}
}
