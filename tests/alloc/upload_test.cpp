// Uploads while allocations fail: a form upload, and a resumable start with one range of
// an upload started beforehand. Each completes exactly once; one the service accepted was
// signed for the user, and one it refused for its signature is a fault.
#include <glinto/glinto.h>

#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "alloc/report.h"
#include "alloc/seam.h"
#include "alloc/service.h"
#include "common/tempdir.h"
#include "support/owned.h"

namespace glinto::alloc {
namespace {

// detail: 1 when the reply says ok, 0 when it says anything else.
int32_t record_reply(glintoEnv *, httprequest *request, json_t *json, void *userData) noexcept {
  // Same order as in Seen::callback: detail is stored before calls goes up, or a waiter could
  // judge the run on the old value.
  auto *seen = static_cast<Seen *>(userData);
  seen->record(request, json);
  // Replies come either with stat as an attribute or as JSON; the JSON text is matched with
  // exactly one space after the colon.
  seen->detail = body_has(request, "stat=\"ok\"") || body_has(request, "\"stat\": \"ok\"") ? 1 : 0;
  seen->calls++;
  return 0;
}

// A request that was never queued must not call back, and a queued one must do so once: 0 or 2
// calls for a queued upload are both faults. A request that failed for lack of memory is fine in a
// run with failures, but the whole run must end with 200 and "ok". The 401 is tested ahead of that
// to give it its own message.
std::string judge(const Seen &seen, bool queued, bool whole, const char *what) {
  int calls = seen.calls.load();
  if (calls != (queued ? 1 : 0)) return std::string(what) + " completed " + std::to_string(calls) + " times";
  if (seen.code == 401) return std::string(what) + ": the service refused the signature";
  bool ok = seen.status == HTTPREQUEST_STATUS_SUCCEEDED && seen.code == 200;
  if (ok && seen.detail != 1) return std::string(what) + ": the service answered 200 without \"ok\"";
  if (whole && !(ok && seen.detail == 1)) return std::string(what) + ": failed";
  return "";
}

class Uploads : public ::testing::Test {
 protected:
  // The first call to service() starts it and fetches the photo, here, before a walk has armed
  // anything. A failure in SetUp keeps the test body from running.
  void SetUp() override {
    if (!service()) FAIL() << service_error();
    ASSERT_TRUE(dir_.write("photo.jpg", photo_bytes()));
  }
  std::string file() const { return dir_.file("photo.jpg"); }
  glinto::test::TempDir dir_{"glinto-alloc-upload"};
};

// The environment is created, started, stopped and released inside act(), so the allocations of
// its whole life are among those that fail, not just the upload's.
class FormScenario : public Scenario {
 public:
  explicit FormScenario(std::string path) : path_(std::move(path)) {}
  void prepare() override { seen_.reset(); }
  void act() override {
    // Cleared first because started_env() may give null; check() then expects no completion
    // instead of reading the last run's answer.
    queued_ = false;
    glintoEnv *env = started_env(true);
    if (!env) return;
    queued_ = glintoUploadFile(env, 0, path_.c_str(), "photo.jpg", "a title", "one two", 0, 0, 0, 1, 0, 0, 0, -1,
                               record_reply, &seen_) != nullptr;
    // The result is not needed: a completion that never came leaves calls at 0, which judge()
    // reports. seen_ is a member, so it is still there for a callback that comes as late as the
    // release.
    if (queued_) wait_calls(seen_, 1);
    glintoEnv_stop(env);
    glintoEnv_release(env);
  }
  std::string check(bool whole) override { return judge(seen_, queued_, whole, "the form upload"); }

 private:
  std::string path_;
  Seen seen_;
  bool queued_ = false;
};

// Not marked cheap, as it uses the network: a sample is walked unless --full is given.
TEST_F(Uploads, FormUpload) {
  FormScenario scenario(file());
  expect_sound(scenario, "form upload");
}

// The id and transfer URL of a resumable start's reply, read unarmed.
struct Started {
  // An empty id means no answer yet; "-" means an answer without that field.
  std::string id, url;
};
// The jansson getters return null when given null, so a missing body, a parse error and an absent
// key all end as "-", and the waiting loop stops.
int32_t keep_start(glintoEnv *, httprequest *request, json_t *, void *userData) noexcept {
  auto *out = static_cast<Started *>(userData);
  int32_t n = 0;
  const char *body = httprequest_getcontent(request, &n);
  glinto::OwnedJson reply(body ? json_loadb(body, static_cast<size_t>(n), 0, nullptr) : nullptr);
  const json_t *upload = json_object_get(reply.get(), "upload");
  const char *id = json_string_value(json_object_get(upload, "id"));
  const char *url = json_string_value(json_object_get(upload, "url"));
  out->id = id ? id : "-";
  out->url = url ? url : "-";
  return 0;
}

// Both requests share one environment, so a failure during one can be checked for its effect on
// the other.
class RangeScenario : public Scenario {
 public:
  RangeScenario(std::string path, Started started) : path_(std::move(path)), started_(std::move(started)) {}
  void prepare() override {
    start_.reset();
    range_.reset();
  }
  void act() override {
    startQueued_ = rangeQueued_ = false;
    glintoEnv *env = started_env(true);
    if (!env) return;
    startQueued_ = glintoResumableUploadStart(env, nullptr, "photo.jpg", "a title", nullptr, 0, 0, 0, 1, -1,
                                              record_reply, &start_) != nullptr;
    // The first kilobyte of the upload started unarmed: the same range may come again.
    rangeQueued_ = glintoResumableUploadTransferFile(env, path_.c_str(), started_.url.c_str(), started_.id.c_str(), 0,
                                                     1024, -1, record_reply, &range_) != nullptr;
    // Each is waited for only if it was queued; waiting for the other would last the full timeout
    // of 20 seconds.
    if (startQueued_) wait_calls(start_, 1);
    if (rangeQueued_) wait_calls(range_, 1);
    glintoEnv_stop(env);
    glintoEnv_release(env);
  }
  std::string check(bool whole) override {
    // The range is judged only when the start shows no fault, so the message names the first of
    // the two.
    std::string fault = judge(start_, startQueued_, whole, "the resumable start");
    return fault.empty() ? judge(range_, rangeQueued_, whole, "the range") : fault;
  }

 private:
  std::string path_;
  Started started_;
  Seen start_, range_;
  bool startQueued_ = false, rangeQueued_ = false;
};

TEST_F(Uploads, ResumableStartAndRange) {
  // The scenario sends 1024 bytes from offset 0, which must lie within the file.
  ASSERT_GT(photo_bytes().size(), 1024u);
  // Declared outside the block below, so it outlives the environment whose callback writes to it.
  Started started;
  {
    glinto::Owned<&glintoEnv_release> env(glintoEnv_create());
    point_at(env.get(), true);
    ASSERT_NE(glintoResumableUploadStart(env.get(), nullptr, "photo.jpg", nullptr, nullptr, 0, 0, 0, 1, -1, keep_start,
                                         &started),
              nullptr);
    // This environment is never started, so the loop has to step it for the request to move at
    // all.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (started.id.empty() && std::chrono::steady_clock::now() < deadline)
      if (glintoEnv_step(env.get(), 10) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(started.id.empty() || started.id == "-") << "no resumable start";
  RangeScenario scenario(file(), started);
  expect_sound(scenario, "resumable start and range");
}

}  // namespace
}  // namespace glinto::alloc
