// Logging in: the password read from standard input, the token pair kept in a file only the
// user can read, used by later commands, never sent to another service, and forgotten.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "cli/glinto_runner.h"

namespace glinto::test {
namespace {

class CliAccount : public ::testing::Test {
 protected:
  void SetUp() override {
    GLINTO_REQUIRE_SERVER(service);
    user.configure(service);
  }
  PhotoService service;
  GlintoUser user;
};

TEST_F(CliAccount, LoginKeepsThePrivateTokenForLaterCommands) {
  const auto &alice = service.user("alice");
  Result before = user.run({"contacts"});
  EXPECT_EQ(before.status, 2);
  EXPECT_NE(before.err.find("not logged in to " + service.url("rest")), std::string::npos) << before.err;

  Result login = user.run({"login", alice.account}, alice.password + "\n");
  ASSERT_EQ(login.status, 0) << login.err;
  EXPECT_NE(login.out.find("logged in as alice (" + alice.nsid + ")"), std::string::npos) << login.out;

  struct stat st;
  ASSERT_EQ(stat(user.token_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(user.home().file("config/glinto").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
  std::string stored = read_file(user.token_path());
  EXPECT_NE(stored.find("token = " + alice.token), std::string::npos) << stored;
  EXPECT_NE(stored.find("token_secret = " + alice.token_secret), std::string::npos);
  EXPECT_NE(stored.find("service = " + service.url("rest")), std::string::npos);
  EXPECT_EQ(stored.find(alice.password), std::string::npos) << "the password must not be stored";

  int64_t since = service.last_seq();
  Result contacts = user.run({"contacts"});
  ASSERT_EQ(contacts.status, 0) << contacts.err;
  EXPECT_NE(contacts.out.find("10000002@N01  bob"), std::string::npos) << contacts.out;
  JsonPtr log = service.requests(since, "/services/rest/");
  ASSERT_TRUE(log);
  ASSERT_GT(json_array_size(log.get()), 0u);
  EXPECT_STREQ(json_string_value(json_object_get(json_array_get(log.get(), 0), "user")), alice.nsid.c_str());

  Result whoami = user.run({"whoami"});
  ASSERT_EQ(whoami.status, 0);
  EXPECT_NE(whoami.out.find("alice@example.com"), std::string::npos);
  EXPECT_EQ(whoami.out.find(alice.token), std::string::npos) << "whoami must not show the token";

  Result logout = user.run({"logout"});
  ASSERT_EQ(logout.status, 0);
  EXPECT_NE(stat(user.token_path().c_str(), &st), 0);
  EXPECT_EQ(user.run({"contacts"}).status, 2);
}

TEST_F(CliAccount, WrongPasswordFailsAndKeepsTheOldToken) {
  ASSERT_TRUE(user.login(service, "bob"));
  std::string before = read_file(user.token_path());
  Result r = user.run({"login", service.user("alice").account}, "not the password\n");
  EXPECT_EQ(r.status, 1) << r.err;
  ASSERT_EQ(r.err_lines().size(), 1u) << r.err;
  EXPECT_NE(r.err.find("login failed"), std::string::npos) << r.err;
  EXPECT_EQ(read_file(user.token_path()), before);
  Result empty = user.run({"login", service.user("alice").account}, "");
  EXPECT_EQ(empty.status, 2);
  EXPECT_NE(empty.err.find("no password on standard input"), std::string::npos) << empty.err;
}

TEST_F(CliAccount, TokenIsNotSentToAnotherService) {
  ASSERT_TRUE(user.login(service));
  PhotoService other;
  GLINTO_REQUIRE_SERVER(other);
  Result r = user.run({"contacts", "--api", other.url("rest"), "--ca-bundle", other.ca_file()});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("not logged in to " + other.url("rest")), std::string::npos) << r.err;
  // A reading command runs there, as the application alone.
  Result search = user.run({"search", "winter", "--api", other.url("rest"), "--ca-bundle", other.ca_file()});
  ASSERT_EQ(search.status, 0) << search.err;
  JsonPtr log = other.requests(0, "/services/rest/");
  ASSERT_TRUE(log);
  ASSERT_EQ(json_array_size(log.get()), 1u);
  const json_t *who = json_object_get(json_array_get(log.get(), 0), "user");
  EXPECT_TRUE(!who || json_is_null(who)) << json_dumps(log.get(), 0);
}

}  // namespace
}  // namespace glinto::test
