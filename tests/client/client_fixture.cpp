#include "client/client_fixture.h"

#include <thread>

#include "http/request.h"

namespace glinto::test {

std::string drive_name(const ::testing::TestParamInfo<Drive> &info) {
  return info.param == Drive::started ? "Started" : "Stepped";
}

Env::Env(Drive drive) : env_(glintoEnv_create()), drive_(drive) {
  if (env_ && drive_ == Drive::started) {
    EXPECT_EQ(glintoEnv_start(env_), 0);
  }
}

Env::~Env() { release(); }

void Env::release() {
  if (!env_) return;
  if (drive_ == Drive::started) glintoEnv_stop(env_);
  glintoEnv_release(env_);
  env_ = nullptr;
}

void Env::point_at(const PhotoService &service) {
  ASSERT_EQ(httpsettings_init(), 0);
  ASSERT_EQ(httpsettings_set_cabundle(service.ca_file().c_str()), 0);
  glintoEnv_lock(env_);
  glintoEnv_setApiEndpoint(env_, service.url("rest").c_str());
  glintoEnv_setUploadEndpoint(env_, service.url("upload").c_str());
  glintoEnv_setAutoUploadEndpoint(env_, service.url("auto_upload").c_str());
  glintoEnv_setResumableUploadEndpoint(env_, service.url("resumable_upload").c_str());
  glintoEnv_setLoginHost(env_, service.login_host().c_str());
  glintoEnv_setSecureHost(env_, service.secure_host().c_str());
  glintoEnv_unlock(env_);
}

void Env::set_application(const std::string &key, const std::string &secret) {
  glintoEnv_lock(env_);
  glintoEnv_setApplication(env_, key.c_str(), secret.c_str());
  glintoEnv_unlock(env_);
}

void Env::set_token(const char *token, const char *secret) {
  glintoEnv_lock(env_);
  glintoEnv_setToken(env_, token, secret);
  glintoEnv_unlock(env_);
}

bool Env::run_until(const std::function<bool()> &done, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (drive_ == Drive::stepped && glintoEnv_step(env_, 10) > 0) continue;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

int32_t Recorder::callback(glintoEnv *, httprequest *request, json_t *json, void *userData) {
  auto *self = static_cast<Recorder *>(userData);
  Completion c;
  c.status = httprequest_status(request);
  c.code = httprequest_getcode(request);
  int32_t length = 0;
  const char *body = httprequest_getcontent(request, &length);
  if (body) c.body.assign(body, static_cast<size_t>(length));
  c.has_json = json != nullptr;
  // A copy of its own: the reply's reference count belongs to the looper thread.
  if (json) c.json.reset(json_deep_copy(json));
  c.request = request;
  c.lowSpeedTime = static_cast<uint32_t>(request->lowSpeedTime);
  c.pool = request->pool;
  std::lock_guard lock(self->mutex_);
  self->done_.push_back(std::move(c));
  return 0;
}

size_t Recorder::count() const {
  std::lock_guard lock(mutex_);
  return done_.size();
}

std::vector<Completion> Recorder::take() const {
  std::lock_guard lock(mutex_);
  std::vector<Completion> copy;
  for (const Completion &c : done_) {
    Completion d;
    d.status = c.status;
    d.code = c.code;
    d.body = c.body;
    d.has_json = c.has_json;
    if (c.json) d.json.reset(json_incref(c.json.get()));
    d.request = c.request;
    d.lowSpeedTime = c.lowSpeedTime;
    d.pool = c.pool;
    copy.push_back(std::move(d));
  }
  return copy;
}

Completion Recorder::at(size_t index) const {
  auto all = take();
  return index < all.size() ? std::move(all[index]) : Completion{};
}

ParamsPtr make_params(const std::vector<std::pair<std::string, std::string>> &pairs) {
  ParamsPtr list(urlparams_create());
  for (const auto &[name, value] : pairs) urlparams_add(list.get(), name.c_str(), value.c_str());
  return list;
}

std::vector<std::pair<std::string, std::string>> logged_params(const json_t *entry) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t i;
  json_t *pair;
  json_array_foreach(json_object_get(entry, "params"), i, pair) {
    const char *name = json_string_value(json_array_get(pair, 0));
    const char *value = json_string_value(json_array_get(pair, 1));
    out.emplace_back(name ? name : "", value ? value : "");
  }
  return out;
}

std::vector<std::string> logged_names(const json_t *entry) {
  std::vector<std::string> names;
  for (const auto &p : logged_params(entry)) names.push_back(p.first);
  return names;
}

std::vector<JsonPtr> logged_calls(const PhotoService &service, int64_t since, const std::string &method) {
  std::vector<JsonPtr> found;
  JsonPtr log = service.requests(since, "/services/rest");
  size_t i;
  json_t *entry;
  json_array_foreach(log.get(), i, entry) {
    for (const auto &p : logged_params(entry))
      if (p.first == "method" && p.second == method) {
        found.emplace_back(json_incref(entry));
        break;
      }
  }
  return found;
}

}  // namespace glinto::test
