// The pool's libcurl handles: none while a request waits, and handles of finished transfers
// reused for later ones, reset or kept configured, without changing what the server receives.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/servers.h"
#include "http/pool.h"
#include "http_pool/pool_support.h"

namespace {

using glinto::test::JsonPtr;
using glinto::test::SharedHttpServerTest;
using namespace glinto::test::pool;

class PoolHandles : public SharedHttpServerTest {};

// The header lines of each logged request, as [name: value] in arrival order.
std::vector<std::vector<std::string>> logged_headers(const glinto::test::TestHttpServer &server) {
  std::vector<std::vector<std::string>> out;
  JsonPtr log = server.log();
  for (size_t i = 0; log && i < json_array_size(log.get()); ++i) {
    const json_t *headers = json_object_get(json_array_get(log.get(), i), "headers");
    std::vector<std::string> lines;
    for (size_t k = 0; k < json_array_size(headers); ++k) {
      const json_t *pair = json_array_get(headers, k);
      lines.push_back(std::string(json_string_value(json_array_get(pair, 0))) + ": " +
                      json_string_value(json_array_get(pair, 1)));
    }
    out.push_back(lines);
  }
  return out;
}

TEST_F(PoolHandles, WaitingRequestsHoldNoHandle) {
  Pool pool = make_pool();
  Tracker tracker;
  httprequest *r = tracker.request(url("/echo"));
  ASSERT_EQ(httppool_add(pool.get(), r), 0);
  EXPECT_EQ(glinto::http::request_easy(r), nullptr);
  EXPECT_EQ(httprequest_status(r), HTTPREQUEST_STATUS_CREATED);
  ASSERT_TRUE(drain(pool.get()));
  EXPECT_EQ(tracker.of(0).code, 200);
}

// One transfer at a time, so that each request takes the handle the one before left: a
// fresh one, one kept configured after a GET, one reset after a POST and after a failure.
TEST_F(PoolHandles, ReusedHandlesSendWhatAFreshOneSends) {
  Pool pool = make_pool();
  httppool_setmaxrequests(pool.get(), 1);
  Tracker tracker;
  std::vector<CURL *> handles;
  tracker.onComplete = [&](httprequest *done) { handles.push_back(glinto::http::request_easy(done)); };
  struct Step {
    std::string url;
    int32_t method;
    int32_t code;
  };
  const Step steps[] = {
      {url("/echo?n=0"), HTTPREQUEST_METHOD_GET, 200},     {url("/echo?n=1"), HTTPREQUEST_METHOD_GET, 200},
      {url("/echo"), HTTPREQUEST_METHOD_POST, 200},        {url("/echo?n=3"), HTTPREQUEST_METHOD_GET, 200},
      {"http://127.0.0.1:1/", HTTPREQUEST_METHOD_GET, -1}, {url("/cookies/set?k=v"), HTTPREQUEST_METHOD_GET, 200},
      {url("/echo?n=6"), HTTPREQUEST_METHOD_GET, 200},
  };
  LogCapture log;  // the refused connection's line
  for (const Step &s : steps) {
    httprequest *r = tracker.request(s.url, s.method);
    if (s.method == HTTPREQUEST_METHOD_POST) urlparams_add(httprequest_getParams(r), "a", "1");
    ASSERT_EQ(httppool_add(pool.get(), r), 0);
  }
  ASSERT_TRUE(drain(pool.get()));
  ASSERT_EQ(tracker.completed(), static_cast<int>(std::size(steps)));
  for (size_t i = 0; i < std::size(steps); ++i) EXPECT_EQ(tracker.of(static_cast<int>(i)).code, steps[i].code) << i;
  EXPECT_EQ(std::set<CURL *>(handles.begin(), handles.end()).size(), 1u) << "one handle, passed on";

  // Logged in order: GET 0, GET 1, POST, GET 3, cookie GET, GET 6.
  auto headers = logged_headers(*server_);
  ASSERT_EQ(headers.size(), 6u);
  for (size_t i : {1u, 3u, 4u}) EXPECT_EQ(headers[i], headers[0]) << "request " << i;
  std::vector<std::string> withCookie = headers[0];
  withCookie.push_back("Cookie: k=v");
  EXPECT_EQ(headers[5], withCookie);
}

}  // namespace
