// What a pool's requests share: cookies through the share handle, and the user agent.
#include <gtest/gtest.h>

#include <string>

#include "common/servers.h"
#include "http_pool/pool_support.h"

namespace {

using glinto::test::JsonPtr;
using glinto::test::TestHttpServer;
using namespace glinto::test::pool;

// Two pools talk to one test server, and the server's log shows what their requests carried. The
// first pool is drained once to pick up a cookie; then both pools send an echo request, and the
// log entries are told apart by query string. header_of turns an absent header into an empty
// string, so the checks can compare strings directly.
std::string header_of(const json_t *entry, const char *name) {
  auto value = glinto::test::find_header(json_object_get(entry, "headers"), name);
  return value ? *value : "";
}

TEST(PoolShare, CookiesAndUserAgentPerPool) {
  TestHttpServer server;
  GLINTO_REQUIRE_SERVER(server);
  Pool first = make_pool(), second = make_pool();
  httppool_setuseragent(first.get(), "glinto-pool/1");
  Tracker tracker;
  // A cookie set by one response goes with the pool's later requests, not another pool's.
  httppool_add(first.get(), tracker.request(server.url("/cookies/set?flavour=ginger")));
  // The cookie must have arrived before the next request is added, or the two could be in flight
  // together and the echo would go out without it.
  ASSERT_TRUE(drain(first.get()));
  httppool_add(first.get(), tracker.request(server.url("/echo?pool=first")));
  httppool_add(second.get(), tracker.request(server.url("/echo?pool=second")));
  ASSERT_TRUE(drain(first.get()));
  ASSERT_TRUE(drain(second.get()));

  JsonPtr log = server.log();
  ASSERT_TRUE(log);
  ASSERT_EQ(json_array_size(log.get()), 3u);
  std::map<std::string, const json_t *> byQuery;
  for (size_t i = 0; i < 3; ++i) {
    const json_t *entry = json_array_get(log.get(), i);
    byQuery[json_string_value(json_object_get(entry, "query"))] = entry;
  }
  EXPECT_NE(header_of(byQuery["pool=first"], "Cookie").find("flavour=ginger"), std::string::npos);
  EXPECT_EQ(header_of(byQuery["pool=second"], "Cookie"), "");
  EXPECT_EQ(header_of(byQuery["pool=first"], "User-Agent"), "glinto-pool/1");
  EXPECT_EQ(header_of(byQuery["pool=second"], "User-Agent"), "");
}

}  // namespace
