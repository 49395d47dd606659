// The proxy option: an HTTP proxy with credentials and a SOCKS5 proxy carry the calls.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "cli/glinto_runner.h"

namespace glinto::test {
namespace {

TEST(CliProxy, HttpProxyWithCredentials) {
  PhotoService service;
  GLINTO_REQUIRE_SERVER(service);
  Tinyproxy proxy(ProxyCredentials{"walker", "p4ss"});
  GLINTO_REQUIRE_SERVER(proxy);
  GlintoUser user;
  user.configure(service);
  std::string address = "http://walker:p4ss@127.0.0.1:" + std::to_string(proxy.port());
  Result r = user.run({"search", "winter", "--proxy", address});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Winter bridge"), std::string::npos);
  EXPECT_NE(proxy.log().find("CONNECT"), std::string::npos) << proxy.log();
  // A proxy password in the settings file makes it a secret: readable by the owner only.
  ASSERT_TRUE(user.home().write("config/glinto/config", read_file(user.config_path()) + "proxy = " + address + "\n"));
  ASSERT_EQ(chmod(user.config_path().c_str(), 0600), 0);
  EXPECT_EQ(user.run({"search", "winter"}).status, 0);
  Result shown = user.run({"config", "show"});
  EXPECT_EQ(shown.out.find("p4ss"), std::string::npos) << shown.out;
}

TEST(CliProxy, Socks5Proxy) {
  PhotoService service;
  GLINTO_REQUIRE_SERVER(service);
  Dante proxy;
  GLINTO_REQUIRE_SERVER(proxy);
  GlintoUser user;
  user.configure(service);
  Result r = user.run({"photo", "5038", "--proxy", proxy.socks5_url()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Winter bridge"), std::string::npos);
  // Nothing listens behind this one: no answer.
  Result closed = user.run({"photo", "5038", "--proxy", "socks5://127.0.0.1:9"});
  EXPECT_EQ(closed.status, 3) << closed.err;
}

}  // namespace
}  // namespace glinto::test
