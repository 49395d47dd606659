// The C++ layer against the local photo service: blocking and future calls, move-only
// callbacks, exceptions that stay on the looper, references that outlive their lists, and
// the login with its own callback. Under ASan every owner is also checked for leaks.
#include <glinto/glinto.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/photoservice.h"

namespace {

namespace gc = glinto::cpp;
using glinto::test::LogCapture;
using glinto::test::PhotoService;

// One service serves the whole suite, while env_ is a fixture member and so is new for each test.
// State the service keeps therefore carries over from one test to the next; state in env_ does
// not.
class CppLayer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service_ = new PhotoService(); }
  static void TearDownTestSuite() {
    delete service_;
    service_ = nullptr;
  }
  // The CA bundle and static host are set through free functions, not through env_, and are set
  // again before each test. A fatal failure here keeps the test body from running.
  void SetUp() override {
    GLINTO_REQUIRE_SERVER(*service_);
    ASSERT_TRUE(gc::set_ca_bundle(service_->ca_file().c_str()));
    ASSERT_TRUE(gc::set_static_host(service_->url("static").c_str()));
    ASSERT_TRUE(env_);
    ASSERT_TRUE(env_.point_at(gc::Endpoints::of_service(service_->url("base"))));
    ASSERT_TRUE(env_.set_application(service_->consumer().key.c_str(), service_->consumer().secret.c_str()));
  }
  static PhotoService *service_;
  gc::Env env_;
};
PhotoService *CppLayer::service_ = nullptr;

TEST_F(CppLayer, ABlockingSearchGivesPhotosThatOutliveTheirList) {
  gc::Outcome found = env_.perform(glintoSearch, "winter", 1, 10);
  ASSERT_TRUE(found.ok) << found.status << " " << found.code << " " << found.failure_text;
  EXPECT_EQ(found.failure, HTTPREQUEST_FAILURE_NONE);
  auto photos = gc::List<glintoPhoto>::parsed(glintoParsePhotoList(found.json.get()));
  ASSERT_GT(photos.size(), 1);
  std::vector<std::string> titles;
  // The titles are copied into strings, so they can still be compared after the list and its
  // photos' other references are gone.
  for (gc::Ref<glintoPhoto> photo : photos) titles.emplace_back(glintoPhoto_getTitle(photo.get()));
  EXPECT_NE(titles[0], "");

  // Kept past the list, and appended to another one: each holder its own reference.
  gc::Ref<glintoPhoto> first = photos[0];
  auto mine = gc::List<glintoPhoto>::parsed(glintoPhotoList_create());
  ASSERT_TRUE(mine.append(first));
  // Drops the parsed list's references. Once first is reset too, the photo is held by copy and by
  // mine, and both must still read the same title.
  photos = gc::List<glintoPhoto>();
  gc::Ref<glintoPhoto> copy = first;
  first.reset();
  EXPECT_EQ(glintoPhoto_getTitle(copy.get()), titles[0]);
  EXPECT_EQ(glintoPhoto_getTitle(mine[0].get()), titles[0]);

  // A fresh object handed to a list and dropped: the list's reference keeps it.
  gc::Ref<glintoPhoto> made = gc::Ref<glintoPhoto>::fresh(glintoPhoto_create(1, "2", "1", "secret", "made", -1, -1, 1));
  ASSERT_TRUE(made);
  ASSERT_TRUE(mine.append(made));
  made = gc::Ref<glintoPhoto>();
  // Index 1, since first was appended at 0. Only the list still holds this photo.
  EXPECT_STREQ(glintoPhoto_getId(mine[1].get()), "1");
  // An empty reference is refused, not stored as a null element.
  EXPECT_FALSE(mine.append(gc::Ref<glintoPhoto>()));
}

TEST_F(CppLayer, CallbacksAreMoveOnlyAndTheirExceptionsStayOnTheLooper) {
  // With the looper started, the test can simply wait on futures; the tests that do not call
  // start() drive it with step().
  ASSERT_TRUE(env_.start());
  LogCapture log;
  std::promise<std::string> title;
  // Capturing a unique_ptr makes the lambda impossible to copy, so this compiles only if call()
  // moves its callback all the way through.
  auto owned = std::make_unique<std::string>("move-only");
  std::future<std::string> got = title.get_future();
  ASSERT_NE(env_.call(
                glintoSearch,
                [&title, owned = std::move(owned)](const gc::Reply &reply) {
                  gc::Ref<httptelemetry> telemetry = reply.telemetry();
                  // Overwriting the text makes the prefix check below fail, so missing telemetry
                  // is reported by the test thread.
                  if (!telemetry) *owned = "no telemetry";
                  auto photos = gc::List<glintoPhoto>::parsed(glintoParsePhotoList(reply.json()));
                  title.set_value(*owned + ": " + (photos.size() > 0 ? glintoPhoto_getTitle(photos[0].get()) : ""));
                },
                "winter", 1, 5),
            nullptr);
  ASSERT_EQ(got.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(got.get().rfind("move-only: ", 0), 0u);

  // Calls queue newest first: the one that throws is awaited before the next is made.
  auto thrown = std::make_shared<std::promise<void>>();
  // The promise is shared with the callback because set_value can wake this thread, and let the
  // test go on, while the callback is still running.
  std::future<void> threw = thrown->get_future();
  ASSERT_NE(env_.call(
                glintoSearch,
                [thrown](const gc::Reply &) {
                  // Must come before the throw, which ends the callback.
                  thrown->set_value();
                  throw std::runtime_error("boom");
                },
                "winter", 1, 5),
            nullptr);
  ASSERT_EQ(threw.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  // The looper lives on.
  std::future<gc::Outcome> after = env_.submit(glintoSearch, "bridge", 1, 5);
  ASSERT_EQ(after.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_TRUE(after.get().ok);
  // Checked only after the later call has finished: the promise is fulfilled before the throw, so
  // the log line may not exist yet when threw becomes ready.
  EXPECT_NE(log.containing("a callback threw: boom"), "");
}

TEST_F(CppLayer, RefusedCallsAndWaitsInsideCallbacksFailAtOnce) {
  // A builder that refuses (no person id): nothing queued, the future ready, nothing leaked.
  std::future<gc::Outcome> refused = env_.submit(glintoGetPerson, nullptr);
  // A wait of zero seconds accepts only a future that is ready already, with no step of the looper
  // in between.
  ASSERT_EQ(refused.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  gc::Outcome o = refused.get();
  EXPECT_FALSE(o.started);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(env_.call(glintoGetPerson, [](const gc::Reply &) { ADD_FAILURE() << "ran"; }, nullptr), nullptr);

  gc::Outcome inner;
  // The same call succeeds outside a callback, so the refusal of the inner one comes from where it
  // is made and not from its arguments.
  gc::Outcome outer = env_.perform(glintoSearch, "winter", 1, 1);
  ASSERT_TRUE(outer.ok);
  ASSERT_NE(env_.call(
                glintoSearch, [&](const gc::Reply &) { inner = env_.perform(glintoSearch, "winter", 1, 1); }, "winter",
                1, 1),
            nullptr);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (inner.failure_text.empty() && std::chrono::steady_clock::now() < deadline) env_.step(1);
  // The loop above ends when the inner call has left a failure text, or after 20 seconds; in the
  // latter case the text is still empty and the next check fails.
  EXPECT_FALSE(inner.started);
  EXPECT_NE(inner.failure_text.find("inside a callback"), std::string::npos);
}

TEST_F(CppLayer, LoginReportsToItsOwnCallback) {
  const PhotoService::User &alice = service_->user("alice");
  std::promise<bool> ended;
  std::future<bool> result = ended.get_future();
  ASSERT_NE(env_.login(alice.account.c_str(), alice.password.c_str(),
                       [&ended](bool success, const gc::Reply &reply) {
                         EXPECT_EQ(reply.failure(), HTTPREQUEST_FAILURE_NONE);
                         ended.set_value(success);
                       }),
            nullptr);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polls the future without blocking, because this thread must keep stepping the looper for the
  // login to advance.
  while (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
         std::chrono::steady_clock::now() < deadline)
    env_.step(1);
  // Turns a timeout into a failure here; get() on a future that is not ready would block for good.
  ASSERT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_TRUE(result.get());
  std::string token;
  // The token is copied inside locked(), so the comparison needs no access to the environment.
  // Null becomes "", as a std::string must not be assigned a null pointer.
  EXPECT_TRUE(env_.locked([&](glintoEnv *e) { token = glintoEnv_getToken(e) ? glintoEnv_getToken(e) : ""; }));
  EXPECT_EQ(token, alice.token);
}

}  // namespace
