// The client in scripts: the application's and a photo's secret kept apart (and no credential
// ever sent as a parameter), settings from the environment between the file and the options,
// JSON results, quiet runs, -o's refusals, the version, and the completions and manual page
// that the build installs.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glinto/glinto.h>

#include <gtest/gtest.h>

#include "cli/glinto_runner.h"

namespace glinto::test {
namespace {

class CliScripting : public ::testing::Test {
 protected:
  void SetUp() override {
    GLINTO_REQUIRE_SERVER(service);
    user.configure(service);
  }
  // Every parameter and header value of the requests logged after since.
  std::vector<std::string> values_sent(int64_t since) const {
    std::vector<std::string> out;
    JsonPtr log = service.requests(since);
    size_t i, j;
    json_t *entry, *pair;
    json_array_foreach(log.get(), i, entry) {
      for (const char *list : {"params", "headers"})
        json_array_foreach(json_object_get(entry, list), j, pair) {
          const char *v = json_string_value(json_array_get(pair, 1));
          out.push_back(v ? v : "");
        }
    }
    return out;
  }
  std::optional<std::string> param_of_last(int64_t since, const std::string &name) const {
    JsonPtr log = service.requests(since, "/services/rest/");
    json_t *last = json_array_get(log.get(), json_array_size(log.get()) - 1);
    size_t i;
    json_t *pair;
    json_array_foreach(json_object_get(last, "params"), i, pair) {
      if (name == json_string_value(json_array_get(pair, 0))) return json_string_value(json_array_get(pair, 1));
    }
    return std::nullopt;
  }
  PhotoService service;
  GlintoUser user;
};

TEST_F(CliScripting, ApplicationAndPhotoSecretsNeverMix) {
  const std::string &key = service.consumer().key, &app_secret = service.consumer().secret;
  Result info = user.run({"photo", "5038", "--json"});
  ASSERT_EQ(info.status, 0) << info.err;
  JsonPtr reply = parse_json(info.out);
  const char *photo_secret = json_string_value(json_object_get(json_object_get(reply.get(), "photo"), "secret"));
  ASSERT_NE(photo_secret, nullptr) << info.out;

  // Before the command word --secret is the application's: it signs, and is never a parameter.
  ASSERT_TRUE(user.home().write("config/glinto/config", "api = " + service.url("rest") +
                                                            "\nca-bundle = " + service.ca_file() + "\n"));
  int64_t since = service.last_seq();
  Result signed_run = user.run({"--key", key, "--secret", app_secret, "photo", "5038"});
  EXPECT_EQ(signed_run.status, 0) << signed_run.err;
  EXPECT_EQ(param_of_last(since, "oauth_consumer_key"), key);
  EXPECT_EQ(param_of_last(since, "secret"), std::nullopt);
  for (const std::string &v : values_sent(since)) EXPECT_EQ(v.find(app_secret), std::string::npos) << v;
  user.configure(service);

  struct Case {
    std::vector<std::string> args;
    int status;
    const char *message;  // on standard error, for a refusal
  };
  const Case cases[] = {
      // After photo and download the old spelling could mean either: refused, nothing sent.
      {{"photo", "5038", "--secret", photo_secret}, 2, "--secret is ambiguous here"},
      {{"download", "5038", "--secret", photo_secret}, 2, "--secret is ambiguous here"},
      {{"photo", "5038", "--photo-secret", app_secret}, 2, "is one of your credentials"},
      {{"download", "5038", "--photo-secret", app_secret}, 2, "is one of your credentials"},
      {{"call", "glinto.photos.getInfo", "photo_id=5038", "secret=" + app_secret}, 2, "is one of your credentials"},
      {{"call", "glinto.test.echo", "oauth_token=x"}, 2, "is the signature's own"},
      // The photo's secret goes where it belongs; the application secret may still follow.
      {{"photo", "5038", "--photo-secret", photo_secret, "--app-secret", app_secret}, 0, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[2]);
    since = service.last_seq();
    Result r = user.run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.message) {
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
      EXPECT_EQ(service.last_seq(), since) << "a refusal sends nothing";
    } else {
      EXPECT_EQ(param_of_last(since, "secret"), photo_secret);
    }
    for (const std::string &v : values_sent(since)) EXPECT_EQ(v.find(app_secret), std::string::npos) << v;
  }
}

TEST_F(CliScripting, EnvironmentIsBetweenTheFileAndTheOptions) {
  auto shown_api = [&](const std::vector<std::string> &extra) {
    std::vector<std::string> args = {"config", "show", "--json"};
    args.insert(args.end(), extra.begin(), extra.end());
    Result r = user.run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    JsonPtr j = parse_json(r.out);
    const char *api = json_string_value(json_object_get(json_object_get(j.get(), "settings"), "api"));
    return std::string(api ? api : "");
  };
  EXPECT_EQ(shown_api({}), service.url("rest"));
  user.set_env("GLINTO_API", "https://env.invalid/services/rest/");
  EXPECT_EQ(shown_api({}), "https://env.invalid/services/rest/");
  EXPECT_EQ(shown_api({"--api", "https://option.invalid/"}), "https://option.invalid/");
  user.set_env("GLINTO_API", "");
  EXPECT_EQ(shown_api({}), service.url("rest")) << "an empty variable is unset";

  ASSERT_TRUE(user.home().write("other", "api = https://other.invalid/\n"));
  user.set_env("GLINTO_CONFIG", user.home().file("other"));
  EXPECT_EQ(shown_api({}), "https://other.invalid/");
  EXPECT_EQ(shown_api({"--config", user.config_path()}), service.url("rest"));
  user.set_env("GLINTO_CONFIG", user.home().file("missing"));
  Result missing = user.run({"config", "show"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read config file " + user.home().file("missing")), std::string::npos);

  // Key and secret from the environment sign a call; the secret is never shown.
  ASSERT_TRUE(user.home().write("other", "api = " + service.url("rest") + "\nca-bundle = " + service.ca_file() + "\n"));
  user.set_env("GLINTO_CONFIG", user.home().file("other"));
  user.set_env("GLINTO_KEY", service.consumer().key);
  user.set_env("GLINTO_SECRET", service.consumer().secret);
  int64_t since = service.last_seq();
  ASSERT_EQ(user.run({"photo", "5038"}).status, 0);
  EXPECT_EQ(param_of_last(since, "oauth_consumer_key"), service.consumer().key);
  Result show = user.run({"config", "show"});
  EXPECT_NE(show.out.find("secret = (set, not shown)"), std::string::npos) << show.out;
  EXPECT_EQ(show.out.find(service.consumer().secret), std::string::npos);
  Result help = user.run({"--help"});
  EXPECT_NE(help.out.find("GLINTO_CONFIG"), std::string::npos);
  EXPECT_NE(help.out.find("then the environment"), std::string::npos);
}

TEST_F(CliScripting, ResultsAsJsonAndQuietRuns) {
  Result out = user.run({"whoami", "--json"});
  EXPECT_EQ(out.status, 1) << "logged out";
  JsonPtr none = parse_json(out.out);
  EXPECT_TRUE(json_is_false(json_object_get(none.get(), "logged_in"))) << out.out;
  EXPECT_EQ(user.run({"whoami"}).status, 1);
  ASSERT_TRUE(user.login(service));
  Result who = user.run({"whoami", "--json"});
  ASSERT_EQ(who.status, 0) << who.err;
  JsonPtr me = parse_json(who.out);
  EXPECT_STREQ(json_string_value(json_object_get(me.get(), "nsid")), service.user().nsid.c_str()) << who.out;

  ASSERT_TRUE(make_jpeg(user.file("j.jpg"), 320, 240, 21));
  Result sum = user.run({"checksum", "--json", "j.jpg"});
  ASSERT_EQ(sum.status, 0) << sum.err;
  JsonPtr sums = parse_json(sum.out);
  EXPECT_EQ(json_string_value(json_object_get(json_array_get(sums.get(), 0), "checksum")),
            user.run({"checksum", "j.jpg"}).out.substr(0, 32));

  // Everything on standard output is the one JSON document; --quiet leaves standard error empty.
  for (std::vector<std::string> args : {std::vector<std::string>{"upload", "j.jpg", "--json", "--quiet"},
                                        {"upload", "j.jpg", "--json", "--quiet", "--force", "--resumable",
                                         "--range-size", "4096", "--parallel", "3"}}) {
    Result up = user.run(args);
    ASSERT_EQ(up.status, 0) << up.err;
    EXPECT_EQ(up.err, "");
    JsonPtr j = parse_json(up.out);
    ASSERT_TRUE(j) << up.out;
    EXPECT_TRUE(json_is_true(json_object_get(j.get(), "sent")));
    EXPECT_NE(json_string_value(json_object_get(j.get(), "photo")), nullptr);
  }
  Result down = user.run({"-q", "download", "5038", "--size", "500", "--json", "-o", "b.jpg"});
  ASSERT_EQ(down.status, 0) << down.err;
  EXPECT_EQ(down.err, "");
  JsonPtr saved = parse_json(down.out);
  json_t *first = json_array_get(saved.get(), 0);
  EXPECT_STREQ(json_string_value(json_object_get(first, "file")), "b.jpg") << down.out;
  EXPECT_EQ(json_integer_value(json_object_get(first, "bytes")),
            static_cast<json_int_t>(read_file(user.file("b.jpg")).size()));
  EXPECT_STREQ(json_string_value(json_object_get(first, "source")), "the network");
}

TEST_F(CliScripting, OutputRefusesMissingDirectoriesAndTerminals) {
  Result missing = user.run({"download", "5038", "-o", "new/dir/b.jpg"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("directory new/dir does not exist (--create-dirs creates it)"), std::string::npos)
      << missing.err;
  struct stat st;
  EXPECT_NE(stat(user.file("new").c_str(), &st), 0) << "nothing created";
  Result created = user.run({"download", "5038", "-o", "new/dir/b.jpg", "--create-dirs"});
  ASSERT_EQ(created.status, 0) << created.err;
  EXPECT_GT(read_file(user.file("new/dir/b.jpg")).size(), 1000u);

  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::string terminal = ptsname(master);
  Result tty = user.run({"download", "5038", "-o", terminal});
  EXPECT_EQ(tty.status, 2);
  EXPECT_NE(tty.err.find("is a terminal; '-o -' writes the image to standard output"), std::string::npos) << tty.err;
  close(master);
}

TEST(CliDocs, VersionCompletionAndManualPage) {
  GlintoUser user;
  Result version = user.run({"--version"});
  ASSERT_EQ(version.status, 0) << version.err;
  EXPECT_EQ(version.out, std::string("glinto ") + GLINTO_VERSION_STRING + "\nlibkelva_glinto " + glinto_version() +
                             " (libkelva_glinto.so." + std::to_string(GLINTO_VERSION_MAJOR) + ")\n");
  EXPECT_EQ(user.run({"search", "--version"}).out, version.out);

  // Installed beside the program, as the build wrote them.
  std::string prefix = user.home().file("prefix");
  Result install = user.run_program({"cmake", "-DCMAKE_INSTALL_PREFIX=" + prefix, "-P",
                                     std::string(GLINTO_BINARY_DIR) + "/tools/cmake_install.cmake"});
  ASSERT_EQ(install.status, 0) << install.err;
  std::string bash = prefix + "/share/bash-completion/completions/glinto";
  for (const std::string &file :
       {prefix + "/bin/glinto", prefix + "/share/man/man1/glinto.1", bash, prefix + "/share/zsh/site-functions/_glinto"})
    EXPECT_EQ(access(file.c_str(), R_OK), 0) << file;
  std::string man = read_file(prefix + "/share/man/man1/glinto.1");
  EXPECT_EQ(man, user.run({"man"}).out);
  for (const char *text : {".SS \"download PHOTO_ID...\"", "\\-\\-photo\\-secret", "\\-\\-create\\-dirs",
                           "GLINTO_CA_BUNDLE", "\\-\\-app\\-secret"})
    EXPECT_NE(man.find(text), std::string::npos) << text;

  struct Completion {
    const char *words;  // the command line so far; the last word is being completed
    const char *expected;
  };
  const Completion completions[] = {
      {"glinto dow", "download"},
      {"glinto --conf", "--config"},
      {"glinto download 5038 --cre", "--create-dirs"},
      {"glinto --api https://x/ upload a.jpg --resumable --par", "--parallel"},
      {"glinto help chec", "checksum"},
      {"glinto completion ba", ""},  // its argument is not an option or a command
  };
  for (const Completion &c : completions) {
    std::string script = "source '" + bash + "'; COMP_WORDS=(" + c.words +
                         "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _glinto; echo \"${COMPREPLY[*]}\"";
    Result r = user.run_program({"bash", "-c", script});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string(c.expected) + "\n") << c.words;
  }
}

}  // namespace
}  // namespace glinto::test
