// Why a request failed: each kind from a real failure on loopback, driven through a pool,
// with its text readable in the completion callback, and the log line naming the URL
// without its query.
#include <glinto/http/pool.h>
#include <glinto/http/request.h>
#include <glinto/http/settings.h>
#include <gtest/gtest.h>

#include <string>

#include "common/log_capture.h"
#include "common/net.h"
#include "common/servers.h"
#include "http/request_test_support.h"

namespace {

using glinto::test::LogCapture;
using glinto::test::TestHttpServer;

// What the callback copies out of a request, kept for checks made once the request is gone.
// failure starts at -1, which httprequest_failurename calls "unknown", so a callback that never
// ran can't pass for HTTPREQUEST_FAILURE_NONE.
struct Seen {
  int calls = 0;
  int32_t status = -1, failure = -1;
  std::string text;
};

// Called from inside httppool_step, with the private pointer set by run. The text is copied into a
// std::string here because the request doesn't outlive its callback.
int32_t on_complete(httprequest *r) {
  auto *seen = static_cast<Seen *>(httprequest_getprivate(r));
  seen->calls++;
  seen->status = httprequest_status(r);
  seen->failure = httprequest_getfailure(r);
  seen->text = httprequest_getfailuretext(r);
  return 0;
}

class RequestFailure : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    plain_ = new TestHttpServer();
    tls_ = new TestHttpServer(TestHttpServer::Options{true, false});
  }
  static void TearDownTestSuite() {
    delete plain_;
    delete tls_;
  }
  void SetUp() override {
    GLINTO_REQUIRE_SERVER(*plain_);
    GLINTO_REQUIRE_SERVER(*tls_);
    ASSERT_EQ(httpsettings_init(), 0);
  }
  // Runs r to its completion through a pool, as an environment would.
  static Seen run(httprequest *r) {
    // The request holds a pointer to this local, so run must not return before the callback has
    // written to it; the loop on seen.calls sees to that. The pool is declared later and so is
    // released first, while seen still exists.
    Seen seen;
    httprequest_setprivate(r, &seen);
    httprequest_setcallback(r, on_complete);
    glinto::Owned<&httppool_release> pool(httppool_create());
    EXPECT_EQ(httppool_add(pool.get(), r), 0);
    while (seen.calls == 0) httppool_step(pool.get(), 50);
    return seen;
  }
  static TestHttpServer *plain_, *tls_;
};
TestHttpServer *RequestFailure::plain_ = nullptr;
TestHttpServer *RequestFailure::tls_ = nullptr;

TEST_F(RequestFailure, EachFailureHasItsKindAndText) {
  // A free port with no server started on it, so a connection to it on loopback is refused.
  uint16_t closed = glinto::test::free_ports(1).at(0);
  struct Case {
    const char *name;
    std::string url;
    int32_t status, failure;
    const char *text;  // a part of the failure text
    // Runs between creation and adding to the pool; null where the URL alone brings about the
    // failure.
    void (*prepare)(httprequest *);
  };
  // "onnect" matches with either case of the first letter. An empty text is found in every string,
  // so the stalled and truncated rows only require some text. The 404 row is SUCCEEDED and still
  // has a failure kind: the transfer was completed, and the answer was an error.
  const Case cases[] = {
      {"refused", "http://127.0.0.1:" + std::to_string(closed) + "/x", HTTPREQUEST_STATUS_FAILED,
       HTTPREQUEST_FAILURE_CONNECT, "onnect", nullptr},
      {"unresolvable", "http://glinto-test.invalid/x", HTTPREQUEST_STATUS_FAILED, HTTPREQUEST_FAILURE_RESOLVE,
       "glinto-test.invalid", nullptr},
      {"stalled", plain_->url("/bytes?n=100000&stall_after=1000&stall=5"), HTTPREQUEST_STATUS_FAILED,
       HTTPREQUEST_FAILURE_TIMEOUT, "", [](httprequest *r) { httprequest_setMinSpeed(r, 100000, 1); }},
      {"truncated", plain_->url("/bytes?n=100000&truncate=40000"), HTTPREQUEST_STATUS_FAILED,
       HTTPREQUEST_FAILURE_PROTOCOL, "", nullptr},
      {"untrusted certificate", tls_->url("/echo"), HTTPREQUEST_STATUS_FAILED, HTTPREQUEST_FAILURE_TLS_VERIFY,
       "certificate", nullptr},
      {"not found", plain_->url("/status/404?api_key=secret"), HTTPREQUEST_STATUS_SUCCEEDED,
       HTTPREQUEST_FAILURE_HTTP_STATUS, "HTTP 404", nullptr},
      {"cancelled before it ran", plain_->url("/echo"), HTTPREQUEST_STATUS_CANCELLED, HTTPREQUEST_FAILURE_CANCELLED,
       "cancelled", [](httprequest *r) { httprequest_cancel(r); }},
      {"short upload source", plain_->url("/upload"), HTTPREQUEST_STATUS_FAILEDFILEREAD, HTTPREQUEST_FAILURE_LOCAL,
       "ended after 4 of 10 bytes",
       [](httprequest *r) {
         // The channel declares 10 bytes and delivers 4, which gives the "4 of 10" in the expected
         // text.
         httprequest_setMethod(r, HTTPREQUEST_METHOD_POST);
         httprequest_setUploadFile(r, nullptr, nullptr, glinto::test::request::short_channel(4), 1);
       }},
      {"success", plain_->url("/echo"), HTTPREQUEST_STATUS_SUCCEEDED, HTTPREQUEST_FAILURE_NONE, "", nullptr},
  };
  for (const Case &c : cases) {
    // A new capture for each case, so that the line looked up below belongs to this request.
    LogCapture log;
    httprequest *r = httprequest_create(c.url.c_str());
    if (c.prepare) c.prepare(r);
    // r must not be used after this; the checks read the copy in seen.
    Seen seen = run(r);
    EXPECT_EQ(seen.status, c.status) << c.name;
    EXPECT_EQ(seen.failure, c.failure) << c.name << ": " << httprequest_failurename(seen.failure) << ", " << seen.text;
    EXPECT_NE(seen.text.find(c.text), std::string::npos) << c.name << ": " << seen.text;
    // Holds in both directions: a failure must have a text, and a success must have none.
    EXPECT_EQ(seen.text.empty(), c.failure == HTTPREQUEST_FAILURE_NONE) << c.name;
    // Only the 404 row has "secret" in its URL; the other rows pass this trivially.
    EXPECT_EQ(seen.text.find("secret"), std::string::npos) << "the query stays out: " << seen.text;
    // A transfer error's log line says whose request failed.
    if (c.status == HTTPREQUEST_STATUS_FAILED) {
      std::string line = log.containing("cURL error");
      // Without a '?', find gives npos and substr keeps the whole URL. The truncated row's
      // "/bytes?n=100000&truncate=40000" is cut to "/bytes".
      std::string bare = c.url.substr(0, c.url.find('?'));
      // The closing parenthesis matters: a line that logged the query would have '?' in that place
      // and not match.
      EXPECT_NE(line.find("(" + bare + ")"), std::string::npos) << c.name << ": " << line;
    }
  }
}

// The origin server is up, so the proxy is the only thing that can't be reached. The kind must be
// PROXY, not the CONNECT that a refused origin gives.
TEST_F(RequestFailure, AProxyThatCannotBeReachedIsTheProxysFailure) {
  uint16_t closed = glinto::test::free_ports(1).at(0);
  ASSERT_EQ(httpsettings_set_proxy_type(1), 0);
  ASSERT_EQ(httpsettings_set_proxy_hostname("127.0.0.1"), 0);
  ASSERT_EQ(httpsettings_set_proxy_port(closed), 0);
  Seen seen = run(httprequest_create(plain_->url("/echo").c_str()));
  // The settings are process-wide and would send later tests through the dead proxy.
  httpsettings_set_proxy_type(0);
  httpsettings_set_proxy_hostname(nullptr);
  EXPECT_EQ(seen.failure, HTTPREQUEST_FAILURE_PROXY) << seen.text;
}

TEST(RequestFailureNames, EveryKindHasAName) {
  EXPECT_STREQ(httprequest_failurename(HTTPREQUEST_FAILURE_NONE), "none");
  EXPECT_STREQ(httprequest_failurename(HTTPREQUEST_FAILURE_TLS_VERIFY), "tls-verify");
  EXPECT_STREQ(httprequest_failurename(HTTPREQUEST_FAILURE_OTHER), "other");
  EXPECT_STREQ(httprequest_failurename(-1), "unknown");
  // OTHER is the last kind: the value after it has no name, just like -1 below the range.
  EXPECT_STREQ(httprequest_failurename(HTTPREQUEST_FAILURE_OTHER + 1), "unknown");
  // A null request reads as one without a failure, and its text is an empty string, not null.
  EXPECT_EQ(httprequest_getfailure(nullptr), HTTPREQUEST_FAILURE_NONE);
  EXPECT_STREQ(httprequest_getfailuretext(nullptr), "");
}

}  // namespace
