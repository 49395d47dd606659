// The command line itself: help, usage errors and their exit status, and settings and token
// files that are refused. No service is needed: these fail before any request.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "cli/glinto_runner.h"

namespace glinto::test {
namespace {

// Help is a successful result: it goes to standard output with status 0 and leaves standard error
// empty. "glinto help X" and "glinto X --help" must print the same text.
TEST(CliUsage, EveryCommandHasHelp) {
  GlintoUser user;
  Result overview = user.run({"--help"});
  ASSERT_EQ(overview.status, 0) << overview.err;
  // The loop checks just the names in this list, so a new command has to be added here to be
  // covered.
  const char *commands[] = {"login",  "logout",   "whoami", "config",   "search",    "photo",       "person",
                            "photos", "sets",     "set",    "comments", "favorites", "interesting", "contacts",
                            "groups", "download", "upload", "checksum", "call"};
  for (const char *command : commands) {
    // The spaces around the name make it match as a whole word. Without the trailing one, "photo"
    // would be found in "photos" and "set" in "sets", even if their own lines were gone.
    EXPECT_NE(overview.out.find(std::string("  ") + command + " "), std::string::npos) << command;
    Result help = user.run({command, "--help"});
    EXPECT_EQ(help.status, 0) << command << ": " << help.err;
    // rfind with position 0 can match only at the very start, so a result of 0 means that the text
    // begins with the usage line.
    EXPECT_EQ(help.out.rfind(std::string("usage: glinto ") + command, 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--ca-bundle"), std::string::npos) << command;
    EXPECT_TRUE(help.err.empty()) << help.err;
    Result word = user.run({"help", command});
    EXPECT_EQ(word.out, help.out) << command;
  }
}

// One faulty command line, without the program name, and a piece of the error it must cause. The
// message is searched for within the line, so it need not be the whole text.
struct UsageCase {
  std::vector<std::string> args;
  const char *message;
};

// Scripts can rely on the form checked here: status 2, a single line on standard error that starts
// with "glinto: ", and nothing on standard output.
TEST(CliUsage, MistakesExitWithTwoAndOneLine) {
  // Some rows also fix the order of checks. Uploading a file that does not exist reports the
  // missing login, so the login is checked before the file is opened; checksum needs no login and
  // therefore reports the file. Port 99999 is refused because ports end at 65535.
  const UsageCase cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate' (see"},
      {{"dowload"}, "unknown command 'dowload' (did you mean 'download'?)"},
      {{"help", "uplod"}, "(did you mean 'upload'?)"},
      {{"search", "x", "--per-pag", "3"}, "unknown option --per-pag (did you mean --per-page?)"},
      {{"upload", "a.jpg", "--resumable", "--range-sise", "9"}, "(did you mean --range-size?)"},
      {{"search"}, "search: missing TEXT"},
      {{"photo", "1", "2"}, "photo: unexpected argument '2'"},
      {{"search", "x", "--bogus"}, "search: unknown option --bogus"},
      {{"search", "x", "--page"}, "option --page needs a value"},
      {{"search", "x", "--page", "0"}, "--page needs a whole number from 1"},
      {{"search", "x", "--per-page", "ten"}, "--per-page needs a whole number"},
      {{"call", "glinto.test", "noequals"}, "is not name=value"},
      {{"search", "x", "--json=yes"}, "--json takes no value"},
      {{"search", "x", "--proxy", "gopher://h:1"}, "unknown proxy type 'gopher'"},
      {{"search", "x", "--proxy", "h:99999"}, "bad port"},
      {{"search", "x", "--ca-bundle", "/nonexistent/ca.pem"}, "cannot read CA bundle /nonexistent/ca.pem"},
      {{"search", "x", "--key", "k"}, "needs its secret"},
      {{"search", "x", "--static-host", "ftp://x/"}, "not an http:// or https:// address"},
      {{"search", "x", "--config", "/nonexistent/config"}, "cannot read config file"},
      {{"upload", "/nonexistent.jpg"}, "not logged in"},
      {{"contacts"}, "not logged in"},
      {{"favorites"}, "not logged in"},
      {{"checksum", "/nonexistent.jpg"}, "cannot read /nonexistent.jpg"},
      {{"login", "someone"}, "the application key and secret are needed"},
      {{"config", "set", "colour", "blue"}, "unknown setting 'colour'"},
  };
  // A single user serves all the rows and is never configured or logged in, which the "not logged
  // in" rows and the missing application key depend on. A row that succeeded in storing a setting
  // would change the ones after it.
  GlintoUser user;
  for (const auto &c : cases) {
    // Rebuilds the command line for the failure messages, since all rows share the same
    // assertions.
    std::string shown;
    for (const auto &a : c.args) shown += a + " ";
    Result r = user.run(c.args);
    EXPECT_EQ(r.status, 2) << shown << r.err;
    ASSERT_EQ(r.err_lines().size(), 1u) << shown << r.err;
    EXPECT_EQ(r.err.rfind("glinto: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << shown << "-> " << r.err;
    EXPECT_TRUE(r.out.empty()) << shown << r.out;
  }
}

// The same mode is tried with and without a secret in the file. Only the first is refused for its
// mode; the second gets as far as reading the settings and fails on an unknown name.
TEST(CliUsage, SettingsFileWithSecretsMustBePrivate) {
  GlintoUser user;
  ASSERT_TRUE(user.home().write("config/glinto/config",
                                "api = https://127.0.0.1:9/services/rest/\n"
                                "key = k\nsecret = s\n"));
  // Set explicitly, so the result does not depend on the mode the file was created with. 0644 lets
  // the group and everyone else read it.
  ASSERT_EQ(chmod(user.config_path().c_str(), 0644), 0);
  Result open = user.run({"search", "x"});
  EXPECT_EQ(open.status, 2);
  EXPECT_NE(open.err.find("other users can read it (mode 0644)"), std::string::npos) << open.err;
  EXPECT_NE(open.err.find("chmod 600 " + user.config_path()), std::string::npos) << open.err;

  // Without a secret the same mode is fine; settings errors name the line.
  ASSERT_TRUE(user.home().write("config/glinto/config",
                                "# local\napi = https://127.0.0.1:9/services/rest/\n"
                                "colour = blue\n"));
  ASSERT_EQ(chmod(user.config_path().c_str(), 0644), 0);
  Result unknown = user.run({"search", "x"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find(user.config_path() + ":3: unknown setting 'colour'"), std::string::npos) << unknown.err;
}

// The settings are built up by separate runs, so each one must keep what the earlier ones stored.
TEST(CliUsage, ConfigCommandWritesAPrivateFileAndHidesSecrets) {
  GlintoUser user;
  Result set = user.run({"config", "set", "secret", "s3cr3t"});
  ASSERT_EQ(set.status, 0) << set.err;
  ASSERT_EQ(user.run({"config", "set", "key", "k3y"}).status, 0);
  ASSERT_EQ(user.run({"config", "set", "api", "https://example.invalid/services/rest/"}).status, 0);
  struct stat st;
  ASSERT_EQ(stat(user.config_path().c_str(), &st), 0);
  // The mask removes the file type bits from st_mode and leaves the permissions, where 0600 means
  // that the owner alone may read and write.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  Result show = user.run({"config", "show"});
  ASSERT_EQ(show.status, 0) << show.err;
  EXPECT_NE(show.out.find("key = k3y"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("secret = (set, not shown)"), std::string::npos) << show.out;
  // Hiding the secret applies to what is shown, not to what is stored: the file must still hold it
  // in full, as checked after the unset below.
  EXPECT_EQ(show.out.find("s3cr3t"), std::string::npos) << show.out;
  ASSERT_EQ(user.run({"config", "unset", "api"}).status, 0);
  EXPECT_EQ(read_file(user.config_path()).find("api"), std::string::npos);
  EXPECT_NE(read_file(user.config_path()).find("secret = s3cr3t"), std::string::npos);
  // The file holds one setting per line, so a value with a line break would spill into a second
  // line. It is refused as a usage error.
  EXPECT_EQ(user.run({"config", "set", "key", "two\nlines"}).status, 2);
}

TEST(CliUsage, TokenFileReadableByOthersIsRefused) {
  GlintoUser user;
  ASSERT_TRUE(user.home().write("config/glinto/token",
                                "service = https://127.0.0.1:9/services/rest/\ntoken = t\ntoken_secret = s\n"));
  // 0640 opens the file to the group but not to everyone, and that is already enough for a
  // refusal.
  ASSERT_EQ(chmod(user.token_path().c_str(), 0640), 0);
  // The --api address equals the service line in the token file, so the stored token is the one
  // that applies to this command.
  Result r = user.run({"contacts", "--api", "https://127.0.0.1:9/services/rest/"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(user.token_path() + " holds your token but other users can read it"), std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace glinto::test
