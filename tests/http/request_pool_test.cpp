// Requests driven by a pool: the statuses the pool leaves in place, completion exactly once,
// files moved into place at completion, and cookies shared by the requests of one pool.
#include <glinto/support/channel.h>
#include <glinto/http/pool.h>
#include <glinto/http/request.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "common/servers.h"
#include "http/request_test_support.h"
#include "support/owned.h"

namespace {

using glinto::test::JsonPtr;
using glinto::test::TempDir;
using glinto::test::TestHttpServer;
using namespace glinto::test::request;

using Pool = glinto::Owned<&httppool_release>;

// The starting values differ from what the tests expect: code is 0 where a request without an
// answer gives -1, and cookies is -2 where an empty jar gives 0.
struct Outcome {
  int calls = 0;
  int32_t status = -1, code = 0, cookies = -2;
  std::string body;
};

// Runs while the pool is being stepped. It copies everything a test needs, as the request can't be
// read afterwards; body stays empty if there is no content in memory.
int32_t record(httprequest *r) {
  auto *out = static_cast<Outcome *>(httprequest_getprivate(r));
  out->calls++;
  out->status = httprequest_status(r);
  out->code = httprequest_getcode(r);
  out->cookies = httprequest_getcookies(r);
  int32_t length = 0;
  if (const char *body = httprequest_getcontent(r, &length)) out->body.assign(body, static_cast<size_t>(length));
  return 0;
}

// The callback and its target are set before the request reaches a pool. out must stay at the same
// address until completion, and the raw pointer is meant to be handed to httppool_add.
httprequest *tracked(const std::string &url, Outcome *out) {
  httprequest *r = httprequest_create(url.c_str());
  httprequest_setcallback(r, record);
  httprequest_setprivate(r, out);
  return r;
}

// Outcomes may be read as soon as this returns. The loop alone isn't enough, since a request
// cancelled before adding gets its callback from the extra step.
void drive(httppool *pool) {
  while (!httppool_empty(pool)) httppool_step(pool, -1);
  httppool_step(pool, -1);  // completes what was dropped before it started
}

// Only the server is shared; each test creates its own pools, so no cookies carry over between
// tests.
class RequestPool : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new TestHttpServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override { GLINTO_REQUIRE_SERVER(*server_); }
  static TestHttpServer *server_;
};
TestHttpServer *RequestPool::server_ = nullptr;

TEST_F(RequestPool, StatusesSurviveThePoolAndEachCallbackRunsOnce) {
  struct Case {
    const char *path;
    int setup;  // 0 none, 1 cancel before adding, 2 cost rule while running, 3 short upload
    // The code is -1 where no answer was obtained. A 503 is an answer, so that row is SUCCEEDED.
    int32_t status, code;
  };
  const Case cases[] = {
      {"/bytes?n=1000", 0, HTTPREQUEST_STATUS_SUCCEEDED, 200},
      {"/status/503", 0, HTTPREQUEST_STATUS_SUCCEEDED, 503},
      {"/bytes?n=1000", 1, HTTPREQUEST_STATUS_CANCELLED, -1},             // dropped before it starts
      {"/bytes?n=50000&stall=0.5", 2, HTTPREQUEST_STATUS_CANCELLED, -1},  // aborted by its progress
      {"/upload", 3, HTTPREQUEST_STATUS_FAILEDFILEREAD, -1},
      {"/hangup", 0, HTTPREQUEST_STATUS_FAILED, -1},
  };
  Pool pool(httppool_create());
  ASSERT_TRUE(pool);
  // Sized once and never grown, because each request keeps a pointer to its element and a
  // reallocation would leave it dangling.
  std::vector<Outcome> outcomes(std::size(cases));
  for (size_t i = 0; i < std::size(cases); i++) {
    const Case &c = cases[i];
    httprequest *r = tracked(server_->url(c.path), &outcomes[i]);
    if (c.setup == 1) httprequest_cancel(r);
    if (c.setup == 2) httprequest_cancelifcostly(r, 1000, 0);
    if (c.setup == 3) {
      httprequest_setMethod(r, HTTPREQUEST_METHOD_POST);
      // Delivers 6 of the 10 bytes it declares, so reading the upload source fails, not the
      // network.
      httprequest_setUploadFile(r, nullptr, nullptr, short_channel(6), 1);
    }
    // All six are added before the first step, so one request's failure or cancellation must not
    // disturb the others.
    ASSERT_EQ(httppool_add(pool.get(), r), 0);
  }
  drive(pool.get());
  for (size_t i = 0; i < std::size(cases); i++) {
    // 0 would mean a lost completion, 2 a request completed twice.
    EXPECT_EQ(outcomes[i].calls, 1) << cases[i].path;
    EXPECT_EQ(outcomes[i].status, cases[i].status) << cases[i].path;
    EXPECT_EQ(outcomes[i].code, cases[i].code) << cases[i].path;
  }
  EXPECT_EQ(outcomes[0].body, glinto::test::pattern_bytes(1000));
}

TEST_F(RequestPool, CompletionMovesTheFileIntoPlace) {
  TempDir dir("glinto-request-pool");
  Pool pool(httppool_create());
  Outcome whole, partial;
  httprequest *a = tracked(server_->url("/bytes?n=200000&seed=5"), &whole);
  httprequest_outputfile(a, dir.file("a.jpg").c_str());
  httprequest *b = tracked(server_->url("/bytes?n=200000&truncate=1000"), &partial);
  httprequest_outputfile(b, dir.file("b.jpg").c_str());
  httppool_add(pool.get(), a);
  httppool_add(pool.get(), b);
  // Nothing here calls httprequest_completed: the pool completes the requests, and that moves the
  // file.
  drive(pool.get());
  EXPECT_EQ(whole.status, HTTPREQUEST_STATUS_SUCCEEDED);
  EXPECT_EQ(dir.read("a.jpg"), glinto::test::pattern_bytes(200000, 5));
  EXPECT_EQ(partial.status, HTTPREQUEST_STATUS_FAILED);
  struct stat info;
  // A failing lstat means nothing exists under the final name, not even a link.
  EXPECT_NE(lstat(dir.file("b.jpg").c_str(), &info), 0);
  // Exactly the 1000 bytes sent before the server cut the body short.
  EXPECT_EQ(dir.read("b.jpg.part").size(), 1000u);
}

TEST_F(RequestPool, CookiesAreSharedWithinAPoolOnly) {
  Pool first(httppool_create()), second(httppool_create());
  Outcome set, sameJar, otherJar;
  httppool_add(first.get(), tracked(server_->url("/cookies/set?fox=red"), &set));
  // Must finish before the next request is added, so that the cookie is in the jar by then.
  drive(first.get());
  ASSERT_EQ(set.code, 200);
  EXPECT_EQ(set.cookies, 1);

  httppool_add(first.get(), tracked(server_->url("/cookies"), &sameJar));
  // Same server and same URL as the request before it; only the pool differs, so a difference in
  // cookies comes from the pool.
  httppool_add(second.get(), tracked(server_->url("/cookies"), &otherJar));
  drive(first.get());
  drive(second.get());
  JsonPtr same(json_loads(sameJar.body.c_str(), 0, nullptr));
  JsonPtr other(json_loads(otherJar.body.c_str(), 0, nullptr));
  ASSERT_TRUE(same && other);
  // If a key is missing, jansson gives null all the way through, and EXPECT_STREQ reports that as
  // a failure without crashing.
  EXPECT_STREQ(json_string_value(json_object_get(json_object_get(same.get(), "cookies"), "fox")), "red");
  EXPECT_EQ(sameJar.cookies, 1);
  EXPECT_EQ(json_object_size(json_object_get(other.get(), "cookies")), 0u);
  EXPECT_EQ(otherJar.cookies, 0);
}

}  // namespace
