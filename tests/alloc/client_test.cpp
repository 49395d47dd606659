// The environment and the calls through it against the local photo service while
// allocations fail: each started request completes exactly once, a signed call is signed
// right or not sent, a download that says it succeeded holds the whole image, and a login
// that says it succeeded stored the user's token.
#include <glinto/glinto.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "alloc/report.h"
#include "alloc/seam.h"
#include "alloc/service.h"
#include "common/tempdir.h"
#include "support/owned.h"

namespace glinto::alloc {
namespace {

// FAIL returns from the function it stands in, so this belongs directly in a test body, where it
// ends the test before a scenario runs.
#define GLINTO_REQUIRE_SERVICE() \
  if (!service()) FAIL() << service_error()

// Stops (when started) and releases.
void end(glintoEnv *env, bool started) noexcept {
  if (!env) return;
  if (started) glintoEnv_stop(env);
  glintoEnv_release(env);
}

// Holds every request to one rule: exactly one completion when it was queued, none when it was
// refused. Empty means the rule was kept.
std::string completions(const Seen &seen, bool queued) {
  int calls = seen.calls.load();
  if (calls == (queued ? 1 : 0)) return "";
  return std::string(queued ? "a queued request" : "a refused request") + " completed " + std::to_string(calls) +
         " times";
}

// Creation may fail under failing allocations, but an environment that does come back must have
// both endpoints. Only a whole run has to succeed.
class EnvScenario : public Scenario {
 public:
  void act() override {
    glintoEnv *env = glintoEnv_create();
    // Written on every run. When it is false the other two flags may be left over from an earlier
    // run, which does no harm because check looks at this one first.
    created_ = env != nullptr;
    if (!env) return;
    endpoint_ = glintoEnv_getApiEndpoint(env) && glintoEnv_getUploadEndpoint(env);
    point_at(env, true);
    started_ = glintoEnv_start(env) == 0;
    // Passes true whatever glintoEnv_start returned, so a stop after a failed start is exercised
    // too.
    end(env, true);
  }
  std::string check(bool whole) override {
    if (created_ && !endpoint_) return "an environment without its REST or upload endpoint";
    if (whole && !(created_ && started_)) return "no environment";
    return "";
  }

 private:
  bool created_ = false, endpoint_ = false, started_ = false;
};

TEST(Client, CreateAndStartEnvironment) {
  GLINTO_REQUIRE_SERVICE();
  EnvScenario scenario;
  expect_sound(scenario, "environment create and start");
}

// A call for the user (signed with the application and the token) whose reply is parsed
// on the looper thread, in the callback.
class CallScenario : public Scenario {
 public:
  void prepare() override {
    seen_.reset();
    // Marks the place in the service's log, so that signed_by_user sees only the calls of this
    // run.
    since_ = service()->last_seq();
  }
  void act() override {
    queued_ = false;
    glintoEnv *env = started_env(true);
    if (!env) return;
    glinto::Owned<&urlparams_release> params(urlparams_create());
    // A list short of its parameters asks another question: not this run's.
    if (params && urlparams_add(params.get(), "per_page", "3") >= 0 &&
        urlparams_add(params.get(), "user_id", "me") >= 0)
      queued_ = glintoEnv_apiCall(env, "glinto.photos.search", params.get(), parse_reply, &seen_) != nullptr;
    // Released while the queued call may still be under way, so the call must not depend on the
    // caller's list any more.
    params.reset();
    if (queued_) wait_calls(seen_, 1);
    // Happens before check reads seen_, which the callback writes from another thread.
    end(env, true);
  }
  std::string check(bool whole) override {
    if (std::string fault = completions(seen_, queued_); !fault.empty()) return fault;
    // A fault in any run, not only in a whole one: a call that could not be signed properly must
    // not be sent.
    if (seen_.code == 401) return "the service refused the signature";
    bool ok = seen_.status == HTTPREQUEST_STATUS_SUCCEEDED && seen_.code == 200 && seen_.json;
    if (ok && seen_.detail != 1) return "a reply that is not \"ok\": sent without the user's signature?";
    if (whole) {
      if (!ok || seen_.blocks < 0) return "no parsed reply";
      // The block count of a complete list, against which runs with failed allocations are
      // compared. A whole run therefore has to be checked before them.
      whole_blocks_ = seen_.blocks;
      return signed_by_user();
    }
    // Having no list at all is acceptable here, but a list must be complete. Fewer blocks than in
    // the whole run would mean that photos or fields were dropped without an error.
    if (seen_.blocks >= 0 && seen_.blocks != whole_blocks_)
      return "a partial photo list: " + std::to_string(seen_.blocks) + " blocks where a whole one holds " +
             std::to_string(whole_blocks_);
    return ok ? signed_by_user() : "";
  }

 private:
  static int32_t parse_reply(glintoEnv *env, httprequest *request, json_t *json, void *userData) noexcept {
    auto *seen = static_cast<Seen *>(userData);
    seen->record(request, json);
    const char *stat = json_string_value(json_object_get(json, "stat"));
    seen->detail = stat && std::strcmp(stat, "ok") == 0 ? 1 : 0;
    // Counts the blocks the list holds while it is alive, so it must be read again before the list
    // is released.
    int64_t before = live_blocks();
    glintoPhotoList *list = glintoParsePhotoList(json);
    if (list) seen->blocks = live_blocks() - before;
    glintoPhotoList_release(list);
    (void)env;
    // Comes last because act waits on this counter and check reads the other fields afterwards.
    seen->calls++;
    return 0;
  }
  // The service saw the consumer and the user on the call.
  std::string signed_by_user() const {
    glinto::test::JsonPtr log = service()->requests(since_, "/services/rest");
    // Exactly one logged call is expected; none or a repeated one is a fault, even when the reply
    // looked right.
    if (json_array_size(log.get()) != 1)
      return "the service logged " + std::to_string(json_array_size(log.get())) + " calls";
    const json_t *entry = json_array_get(log.get(), 0);
    const char *consumer = json_string_value(json_object_get(entry, "consumer"));
    const char *user = json_string_value(json_object_get(entry, "user"));
    if (!consumer || service()->consumer().key != consumer) return "the call did not come from the consumer";
    if (!user || service()->user().nsid != user) return "the call did not come from the user";
    return "";
  }

  Seen seen_;
  bool queued_ = false;
  int64_t since_ = 0, whole_blocks_ = 0;
};

TEST(Client, SignedCallAndParsedReply) {
  GLINTO_REQUIRE_SERVICE();
  CallScenario scenario;
  expect_sound(scenario, "signed call and parsed reply");
}

// The photo from the network into both caches, again from memory, then from the disk cache
// alone in an environment of its own.
class PhotoScenario : public Scenario {
 public:
  void prepare() override {
    // A new directory for each run, so that no disk cache from an earlier run can serve the first
    // fetch.
    dir_ = glinto::test::TempDir("glinto-alloc-cache");
    path_ = dir_.file("cache");
    for (Seen &s : seen_) s.reset();
    for (bool &q : queued_) q = false;
  }
  void act() override {
    // Each round has its own environment over the same cache path. The comma expression below
    // drops the result of enabling the cache, so only pointing the environment at the service or
    // starting it can end the run early. Fetches not reached keep queued_ false and must show no
    // completion.
    for (int round = 0; round < 2; round++) {
      glintoEnv *env = glintoEnv_create();
      if (!env) return;
      // A cache that could not be made leaves the downloads to the network.
      if (!point_at(env, false) ||
          (glintoEnv_enablePhotoCache(env, -1, -1, 0, path_.c_str()), glintoEnv_start(env)) != 0) {
        // Released without a stop, since the environment was not started.
        glintoEnv_release(env);
        return;
      }
      // Round 0: network, then memory; round 1: the disk cache only.
      for (int i = round * 2; i < (round == 0 ? 2 : 3); i++) {
        int32_t hints = round == 1 ? CACHEHINT_CACHE_ONLY : 0;
        queued_[i] = glintoEnv_getPhotoByUrl(env, photo_url().c_str(), hints, -1, Seen::callback, &seen_[i]) != nullptr;
        // Waits for each fetch before the next one, so that the second can find the first one's
        // photo in memory.
        if (queued_[i]) wait_calls(seen_[i], 1);
      }
      // Ending the first environment drops its memory cache, which leaves round 1 with only what
      // reached the disk.
      end(env, true);
    }
  }
  std::string check(bool whole) override {
    const std::string &bytes = photo_bytes();
    for (int i = 0; i < 3; i++) {
      const Seen &s = seen_[i];
      std::string which = "fetch " + std::to_string(i + 1) + ": ";
      if (std::string fault = completions(s, queued_[i]); !fault.empty()) return which + fault;
      bool ok = s.status == HTTPREQUEST_STATUS_SUCCEEDED;
      // A failed download is acceptable when allocations fail, but a reported success must match
      // the image in both length and hash.
      if (ok && (s.length != static_cast<int64_t>(bytes.size()) || s.hash != fnv1a(bytes.data(), bytes.size())))
        return which + "succeeded with " + std::to_string(s.length) + " bytes that are not the image's " +
               std::to_string(bytes.size());
      if (whole && !ok) return which + "failed";
      // The first fetch starts with empty caches, so only the second and third have to come from
      // one.
      if (whole && i > 0 && !s.fromCache) return which + "not from a cache";
    }
    return "";
  }

 private:
  glinto::test::TempDir dir_{"glinto-alloc-cache"};
  std::string path_;
  Seen seen_[3];
  bool queued_[3] = {};
};

TEST(Client, PhotoThroughBothCaches) {
  GLINTO_REQUIRE_SERVICE();
  PhotoScenario scenario;
  expect_sound(scenario, "photo download through both caches");
}

// Globals, because the login completion has no user data argument to carry a pointer. A
// loginSuccess of -1 means that no completion has run.
std::atomic<int> logins{0}, loginSuccess{-1};
void login_done(glintoEnv *, int32_t success) noexcept {
  // Stored before the counter goes up, since the waiting thread goes on as soon as logins is no
  // longer 0.
  loginSuccess = success;
  logins++;
}

class LoginScenario : public Scenario {
 public:
  void prepare() override {
    logins = 0;
    loginSuccess = -1;
    const auto &user = service()->user();
    account_ = user.account;
    password_ = user.password;
    token_ = user.token;
    secret_ = user.token_secret;
  }
  void act() override {
    queued_ = false;
    glintoEnv *env = started_env(false);
    // loginSuccess is still -1 on this path, so check ignores any stored_ flags left from an
    // earlier run.
    if (!env) return;
    queued_ = glintoEnv_login(env, account_.c_str(), password_.c_str(), login_done) != nullptr;
    if (queued_) {
      // Polls for at most 20 seconds, so a completion that never comes shows up as a count of 0 in
      // check instead of hanging the test.
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (logins.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    glintoEnv_stop(env);
    // The getters return pointers to strings the environment holds, so they are compared before
    // the lock is given up.
    glintoEnv_lock(env);
    const char *token = glintoEnv_getToken(env), *secret = glintoEnv_getTokenSecret(env);
    stored_ = token && secret && token_ == token && secret_ == secret;
    // One of the two is enough here, so that a half-stored login is noticed as well.
    stored_any_ = token || secret;
    glintoEnv_unlock(env);
    glintoEnv_release(env);
  }
  std::string check(bool whole) override {
    int calls = logins.load();
    if (calls != (queued_ ? 1 : 0)) return "the login completion ran " + std::to_string(calls) + " times";
    // Success requires both token and secret to equal the service's values, and failure requires
    // both to be absent. A login that was refused at the start leaves loginSuccess at -1 and meets
    // neither condition.
    if (loginSuccess == 1 && !stored_) return "a login reported as done without the user's token stored";
    if (loginSuccess == 0 && stored_any_) return "a failed login left a token";
    if (whole && loginSuccess != 1) return "no login";
    return "";
  }

 private:
  std::string account_, password_, token_, secret_;
  bool queued_ = false, stored_ = false, stored_any_ = false;
};

TEST(Client, LoginChain) {
  GLINTO_REQUIRE_SERVICE();
  LoginScenario scenario;
  expect_sound(scenario, "login chain");
}

}  // namespace
}  // namespace glinto::alloc
