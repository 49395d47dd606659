// Uploads against the local photo service: a started environment signed as the test consumer and
// its first user, completions recorded by their request, the library's log captured, and what the
// service stored and logged read back through its control endpoints.
//
//   TEST_F(UploadTest, Whatever) {
//     httprequest *r = glintoUploadFile(env(), 0, path.c_str(), ..., record, &recorder_);
//     Done d = recorder_.wait(r);
//     EXPECT_EQ(stored_bytes(photo_id(d.body)), read_file(path));
//   }
#pragma once

#include <glinto/glinto.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/log_capture.h"
#include "common/photoservice.h"
#include "common/tempdir.h"

namespace glinto::test {

// What a user callback saw of its request.
struct Done {
  int status = -1;
  int code = -1;
  std::string body;
  bool had_json = false;
  int low_speed_time = -1;
  std::string url;
  std::vector<std::string> header_lines;  // the response's, when collected
};

class Recorder {
 public:
  // A glintoUserCallback; userData is the recorder.
  static int32_t callback(glintoEnv *env, httprequest *request, json_t *json, void *userData);
  // The completion of request, waiting for it up to timeout; status -1 when it never came.
  Done wait(const httprequest *request, std::chrono::milliseconds timeout = std::chrono::seconds(60));

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<const httprequest *, Done> done_;
};

// Every line the library logs while it lives.
using Pairs = std::vector<std::pair<std::string, std::string>>;

class UploadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  glintoEnv *env() const { return env_; }
  const PhotoService &service() const { return *service_; }
  // Drops the user's token: uploads then go out signed by nobody.
  void forget_token();

  // The photo id of a form upload's reply, empty when it has none.
  static std::string photo_id(const std::string &reply);
  static std::string ticket_id(const std::string &reply);
  // The bytes the service stored for a photo (nullopt when it has none).
  std::optional<std::string> stored_bytes(const std::string &photo_id) const;
  std::optional<std::string> buddy_icon(const std::string &nsid) const;
  // The requests the service logged after since whose path starts with prefix.
  std::vector<JsonPtr> logged(int64_t since, const std::string &prefix) const;
  static Pairs params_of(const json_t *entry);
  static std::optional<std::string> value_of(const Pairs &pairs, const std::string &name);
  static std::optional<std::string> header_of(const json_t *entry, const std::string &name);

  Recorder recorder_;
  LogCapture log_;
  TempDir dir_{"glinto-upload-test"};

 private:
  static std::unique_ptr<PhotoService> service_;
  glintoEnv *env_ = nullptr;
};

}  // namespace glinto::test
