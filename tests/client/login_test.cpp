// The login chain against the local photo service: success, each way it fails, and what reaches
// the log (never a secret).
#include <glinto/glinto.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/client_fixture.h"
#include "common/net.h"

namespace glinto::test {
namespace {

// The login completion carries no user data: results are kept per environment.
class LoginResults {
 public:
  // Takes the lock because a test thread may be polling of() at the same moment. Each call appends
  // instead of overwriting, so a second completion for one login stays visible.
  static void completion(glintoEnv *env, int32_t success) {
    std::lock_guard lock(mutex_);
    results_[env].push_back(success);
  }
  // Returns a copy, so the caller can inspect it without the lock. An environment with no
  // completion yet gets an empty vector, since operator[] inserts one.
  static std::vector<int32_t> of(glintoEnv *env) {
    std::lock_guard lock(mutex_);
    return results_[env];
  }
  // The map is keyed by address, and a later environment may be allocated where an earlier one
  // was. Old results must go, or they would count as the new one's.
  static void forget(glintoEnv *env) {
    std::lock_guard lock(mutex_);
    results_.erase(env);
  }

 private:
  static std::mutex mutex_;
  static std::map<glintoEnv *, std::vector<int32_t>> results_;
};

std::mutex LoginResults::mutex_;
std::map<glintoEnv *, std::vector<int32_t>> LoginResults::results_;

// Runs each test once per Drive. The service is shared by the suite and reset before each test,
// while the environment is new for every test.
class LoginTest : public ::testing::TestWithParam<Drive> {
 protected:
  static void SetUpTestSuite() { service_ = std::make_unique<PhotoService>(); }
  static void TearDownTestSuite() { service_.reset(); }

  void SetUp() override {
    GLINTO_REQUIRE_SERVER(*service_);
    ASSERT_TRUE(service_->reset());
    env_ = std::make_unique<Env>(GetParam());
    env_->point_at(*service_);
    env_->set_application(service_->consumer().key, service_->consumer().secret);
    // Taken last in the setup, so that requests(since_) lists just what the test itself sends.
    since_ = service_->last_seq();
  }
  void TearDown() override {
    // SetUp can stop before env_ is made, hence the check. The results are dropped while the
    // environment still exists to supply their key.
    if (env_) LoginResults::forget(env_->get());
    env_.reset();
  }

  const PhotoService &service() const { return *service_; }
  glintoEnv *env() const { return env_->get(); }

  // Starts the chain and waits for its completion, then a little longer for a second one.
  std::vector<int32_t> login(const std::string &account, const std::string &password) {
    // EXPECT and not ASSERT, because fatal assertions compile only in functions returning void.
    EXPECT_NE(glintoEnv_login(env(), account.c_str(), password.c_str(), LoginResults::completion), nullptr);
    // Results pile up per environment. A test that logs in twice on the same one must call
    // forget() in between, or this wait ends at once on the old result.
    EXPECT_TRUE(env_->run_until([&] { return !LoginResults::of(env()).empty(); }));
    // The condition is never true, so this runs for the whole 100 ms. A duplicate completion would
    // then show up as {1, 1} where the tests expect {1}.
    env_->run_until([] { return false; }, std::chrono::milliseconds(100));
    return LoginResults::of(env());
  }

  // A null token becomes a printable marker, since a std::string cannot be built from null.
  std::string stored_token() const {
    const char *token = glintoEnv_getToken(env());
    return token ? token : "(none)";
  }
  std::string stored_secret() const {
    const char *secret = glintoEnv_getTokenSecret(env());
    return secret ? secret : "(none)";
  }

  // No line of the log holds any of the secrets of the service's accounts and application.
  void expect_no_secret(const LogCapture &log, const std::vector<std::string> &extra = {}) const {
    // Covers every account and application of the service, not just the one logging in. Secrets a
    // test sets itself, or that arise during the session, have to come in through extra.
    std::vector<std::string> secrets = extra;
    for (const auto &c : service().consumers()) secrets.push_back(c.secret);
    for (const auto &u : service().users()) {
      secrets.push_back(u.password);
      secrets.push_back(u.token_secret);
    }
    for (const std::string &secret : secrets) EXPECT_EQ(log.containing(secret), "") << "a secret was logged";
  }

  static std::unique_ptr<PhotoService> service_;
  std::unique_ptr<Env> env_;
  int64_t since_ = 0;
};

std::unique_ptr<PhotoService> LoginTest::service_;

// Jansson returns null for a missing member or one that is not a string. Both become an empty
// text, so the comparison fails instead of crashing.
std::string string_of(const json_t *entry, const char *name) {
  const char *text = json_string_value(json_object_get(entry, name));
  return text ? text : "";
}

TEST_P(LoginTest, ChainStoresTheTokenPair) {
  const PhotoService::User &user = service().user("alice");
  // Created before the login so that it sees what the whole chain logs.
  LogCapture log;
  EXPECT_EQ(login(user.account, user.password), std::vector<int32_t>{1});
  EXPECT_EQ(stored_token(), user.token);
  EXPECT_EQ(stored_secret(), user.token_secret);

  JsonPtr requests = service().requests(since_);
  // Fatal, because the entries taken next would be null in a shorter array. They are borrowed
  // references and stay valid only as long as requests does.
  ASSERT_EQ(json_array_size(requests.get()), 3u);
  const json_t *token = json_array_get(requests.get(), 0), *cookies = json_array_get(requests.get(), 1),
               *oauth = json_array_get(requests.get(), 2);
  EXPECT_EQ(string_of(token, "path"), "/config/pwtoken_get");
  // The comparison covers order as well as content. The service's request log already shows the
  // password in redacted form.
  EXPECT_EQ(logged_params(token),
            (std::vector<std::pair<std::string, std::string>>{
                {"login", user.account}, {"passwd", "[redacted]"}, {"src", "glintonsc"}, {"v", "2"}}));
  EXPECT_EQ(string_of(cookies, "path"), "/config/pwtoken_login");
  EXPECT_EQ(logged_names(cookies), (std::vector<std::string>{"src", "token", "persistent", "v"}));
  EXPECT_EQ(string_of(oauth, "path"), "/services/oauth/authorize_cookies");
  std::vector<std::string> names = logged_names(oauth);
  // The signature comes last, after the parameters it covers. Those are in byte order, which puts
  // the capitals N and T before the lowercase names.
  EXPECT_EQ(names, (std::vector<std::string>{"N", "T", "oauth_consumer_key", "oauth_nonce", "oauth_signature_method",
                                             "oauth_timestamp", "oauth_version", "perms", "oauth_signature"}));
  EXPECT_EQ(string_of(oauth, "consumer"), service().consumer().key);
  for (const json_t *entry : {token, cookies, oauth}) {
    EXPECT_EQ(string_of(entry, "scheme"), "https");
    EXPECT_EQ(json_integer_value(json_object_get(entry, "status")), 200);
  }

  // Later calls are signed as the user.
  Recorder recorder;
  ASSERT_NE(glintoEnv_apiCall(env(), "glinto.prefs.getGeoPerms", nullptr, Recorder::callback, &recorder), nullptr);
  ASSERT_TRUE(env_->run_until([&] { return recorder.count() == 1; }));
  EXPECT_EQ(recorder.at(0).code, 200) << recorder.at(0).body;
  // Neither the partner token nor the session cookies reach the log either.
  std::vector<std::string> session = {user.token};
  // Collects the values actually sent: token from the cookie step, N and T from the authorize
  // step. With user.token that makes 1 + 1 + 2 = 4, and the size check proves that none was
  // missed.
  for (const json_t *entry : {cookies, oauth})
    for (const auto &[name, value] : logged_params(entry))
      if (name == "token" || name == "N" || name == "T") session.push_back(value);
  EXPECT_EQ(session.size(), 4u);
  expect_no_secret(log, session);
  EXPECT_TRUE(log.lines().empty());
}

// The password is valid, but for another account. The chain ends at its first step, so the pair
// stored earlier stays in place.
TEST_P(LoginTest, WrongPasswordFailsOnceAndKeepsThePair) {
  const PhotoService::User &user = service().user("bob");
  env_->set_token("kept-token", "kept-secret");
  LogCapture log;
  EXPECT_EQ(login(user.account, service().user("alice").password), std::vector<int32_t>{0});
  EXPECT_EQ(stored_token(), "kept-token");
  EXPECT_EQ(log.count("glinto::auth"), 1u);
  EXPECT_NE(log.containing("failed to get a partner token"), "");
  expect_no_secret(log, {"kept-secret"});
}

TEST_P(LoginTest, UnreachableLoginHostFailsOnce) {
  // A port that was just found free has no listener, so the connection is refused quickly and no
  // timeout is needed.
  std::vector<uint16_t> ports = free_ports(1);
  ASSERT_EQ(ports.size(), 1u);
  std::string host = "127.0.0.1:" + std::to_string(ports[0]);
  glintoEnv_lock(env());
  glintoEnv_setLoginHost(env(), host.c_str());
  glintoEnv_unlock(env());
  const PhotoService::User &user = service().user("carol");
  LogCapture log;
  EXPECT_EQ(login(user.account, user.password), std::vector<int32_t>{0});
  EXPECT_NE(log.containing("failed to get a partner token"), "");
  expect_no_secret(log);
}

// The variant with user data: the completion gets it, once, with the request that ended
// the chain and so the reason of a failed transfer. Started while this thread holds
// glintoEnv_lock (lock, set, call), which must not wait for itself.
TEST_P(LoginTest, WithUserDataTheCompletionKnowsItsCallerAndWhy) {
  struct Ended {
    std::mutex mutex;
    std::vector<std::pair<int32_t, int32_t>> calls;  // success, failure kind
    // Copies the failure kind out during the callback, so the test never has to touch the request
    // afterwards.
    static void completion(glintoEnv *, int32_t success, httprequest *request, void *data) {
      auto *self = static_cast<Ended *>(data);
      std::lock_guard lock(self->mutex);
      self->calls.emplace_back(success, httprequest_getfailure(request));
    }
    size_t count() {
      std::lock_guard lock(mutex);
      return calls.size();
    }
  };
  std::string unreachable = "127.0.0.1:" + std::to_string(free_ports(1).at(0));
  const PhotoService::User &user = service().user("alice");
  struct Case {
    std::string login_host;
    std::pair<int32_t, int32_t> ended;
  };
  // Both cases use the same environment, so the login host is set anew for each.
  const Case cases[] = {{service().login_host(), {1, HTTPREQUEST_FAILURE_NONE}},
                        {unreachable, {0, HTTPREQUEST_FAILURE_CONNECT}}};
  for (const Case &c : cases) {
    // New for each case, so calls holds one login's results. The request keeps its address, so the
    // wait below must see the completion before it goes out of scope.
    Ended ended;
    ASSERT_EQ(glintoEnv_lock(env()), 0);
    glintoEnv_setLoginHost(env(), c.login_host.c_str());
    httprequest *first =
        glintoEnv_loginWithUserData(env(), user.account.c_str(), user.password.c_str(), Ended::completion, &ended);
    // Unlocks before the fatal check, which would otherwise return with the lock still held.
    glintoEnv_unlock(env());
    ASSERT_NE(first, nullptr) << c.login_host;
    EXPECT_TRUE(env_->run_until([&] { return ended.count() > 0; })) << c.login_host;
    env_->run_until([] { return false; }, std::chrono::milliseconds(100));
    // The mutex is not recursive, so calls is compared directly here. Calling count() under this
    // lock would deadlock.
    std::lock_guard lock(ended.mutex);
    EXPECT_EQ(ended.calls, (std::vector<std::pair<int32_t, int32_t>>{c.ended})) << c.login_host;
  }
  // The completion would dereference its null data, so this call must be refused without invoking
  // it.
  EXPECT_EQ(glintoEnv_loginWithUserData(nullptr, "a", "b", Ended::completion, nullptr), nullptr);
}

// Replies the services could send, each replacing one step's answer.
struct FaultCase {
  const char *name;
  // Selects the step whose reply is replaced. The other steps get the service's normal answers.
  const char *path;
  const char *body;
  int32_t result;
  const char *message;  // logged under "glinto::auth", or null for none
  const char *token;    // stored afterwards (null: none)
  const char *secret;
};

// Failures in the first two steps keep the old pair and log a message, while a bad authorize reply
// clears the pair and logs nothing under that tag. In the last case values are percent-decoded and
// the later duplicate wins: "tok%20en" gives way to "new%20tok", stored as "new tok", and
// "sec%2Bret%3D" becomes "sec+ret=".
const FaultCase kFaults[] = {
    {"BadStatusLine", "/config/pwtoken_get", "1\r\nglintonsc=AGabc\r\n", 0, "failed to get a partner token",
     "old-token", "old-secret"},
    {"PartnerTokenEndsAfterEquals", "/config/pwtoken_get", "0\r\nglintonsc=", 0, "failed to get a partner token",
     "old-token", "old-secret"},
    {"CookieWithoutSemicolon", "/config/pwtoken_login", "0\r\nN=abc\r\nT=def\r\n", 0, "failed to get NT cookie",
     "old-token", "old-secret"},
    {"TokenReplyWithoutSecret", "/services/oauth/authorize_cookies", "oauth_token=72157600000000001-x", 0, nullptr,
     nullptr, nullptr},
    {"TokenReplyEmpty", "/services/oauth/authorize_cookies", "", 0, nullptr, nullptr, nullptr},
    {"PercentEncodedToken", "/services/oauth/authorize_cookies",
     "fullname=A&oauth_token=tok%20en&oauth_token_secret=sec%2Bret%3D&oauth_token=new%20tok", 1, nullptr, "new tok",
     "sec+ret="},
};

TEST_P(LoginTest, EachStepFailsOnItsOwnReply) {
  const PhotoService::User &user = service().user("alice");
  for (const FaultCase &c : kFaults) {
    SCOPED_TRACE(c.name);
    // All cases share one environment, so without this login() would return the previous case's
    // result.
    LoginResults::forget(env());
    ASSERT_TRUE(service().reset());
    // The status is 200, so a failure has to come from parsing the body and not from the HTTP
    // code.
    JsonPtr fault(json_pack("{s:s, s:i, s:s, s:s}", "kind", "status", "status", 200, "body", c.body, "path", c.path));
    ASSERT_TRUE(service().arm_fault(fault.get()));
    // Starting from a known pair lets the table tell apart a pair that was kept, cleared or
    // replaced.
    env_->set_token("old-token", "old-secret");
    LogCapture log;
    EXPECT_EQ(login(user.account, user.password), std::vector<int32_t>{c.result});
    // Uses the same marker as stored_token(), so a null in the table means nothing is stored.
    EXPECT_EQ(stored_token(), c.token ? c.token : "(none)");
    EXPECT_EQ(stored_secret(), c.secret ? c.secret : "(none)");
    EXPECT_EQ(log.count("glinto::auth"), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_NE(log.containing(c.message), "");
    }
    expect_no_secret(log, {"old-secret"});
  }
}

// Calls each step directly with a missing argument. The null result is the only report of the
// error.
TEST_P(LoginTest, StepsThatCannotStartCallNothing) {
  EXPECT_EQ(glintoEnv_login(env(), nullptr, "pw", LoginResults::completion), nullptr);
  EXPECT_EQ(glintoEnv_getNTCookie(env(), nullptr, LoginResults::completion), nullptr);
  EXPECT_EQ(glintoEnv_getOAuth(env(), "n", nullptr, LoginResults::completion), nullptr);
  // Leaves time for a late completion, so the empty result below means something.
  env_->run_until([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_TRUE(LoginResults::of(env()).empty());
}

INSTANTIATE_TEST_SUITE_P(Drives, LoginTest, ::testing::Values(Drive::started, Drive::stepped), drive_name);

}  // namespace
}  // namespace glinto::test
