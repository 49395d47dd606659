/*
 * Checks the process-wide HTTP settings: proxy host, user, password, port and type, and the CA
 * bundle path. The four texts share one table of setter and getter pairs, so the same copy and
 * clear rules run against each of them. Getters hand out heap copies, which take() turns into
 * strings and frees. Since the state outlives a test, the fixture initializes it before each one
 * and clears it afterwards. The last test lets writers and readers race on the same fields to show
 * that no torn value is seen.
 */
#include <gtest/gtest.h>

#include <glinto/support/memory.h>
#include <glinto/http/settings.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

struct TextSetting {
  const char *name;
  int32_t (*set)(const char *);
  // Returns a copy the caller owns and gives back with Nmem_free, or null when the setting is
  // unset.
  char *(*get)();
};
const TextSetting kTextSettings[] = {
    {"proxy hostname", httpsettings_set_proxy_hostname, httpsettings_proxy_hostname},
    {"proxy username", httpsettings_set_proxy_username, httpsettings_proxy_username},
    {"proxy password", httpsettings_set_proxy_password, httpsettings_proxy_password},
    {"CA bundle", httpsettings_set_cabundle, httpsettings_cabundle},
};

// Takes over the getter's copy and frees it. An unset text becomes "<null>", which keeps it apart
// from an empty one.
std::string take(char *copy) {
  std::string s = copy ? copy : "<null>";
  Nmem_free(copy);
  return s;
}

class HttpSettings : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(httpsettings_init(), 0); }
  // The settings are process-wide: leave them as a fresh process has them.
  void TearDown() override {
    for (const auto &t : kTextSettings) t.set(nullptr);
    httpsettings_set_proxy_port(0);
    httpsettings_set_proxy_type(0);
  }
};

}  // namespace

TEST_F(HttpSettings, TextsAreCopiedInAndOutAndNullClears) {
  for (const auto &t : kTextSettings) {
    std::string value = std::string("/etc/ssl/") + t.name;
    ASSERT_EQ(t.set(value.c_str()), 0) << t.name;
    value[0] = 'X';  // the setter kept its own copy
    char *a = t.get();
    // Both copies are held at once on purpose: had the first been freed already, the allocator
    // could return the same address again and the comparison would prove nothing.
    char *b = t.get();
    EXPECT_NE(a, b) << t.name;  // every reader gets a private copy
    EXPECT_EQ(take(a), std::string("/etc/ssl/") + t.name);
    EXPECT_EQ(take(b), std::string("/etc/ssl/") + t.name);
    EXPECT_EQ(t.set("second"), 0);
    EXPECT_EQ(take(t.get()), "second");
    EXPECT_EQ(t.set(nullptr), 0);
    EXPECT_EQ(t.get(), nullptr) << t.name;
  }
  // Each setter touches its own field only.
  httpsettings_set_proxy_hostname("proxy.example");
  EXPECT_EQ(httpsettings_proxy_username(), nullptr);
  EXPECT_EQ(httpsettings_cabundle(), nullptr);
}

TEST_F(HttpSettings, PortKeepsTheLow16BitsAndTypeIsStoredAsGiven) {
  struct Case {
    int32_t given;
    uint16_t stored;
  };
  // The port is cut to uint16_t without an error: 70000 - 65536 = 4464, 65536 becomes 0 and -1
  // becomes 65535.
  const Case ports[] = {{8080, 8080}, {70000, 4464}, {65535, 65535}, {65536, 0}, {-1, 65535}, {0, 0}};
  for (const auto &c : ports) {
    ASSERT_EQ(httpsettings_set_proxy_port(c.given), 0);
    EXPECT_EQ(httpsettings_proxy_port(), c.stored) << c.given;
  }
  for (int32_t type : {1, 2, 3, 0, 7}) {
    ASSERT_EQ(httpsettings_set_proxy_type(type), 0);
    EXPECT_EQ(httpsettings_proxy_type(), type);
  }
}

TEST_F(HttpSettings, InitAgainKeepsTheSettings) {
  httpsettings_set_proxy_hostname("kept");
  httpsettings_set_proxy_port(3128);
  // SetUp has already initialized the module, so this is a repeated call; it must succeed without
  // resetting anything.
  EXPECT_EQ(httpsettings_init(), 0);
  EXPECT_EQ(take(httpsettings_proxy_hostname()), "kept");
  EXPECT_EQ(httpsettings_proxy_port(), 3128);
}

TEST_F(HttpSettings, ConcurrentSettersAndGettersSeeWholeValues) {
  const std::set<std::string> hosts = {"<null>", "alpha.example", "a-much-longer-proxy-host-name.example", "b"};
  std::atomic<bool> bad{false};
  std::vector<std::thread> threads;
  for (int w = 0; w < 4; w++) {
    threads.emplace_back([w] {
      const char *mine[] = {"alpha.example", "a-much-longer-proxy-host-name.example", "b", nullptr};
      for (int i = 0; i < 2000; i++) {
        // The offset w makes the four writers store different hosts at the same step, and every
        // fourth store clears the text while readers copy it.
        httpsettings_set_proxy_hostname(mine[(i + w) % 4]);
        httpsettings_set_cabundle(mine[(i + w + 1) % 4]);
        httpsettings_set_proxy_port(1000 + (i % 4));
        httpsettings_set_proxy_type(i % 4);
      }
    });
  }
  for (int r = 0; r < 4; r++) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; i++) {
        if (!hosts.count(take(httpsettings_proxy_hostname())) || !hosts.count(take(httpsettings_cabundle())))
          bad = true;
        uint16_t port = httpsettings_proxy_port();
        int32_t type = httpsettings_proxy_type();
        // Port 0 is the value before the first writer gets there; after that only 1000 to 1003 and
        // types 0 to 3 are ever stored.
        if ((port != 0 && (port < 1000 || port > 1003)) || type < 0 || type > 3) bad = true;
      }
    });
  }
  for (auto &t : threads) t.join();
  EXPECT_FALSE(bad);
}
