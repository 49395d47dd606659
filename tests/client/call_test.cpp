// Service calls against the local photo service, driven by the looper and by stepping: what
// arrives on the wire, signing, replies that reach the user callback, queue order, limits.
#include <glinto/glinto.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/client_fixture.h"

namespace glinto::test {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Answered with and without a signature, so the tests can compare the two cases on one method.
constexpr char kAnonymousMethod[] = "glinto.reflection.getMethods";
// Used with a user's token, to check that the service recognizes the user behind the signature.
constexpr char kUserMethod[] = "glinto.prefs.getGeoPerms";

// Each TEST_P runs once per Drive value, so the same expectations hold for an environment that is
// started and for one that is stepped. The tests share one service, while each has its own Env;
// since_ keeps the requests of earlier tests out of the checks.
class EnvCall : public ::testing::TestWithParam<Drive> {
 protected:
  static void SetUpTestSuite() { service_ = std::make_unique<PhotoService>(); }
  // Releases the service when the suite ends and does not leave it to the destruction of static
  // objects at program exit.
  static void TearDownTestSuite() { service_.reset(); }

  // since_ is read last, so that it marks the log as it stands when the test body begins.
  void SetUp() override {
    GLINTO_REQUIRE_SERVER(*service_);
    env_ = std::make_unique<Env>(GetParam());
    env_->point_at(*service_);
    since_ = service_->last_seq();
  }
  // Ends the environment with its test, and so before the service it points at is released.
  void TearDown() override { env_.reset(); }

  const PhotoService &service() const { return *service_; }
  glintoEnv *env() const { return env_->get(); }
  void use_application() { env_->set_application(service().consumer().key, service().consumer().secret); }

  // Calls and waits for the user callback.
  Completion call(const char *method, const Pairs &params = {}, bool formPost = false) {
    // The callback writes into this local recorder through its address, which is why the method
    // waits for the completion and does not return the request.
    Recorder recorder;
    ParamsPtr list = make_params(params);
    httprequest *request = formPost
                               ? glintoEnv_apiCallFormPost(env(), method, list.get(), Recorder::callback, &recorder)
                               : glintoEnv_apiCall(env(), method, list.get(), Recorder::callback, &recorder);
    list.reset();  // the call holds its own copy
    EXPECT_NE(request, nullptr) << method;
    // An ASSERT cannot be used in a function that returns a value, so a refused call is reported
    // above and then yields a default Completion.
    if (!request) return {};
    EXPECT_TRUE(env_->run_until([&] { return recorder.count() == 1; })) << method;
    return recorder.at(0);
  }

  // The one logged request of that method since the test began.
  JsonPtr logged(const char *method) const {
    // Expects exactly one match, so a test that calls the same method again must first move since_
    // forward, as the tests with loops do. Without any match the result is null.
    auto calls = logged_calls(service(), since_, method);
    EXPECT_EQ(calls.size(), 1u) << method;
    return calls.empty() ? nullptr : std::move(calls.front());
  }

  static std::unique_ptr<PhotoService> service_;
  std::unique_ptr<Env> env_;
  int64_t since_ = 0;
};

std::unique_ptr<PhotoService> EnvCall::service_;

bool has_name(const std::vector<std::string> &names, const std::string &name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The whole list is compared, so a parameter that is added, missing or in another place makes the
// test fail.
TEST_P(EnvCall, CallWithoutParametersCarriesExactlyItsOwn) {
  Completion reply = call(kAnonymousMethod);
  EXPECT_EQ(reply.code, 200);
  ASSERT_TRUE(reply.has_json) << reply.body;
  EXPECT_STREQ(json_string_value(json_object_get(reply.json.get(), "stat")), "ok");
  JsonPtr entry = logged(kAnonymousMethod);
  EXPECT_EQ(logged_params(entry.get()),
            (Pairs{{"method", kAnonymousMethod}, {"format", "json"}, {"nojsoncallback", "1"}}));
  EXPECT_STREQ(json_string_value(json_object_get(entry.get(), "method")), "GET");
  EXPECT_STREQ(json_string_value(json_object_get(entry.get(), "scheme")), "https");
}

// No token is set here, which is why oauth_token is absent from the list. The consumer in the log
// entry shows that the service matched the key to its application.
TEST_P(EnvCall, CallWithCredentialsAddsOnlyTheOAuthParameters) {
  use_application();
  Completion reply = call(kAnonymousMethod);
  EXPECT_EQ(reply.code, 200) << reply.body;
  JsonPtr entry = logged(kAnonymousMethod);
  std::vector<std::string> names = logged_names(entry.get());
  // Signing sorts the list and puts the signature last.
  EXPECT_EQ(names, (std::vector<std::string>{"format", "method", "nojsoncallback", "oauth_consumer_key", "oauth_nonce",
                                             "oauth_signature_method", "oauth_timestamp", "oauth_version",
                                             "oauth_signature"}));
  EXPECT_STREQ(json_string_value(json_object_get(entry.get(), "consumer")), service().consumer().key.c_str());
}

// The caller's format does not replace the call's own: both are sent, with the caller's in front.
// The order survives because this call is unsigned, whereas signing would sort the list.
TEST_P(EnvCall, CallerParametersComeFirst) {
  Completion reply = call(kAnonymousMethod, {{"format", "xml"}, {"per_page", "5"}});
  JsonPtr entry = logged(kAnonymousMethod);
  EXPECT_EQ(logged_params(entry.get()), (Pairs{{"format", "xml"},
                                               {"per_page", "5"},
                                               {"method", kAnonymousMethod},
                                               {"format", "json"},
                                               {"nojsoncallback", "1"}}));
}

// Each round has one half of the application credentials and a complete user token. Neither half
// is enough for signing, and the token does not make up for the missing one.
TEST_P(EnvCall, UnsignedWithoutKeyOrSecret) {
  const std::pair<const char *, const char *> halves[] = {{"key-only", nullptr}, {nullptr, "secret-only"}};
  for (const auto &[key, secret] : halves) {
    // One lock spans both setters, so that application and token change in a single step for
    // whoever else takes the lock.
    glintoEnv_lock(env());
    glintoEnv_setApplication(env(), key, secret);
    glintoEnv_setToken(env(), service().user().token.c_str(), service().user().token_secret.c_str());
    glintoEnv_unlock(env());
    // Both rounds call the same method, and logged() would otherwise find two entries in the
    // second.
    since_ = service().last_seq();
    call(kAnonymousMethod);
    JsonPtr entry = logged(kAnonymousMethod);
    for (const std::string &name : logged_names(entry.get()))
      EXPECT_NE(name.rfind("oauth_", 0), 0u) << name << " with key " << (key ? key : "null");
  }
}

// The service accepts the signed call but has no user to connect it with, so the entry's user is
// JSON null.
TEST_P(EnvCall, ApplicationAloneSignsWithoutToken) {
  use_application();
  Completion reply = call(kAnonymousMethod);
  EXPECT_EQ(reply.code, 200) << reply.body;
  JsonPtr entry = logged(kAnonymousMethod);
  std::vector<std::string> names = logged_names(entry.get());
  EXPECT_TRUE(has_name(names, "oauth_signature"));
  EXPECT_FALSE(has_name(names, "oauth_token"));
  EXPECT_TRUE(json_is_null(json_object_get(entry.get(), "user")));
}

// The spaces and the ampersand in note have to be encoded alike in the request and in the signed
// text, or the signature would not match. The loop covers both places where parameters can travel.
TEST_P(EnvCall, ServiceAcceptsTheUsersSignature) {
  use_application();
  const PhotoService::User &user = service().user();
  env_->set_token(user.token.c_str(), user.token_secret.c_str());
  for (bool formPost : {false, true}) {
    since_ = service().last_seq();
    Completion reply = call(kUserMethod, {{"note", "red fox & friends"}}, formPost);
    EXPECT_EQ(reply.code, 200) << reply.body;
    ASSERT_TRUE(reply.has_json) << reply.body;
    EXPECT_STREQ(json_string_value(json_object_get(reply.json.get(), "stat")), "ok") << reply.body;
    JsonPtr entry = logged(kUserMethod);
    EXPECT_STREQ(json_string_value(json_object_get(entry.get(), "user")), user.nsid.c_str());
    EXPECT_STREQ(json_string_value(json_object_get(entry.get(), "method")), formPost ? "POST" : "GET");
    EXPECT_TRUE(has_name(logged_names(entry.get()), "oauth_token"));
    // A form post carries its parameters in the body, the OAuth ones included, so nothing may be
    // left in the query.
    if (formPost) {
      EXPECT_STREQ(json_string_value(json_object_get(entry.get(), "query")), "");
    }
  }
}

TEST_P(EnvCall, ReplyThatIsNotJsonGivesNullAndOneLogLine) {
  const char body[] = "<html>service unavailable</html>";
  JsonPtr fault(json_pack("{s:s, s:i, s:s, s:s}", "kind", "status", "status", 200, "body", body, "api_method",
                          "glinto.test.notJson"));
  // api_method ties the fault to the method name called below. The status stays 200, so the body
  // is the one thing wrong with the reply.
  ASSERT_TRUE(service().arm_fault(fault.get()));
  LogCapture log;
  Completion reply = call("glinto.test.notJson");
  // Transfer and decoding are judged separately: the request succeeded, and the body that could
  // not be decoded shows up as missing JSON.
  EXPECT_EQ(reply.status, HTTPREQUEST_STATUS_SUCCEEDED);
  EXPECT_EQ(reply.code, 200);
  EXPECT_FALSE(reply.has_json);
  EXPECT_EQ(reply.body, body) << "the body stays readable";
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first, "glintoapi");
  EXPECT_EQ(lines[0].second.rfind("error: on line 1: ", 0), 0u) << lines[0].second;
}

TEST_P(EnvCall, ErrorStatusWithJsonBodyIsDecoded) {
  LogCapture log;
  // The _fault parameter asks the service for an error on this one call, without arming anything
  // that could affect others. Decoding follows the body and not the status, so a 404 with valid
  // JSON is decoded and nothing is logged.
  Completion reply = call(kAnonymousMethod, {{"_fault", "status:404"}});
  EXPECT_EQ(reply.code, 404);
  ASSERT_TRUE(reply.has_json) << reply.body;
  EXPECT_STREQ(json_string_value(json_object_get(reply.json.get(), "stat")), "fail");
  EXPECT_TRUE(log.lines().empty());
}

TEST_P(EnvCall, LaterCallStartsFirstBehindASaturatedPool) {
  httppool *pool = glintoEnv_getApiPool(env());
  // With a single slot, requests have to wait for one another, and the order in which they leave
  // the queue becomes visible.
  ASSERT_EQ(httppool_setmaxrequests(pool, 1), 0);
  Recorder recorder;
  ParamsPtr slow = make_params({{"_fault", "delay:300"}});
  httprequest *first = glintoEnv_apiCall(env(), "glinto.test.slow", slow.get(), Recorder::callback, &recorder);
  ASSERT_NE(first, nullptr);
  // The slow call holds the only transfer slot before the next two are queued.
  if (GetParam() == Drive::stepped)
    glintoEnv_step(env(), 0);
  else
    ASSERT_TRUE(env_->run_until([&] { return !logged_calls(service(), since_, "glinto.test.slow").empty(); }));
  // Both calls wait behind the slow one. The one queued last must start first, so the expected
  // order is slow, later, earlier.
  httprequest *earlier = glintoEnv_apiCall(env(), "glinto.test.earlier", nullptr, Recorder::callback, &recorder);
  httprequest *later = glintoEnv_apiCall(env(), "glinto.test.later", nullptr, Recorder::callback, &recorder);
  ASSERT_TRUE(earlier && later);
  ASSERT_TRUE(env_->run_until([&] { return recorder.count() == 3; }));
  auto done = recorder.take();
  EXPECT_EQ(done[0].request, first);
  EXPECT_EQ(done[1].request, later);
  EXPECT_EQ(done[2].request, earlier);
  // The callbacks show the order of completion; the service's log confirms independently that the
  // requests also arrived in that order.
  JsonPtr log = service().requests(since_, "/services/rest");
  std::vector<std::string> order;
  size_t i;
  json_t *entry;
  json_array_foreach(log.get(), i, entry) {
    for (const auto &[name, value] : logged_params(entry))
      if (name == "method") order.push_back(value);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"glinto.test.slow", "glinto.test.later", "glinto.test.earlier"}));
}

TEST_P(EnvCall, LowSpeedTimeOfEachCall) {
  struct Case {
    int32_t seconds;
    uint32_t expected;
  };
  // Zero and negative seconds fall back to 15, which is also what the calls without a time
  // argument get. Positive values are used as given.
  const Case cases[] = {{0, 15}, {-3, 15}, {1, 1}, {40, 40}};
  Recorder recorder;
  for (const Case &c : cases)
    ASSERT_NE(glintoEnv_apiCallTimeout(env(), kAnonymousMethod, nullptr, c.seconds, Recorder::callback, &recorder),
              nullptr);
  ASSERT_NE(glintoEnv_apiCall(env(), kAnonymousMethod, nullptr, Recorder::callback, &recorder), nullptr);
  ASSERT_NE(glintoEnv_apiCallFormPost(env(), kAnonymousMethod, nullptr, Recorder::callback, &recorder), nullptr);
  ASSERT_TRUE(env_->run_until([&] { return recorder.count() == 6; }));
  std::vector<uint32_t> seen;
  for (const Completion &c : recorder.take()) seen.push_back(c.lowSpeedTime);
  // The six requests may finish in any order, so the values are sorted first. The four 15s come
  // from 0, -3, the plain call and the form post, next to the 1 and the 40.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 15, 15, 15, 15, 40}));
}

TEST_P(EnvCall, StalledReplyFailsAfterTheLowSpeedTime) {
  Recorder recorder;
  ParamsPtr stall = make_params({{"_fault", "stall:4000:10"}});
  // The limit of 1 second is passed with this call, so the test need not wait out the default of
  // 15.
  ASSERT_NE(glintoEnv_apiCallTimeout(env(), kAnonymousMethod, stall.get(), 1, Recorder::callback, &recorder), nullptr);
  ASSERT_TRUE(env_->run_until([&] { return recorder.count() == 1; }));
  Completion reply = recorder.at(0);
  EXPECT_EQ(reply.status, HTTPREQUEST_STATUS_FAILED);
  EXPECT_FALSE(reply.has_json);
}

// The three pushes differ in the pool they use and in whether the reply is decoded. One request
// per push, with the same parameters, isolates these two properties.
TEST_P(EnvCall, PushesPickPoolAndDecoding) {
  struct Case {
    httprequest *(*push)(glintoEnv *, httprequest *, glintoUserCallback, void *);
    httppool *pool;
    bool decoded;
  };
  const Case cases[] = {{glintoEnv_apiPush, glintoEnv_getApiPool(env()), true},
                        {glintoEnv_rawPush, glintoEnv_getApiPool(env()), false},
                        {glintoEnv_uploadPush, glintoEnv_getUploadPool(env()), false}};
  for (const Case &c : cases) {
    httprequest *request = httprequest_create(glintoEnv_getApiEndpoint(env()));
    urlparams *list = httprequest_getParams(request);
    // A push takes a finished request, so the parameters that glintoEnv_apiCall adds by itself are
    // put in by hand.
    urlparams_add(list, "method", kAnonymousMethod);
    urlparams_add(list, "format", "json");
    urlparams_add(list, "nojsoncallback", "1");
    Recorder recorder;
    ASSERT_EQ(c.push(env(), request, Recorder::callback, &recorder), request);
    ASSERT_TRUE(env_->run_until([&] { return recorder.count() == 1; }));
    Completion reply = recorder.at(0);
    EXPECT_EQ(reply.pool, c.pool);
    EXPECT_EQ(reply.has_json, c.decoded);
    // The body is JSON text in all three cases, so a missing decoded value comes from the push and
    // not from the reply.
    EXPECT_EQ(reply.body.rfind("{", 0), 0u) << reply.body;
    // Refused pushes leave the request with its caller, without a callback attached.
    httprequest *kept = httprequest_create(glintoEnv_getApiEndpoint(env()));
    EXPECT_EQ(c.push(nullptr, kept, Recorder::callback, &recorder), nullptr);
    EXPECT_EQ(c.push(env(), nullptr, Recorder::callback, &recorder), nullptr);
    // Both refusals left kept with the test, which has to release it. The count of 1 afterwards is
    // the accepted request's callback, so the release did not trigger another.
    httprequest_release(kept);
    EXPECT_EQ(recorder.count(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Drives, EnvCall, ::testing::Values(Drive::started, Drive::stepped), drive_name);

// Runs stepped only: nothing starts until the environment is stepped, so the cancel is certain to
// come before the start. With a running looper the two could race.
TEST(EnvCallStepped, CallCancelledBeforeItStartsReachesTheCallback) {
  PhotoService service;
  GLINTO_REQUIRE_SERVER(service);
  Env env(Drive::stepped);
  env.point_at(service);
  int64_t since = service.last_seq();
  Recorder recorder;
  httprequest *request = glintoEnv_apiCall(env.get(), "glinto.test.cancelled", nullptr, Recorder::callback, &recorder);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(httprequest_cancel(request), 0);
  ASSERT_TRUE(env.run_until([&] { return recorder.count() == 1; }));
  Completion reply = recorder.at(0);
  EXPECT_EQ(reply.status, HTTPREQUEST_STATUS_CANCELLED);
  // No reply ever arrived, so there is no HTTP status and the code is -1. The callback still runs
  // once, which lets callers free what they attached to the request there.
  EXPECT_EQ(reply.code, -1);
  EXPECT_FALSE(reply.has_json);
  EXPECT_TRUE(logged_calls(service, since, "glinto.test.cancelled").empty());
}

}  // namespace
}  // namespace glinto::test
