// Its own program: the settings are process-wide and nothing here may create them first.
#include <gtest/gtest.h>

#include <glinto/support/memory.h>
#include <glinto/http/settings.h>

#include <string>
#include <thread>
#include <vector>

TEST(HttpSettingsUninit, TheFirstSettersCreateTheSettingsOnce) {
  // Nothing to read yet, and reading creates nothing.
  EXPECT_EQ(httpsettings_proxy_hostname(), nullptr);
  EXPECT_EQ(httpsettings_cabundle(), nullptr);
  EXPECT_EQ(httpsettings_proxy_port(), 0);
  EXPECT_EQ(httpsettings_proxy_type(), 0);

  // Setters racing on first use, without httpsettings_init: every one lands in the same
  // settings (ThreadSanitizer watches the creation).
  std::vector<std::thread> threads;
  std::vector<int32_t> results(8, -2);
  for (int i = 0; i < 8; i++)
    threads.emplace_back([&results, i] {
      results[static_cast<size_t>(i)] = i % 2 ? httpsettings_set_proxy_port(3128)
                                              : httpsettings_set_cabundle(("/ca-" + std::to_string(i)).c_str());
    });
  for (std::thread &t : threads) t.join();
  for (int32_t r : results) EXPECT_EQ(r, 0);
  EXPECT_EQ(httpsettings_proxy_port(), 3128);
  char *ca = httpsettings_cabundle();
  ASSERT_NE(ca, nullptr);
  EXPECT_EQ(std::string(ca).rfind("/ca-", 0), 0u);
  Nmem_free(ca);

  // The explicit initialisation still works, and keeps what was set.
  EXPECT_EQ(httpsettings_init(), 0);
  EXPECT_EQ(httpsettings_proxy_port(), 3128);
  EXPECT_EQ(httpsettings_set_proxy_hostname("h"), 0);
  char *host = httpsettings_proxy_hostname();
  EXPECT_STREQ(host, "h");
  Nmem_free(host);
}
