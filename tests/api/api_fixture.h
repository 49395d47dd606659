// Request builders against the local photo service: a started environment signed as the test
// consumer and a user (alice unless told otherwise), a way to run one builder to completion and
// read what the service logged of it, and a table row that checks a builder's whole wire.
//
//   TEST_F(ApiTest, Search) {
//     Sent s = run(GLINTO_CALL(glintoSearch, "fox", 0, -5));   // signed: parameters in name order
//     EXPECT_EQ(s.value("page"), "1");
//     EXPECT_EQ(run(GLINTO_CALL(glintoSearch, "fox", 0, -5), unsigned_env()).names()[0], "page");
//     glintoPhotoList *list = glintoParsePhotoList(s.reply.get());
//   }
//
//   const ApiRow rows[] = {{"search clamps", GLINTO_CALL(glintoSearch, nullptr, 0, -5), "glinto.photos.search",
//                           {{"page", "1"}, {"per_page", "1"}, {"extras", kExtras}, {"text", ""}}}};
//   for (const ApiRow &row : rows) expect_row(row);
//
// A row runs unsigned first (signing sorts the list, so only then does the arrival order show the
// order the builder added), then signed as the consumer and the user.
// ctest runs every test in a process of its own, with a service of its own; rows of one test share
// the service and see each other's changes.
#pragma once

#include <glinto/glinto.h>

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/photoservice.h"
#include "common/wait.h"
#include "http/request.h"
#include "support/owned.h"

// A builder call with everything but the environment, callback and user data bound:
// GLINTO_CALL(glintoSearch, "fox", 1, 10).
#define GLINTO_CALL(builder, ...)                                                               \
  ::glinto::test::Builder([=](glintoEnv *env_, glintoUserCallback callback_, void *userData_) { \
    return builder(env_ __VA_OPT__(, ) __VA_ARGS__, callback_, userData_);                      \
  })

namespace glinto::test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The list extras every photo-list builder sends, as the service expects them written.
inline const std::string kExtras =
    "icon_urls_deep,icon_urls,media,url_m,url_l,url_t,original_format,secret_h,secret_k,description,"
    "date_upload,isfavorite,visibility,can_share,can_download,safety_level,video_duration,title_at_mention,"
    "content_type,geo,sharing";

// Parsed people, released with their type's release function.
using PersonPtr = Owned<&glintoPerson_release>;
using PersonListPtr = Owned<&glintoPersonList_release>;

// Members, a group and a photoset of the service's dataset (tools/photoservice/catalogue/dataset.py).
inline constexpr const char *kAlice = "10000001@N01";
inline constexpr const char *kBob = "10000002@N01";
inline constexpr const char *kCarol = "10000003@N01";
inline constexpr const char *kDave = "10000004@N01";
inline constexpr const char *kErin = "10000005@N01";
inline constexpr const char *kStreet = "20000001@N02";       // public, rules; carol admin, alice and bob members
inline constexpr const char *kFamily = "72157000000000002";  // alice's: 5005 public, 5010 family only

// A table row's check of the parsed reply.
using Check = std::function<void(const json_t *)>;
using Ids = std::vector<std::string>;

inline std::string text(const char *value) { return value ? value : "(null)"; }

inline const Check kStatusOk = [](const json_t *reply) { EXPECT_EQ(text(glintoGetResultStat(reply)), "ok"); };

using Builder = std::function<httprequest *(glintoEnv *, glintoUserCallback, void *)>;

// How a call reached the service.
enum class Wire { get, form_post };

// One builder call, run to completion.
struct Sent {
  bool queued = false;     // the builder returned a request
  bool completed = false;  // its callback ran
  int status = -1, code = -1;
  int32_t lowSpeedTime = -1;  // of the request, in seconds
  JsonPtr reply;              // the decoded reply, null when there was none
  JsonPtr entry;              // the service's log entry, null when nothing arrived
  Pairs all;                  // every pair as it arrived, in order
  Pairs params;               // the method's own: all but method, format, nojsoncallback, oauth_*
  std::string method;         // the "method" pair
  std::string http;           // "GET" or "POST"
  bool in_query = false;      // the method's parameters travelled in the query string
  bool multipart = false;     // the body was multipart/form-data
  bool accepted = false;      // signature verified for consumer and user, and "stat" "ok"

  std::optional<std::string> value(std::string_view name) const {
    for (const auto &[k, v] : params)
      if (k == name) return v;
    return std::nullopt;
  }
  bool has(std::string_view name) const { return value(name).has_value(); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto &p : params) out.push_back(p.first);
    return out;
  }
};

// A table row: the call, what the service must see, and a check of the parsed reply.
struct ApiRow {
  std::string label;
  Builder call;
  std::string method;  // e.g. "glinto.photos.search"
  Pairs params;        // exactly these, in this order
  Wire wire = Wire::get;
  int32_t lowSpeedTime = 15;
  std::function<void(const json_t *reply)> check = {};
  bool accepted = true;  // false: the service is expected to answer "stat" "fail" (the wire still counts)
};

inline std::string dump(const json_t *json) {
  if (!json) return "(none)";
  char *text = json_dumps(json, JSON_COMPACT);
  std::string out = text ? text : "(unprintable)";
  free(text);
  return out;
}

inline std::string pairs_text(const Pairs &pairs) {
  std::string out;
  for (const auto &[k, v] : pairs) out += k + "=" + (v.size() > 60 ? v.substr(0, 57) + "..." : v) + " ";
  return out;
}

class ApiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service_ = std::make_unique<PhotoService>(); }
  static void TearDownTestSuite() { service_.reset(); }

  void SetUp() override {
    GLINTO_REQUIRE_SERVER(*service_);
    ASSERT_EQ(httpsettings_init(), 0);
    ASSERT_EQ(httpsettings_set_cabundle(service_->ca_file().c_str()), 0);
    ASSERT_EQ(glintoPhoto_setStaticHost(service_->url("static").c_str()), 0);
    env_ = make_env();
    ASSERT_NE(env_, nullptr);
    glintoEnv_lock(env_);
    glintoEnv_setApplication(env_, service_->consumer().key.c_str(), service_->consumer().secret.c_str());
    glintoEnv_unlock(env_);
    login_as("alice");
    unsigned_env_ = make_env();
    ASSERT_NE(unsigned_env_, nullptr);
  }

  void TearDown() override {
    for (glintoEnv **e : {&env_, &unsigned_env_}) {
      if (!*e) continue;
      glintoEnv_stop(*e);
      glintoEnv_release(*e);
      *e = nullptr;
    }
    glintoPhoto_setStaticHost(nullptr);
  }

  // Signs later calls with that user's token.
  void login_as(std::string_view username) {
    const PhotoService::User &u = service_->user(username);
    glintoEnv_lock(env_);
    glintoEnv_setToken(env_, u.token.c_str(), u.token_secret.c_str());
    glintoEnv_unlock(env_);
  }

  // Signed as the consumer and the logged-in user.
  glintoEnv *env() const { return env_; }
  // Without credentials: signing sorts the parameters, so only an unsigned call shows the
  // order in which a builder added them.
  glintoEnv *unsigned_env() const { return unsigned_env_; }
  static PhotoService &service() { return *service_; }

  // Runs the builder and waits for its callback and for the service's log entry.
  Sent run(const Builder &builder, glintoEnv *through = nullptr,
           std::chrono::seconds timeout = std::chrono::seconds(20)) {
    Sent sent;
    Waiter waiter;
    const int64_t since = service_->last_seq();
    httprequest *request = builder(through ? through : env_, &Waiter::callback, &waiter);
    sent.queued = request != nullptr;
    if (!request) return sent;
    {
      std::unique_lock lock(waiter.mutex);
      sent.completed = waiter.cv.wait_for(lock, timeout, [&] { return waiter.done; });
      if (!sent.completed) return sent;
      sent.status = waiter.status;
      sent.code = waiter.code;
      sent.lowSpeedTime = waiter.lowSpeedTime;
      sent.reply = std::move(waiter.reply);
    }
    // The service may log a call just after it answered it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      JsonPtr log = service_->requests(since, "/services/rest");
      if (json_array_size(log.get()) > 0 || std::chrono::steady_clock::now() > deadline) {
        EXPECT_LE(json_array_size(log.get()), 1u) << "more than one request arrived";
        if (json_array_size(log.get()) > 0) read_entry(json_array_get(log.get(), 0), sent);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return sent;
  }

  // The builder refuses: null, and nothing reaches the service. A builder queues inside the
  // call, so a request it queued is still in one of the environment's pools when it returns
  // (or has completed, and then its callback has run): no wait shows more than that.
  void expect_refused(const Builder &builder, const std::string &label = {}) {
    ASSERT_TRUE(wait_until([&] { return pools_empty(env_); }, std::chrono::seconds(5)))
        << label << ": an earlier request is still in the pools";
    const int64_t since = service_->last_seq();
    Waiter waiter;
    EXPECT_EQ(builder(env_, &Waiter::callback, &waiter), nullptr) << label;
    if (!pools_empty(env_)) {
      ADD_FAILURE() << label << ": a request was queued";
      // Its callback must not outlive the waiter.
      wait_until([&] { return waiter.is_done(); }, std::chrono::seconds(30));
    }
    JsonPtr log = service_->requests(since, "/services/rest");
    EXPECT_EQ(json_array_size(log.get()), 0u) << label << ": something was sent";
    EXPECT_FALSE(waiter.is_done()) << label << ": the callback ran";
  }

  // Runs the row twice: unsigned for the order in which the builder added its parameters, then
  // signed for the service's acceptance and the parsed reply.
  void expect_row(const ApiRow &row) {
    SCOPED_TRACE(row.label);
    Sent order = run(row.call, unsigned_env_);
    if (expect_wire(row, order)) {
      EXPECT_EQ(order.params, row.params)
          << "sent:   " << pairs_text(order.params) << "\nwanted: " << pairs_text(row.params);
    }
    Sent s = run(row.call);
    if (!expect_wire(row, s)) return;
    // Signed, the list goes out in name order; compare as sets of pairs.
    Pairs sent = s.params, wanted = row.params;
    std::stable_sort(sent.begin(), sent.end());
    std::stable_sort(wanted.begin(), wanted.end());
    EXPECT_EQ(sent, wanted) << "signed: " << pairs_text(s.params);
    if (row.accepted) {
      EXPECT_EQ(s.code, 200);
      EXPECT_TRUE(s.accepted) << "the service did not accept the call: " << dump(s.reply.get());
    } else {
      EXPECT_FALSE(s.accepted) << "the service accepted the call";
    }
    if (row.check && s.reply) row.check(s.reply.get());
  }

 protected:
  // The method, the HTTP method and placement, and the time-out of one run of the row.
  bool expect_wire(const ApiRow &row, const Sent &s) {
    EXPECT_TRUE(s.queued) << "the builder refused";
    EXPECT_TRUE(s.completed) << "no completion";
    if (!s.entry) {
      ADD_FAILURE() << "nothing reached the service";
      return false;
    }
    EXPECT_EQ(s.method, row.method);
    if (row.wire == Wire::get) {
      EXPECT_EQ(s.http, "GET");
      EXPECT_TRUE(s.in_query) << "parameters outside the query string";
    } else {
      EXPECT_EQ(s.http, "POST");
      EXPECT_TRUE(s.multipart) << "not a multipart form";
      EXPECT_FALSE(s.in_query) << "parameters in the query string";
    }
    EXPECT_EQ(s.lowSpeedTime, row.lowSpeedTime);
    return true;
  }

  // Nothing queued, looked up or running in any pool of the environment.
  static bool pools_empty(glintoEnv *e) {
    for (httppool *pool : {glintoEnv_getApiPool(e), glintoEnv_getUploadPool(e), glintoEnv_getPhotoPool(e)})
      if (pool && httppool_empty(pool) != 1) return false;
    return true;
  }

  static glintoEnv *make_env() {
    glintoEnv *e = glintoEnv_create();
    if (!e) return nullptr;
    glintoEnv_lock(e);
    glintoEnv_setApiEndpoint(e, service_->url("rest").c_str());
    glintoEnv_unlock(e);
    if (glintoEnv_start(e) != 0) {
      glintoEnv_release(e);
      return nullptr;
    }
    return e;
  }

 private:
  struct Waiter {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    int status = -1, code = -1;
    int32_t lowSpeedTime = -1;
    JsonPtr reply;

    bool is_done() {
      std::lock_guard lock(mutex);
      return done;
    }
    static int32_t callback(glintoEnv *, httprequest *request, json_t *json, void *userData) {
      auto *self = static_cast<Waiter *>(userData);
      std::lock_guard lock(self->mutex);
      self->status = httprequest_status(request);
      self->code = httprequest_getcode(request);
      self->lowSpeedTime = request->lowSpeedTime;
      // A copy of our own: jansson reference counts are not safe to share across threads.
      if (json) self->reply.reset(json_deep_copy(json));
      self->done = true;
      self->cv.notify_all();
      return 0;
    }
  };

  static std::string member(const json_t *object, const char *name) {
    const char *text = json_string_value(json_object_get(object, name));
    return text ? text : "";
  }

  static void read_entry(json_t *entry, Sent &sent) {
    sent.entry.reset(json_incref(entry));
    size_t i;
    json_t *pair;
    json_array_foreach(json_object_get(entry, "params"), i, pair) {
      const char *k = json_string_value(json_array_get(pair, 0));
      const char *v = json_string_value(json_array_get(pair, 1));
      std::string name = k ? k : "", value = v ? v : "";
      sent.all.emplace_back(name, value);
      if (name == "method") sent.method = value;
      if (name == "method" || name == "format" || name == "nojsoncallback" || name.rfind("oauth_", 0) == 0) continue;
      sent.params.emplace_back(std::move(name), std::move(value));
    }
    sent.http = member(entry, "method");
    const std::string query = member(entry, "query");
    sent.in_query = query.find("method=") != std::string::npos;
    json_t *header;
    json_array_foreach(json_object_get(entry, "headers"), i, header) {
      const char *k = json_string_value(json_array_get(header, 0));
      const char *v = json_string_value(json_array_get(header, 1));
      if (k && v && strcasecmp(k, "Content-Type") == 0 && strncasecmp(v, "multipart/form-data", 19) == 0)
        sent.multipart = true;
    }
    sent.accepted = json_is_string(json_object_get(entry, "consumer")) &&
                    json_is_string(json_object_get(entry, "user")) && member(entry, "stat") == "ok";
  }

  static inline std::unique_ptr<PhotoService> service_;
  glintoEnv *env_ = nullptr;
  glintoEnv *unsigned_env_ = nullptr;
};

}  // namespace glinto::test
