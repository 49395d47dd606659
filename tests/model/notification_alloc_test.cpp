// The notification list under allocation failure: with the Nth object creation of the
// parse failing, for every N, the parse gives a list or null and keeps nothing alive.
// The model tests are linked with nobject_create and Nmem_free wrapped (tests/CMakeLists.txt).
#include <glinto/model/activity.h>
#include <glinto/support/memory.h>

#include <gtest/gtest.h>

#include <unordered_set>

#include "model/json_fixture.h"

extern "C" void *__real_nobject_create(uint32_t size, nobject_destroy_fn destroy);
extern "C" void __real_Nmem_free(void *block);

namespace {

// While armed on this thread: the object creation numbered failAt fails, and every object
// made is remembered until it is freed.
struct Arming {
  bool armed = false;
  int made = 0;
  int failAt = 0;
  std::unordered_set<void *> alive;
};
thread_local Arming arming;

}  // namespace

extern "C" void *__wrap_nobject_create(uint32_t size, nobject_destroy_fn destroy) {
  if (!arming.armed) return __real_nobject_create(size, destroy);
  if (++arming.made == arming.failAt) return nullptr;
  void *object = __real_nobject_create(size, destroy);
  if (object) {
    arming.armed = false;  // the set's own allocation is not the parse's
    arming.alive.insert(object);
    arming.armed = true;
  }
  return object;
}

extern "C" void __wrap_Nmem_free(void *block) {
  if (arming.armed && block) arming.alive.erase(block);
  __real_Nmem_free(block);
}

namespace glinto::test {
namespace {

TEST(NotificationListAllocation, EveryFailedCreationFreesWhatWasMade) {
  Json reply = json_fixture("notification_list.json");
  ASSERT_TRUE(reply);
  bool completed = false;
  for (int failAt = 1; failAt < 1000 && !completed; failAt++) {
    SCOPED_TRACE("creation " + std::to_string(failAt) + " fails");
    arming = {true, 0, failAt, {}};
    GlintoNotificationList *list = glintoGetNotificationList(reply.get());
    // The walk ends with the first parse in which no creation failed.
    completed = arming.made < failAt;
    if (completed) {
      EXPECT_NE(list, nullptr);
    }
    GlintoNotificationList_release(list);
    arming.armed = false;
    EXPECT_TRUE(arming.alive.empty()) << arming.alive.size() << " objects left alive";
  }
  EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace glinto::test
