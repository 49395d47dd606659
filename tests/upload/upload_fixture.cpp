/*
 * Runs the upload tests' environment against a local service and collects what both sides saw. One
 * service lives for the whole suite, while each test gets its own environment, configured under
 * its lock and then started. Completions pass from the library's callback to the waiting test
 * through a map keyed by request pointer, guarded by a mutex. What the service stored is fetched
 * over loopback HTTP, and its request log comes from the service object, so results can be checked
 * apart from the library's own report.
 */
#include "upload/upload_fixture.h"

#include <strings.h>

#include "common/net.h"
#include "http/request.h"

namespace glinto::test {

std::unique_ptr<PhotoService> UploadTest::service_;

// Copies out all that a test may look at, because the request does not outlive its callback. The
// copying is done before the lock is taken, which then covers just the map.
int32_t Recorder::callback(glintoEnv *, httprequest *request, json_t *json, void *userData) {
  auto *self = static_cast<Recorder *>(userData);
  Done d;
  d.status = httprequest_status(request);
  d.code = httprequest_getcode(request);
  int32_t length = 0;
  const char *body = httprequest_getcontent(request, &length);
  // Assigned by length, so a zero byte in the body does not cut it short.
  if (body) d.body.assign(body, static_cast<size_t>(length));
  d.had_json = json != nullptr;
  d.low_speed_time = request->lowSpeedTime;
  if (const char *url = httprequest_geturl(request)) d.url = url;
  for (int32_t i = 0; const char *line = httprequest_getresponseheaderline(request, i); i++)
    d.header_lines.push_back(line);
  std::lock_guard lock(self->mutex_);
  self->done_[request] = std::move(d);
  // Wakes all waiters, since each waits for its own request and checks the map again.
  self->changed_.notify_all();
  return 0;
}

Done Recorder::wait(const httprequest *request, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The condition is tested before sleeping, so a callback that ran before wait() was called is
  // not missed.
  if (!changed_.wait_for(lock, timeout, [&] { return done_.count(request) > 0; })) return Done{};
  // Requests are freed after their callback: the same address may come back for a later one.
  Done d = std::move(done_[request]);
  done_.erase(request);
  return d;
}

void UploadTest::SetUpTestSuite() { service_ = std::make_unique<PhotoService>(); }
void UploadTest::TearDownTestSuite() { service_.reset(); }

void UploadTest::SetUp() {
  GLINTO_REQUIRE_SERVER(*service_);
  ASSERT_TRUE(dir_.ok());
  ASSERT_EQ(httpsettings_init(), 0);
  ASSERT_EQ(httpsettings_set_cabundle(service_->ca_file().c_str()), 0);
  env_ = glintoEnv_create();
  ASSERT_NE(env_, nullptr);
  // The setters run as one group under the environment's lock, and all of them before the start
  // below.
  glintoEnv_lock(env_);
  glintoEnv_setApiEndpoint(env_, service_->url("rest").c_str());
  glintoEnv_setUploadEndpoint(env_, service_->url("upload").c_str());
  glintoEnv_setAutoUploadEndpoint(env_, service_->url("auto_upload").c_str());
  glintoEnv_setResumableUploadEndpoint(env_, service_->url("resumable_upload").c_str());
  glintoEnv_setApplication(env_, service_->consumer().key.c_str(), service_->consumer().secret.c_str());
  glintoEnv_setToken(env_, service_->user().token.c_str(), service_->user().token_secret.c_str());
  glintoEnv_unlock(env_);
  ASSERT_EQ(glintoEnv_start(env_), 0);
}

void UploadTest::TearDown() {
  // TearDown also runs after an ASSERT in SetUp failed, when there may be no environment yet.
  if (env_) {
    glintoEnv_stop(env_);
    glintoEnv_release(env_);
    env_ = nullptr;
  }
}

void UploadTest::forget_token() {
  // The environment is already running here, so the change needs the lock.
  glintoEnv_lock(env_);
  glintoEnv_setToken(env_, nullptr, nullptr);
  glintoEnv_unlock(env_);
}

namespace {

// The text of the first <name ...>text</name> of an XML reply.
std::string element_text(const std::string &reply, const std::string &name) {
  size_t open = reply.find("<" + name);
  if (open == std::string::npos) return {};
  // Text begins after the tag's closing bracket, which skips attributes: <photoid
  // duplicate="1">77</photoid> gives 77.
  size_t text = reply.find('>', open);
  size_t close = reply.find("</" + name + ">", open);
  // Without the last test, a closing tag found before the bracket would make the length below wrap
  // around.
  if (text == std::string::npos || close == std::string::npos || close < text) return {};
  return reply.substr(text + 1, close - text - 1);
}

std::optional<std::string> control_get(uint16_t port, const std::string &target) {
  HttpReply reply = loopback_http(port, "GET", target, {}, std::chrono::seconds(60));
  if (reply.status != 200) return std::nullopt;
  return reply.body;
}

}  // namespace

std::string UploadTest::photo_id(const std::string &reply) { return element_text(reply, "photoid"); }
std::string UploadTest::ticket_id(const std::string &reply) { return element_text(reply, "ticketid"); }

std::optional<std::string> UploadTest::stored_bytes(const std::string &id) const {
  // An empty id would otherwise ask for the bare uploads path.
  if (id.empty()) return std::nullopt;
  return control_get(service_->http_port(), "/_test/uploads/" + id);
}

std::optional<std::string> UploadTest::buddy_icon(const std::string &nsid) const {
  std::string encoded;
  // Just the @ is escaped: 12@N00 becomes 12%40N00.
  for (char c : nsid) encoded += c == '@' ? std::string("%40") : std::string(1, c);
  return control_get(service_->http_port(), "/_test/buddyicon/" + encoded);
}

std::vector<JsonPtr> UploadTest::logged(int64_t since, const std::string &prefix) const {
  std::vector<JsonPtr> out;
  JsonPtr log = service_->requests(since, prefix);
  size_t i;
  json_t *entry;
  // The entries belong to the log array, so each takes a reference to outlive it.
  json_array_foreach(log.get(), i, entry) out.emplace_back(json_incref(entry));
  return out;
}

Pairs UploadTest::params_of(const json_t *entry) {
  Pairs out;
  size_t i;
  json_t *pair;
  json_array_foreach(json_object_get(entry, "params"), i, pair) {
    const char *k = json_string_value(json_array_get(pair, 0));
    const char *v = json_string_value(json_array_get(pair, 1));
    out.emplace_back(k ? k : "", v ? v : "");
  }
  return out;
}

std::optional<std::string> UploadTest::value_of(const Pairs &pairs, const std::string &name) {
  for (const auto &[k, v] : pairs)
    if (k == name) return v;
  return std::nullopt;
}

std::optional<std::string> UploadTest::header_of(const json_t *entry, const std::string &name) {
  size_t i;
  json_t *pair;
  json_array_foreach(json_object_get(entry, "headers"), i, pair) {
    const char *k = json_string_value(json_array_get(pair, 0));
    const char *v = json_string_value(json_array_get(pair, 1));
    // Header names match in any case. A header without a string value gives empty text, which
    // stays distinct from nullopt for an absent one.
    if (k && strcasecmp(k, name.c_str()) == 0) return std::string(v ? v : "");
  }
  return std::nullopt;
}

}  // namespace glinto::test
