// Activity items, the activity list and the activity composite.
#include <glinto/model/activity.h>

#include "model/model.h"

#define GLINTO_ACTIVITY_FIELDS(F, T)                      \
  F(T, TEXT, OwnerId, ownerId, _, GET)                    \
  F(T, INT32, Count, count, -1, GET)                      \
  F(T, TEXT, BatchId, batchId, _, GET)                    \
  F(T, INT32, Recommended, recommended, -1, GET)          \
  F(T, INT64, Time, time, 0, GET)                         \
  F(T, LIST, PhotoIds, photoIds, NArray, GET)

struct glintoActivity {
  nobject header;
  GLINTO_ACTIVITY_FIELDS(GLINTO_MODEL_MEMBER, glintoActivity)
};

GLINTO_MODEL_TYPE(glintoActivity, GLINTO_ACTIVITY_FIELDS, glinto::model::TextRule::lenient)
GLINTO_MODEL_ACCESSORS(glintoActivity, GLINTO_ACTIVITY_FIELDS)
GLINTO_MODEL_LIFECYCLE(glintoActivity)
GLINTO_MODEL_LIST_FIXED(GlintoActivityList, glintoActivity, 16)

#define GLINTO_ACTIVITY_COMPOSITE_FIELDS(F, T)                             \
  F(T, LIST, ActivityList, activities, GlintoActivityList, GET)            \
  F(T, LIST, PersonList, persons, glintoPersonList, GET)                   \
  F(T, LIST, PhotoList, photos, glintoPhotoList, GET)

struct glintoActivityComposite {
  nobject header;
  GLINTO_ACTIVITY_COMPOSITE_FIELDS(GLINTO_MODEL_MEMBER, glintoActivityComposite)
};

GLINTO_MODEL_TYPE(glintoActivityComposite, GLINTO_ACTIVITY_COMPOSITE_FIELDS, glinto::model::TextRule::lenient)
GLINTO_MODEL_ACCESSORS(glintoActivityComposite, GLINTO_ACTIVITY_COMPOSITE_FIELDS)
GLINTO_MODEL_LIFECYCLE(glintoActivityComposite)

using glinto::model::store_text;

extern "C" {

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
  return activity.release();
}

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
