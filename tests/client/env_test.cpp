// The environment on its own: defaults, setters, settings handed to the pools, running states.
#include <glinto/glinto.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "client/client_fixture.h"
#include "common/tempdir.h"
#include "client/env.h"
#include "http/pool.h"

namespace glinto::test {
namespace {

std::string host_of(const std::string &url) {
  size_t start = url.find("://");
  if (start == std::string::npos) return {};
  start += 3;
  return url.substr(start, url.find('/', start) - start);
}

std::string path_of(const std::string &url) {
  size_t start = url.find("://");
  if (start == std::string::npos) return {};
  size_t slash = url.find('/', start + 3);
  return slash == std::string::npos ? std::string() : url.substr(slash);
}

struct EndpointCase {
  const char *name;
  int32_t (*set)(glintoEnv *, const char *);
  const char *(*get)(const glintoEnv *);
  const char *builtin;
};

const EndpointCase kEndpoints[] = {
    {"api", glintoEnv_setApiEndpoint, glintoEnv_getApiEndpoint, GLINTO_DEFAULT_API_ENDPOINT},
    {"upload", glintoEnv_setUploadEndpoint, glintoEnv_getUploadEndpoint, GLINTO_DEFAULT_UPLOAD_ENDPOINT},
    {"auto upload", glintoEnv_setAutoUploadEndpoint, glintoEnv_getAutoUploadEndpoint,
     GLINTO_DEFAULT_AUTO_UPLOAD_ENDPOINT},
    {"resumable upload", glintoEnv_setResumableUploadEndpoint, glintoEnv_getResumableUploadEndpoint,
     GLINTO_DEFAULT_RESUMABLE_UPLOAD_ENDPOINT},
    {"login host", glintoEnv_setLoginHost, glintoEnv_getLoginHost, GLINTO_DEFAULT_LOGIN_HOST},
    {"secure host", glintoEnv_setSecureHost, glintoEnv_getSecureHost, GLINTO_DEFAULT_SECURE_HOST},
};

TEST(Env, NewEnvironmentHasBuiltInEndpointsAndNoCredentials) {
  Env env;
  ASSERT_NE(env.get(), nullptr);
  glintoEnv *e = env.get();
  struct {
    const char *url, *path;
  } endpoints[] = {
      {glintoEnv_getApiEndpoint(e), "/services/rest/"},
      {glintoEnv_getUploadEndpoint(e), "/services/upload/"},
      {glintoEnv_getAutoUploadEndpoint(e), "/services/upload/"},
      {glintoEnv_getResumableUploadEndpoint(e), "/services/resumable/upload/"},
  };
  std::set<std::string> hosts;
  for (const auto &endpoint : endpoints) {
    ASSERT_NE(endpoint.url, nullptr);
    EXPECT_EQ(std::string(endpoint.url).rfind("https://", 0), 0u) << endpoint.url;
    EXPECT_EQ(path_of(endpoint.url), endpoint.path);
    hosts.insert(host_of(endpoint.url));
  }
  EXPECT_EQ(hosts.size(), 4u) << "each endpoint has a host of its own";
  EXPECT_STREQ(glintoEnv_getLoginHost(e), GLINTO_DEFAULT_LOGIN_HOST);
  EXPECT_STREQ(glintoEnv_getSecureHost(e), GLINTO_DEFAULT_SECURE_HOST);
  EXPECT_EQ(glintoEnv_getToken(e), nullptr);
  EXPECT_EQ(glintoEnv_getTokenSecret(e), nullptr);
  EXPECT_EQ(glintoEnv_getSSLverify(e), 1);

  httppool *pools[] = {glintoEnv_getApiPool(e), glintoEnv_getPhotoPool(e), glintoEnv_getUploadPool(e)};
  const int32_t limits[][2] = {{10, 5}, {20, 10}, {10, 3}};
  for (int i = 0; i < 3; i++) {
    ASSERT_NE(pools[i], nullptr);
    EXPECT_EQ(pools[i]->maxConnections, limits[i][0]) << "pool " << i;
    EXPECT_EQ(pools[i]->maxHostConnections, limits[i][1]) << "pool " << i;
    EXPECT_EQ(httppool_getpipelining(pools[i]), 0);
  }
  EXPECT_NE(pools[0], pools[1]);
  EXPECT_NE(pools[1], pools[2]);
}

TEST(Env, EndpointSettersCopyAndNullRestoresTheDefault) {
  Env env;
  for (const auto &c : kEndpoints) {
    {
      std::string url = std::string("https://127.0.0.1:1/") + c.name;
      EXPECT_EQ(c.set(env.get(), url.c_str()), 0) << c.name;
      url.assign(url.size(), 'x');  // the environment holds its own copy
    }
    EXPECT_EQ(std::string(c.get(env.get())), std::string("https://127.0.0.1:1/") + c.name);
    EXPECT_EQ(c.set(env.get(), nullptr), 0) << c.name;
    EXPECT_STREQ(c.get(env.get()), c.builtin) << c.name;
    EXPECT_EQ(c.set(nullptr, "https://x/"), 0) << c.name;
    EXPECT_EQ(c.get(nullptr), nullptr) << c.name;
  }
}

TEST(Env, SetTokenReplacesThePairAndSetApplicationEachHalf) {
  Env env;
  glintoEnv *e = env.get();
  ASSERT_EQ(glintoEnv_lock(e), 0);
  EXPECT_EQ(glintoEnv_setToken(e, "t1", "s1"), 0);
  EXPECT_STREQ(glintoEnv_getToken(e), "t1");
  EXPECT_STREQ(glintoEnv_getTokenSecret(e), "s1");
  // The old secret does not survive next to a new token.
  EXPECT_EQ(glintoEnv_setToken(e, "t2", nullptr), 0);
  EXPECT_STREQ(glintoEnv_getToken(e), "t2");
  EXPECT_EQ(glintoEnv_getTokenSecret(e), nullptr);
  EXPECT_EQ(glintoEnv_setToken(e, nullptr, nullptr), 0);
  EXPECT_EQ(glintoEnv_getToken(e), nullptr);
  EXPECT_EQ(glintoEnv_setApplication(e, "key", "secret"), 0);
  EXPECT_EQ(glintoEnv_setApplication(e, "key2", nullptr), 0);
  ASSERT_EQ(glintoEnv_unlock(e), 0);
  EXPECT_EQ(e->appKey.get(), std::string("key2"));
  EXPECT_EQ(e->appSecret.get(), nullptr);
}

TEST(Env, TransferSettingsReachThePools) {
  Env env;
  glintoEnv *e = env.get();
  httppool *api = glintoEnv_getApiPool(e), *photo = glintoEnv_getPhotoPool(e), *upload = glintoEnv_getUploadPool(e);

  EXPECT_EQ(glintoEnv_setPipelining(e, 1, 4096), 1);
  EXPECT_EQ(httppool_getpipelining(api), 1);
  EXPECT_EQ(httppool_getpipeliningthreshold(api), 4096);
  EXPECT_EQ(httppool_getpipelining(photo), 1);
  EXPECT_EQ(httppool_getpipelining(upload), 0) << "uploads never pipeline";

  EXPECT_EQ(glintoEnv_setDnsCacheTimeout(e, 7), 1);
  EXPECT_EQ(glintoEnv_setSslFalseStart(e, 1), 1);
  EXPECT_EQ(glintoEnv_setUserAgent(e, "glinto-test/1"), 1);
  EXPECT_EQ(glintoEnv_setMaxTotConnections(e, 4), 1);
  EXPECT_EQ(glintoEnv_setMaxHostConnections(e, 2), 1);
  for (httppool *pool : {api, photo, upload}) {
    EXPECT_EQ(httppool_getdnscachetimeout(pool), 7);
    EXPECT_EQ(httppool_getsslfalsestart(pool), 1);
    EXPECT_STREQ(httppool_getuseragent(pool), "glinto-test/1");
    EXPECT_EQ(pool->maxConnections, 4);
    EXPECT_EQ(pool->maxHostConnections, 2);
  }
  EXPECT_EQ(glintoEnv_setUserAgent(e, nullptr), 1);
  EXPECT_EQ(httppool_getuseragent(upload), nullptr);
}

TEST(Env, NullEnvironmentGivesNeutralResults) {
  EXPECT_EQ(glintoEnv_release(nullptr), 0);
  EXPECT_EQ(glintoEnv_step(nullptr, 1), 0);
  EXPECT_EQ(glintoEnv_start(nullptr), -1);
  EXPECT_EQ(glintoEnv_lock(nullptr), -1);
  EXPECT_EQ(glintoEnv_unlock(nullptr), -1);
  EXPECT_EQ(glintoEnv_setDnsCacheTimeout(nullptr, 1), 0);
  EXPECT_EQ(glintoEnv_setPipelining(nullptr, 1, 1), 0);
  EXPECT_EQ(glintoEnv_setSslFalseStart(nullptr, 1), 0);
  EXPECT_EQ(glintoEnv_setUserAgent(nullptr, "x"), 0);
  EXPECT_EQ(glintoEnv_setMaxTotConnections(nullptr, 1), 0);
  EXPECT_EQ(glintoEnv_setMaxHostConnections(nullptr, 1), 0);
  EXPECT_EQ(glintoEnv_getApiPool(nullptr), nullptr);
  EXPECT_EQ(glintoEnv_getToken(nullptr), nullptr);
  EXPECT_EQ(glintoEnv_getSSLverify(nullptr), 1);
  EXPECT_EQ(glintoEnv_apiCall(nullptr, "glinto.test", nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(glintoEnv_login(nullptr, "a", "b", nullptr), nullptr);
}

TEST(Env, CertificateVerificationStaysOn) {
  Env env;
  EXPECT_EQ(glintoEnv_setSSLverify(env.get(), 0), 0);
  EXPECT_EQ(glintoEnv_getSSLverify(env.get()), 1);
}

TEST(Env, StartStopAndStep) {
  LogCapture log;
  Env env;
  glintoEnv *e = env.get();
  EXPECT_EQ(glintoEnv_step(e, -1), 0) << "nothing queued";
  EXPECT_EQ(glintoEnv_start(e), 0);
  EXPECT_EQ(glintoEnv_start(e), -1) << "already running";
  EXPECT_EQ(glintoEnv_stop(e), 0);
  EXPECT_EQ(glintoEnv_start(e), 0);
  EXPECT_EQ(glintoEnv_softstop(e), 0) << "idle pools drain at once";
  EXPECT_EQ(glintoEnv_stop(e), -1) << "not running";
  EXPECT_EQ(log.count("tidewire::httppoollooper"), 2u);
}

// Requests still queued when the environment goes complete with status 7, once each; what
// their callbacks try to queue then is refused instead of landing in a pool being freed.
TEST(Env, ReleaseCompletesQueuedCallsAndRefusesNewOnes) {
  struct Seen {
    int calls = 0;
    int status = -1;
    httprequest *followUp = reinterpret_cast<httprequest *>(1);
  } seen;
  auto callback = [](glintoEnv *env, httprequest *request, json_t *, void *userData) -> int32_t {
    auto *s = static_cast<Seen *>(userData);
    s->calls++;
    s->status = httprequest_status(request);
    s->followUp = glintoEnv_apiCall(env, "glinto.test.again", nullptr, nullptr, nullptr);
    return 0;
  };
  Env env;
  glintoEnv_setApiEndpoint(env.get(), "https://127.0.0.1:9/services/rest/");
  ASSERT_NE(glintoEnv_apiCall(env.get(), "glinto.test.queued", nullptr, callback, &seen), nullptr);
  env.release();
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.status, HTTPREQUEST_STATUS_CANCELLED);
  EXPECT_EQ(seen.followUp, nullptr);
}

// A user callback runs on the looper thread, which cannot free the looper it runs on: the
// release is refused there, and works once called from outside after the stop.
TEST(Env, ReleaseFromAUserCallbackIsRefused) {
  struct Seen {
    std::atomic<int> calls{0};
    std::atomic<int32_t> released{0};
  } seen;
  auto callback = [](glintoEnv *env, httprequest *, json_t *, void *userData) -> int32_t {
    auto *s = static_cast<Seen *>(userData);
    s->released = glintoEnv_release(env);
    s->calls++;
    return 0;
  };
  LogCapture log;
  glintoEnv *env = glintoEnv_create();
  ASSERT_NE(env, nullptr);
  glintoEnv_setApiEndpoint(env, "https://127.0.0.1:9/services/rest/");
  ASSERT_EQ(glintoEnv_start(env), 0);
  ASSERT_NE(glintoEnv_apiCall(env, "glinto.test.release", nullptr, callback, &seen), nullptr);
  for (int i = 0; i < 2000 && seen.calls == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(seen.calls.load(), 1);
  EXPECT_EQ(seen.released.load(), -1);
  EXPECT_EQ(log.count("glintoapi"), 1u);
  EXPECT_EQ(glintoEnv_stop(env), 0);
  EXPECT_EQ(glintoEnv_release(env), 0);
}

// The lock-then-set pattern goes on to calls: made by the thread that holds glintoEnv_lock,
// every kind of call is queued at once instead of waiting for that thread. A second lock by
// the holder and an unlock by another thread would hang or break the mutex: both refused.
TEST(EnvLock, CallsWhileHoldingTheLockAreQueuedAtOnce) {
  TempDir dir("glinto-env-lock");
  std::string photo = dir.file("p.jpg");
  ASSERT_TRUE(write_file(photo, "\xFF\xD8 not really a photo"));
  Env env;
  std::atomic<bool> done{false};
  // A regression would hang the test for ever: end it with a failure instead.
  std::thread watchdog([&] {
    for (int i = 0; i < 1000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) {
      ADD_FAILURE() << "a call made under glintoEnv_lock waited for its own thread";
      std::_Exit(1);
    }
  });
  LogCapture log;
  ASSERT_EQ(glintoEnv_lock(env.get()), 0);
  glintoEnv_setApplication(env.get(), "key", "secret");
  glintoEnv_setToken(env.get(), "token", "token-secret");
  glintoEnv_setApiEndpoint(env.get(), "https://127.0.0.1:9/services/rest/");
  glintoEnv_setUploadEndpoint(env.get(), "https://127.0.0.1:9/services/upload/");
  EXPECT_NE(glintoEnv_apiCall(env.get(), "glinto.test.locked", nullptr, nullptr, nullptr), nullptr);
  EXPECT_NE(glintoSearch(env.get(), "winter", 1, 5, nullptr, nullptr), nullptr);
  EXPECT_NE(glintoEnv_login(env.get(), "a@example.com", "pw", nullptr), nullptr);
  EXPECT_NE(glintoUploadFile(env.get(), 0, photo.c_str(), "p.jpg", "", "", 0, 0, 0, 1, 0, 0, 0, -1, nullptr, nullptr),
            nullptr);
  EXPECT_NE(glintoEnv_getPhotoByUrl(env.get(), "https://127.0.0.1:9/p.jpg", 0, -1, nullptr, nullptr), nullptr);
  EXPECT_EQ(glintoEnv_lock(env.get()), -1);
  int32_t foreign_unlock = 0;
  std::thread([&] { foreign_unlock = glintoEnv_unlock(env.get()); }).join();
  EXPECT_EQ(foreign_unlock, -1);
  EXPECT_EQ(glintoEnv_unlock(env.get()), 0);
  done = true;
  watchdog.join();
  EXPECT_EQ(log.count("glinto::env"), 2u);
  EXPECT_NE(log.containing("holds the lock already"), "");
  // Another thread may take the lock again, and calls from it go on as before.
  std::thread([&] {
    EXPECT_EQ(glintoEnv_lock(env.get()), 0);
    EXPECT_EQ(glintoEnv_unlock(env.get()), 0);
  }).join();
}

}  // namespace
}  // namespace glinto::test
