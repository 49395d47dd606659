// The process-wide network settings as requests apply them at finalisation: the CA bundle
// against nginx's certificates, and HTTP and SOCKS proxies.
#include <glinto/http/request.h>
#include <glinto/http/settings.h>
#include <gtest/gtest.h>

#include <string>

#include "common/servers.h"
#include "http/request_test_support.h"

namespace {

using glinto::test::Dante;
using glinto::test::Nginx;
using glinto::test::TestHttpServer;
using glinto::test::Tinyproxy;
using namespace glinto::test::request;

// Leaves the settings as the next test expects them: no proxy, libcurl's CA store.
struct SettingsReset {
  SettingsReset() { httpsettings_init(); }
  // A destructor, so the settings are also restored when an ASSERT leaves the test early. The
  // tests declare it after their servers, so it runs before those are stopped.
  ~SettingsReset() {
    httpsettings_set_proxy_type(0);
    httpsettings_set_proxy_hostname(nullptr);
    httpsettings_set_proxy_port(0);
    httpsettings_set_proxy_username(nullptr);
    httpsettings_set_proxy_password(nullptr);
    httpsettings_set_cabundle(nullptr);
  }
};

// Plain values, copied out before the request that gave them is released.
struct Outcome {
  int32_t status, code;
};

// Creates a new request on each call, so it takes up whatever the settings hold at that moment.
// The result is built before r is released on return.
Outcome perform(const std::string &url, int32_t verify = 1) {
  Request r = make(url);
  httprequest_setsslverify(r.get(), verify);
  httprequest_getRequest(nullptr, r.get(), nullptr);
  return {httprequest_status(r.get()), httprequest_getcode(r.get())};
}

TEST(RequestNetwork, CertificatesAreVerifiedAgainstTheCaBundle) {
  Nginx nginx;
  GLINTO_REQUIRE_SERVER(nginx);
  ASSERT_TRUE(nginx.put_file("a.bin", "hello"));
  SettingsReset reset;
  struct Case {
    std::string url;
    bool withCa;
    // Passed to httprequest_setsslverify; 0 accepts both the self-signed certificate and the wrong
    // host name in the rows below.
    int32_t verify;
    Outcome expected;
  };
  // The wrong-host and self-signed rows fail even with the CA bundle set, so having the bundle
  // isn't enough. A failed handshake leaves no HTTP answer, hence the code -1.
  const Case cases[] = {
      {nginx.https_url("/a.bin"), true, 1, {HTTPREQUEST_STATUS_SUCCEEDED, 200}},
      {nginx.https_localhost_url("/a.bin"), true, 1, {HTTPREQUEST_STATUS_SUCCEEDED, 200}},
      {nginx.https_url("/a.bin"), false, 1, {HTTPREQUEST_STATUS_FAILED, -1}},  // unknown CA
      {nginx.wrong_host_url("/a.bin"), true, 1, {HTTPREQUEST_STATUS_FAILED, -1}},
      {nginx.self_signed_url("/a.bin"), true, 1, {HTTPREQUEST_STATUS_FAILED, -1}},
      {nginx.self_signed_url("/a.bin"), true, 0, {HTTPREQUEST_STATUS_SUCCEEDED, 200}},
      {nginx.wrong_host_url("/a.bin"), false, 0, {HTTPREQUEST_STATUS_SUCCEEDED, 200}},
  };
  for (const auto &c : cases) {
    // Set on every pass, to null as well, because the bundle of the previous row would otherwise
    // still apply.
    httpsettings_set_cabundle(c.withCa ? nginx.ca_file().c_str() : nullptr);
    Outcome got = perform(c.url, c.verify);
    EXPECT_EQ(got.status, c.expected.status) << c.url << " ca " << c.withCa << " verify " << c.verify;
    EXPECT_EQ(got.code, c.expected.code) << c.url;
  }
}

TEST(RequestNetwork, ProxiesFromTheSettings) {
  TestHttpServer origin;
  GLINTO_REQUIRE_SERVER(origin);
  Tinyproxy http;
  GLINTO_REQUIRE_SERVER(http);
  Dante socks;
  GLINTO_REQUIRE_SERVER(socks);
  // A free port where no proxy was started, so using it as a proxy has to fail.
  uint16_t dead = glinto::test::free_ports(1).at(0);
  SettingsReset reset;
  struct Case {
    // In these rows 1 is used with the HTTP proxy, 2 and 3 with the SOCKS server, and 0 turns
    // proxying off.
    int32_t type;
    uint16_t port;
    int32_t status;
  };
  const Case cases[] = {
      {1, http.port(), HTTPREQUEST_STATUS_SUCCEEDED},
      {2, socks.port(), HTTPREQUEST_STATUS_SUCCEEDED},
      {3, socks.port(), HTTPREQUEST_STATUS_SUCCEEDED},
      {7, http.port(), HTTPREQUEST_STATUS_SUCCEEDED},  // unknown kinds mean HTTP
      // A proxy that isn't there fails the request: it really goes through the proxy.
      {1, dead, HTTPREQUEST_STATUS_FAILED},
      {3, dead, HTTPREQUEST_STATUS_FAILED},
      {0, dead, HTTPREQUEST_STATUS_SUCCEEDED},  // type 0: no proxy, whatever the host
  };
  // Stays the same for all rows, so the type 0 row has a host and a dead port set and must ignore
  // both.
  httpsettings_set_proxy_hostname("127.0.0.1");
  for (const auto &c : cases) {
    httpsettings_set_proxy_type(c.type);
    httpsettings_set_proxy_port(c.port);
    EXPECT_EQ(perform(origin.url("/echo")).status, c.status) << "type " << c.type << " port " << c.port;
  }
  // Success alone would also come from a direct connection to the origin; the proxy's own log
  // rules that out.
  EXPECT_NE(http.log().find("/echo"), std::string::npos) << "the HTTP proxy saw the request";

  // A proxy type without a host: no proxy.
  httpsettings_set_proxy_type(1);
  httpsettings_set_proxy_hostname(nullptr);
  // The port is still the dead one from the last row, so an attempt to use a proxy on this machine
  // would not succeed.
  EXPECT_EQ(perform(origin.url("/echo")).status, HTTPREQUEST_STATUS_SUCCEEDED);
}

TEST(RequestNetwork, ProxyCredentials) {
  TestHttpServer origin;
  GLINTO_REQUIRE_SERVER(origin);
  Tinyproxy proxy(glinto::test::ProxyCredentials{"fox", "s3cret"});
  GLINTO_REQUIRE_SERVER(proxy);
  SettingsReset reset;
  httpsettings_set_proxy_type(1);
  httpsettings_set_proxy_hostname("127.0.0.1");
  httpsettings_set_proxy_port(proxy.port());
  struct Case {
    const char *user, *password;
    // Whether the origin's 200 is expected, as opposed to a refusal by the proxy.
    bool admitted;
  };
  // The proxy's refusal is its own answer (407, or 401 for wrong credentials).
  for (const Case c : {Case{nullptr, nullptr, false}, Case{"fox", "wrong", false}, Case{"fox", "s3cret", true}}) {
    // Null clears the name, so the first row runs without credentials.
    httpsettings_set_proxy_username(c.user);
    httpsettings_set_proxy_password(c.password);
    Outcome got = perform(origin.url("/echo"));
    // A refusal still arrives as a complete HTTP answer, so the status is SUCCEEDED in all three
    // rows and only the code tells them apart.
    EXPECT_EQ(got.status, HTTPREQUEST_STATUS_SUCCEEDED);
    EXPECT_EQ(got.code == 200, c.admitted) << (c.password ? c.password : "none") << " " << got.code;
  }
}

// Unlike an HTTP proxy, a SOCKS server refuses during its handshake, before any HTTP is exchanged,
// so the request is FAILED instead of carrying a code.
TEST(RequestNetwork, SocksCredentials) {
  TestHttpServer origin;
  GLINTO_REQUIRE_SERVER(origin);
  Dante socks(glinto::test::ProxyCredentials{"fox", "s3cret"});
  GLINTO_REQUIRE_SERVER(socks);
  SettingsReset reset;
  httpsettings_set_proxy_type(3);
  httpsettings_set_proxy_hostname("127.0.0.1");
  httpsettings_set_proxy_port(socks.port());
  // Relies on no credentials being left over from an earlier test, which SettingsReset provides
  // for.
  EXPECT_EQ(perform(origin.url("/echo")).status, HTTPREQUEST_STATUS_FAILED);
  httpsettings_set_proxy_username("fox");
  httpsettings_set_proxy_password("s3cret");
  EXPECT_EQ(perform(origin.url("/echo")).code, 200);
}

}  // namespace
