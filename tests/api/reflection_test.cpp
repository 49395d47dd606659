// The method-reflection diagnostics: the exact lines of both printers on their streams, over
// crafted replies and over the local photo service's own catalogue.
#include <algorithm>
#include <set>

#include "api/api_fixture.h"
#include "api/reflection.h"

namespace glinto::test {
namespace {

using glinto::api::print_method_info;
using glinto::api::print_method_list;

// A malformed text fails the test here but does not end it: the caller goes on with a null reply.
// For the two printers null is an input of its own, which they answer with -1, so the message
// carries the text to tell the two apart.
JsonPtr parse(const char *text) {
  JsonPtr json(json_loads(text, 0, nullptr));
  EXPECT_NE(json, nullptr) << text;
  return json;
}

// The search resumes one character after each hit, so overlapping hits count: "aa" is found twice
// in "aaa". The needle must not be empty, since an empty one matches at every position and gives
// the length plus one.
size_t count_of(const std::string &haystack, const std::string &needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

// The number in brackets is the entry's position in the reply's array, counted from 1, and a
// skipped entry still uses its number up. Errors 2 (negative code) and 3 (no code) print nothing,
// yet the last one stays ERR[4]. Code 0 is a real code and is printed. Flags may come as numbers
// or as strings: "needssigning": "1" and "needslogin": 1 both print as 1.
TEST(MethodInfoPrinter, PrintsTheMethodItsArgumentsAndItsErrorsWithACode) {
  JsonPtr reply = parse(R"({
    "method": {"name": "glinto.test.echo", "needslogin": 1, "needssigning": "1", "requiredperms": 2,
               "description": {"_content": "Echoes."}, "response": "<echo/>"},
    "arguments": {"argument": [{"name": "api_key", "optional": 0, "_content": "Your key."},
                               {"name": "text", "optional": "1"},
                               {"_content": "nameless"}]},
    "errors": {"error": [{"code": 1, "message": "Missing", "_content": "Nothing sent."},
                         {"code": -3, "message": "Negative", "_content": "skipped"},
                         {"message": "No code", "_content": "skipped"},
                         {"code": 0, "message": "Zero"}]},
    "stat": "ok"})");
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(print_method_info(nullptr, nullptr, reply.get(), nullptr), 0);
  // The whole report goes to stderr. The list printer uses stdout, which is what lets the list
  // test below read the two outputs apart while both run.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nMETHOD: glinto.test.echo signing=1 login=1 perms=2\n"
            "  RESPONSE: <echo/>\nDESCRIPTION\nEchoes.\nEXPLANATION:\n\n"
            "  ARG[1] api_key optional=0 : Your key.\n"
            "  ARG[2] text optional=1 : \n"
            "  ARG[3]  optional=0 : nameless\n"
            "  ERR[1] code=1 Missing : Nothing sent.\n"
            "  ERR[4] code=0 Zero : \n");
}

// Each part stands alone: without "method" there is no METHOD, RESPONSE, DESCRIPTION or
// EXPLANATION line at all. An "argument" that is a string instead of an array is passed over
// without turning the result into -1, and the errors are still printed.
TEST(MethodInfoPrinter, PrintsOnlyThePartsTheReplyHas) {
  JsonPtr reply = parse(R"({"errors": {"error": [{"code": 7, "message": "m", "_content": "c"}]},
                            "arguments": {"argument": "not an array"}, "stat": "ok"})");
  testing::internal::CaptureStderr();
  EXPECT_EQ(print_method_info(nullptr, nullptr, reply.get(), nullptr), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "  ERR[1] code=7 m : c\n");
}

// Four ways to miss the check: a failed call, "OK" in the wrong case, no "stat" at all, and an
// array at the top whose elements merely read like the pair. Two of them carry a method name, so
// the empty output shows that nothing is printed before the status is checked.
TEST(MethodReflection, RefusesRepliesThatAreNotOk) {
  const char *const bad[] = {R"({"stat": "fail", "code": 112, "message": "Method not found"})",
                             R"({"stat": "OK", "method": {"name": "x"}})", R"({"method": {"name": "x"}})",
                             R"(["stat", "ok"])"};
  for (const char *text : bad) {
    JsonPtr reply = parse(text);
    // Googletest allows one open capture per stream, so each round must collect both before the
    // next round opens them again.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(print_method_info(nullptr, nullptr, reply.get(), nullptr), -1) << text;
    EXPECT_EQ(print_method_list(nullptr, nullptr, reply.get(), nullptr), -1) << text;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << text;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << text;
  }
  EXPECT_EQ(print_method_info(nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(print_method_list(nullptr, nullptr, nullptr, nullptr), -1);
}

// Seven entries give four lines. The second "glinto.b" is dropped, as are the entry without
// "_content" and the one whose content is the number 5. Numbering starts at 0 after sorting and
// dropping, so it has no gaps. Capital G (0x47) sorts before g (0x67), and the UTF-8 lead byte
// 0xC3 sorts after b (0x62), which holds only if bytes are compared as unsigned.
TEST(MethodListPrinter, PrintsEachNameOnceSortedByteWise) {
  // No environment: the follow-up info requests have nowhere to go and are dropped.
  JsonPtr reply = parse(R"({"methods": {"method": [{"_content": "glinto.b"}, {"_content": "glinto.a"},
                            {"_content": "Glinto.z"}, {"_content": "glinto.\u00e9"}, {"_content": "glinto.b"},
                            {"name": "no content"}, {"_content": 5}]}, "stat": "ok"})");
  testing::internal::CaptureStdout();
  EXPECT_EQ(print_method_list(nullptr, nullptr, reply.get(), nullptr), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Method #0: Glinto.z\nMethod #1: glinto.a\nMethod #2: glinto.b\nMethod #3: glinto.\xC3\xA9\n");
}

TEST(MethodListPrinter, AnEmptyOrMissingListPrintsNothing) {
  for (const char *text : {R"({"methods": {"method": []}, "stat": "ok"})", R"({"methods": {}, "stat": "ok"})"}) {
    JsonPtr reply = parse(text);
    testing::internal::CaptureStdout();
    EXPECT_EQ(print_method_list(nullptr, nullptr, reply.get(), nullptr), 0) << text;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << text;
  }
  // A "methods" object without a "method" key counts as an empty list, but a "methods" that is not
  // an object is a malformed reply and gives -1.
  JsonPtr noMethods = parse(R"({"methods": [], "stat": "ok"})");
  EXPECT_EQ(print_method_list(nullptr, nullptr, noMethods.get(), nullptr), -1);
}

class ReflectionTest : public ApiTest {
 protected:
  // The printers are the callbacks, so waiting for them is waiting for the pool to empty.
  void drain() {
    // The pool is started again straight away so that the environment can still take calls
    // afterwards. A failed assertion here returns from drain alone, not from the test that called
    // it.
    ASSERT_EQ(glintoEnv_softstop(env()), 0);
    ASSERT_EQ(glintoEnv_start(env()), 0);
  }
};

// The method names of the service's own catalogue, as its reply gives them.
std::vector<std::string> method_names(const json_t *reply) {
  std::vector<std::string> names;
  size_t i;
  json_t *m;
  // Jansson treats a missing "methods" or "method" as an array of size 0, so such a reply gives an
  // empty vector. Each entry that is there must have a string "_content", because a std::string
  // cannot be built from null.
  json_array_foreach(json_object_get(json_object_get(reply, "methods"), "method"), i, m) {
    names.push_back(json_string_value(json_object_get(m, "_content")));
  }
  return names;
}

TEST_F(ReflectionTest, MethodInfoOfTheService) {
  // Noted before the call, so that the request log read below starts after whatever the service
  // had already served.
  const int64_t since = service().last_seq();
  testing::internal::CaptureStderr();
  ASSERT_NE(glinto_getMethodInfo(env(), "glinto.photos.addTags"), nullptr);
  // The printer runs as the call's callback, so the pool has to be empty before stderr is
  // collected; otherwise the text could still be on its way.
  drain();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("\nMETHOD: glinto.photos.addTags signing=1 login=1 perms=2\n"
                     "  RESPONSE: \nDESCRIPTION\n"
                     "Add tags as the caller typed them; the reply lists them (already present ones included).\n"
                     "EXPLANATION:\n\n"
                     "  ARG[1] api_key optional=0 : Your API application key.\n"
                     "  ARG[2] photo_id optional=0 : \n"
                     "  ARG[3] tags optional=0 : \n"
                     "  ARG[4] get_creator_info optional=1 : \n"
                     "  ERR[1] code=1 Required parameter missing : A required argument was not sent.\n"
                     "  ERR[2] code=99 Insufficient permissions : The method needs a logged-in caller.\n"
                     "  ERR[3] code=96 Invalid signature : The passed signature was invalid.\n"),
            std::string::npos)
      << err;
  JsonPtr log = service().requests(since, "/services/rest");
  ASSERT_EQ(json_array_size(log.get()), 1u);
  Pairs params;
  size_t i;
  json_t *pair;
  json_array_foreach(json_object_get(json_array_get(log.get(), 0), "params"), i, pair) {
    const std::string name = json_string_value(json_array_get(pair, 0));
    // The oauth_ parameters include a nonce, a timestamp and a signature that differ from call to
    // call, so they are left out of the comparison. Calling rfind with position 0 tests for a
    // prefix.
    if (name.rfind("oauth_", 0) != 0) params.emplace_back(name, json_string_value(json_array_get(pair, 1)));
  }
  std::sort(params.begin(), params.end());  // signed: in name order anyway
  EXPECT_EQ(params, (Pairs{{"format", "json"},
                           {"method", "glinto.reflection.getMethodInfo"},
                           {"method_name", "glinto.photos.addTags"},
                           {"nojsoncallback", "1"}}));
}

TEST_F(ReflectionTest, MethodListOfTheServiceAndOneInfoCallPerMethod) {
  Sent list = run([](glintoEnv *e, glintoUserCallback callback, void *userData) {
    return glintoEnv_apiCall(e, "glinto.reflection.getMethods", nullptr, callback, userData);
  });
  ASSERT_TRUE(list.reply);
  std::vector<std::string> names = method_names(list.reply.get());
  // The comparisons below would also hold for an empty catalogue; this bound makes sure there is
  // something to compare.
  ASSERT_GT(names.size(), 50u);
  std::sort(names.begin(), names.end());
  std::string expected;
  // Names are not made unique here while the printer does so, hence a catalogue that listed a
  // method twice would fail the comparison.
  for (size_t i = 0; i < names.size(); ++i) expected += "Method #" + std::to_string(i) + ": " + names[i] + "\n";

  // Taken after the first list call, which served only to build the expected text, so that exactly
  // one list request is left to count.
  const int64_t since = service().last_seq();
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  ASSERT_NE(glinto_getMethods(env()), nullptr);
  drain();  // the follow-up calls included
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, expected);
  // Counting headers leaves the order of the info reports open; only their number is fixed.
  EXPECT_EQ(count_of(err, "\nMETHOD: "), names.size());
  EXPECT_NE(err.find("\nMETHOD: glinto.reflection.getMethods signing=0 login=0 perms=0\n"), std::string::npos);

  // The list call itself carries no parameters of its own; then one info call per method.
  JsonPtr log = service().requests(since, "/services/rest");
  // A multiset keeps repeats, so a method asked for twice fails even when each name is covered.
  std::multiset<std::string> asked;
  size_t listCalls = 0, i;
  json_t *entry;
  json_array_foreach(log.get(), i, entry) {
    std::string method, methodName;
    size_t own = 0, j;
    json_t *pair;
    json_array_foreach(json_object_get(entry, "params"), j, pair) {
      const std::string k = json_string_value(json_array_get(pair, 0));
      const std::string v = json_string_value(json_array_get(pair, 1));
      if (k == "method")
        method = v;
      else if (k == "method_name")
        methodName = v;
      // "method_name" is deliberately absent from this test, so it counts as the call's own
      // parameter: 1 for an info call, 0 for the list call.
      if (k != "method" && k != "format" && k != "nojsoncallback" && k.rfind("oauth_", 0) != 0) ++own;
    }
    if (method == "glinto.reflection.getMethods") {
      ++listCalls;
      EXPECT_EQ(own, 0u);
    } else {
      EXPECT_EQ(method, "glinto.reflection.getMethodInfo");
      EXPECT_EQ(own, 1u);
      asked.insert(methodName);
    }
  }
  EXPECT_EQ(listCalls, 1u);
  EXPECT_EQ(asked, std::multiset<std::string>(names.begin(), names.end()));
}

}  // namespace
}  // namespace glinto::test
