// Its own program: the settings are process-wide and nothing here may create them first.
#include <gtest/gtest.h>

#include <glinto/support/memory.h>
#include <glinto/http/settings.h>

TEST(HttpSettingsUninit, EverythingFailsNeutrallyUntilInit) {
  EXPECT_EQ(httpsettings_set_proxy_hostname("h"), -1);
  EXPECT_EQ(httpsettings_set_proxy_username("u"), -1);
  EXPECT_EQ(httpsettings_set_proxy_password("p"), -1);
  EXPECT_EQ(httpsettings_set_cabundle("/ca.pem"), -1);
  EXPECT_EQ(httpsettings_set_cabundle(nullptr), -1);
  EXPECT_EQ(httpsettings_set_proxy_port(8080), -1);
  EXPECT_EQ(httpsettings_set_proxy_type(1), -1);
  EXPECT_EQ(httpsettings_proxy_hostname(), nullptr);
  EXPECT_EQ(httpsettings_proxy_username(), nullptr);
  EXPECT_EQ(httpsettings_proxy_password(), nullptr);
  EXPECT_EQ(httpsettings_cabundle(), nullptr);
  EXPECT_EQ(httpsettings_proxy_port(), 0);
  EXPECT_EQ(httpsettings_proxy_type(), 0);

  // Created with nothing set; from then on the setters work.
  ASSERT_EQ(httpsettings_init(), 0);
  EXPECT_EQ(httpsettings_proxy_hostname(), nullptr);
  EXPECT_EQ(httpsettings_proxy_port(), 0);
  EXPECT_EQ(httpsettings_proxy_type(), 0);
  EXPECT_EQ(httpsettings_set_proxy_hostname("h"), 0);
  char *host = httpsettings_proxy_hostname();
  EXPECT_STREQ(host, "h");
  Nmem_free(host);
}
