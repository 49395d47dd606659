// The reading commands against the local photo service: tables built from the model
// objects, --json replies that parse, calls of any method, and the service's failures.
#include <gtest/gtest.h>

#include "cli/glinto_runner.h"

namespace glinto::test {
namespace {

class CliBrowse : public ::testing::Test {
 protected:
  void SetUp() override {
    GLINTO_REQUIRE_SERVER(service);
    user.configure(service);
  }
  PhotoService service;
  GlintoUser user;
};

struct TableCase {
  std::vector<std::string> args;
  std::vector<std::string> expected;  // lines or parts of lines of the output, in order
};

void expect_in_order(const std::string &out, const std::vector<std::string> &parts, const std::string &what) {
  size_t at = 0;
  for (const auto &p : parts) {
    size_t found = out.find(p, at);
    EXPECT_NE(found, std::string::npos) << what << ": '" << p << "' missing (in order) from\n" << out;
    if (found != std::string::npos) at = found + p.size();
  }
}

TEST_F(CliBrowse, TablesFromTheModel) {
  const TableCase cases[] = {
      {{"search", "winter", "--per-page", "3"},
       {"ID    TITLE           OWNER  UPLOADED              SIZE", "5038  Winter bridge   erin   2020-04-24 04:13",
        "1024x768", "page 1 of 3, 7 photos"}},
      {{"search", "winter", "--page", "3", "--per-page", "3"}, {"page 3 of 3, 7 photos"}},
      {{"search", "nothing-has-this-word"}, {"no photos", "0 photos"}},
      {{"photo", "5038"},
       {"Photo:       5038", "Title:       Winter bridge", "Owner:       erin (Erin Walsh, 10000005@N01)",
        "Taken:       2020-04-22 23:05:52", "Views:       378", "Comments:    2", "Tags:        street bw dublin",
        "Image:       https://"}},
      {{"person", "10000001@N01"},
       {"NSID:         10000001@N01", "User name:    alice", "Real name:    Alice Lindqvist", "Photos:       9"}},
      {{"photos", "10000002@N01", "--per-page", "2"}, {"bob", "page 1 of 4, 7 photos"}},
      {{"sets", "10000001@N01"}, {"ID", "PHOTOS", "72157000000000001  Stockholm Winter", "3 photosets"}},
      {{"set", "72157000000000001"}, {"5001  Winter tram", "alice", "4 photos"}},
      {{"comments", "5038"}, {"DATE", "AUTHOR", "COMMENT", "carol   Where is this?", "2 comments"}},
      {{"favorites", "10000001@N01", "--per-page", "2"}, {"ID", "page 1 of"}},
      {{"interesting", "--per-page", "2"}, {"ID", "page 1 of"}},
  };
  for (const auto &c : cases) {
    Result r = user.run(c.args);
    ASSERT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    expect_in_order(r.out, c.expected, c.args[0]);
  }
}

TEST_F(CliBrowse, JsonRepliesParse) {
  const std::vector<std::vector<std::string>> commands = {{"search", "winter"},
                                                          {"photo", "5038"},
                                                          {"person", "10000001@N01"},
                                                          {"sets", "10000001@N01"},
                                                          {"comments", "5038"},
                                                          {"photos", "10000002@N01"},
                                                          {"call", "glinto.photos.search", "text=winter"}};
  for (auto args : commands) {
    args.push_back("--json");
    Result r = user.run(args);
    ASSERT_EQ(r.status, 0) << args[0] << ": " << r.err;
    JsonPtr reply = parse_json(r.out);
    ASSERT_TRUE(reply) << args[0] << " printed:\n" << r.out;
    EXPECT_STREQ(json_string_value(json_object_get(reply.get(), "stat")), "ok") << args[0];
  }
}

TEST_F(CliBrowse, CallShowsStatusCodeTelemetryAndReply) {
  Result r = user.run({"call", "glinto.photos.search", "text=winter bridge", "per_page=2"});
  ASSERT_EQ(r.status, 0) << r.err;
  expect_in_order(r.out,
                  {"method:   glinto.photos.search", "status:   ok, HTTP 200",
                   "time:     ", "received: ", "reply:\n{\n  \"photos\": {", "\"stat\": \"ok\""},
                  "call");
  // What the service received: the parameters, signed by the demo application.
  JsonPtr log = service.requests(0, "/services/rest/");
  ASSERT_TRUE(log);
  const json_t *last = json_array_get(log.get(), json_array_size(log.get()) - 1);
  EXPECT_STREQ(json_string_value(json_object_get(last, "consumer")), service.consumer().key.c_str());

  Result post = user.run({"call", "--post", "glinto.photos.search", "text=winter"});
  ASSERT_EQ(post.status, 0) << post.err;
  EXPECT_NE(post.out.find("(form POST)"), std::string::npos);
  log = service.requests(0, "/services/rest/");
  last = json_array_get(log.get(), json_array_size(log.get()) - 1);
  EXPECT_STREQ(json_string_value(json_object_get(last, "method")), "POST");
}

TEST_F(CliBrowse, ServiceFailuresExitWithOne) {
  struct Case {
    std::vector<std::string> args;
    const char *message;
  };
  const Case cases[] = {
      {{"photo", "99999"}, "the service answered: Photo not found (error 1, HTTP 200)"},
      {{"person", "nobody@N00"}, "the service answered: "},
      {{"call", "glinto.no.such.method"}, "the service answered: "},
      {{"groups", "10000001@N01"}, "Insufficient permissions"},  // needs a logged-in caller
  };
  for (const auto &c : cases) {
    Result r = user.run(c.args);
    EXPECT_EQ(r.status, 1) << c.args[0] << ": " << r.err;
    ASSERT_EQ(r.err_lines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // call prints the failed reply as well, and --json still parses.
  Result call = user.run({"call", "glinto.photos.getInfo", "photo_id=99999"});
  EXPECT_EQ(call.status, 1);
  EXPECT_NE(call.out.find("error:    1 Photo not found"), std::string::npos) << call.out;
  Result json = user.run({"photo", "99999", "--json"});
  EXPECT_EQ(json.status, 1);
  JsonPtr reply = parse_json(json.out);
  ASSERT_TRUE(reply) << json.out;
  EXPECT_STREQ(json_string_value(json_object_get(reply.get(), "stat")), "fail");
}

// Texts from the service reach the terminal without their control characters: a title
// cannot move the cursor or recolour the screen.
TEST_F(CliBrowse, ControlCharactersInTextsAreNotPrinted) {
  ASSERT_TRUE(user.login(service));
  Result set = user.run({"call", "glinto.photos.setMeta", "photo_id=5001", "title=\x1b[2J\x1b[31mred\rtram\x07",
                         "description=two\nlines"});
  ASSERT_EQ(set.status, 0) << set.err;
  for (const std::vector<std::string> &args :
       {std::vector<std::string>{"photo", "5001"}, std::vector<std::string>{"photos", "10000001@N01"}}) {
    Result r = user.run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find_first_of("\x1b\r\x07"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" [2J [31mred tram"), std::string::npos) << r.out;
  }
  Result photo = user.run({"photo", "5001"});
  EXPECT_NE(photo.out.find("Description: two lines\n"), std::string::npos) << photo.out;
  // The raw reply keeps them, escaped as JSON.
  Result json = user.run({"photo", "5001", "--json"});
  EXPECT_NE(json.out.find("\\u001B[31mred"), std::string::npos) << json.out;
}

TEST_F(CliBrowse, HttpErrorFromTheService) {
  JsonPtr fault(json_pack("{s:s, s:i, s:s}", "kind", "status", "status", 503, "path", "/services/rest/"));
  ASSERT_TRUE(service.arm_fault(fault.get()));
  Result r = user.run({"search", "winter"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("HTTP 503"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace glinto::test
