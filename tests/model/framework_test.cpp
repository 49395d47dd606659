// The model machinery over a test-only type that has a field of every kind.
#include <gtest/gtest.h>

#include <string>

#include "common/refused_lock.h"
#include "model/model.h"

namespace {

// Shared by every probe in the process; tests compare it with exact totals, so it has to start
// from zero in each one.
int g_destroyed = 0;
// Passed to nobject_create as the callback for the last release. It has to free the memory itself,
// and it counts first so that a test can see the moment of destruction.
void probe_destroy(void *object) {
  g_destroyed++;
  Nmem_free(object);
}

}  // namespace

// A referenced object that counts its destructions.
struct Probe {
  // Stays the first member, because refs() and the nobject functions treat a pointer to the whole
  // object as a pointer to its header.
  nobject header;
};
typedef NArray ProbeList;

// A new probe has a count of 0, which stands for the creator's own reference. The first holder
// takes that reference over and brings the count to 1, so a test that hands a probe on must not
// release it as well.
static Probe *probe() { return static_cast<Probe *>(nobject_create(sizeof(Probe), probe_destroy)); }
// Works for testThing as well as Probe, since both begin with an nobject.
static uint32_t refs(const void *object) { return static_cast<const nobject *>(object)->refcount; }

// These three macros are the parameters of model_type.h, which is included twice to build two
// types. They are defined again below with other values and no #undef between, so the header has
// to undefine them itself.
#define GLINTO_MODEL_T testThing
#define GLINTO_MODEL_FIELDS "model/thing.def"
#define GLINTO_MODEL_TEXT_RULE report
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(testThing)
GLINTO_MODEL_COPY(testThing)
GLINTO_MODEL_LIST_FIXED(ProbeList, Probe, 4)

#define GLINTO_MODEL_T testLenient
#define GLINTO_MODEL_FIELDS "model/lenient.def"
#define GLINTO_MODEL_TEXT_RULE lenient
#include "model/model_type.h"

namespace {

using glinto::model::Object;

// The caller owns the result. The id matters because merge only accepts two things with the same
// one; a null id gives a thing without identity. Tests call this before they make text copies
// fail.
testThing *thing(const char *id) {
  testThing *t = glinto::model::make<testThing>();
  glinto::model::store_text(t, &testThing::id, id);
  return t;
}

// The width is left to the type's own rule, as the photo does with its dimensions.
int32_t merge(testThing *t, const testThing *s) {
  return glinto::model::merge(t, s, &testThing::id, &testThing::width);
}

// Has the signature of the duplicate_text hook and answers as a copy that ran out of memory would.
char *fail_copy(const char *) noexcept { return nullptr; }
// Swaps a process-wide hook for the length of a scope. The destructor puts Nmem_strdup back rather
// than the previous value, so two of these must not be nested. Without the restore, later tests
// would fail to copy text.
struct FailingCopies {
  FailingCopies() { glinto::model::duplicate_text = fail_copy; }
  ~FailingCopies() { glinto::model::duplicate_text = Nmem_strdup; }
};

class ModelFramework : public ::testing::Test {
 protected:
  // Also discards what was counted while the previous test's objects went out of scope.
  void SetUp() override { g_destroyed = 0; }
};

// What counts as not given depends on the kind of field: -1 for count and width, 0 for kind, date
// and latitude, null for text, objects and lists. Merge fills a field only while it holds that
// value.
TEST_F(ModelFramework, FreshObjectsHoldEveryFieldAtNotGiven) {
  Object<testThing> t(glinto::model::make<testThing>());
  ASSERT_TRUE(t);
  EXPECT_EQ(refs(t.get()), 0u);
  EXPECT_EQ(testThing_getId(t.get()), nullptr);
  EXPECT_EQ(testThing_getCount(t.get()), -1);
  EXPECT_EQ(testThing_getKind(t.get()), 0);
  EXPECT_EQ(testThing_getDate(t.get()), 0);
  EXPECT_EQ(testThing_getLatitude(t.get()), 0.0);
  EXPECT_EQ(testThing_getOwner(t.get()), nullptr);
  EXPECT_EQ(testThing_getItems(t.get()), nullptr);
  EXPECT_EQ(testThing_getWidth(t.get()), -1);
  // A null object answers the same values, and setters refuse it.
  EXPECT_EQ(testThing_getCount(nullptr), -1);
  EXPECT_EQ(testThing_getTitle(nullptr), nullptr);
  EXPECT_EQ(testThing_setCount(nullptr, 1), -1);
  EXPECT_EQ(testThing_setTitle(nullptr, "x"), -1);
  EXPECT_EQ(testThing_setOwner(nullptr, nullptr), -1);
  EXPECT_EQ(testThing_setItems(nullptr, nullptr), -1);
  EXPECT_EQ(testThing_retain(nullptr), nullptr);
  // Releasing null reports 0, unlike the setters above, so cleanup code need not test its pointer
  // first.
  EXPECT_EQ(testThing_release(nullptr), 0);
}

TEST_F(ModelFramework, TextSettersCopyAndClear) {
  Object<testThing> t(thing("1"));
  std::string title = "red fox";
  ASSERT_EQ(testThing_setTitle(t.get(), title.c_str()), 0);
  // Turns the caller's buffer into "bed fox"; the getter must still say "red fox", which shows
  // that the setter took a copy.
  title[0] = 'b';
  EXPECT_STREQ(testThing_getTitle(t.get()), "red fox");
  // Its own text handed back must survive the swap.
  ASSERT_EQ(testThing_setTitle(t.get(), testThing_getTitle(t.get())), 0);
  EXPECT_STREQ(testThing_getTitle(t.get()), "red fox");
  EXPECT_EQ(testThing_setTitle(t.get(), nullptr), 0);
  EXPECT_EQ(testThing_getTitle(t.get()), nullptr);
}

TEST_F(ModelFramework, FailedTextCopyFollowsTheTypesRule) {
  Object<testThing> strict(thing("1"));
  Object<testLenient> lenient(glinto::model::make<testLenient>());
  // Both get a text before copies start to fail, so the nulls below show that the old text was
  // dropped. The two types differ only in the result: -1 for the strict one, 0 for the lenient
  // one.
  testThing_setTitle(strict.get(), "old");
  testLenient_setTitle(lenient.get(), "old");
  FailingCopies failing;
  EXPECT_EQ(testThing_setTitle(strict.get(), "new"), -1);
  EXPECT_EQ(testThing_getTitle(strict.get()), nullptr);
  EXPECT_EQ(testLenient_setTitle(lenient.get(), "new"), 0);
  EXPECT_EQ(testLenient_getTitle(lenient.get()), nullptr);
  EXPECT_EQ(testThing_setTitle(strict.get(), nullptr), 0);  // clearing copies nothing
}

// The count of p goes 0, 1, 2 as a and b take it, then 1 when a is released and 0 when b's owner
// is cleared.
TEST_F(ModelFramework, ObjectSettersRetainAndReleaseOnDestroy) {
  Probe *p = probe();
  testThing *a = thing("a");
  testThing *b = thing("b");
  ASSERT_EQ(testThing_setOwner(a, p), 0);  // a takes the creator's reference over
  ASSERT_EQ(testThing_setOwner(b, p), 0);
  EXPECT_EQ(refs(p), 2u);
  ASSERT_EQ(testThing_setOwner(a, p), 0);  // the same object again keeps it alive
  EXPECT_EQ(refs(p), 2u);
  EXPECT_EQ(testThing_getOwner(a), p);
  testThing_release(a);
  EXPECT_EQ(g_destroyed, 0);
  testThing_setOwner(b, nullptr);
  EXPECT_EQ(g_destroyed, 1);
  // The owner of b is already null here, so destroying b must not release p a second time.
  testThing_release(b);
  EXPECT_EQ(g_destroyed, 1);
}

// A reference that cannot be counted is not stored: setter, copy and merge fail instead of
// holding an object that a later release would destroy under another holder.
TEST_F(ModelFramework, RefusedRetainStoresNoUncountedReference) {
  Probe *p = probe();
  Object<testThing> source(thing("1"));
  ASSERT_EQ(testThing_setOwner(source.get(), p), 0);
  Object<testThing> target(thing("1"));
  Object<testThing> merged(thing("1"));
  {
    // Lives only in this block, so the refusal is over before the resets below release their
    // objects.
    glinto::test::RefusedLock refused(glinto::test::mutex_of(p));
    EXPECT_EQ(testThing_setOwner(target.get(), p), -1);
    EXPECT_EQ(testThing_getOwner(target.get()), nullptr);
    EXPECT_EQ(testThing_copy(source.get()), nullptr);
    EXPECT_EQ(merge(merged.get(), source.get()), -1);
    EXPECT_EQ(testThing_getOwner(merged.get()), nullptr);
  }
  // Only the source's reference is left: the failed setter, copy and merge neither added one nor
  // took one away.
  EXPECT_EQ(refs(p), 1u);
  target.reset();
  merged.reset();
  EXPECT_EQ(g_destroyed, 0);
  source.reset();
  EXPECT_EQ(g_destroyed, 1);
}

TEST_F(ModelFramework, ListsOwnWhatTheyHold) {
  ProbeList *list = ProbeList_create();
  Probe *kept = probe();
  Probe *shared = probe();
  ProbeList_append(list, kept);
  ProbeList_append(list, shared);
  ProbeList_append(list, probe());
  // Appending null succeeds but adds no slot, so the length below is 3 and not 4.
  EXPECT_EQ(ProbeList_append(list, nullptr), 0);
  EXPECT_EQ(ProbeList_length(list), 3);
  // A second holder of one element.
  Object<testThing> t(thing("1"));
  // The list took over the first reference to this probe, so the count is now 2 and it outlives
  // the list.
  testThing_setOwner(t.get(), shared);

  // Detaching hands the list's reference to the caller and leaves an empty slot. The length stays
  // 3 and the other elements keep their index, so readers must expect null from a valid index.
  EXPECT_EQ(ProbeList_detach(list, 0), kept);
  EXPECT_EQ(ProbeList_get(list, 0), nullptr);
  EXPECT_EQ(ProbeList_detach(list, 0), nullptr);
  EXPECT_EQ(ProbeList_length(list), 3);
  EXPECT_EQ(ProbeList_get(list, -1), nullptr);
  EXPECT_EQ(ProbeList_get(list, 3), nullptr);
  EXPECT_EQ(ProbeList_get(list, 1), shared);

  EXPECT_EQ(ProbeList_release(list), 0);
  EXPECT_EQ(g_destroyed, 1);  // only the element nobody else holds
  t.reset();
  EXPECT_EQ(g_destroyed, 2);
  nobject_release(kept);  // the detached reference is the caller's
  EXPECT_EQ(g_destroyed, 3);

  EXPECT_EQ(ProbeList_length(nullptr), 0);
  EXPECT_EQ(ProbeList_get(nullptr, 0), nullptr);
  EXPECT_EQ(ProbeList_detach(nullptr, 0), nullptr);
  EXPECT_EQ(ProbeList_release(nullptr), 0);
  // Appending to no list drops the reference that was handed on.
  EXPECT_EQ(ProbeList_append(nullptr, probe()), -1);
  EXPECT_EQ(g_destroyed, 4);
}

TEST_F(ModelFramework, ListSetterTakesTheListOver) {
  Object<testThing> t(thing("1"));
  ProbeList *first = ProbeList_create();
  ProbeList_append(first, probe());
  ASSERT_EQ(testThing_setItems(t.get(), first), 0);
  ASSERT_EQ(testThing_setItems(t.get(), first), 0);  // the same list again stays
  EXPECT_EQ(g_destroyed, 0);
  // Replacing the list releases the old one, and its only probe goes with it.
  ASSERT_EQ(testThing_setItems(t.get(), ProbeList_create()), 0);
  EXPECT_EQ(g_destroyed, 1);
}

TEST_F(ModelFramework, CopySharesObjectsAndRebuildsLists) {
  Object<testThing> t(thing("1"));
  testThing_setCount(t.get(), 4);
  testThing_setDate(t.get(), 1700000000000LL);
  testThing_setLatitude(t.get(), 51.5);
  testThing_setTitle(t.get(), "fox");
  testThing_setOwner(t.get(), probe());
  ProbeList *items = ProbeList_create();
  ProbeList_append(items, probe());
  ProbeList_append(items, probe());
  nobject_release(ProbeList_detach(items, 0));  // leaves a gap
  testThing_setItems(t.get(), items);
  EXPECT_EQ(g_destroyed, 1);

  // The copy gets its own texts and its own list, but shares the owner and the listed element. The
  // gap is not carried over: slots [null, x] become [x], so index 0 here matches index 1 in the
  // source.
  Object<testThing> c(testThing_copy(t.get()));
  ASSERT_TRUE(c);
  EXPECT_EQ(refs(c.get()), 0u);
  EXPECT_STREQ(testThing_getId(c.get()), "1");
  EXPECT_NE(testThing_getTitle(c.get()), testThing_getTitle(t.get()));
  EXPECT_STREQ(testThing_getTitle(c.get()), "fox");
  EXPECT_EQ(testThing_getCount(c.get()), 4);
  EXPECT_EQ(testThing_getDate(c.get()), 1700000000000LL);
  EXPECT_EQ(testThing_getLatitude(c.get()), 51.5);
  EXPECT_EQ(testThing_getOwner(c.get()), testThing_getOwner(t.get()));
  ASSERT_NE(testThing_getItems(c.get()), items);
  EXPECT_EQ(ProbeList_length(testThing_getItems(c.get())), 1);
  EXPECT_EQ(ProbeList_get(testThing_getItems(c.get()), 0), ProbeList_get(items, 1));

  t.reset();
  EXPECT_EQ(g_destroyed, 1);  // the copy still holds the owner and the listed element
  c.reset();
  EXPECT_EQ(g_destroyed, 3);
  EXPECT_EQ(testThing_copy(nullptr), nullptr);
}

// A copy is all or nothing, unlike a merge, which keeps what it managed to fill.
TEST_F(ModelFramework, FailedCopyGivesNull) {
  Object<testThing> t(thing("1"));
  FailingCopies failing;
  EXPECT_EQ(testThing_copy(t.get()), nullptr);
}

TEST_F(ModelFramework, MergeFillsOnlyWhatIsNotGiven) {
  Object<testThing> t(thing("7"));
  Object<testThing> s(thing("7"));
  testThing_setCount(s.get(), 3);
  testThing_setKind(s.get(), 2);
  testThing_setDate(s.get(), 99);
  testThing_setLatitude(s.get(), 1.5);
  testThing_setTitle(s.get(), "theirs");
  testThing_setOwner(s.get(), probe());
  ProbeList *items = ProbeList_create();
  ProbeList_append(items, probe());
  testThing_setItems(s.get(), items);
  // Written directly to the field, so that the skipped width has a value that could have been
  // merged.
  s->width = 640;

  testThing_setKind(t.get(), 1);
  testThing_setTitle(t.get(), "mine");
  ASSERT_EQ(merge(t.get(), s.get()), 0);
  EXPECT_EQ(testThing_getCount(t.get()), 3);
  EXPECT_EQ(testThing_getKind(t.get()), 1);
  EXPECT_EQ(testThing_getDate(t.get()), 99);
  EXPECT_EQ(testThing_getLatitude(t.get()), 1.5);
  EXPECT_STREQ(testThing_getTitle(t.get()), "mine");
  EXPECT_EQ(testThing_getOwner(t.get()), testThing_getOwner(s.get()));
  EXPECT_NE(testThing_getItems(t.get()), items);
  EXPECT_EQ(ProbeList_get(testThing_getItems(t.get()), 0), ProbeList_get(items, 0));
  EXPECT_EQ(testThing_getWidth(t.get()), -1);  // skipped

  // Flags: only -1 is unknown, so a known 0 stays.
  Object<testThing> zero(thing("7"));
  testThing_setCount(zero.get(), 0);
  ASSERT_EQ(merge(zero.get(), s.get()), 0);
  EXPECT_EQ(testThing_getCount(zero.get()), 0);

  s.reset();
  t.reset();
  EXPECT_EQ(g_destroyed, 0);  // zero shares them too
  zero.reset();
  EXPECT_EQ(g_destroyed, 2);
}

TEST_F(ModelFramework, MergeRefusesOtherIdentities) {
  Object<testThing> t(thing("1"));
  Object<testThing> other(thing("2"));
  Object<testThing> anonymous(thing(nullptr));
  testThing_setCount(other.get(), 5);
  testThing_setCount(anonymous.get(), 5);
  EXPECT_EQ(merge(t.get(), other.get()), -1);
  EXPECT_EQ(merge(t.get(), anonymous.get()), -1);
  // A missing id is not equal even to itself, so this fails although both arguments are the same
  // object.
  EXPECT_EQ(merge(anonymous.get(), anonymous.get()), -1);
  EXPECT_EQ(merge(t.get(), nullptr), -1);
  EXPECT_EQ(merge(nullptr, t.get()), -1);
  // The identity is checked before a field is touched: the count of 5 from the refused sources
  // never arrives.
  EXPECT_EQ(testThing_getCount(t.get()), -1);
  EXPECT_EQ(merge(t.get(), t.get()), 0);
  EXPECT_EQ(testThing_getCount(t.get()), -1);
}

TEST_F(ModelFramework, FailedMergeCopyReportsButKeepsTheRest) {
  Object<testThing> t(thing("1"));
  Object<testThing> s(thing("1"));
  testThing_setTitle(s.get(), "x");
  testThing_setCount(s.get(), 2);
  FailingCopies failing;
  // A failed text does not stop the merge. The result is -1 although the count was filled, so a
  // caller must not take -1 to mean an unchanged target.
  EXPECT_EQ(merge(t.get(), s.get()), -1);
  EXPECT_EQ(testThing_getTitle(t.get()), nullptr);
  EXPECT_EQ(testThing_getCount(t.get()), 2);
}

}  // namespace
