// Environments pointed at the local photo service, a recorder of user callbacks, and a capture of
// the library's log, for the client tests.
#pragma once

#include <glinto/glinto.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/log_capture.h"
#include "common/photoservice.h"
#include "support/owned.h"

namespace glinto::test {

// How a test drives its environment: the looper thread, or glintoEnv_step on the test's thread.
enum class Drive { started, stepped };
std::string drive_name(const ::testing::TestParamInfo<Drive> &info);

// An environment that owns its looper's running state: stopped, then released.
class Env {
 public:
  explicit Env(Drive drive = Drive::stepped);
  ~Env();
  Env(const Env &) = delete;
  Env &operator=(const Env &) = delete;
  glintoEnv *get() const { return env_; }
  Drive drive() const { return drive_; }
  // Every endpoint and both login hosts at the service; its CA for verification.
  void point_at(const PhotoService &service);
  void set_application(const std::string &key, const std::string &secret);
  void set_token(const char *token, const char *secret);
  // Drives (stepped) or waits (started) until done() is true or the timeout passes.
  bool run_until(const std::function<bool()> &done, std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Releases the environment now (stopping its looper first).
  void release();

 private:
  glintoEnv *env_ = nullptr;
  Drive drive_;
};

// What a user callback saw of its request.
struct Completion {
  int status = -1;
  int code = -1;
  std::string body;
  bool has_json = false;
  JsonPtr json;
  const httprequest *request = nullptr;
  uint32_t lowSpeedTime = 0;       // the request's low-speed time, read from its record
  const httppool *pool = nullptr;  // the pool that ran it
};

class Recorder {
 public:
  static int32_t callback(glintoEnv *env, httprequest *request, json_t *json, void *userData);
  size_t count() const;
  std::vector<Completion> take() const;
  Completion at(size_t index) const;

 private:
  mutable std::mutex mutex_;
  std::vector<Completion> done_;
};

// A list built from pairs, owned.
using ParamsPtr = glinto::Owned<&urlparams_release>;
ParamsPtr make_params(const std::vector<std::pair<std::string, std::string>> &pairs);

// The [[name, value], ...] list of a logged request.
std::vector<std::pair<std::string, std::string>> logged_params(const json_t *entry);
std::vector<std::string> logged_names(const json_t *entry);
// The entries of the log since seq whose "params" hold method=name.
std::vector<JsonPtr> logged_calls(const PhotoService &service, int64_t since, const std::string &method);

}  // namespace glinto::test
