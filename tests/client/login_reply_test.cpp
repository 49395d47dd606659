// The login replies' readers over untrusted bytes. Each body is copied into a buffer of exactly
// its length, without a terminator, so that a read past the end shows under ASan.
#include <glinto/glinto.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/login.h"

namespace glinto::test {
namespace {

using namespace std::string_view_literals;

// The body in storage of exactly its size.
class ExactBody {
 public:
  explicit ExactBody(std::string_view body) : size_(body.size()), bytes_(new char[body.size() ? body.size() : 1]) {
    body.copy(bytes_.get(), body.size());
  }
  const char *data() const { return size_ ? bytes_.get() : nullptr; }
  int32_t length() const { return static_cast<int32_t>(size_); }

 private:
  size_t size_;
  std::unique_ptr<char[]> bytes_;
};

std::optional<std::string> token_of(std::string_view body) {
  ExactBody exact(body);
  char *token = httprequest_nauth_token_extract(exact.data(), exact.length(), GLINTO_LOGIN_SOURCE);
  if (!token) return std::nullopt;
  std::string text(token);
  Nmem_free(token);
  return text;
}

struct TokenCase {
  std::string_view body;
  std::optional<std::string> token;
};

const TokenCase kTokenCases[] = {
    {"0\r\nglintonsc=AGtoken-1\r\n"sv, "AGtoken-1"},
    {"0\r\nglintonsc=AGtoken-1"sv, "AGtoken-1"},
    {"0\r\nglintonsc=AGtoken-1\r\nexpires=3600\r\n"sv, "AGtoken-1"},
    {"0\r\nglintonsc=x"sv, "x"},
    {""sv, std::nullopt},
    {"0"sv, std::nullopt},
    {"0\r"sv, std::nullopt},
    {"0\r\n"sv, std::nullopt},
    {"1\r\nglintonsc=AGtoken-1\r\n"sv, std::nullopt},
    {"1212\r\nInvalid login or password\r\n"sv, std::nullopt},
    {"0\nglintonsc=AGtoken-1"sv, std::nullopt},
    {"0\r\nglintonsc"sv, std::nullopt},
    {"0\r\nglintonsc="sv, std::nullopt},
    {"0\r\nglintonsc=\r\n"sv, std::nullopt},
    {"0\r\nglintonscXAGtoken-1"sv, std::nullopt},
    {"0\r\nglintons=AGtoken-1"sv, std::nullopt},
    {"0\r\nother=AGtoken-1\r\n"sv, std::nullopt},
    // A NUL would cut the token short as a C string: no token rather than part of one.
    {"0\r\nglintonsc=\0AGtoken-1\r\n"sv, std::nullopt},
    {"0\r\nglintonsc=AG\0token-1\r\n"sv, std::nullopt},
};

TEST(LoginReply, PartnerToken) {
  for (const TokenCase &c : kTokenCases) EXPECT_EQ(token_of(c.body), c.token) << c.body;
  EXPECT_EQ(httprequest_nauth_token_extract(nullptr, 20, GLINTO_LOGIN_SOURCE), nullptr);
  EXPECT_EQ(httprequest_nauth_token_extract("0\r\nglintonsc=a", -1, GLINTO_LOGIN_SOURCE), nullptr);
  EXPECT_EQ(httprequest_nauth_token_extract("0\r\nglintonsc=a", 14, nullptr), nullptr);
}

std::optional<std::pair<std::string, std::string>> cookies_of(std::string_view body) {
  ExactBody exact(body);
  httprequest_nauth_nt *record = httprequest_nauth_nt_extract(exact.data(), exact.length());
  if (!record) return std::nullopt;
  std::pair<std::string, std::string> values(record->n, record->t);
  httprequest_nauth_nt_release(record);
  return values;
}

struct CookieCase {
  std::string_view body;
  std::optional<std::pair<std::string, std::string>> cookies;
};

const CookieCase kCookieCases[] = {
    {"0\r\nN=v=1&n=abc; path=/; domain=127.0.0.1\r\nT=z=def&a=1; path=/\r\ncookievalidfor=86400\r\n"sv,
     std::pair<std::string, std::string>{"v=1&n=abc", "z=def&a=1"}},
    {"0\r\nN=n1;\nT=t1;"sv, std::pair<std::string, std::string>{"n1", "t1"}},
    {""sv, std::nullopt},
    {"0\r\n"sv, std::nullopt},
    {"1\r\nN=n1;\r\nT=t1;\r\n"sv, std::nullopt},
    {"0\r\nN"sv, std::nullopt},
    {"0\r\nN="sv, std::nullopt},
    {"0\r\nN=n1"sv, std::nullopt},
    {"0\r\nN=n1;"sv, std::nullopt},
    {"0\r\nN=n1;\r\n"sv, std::nullopt},
    {"0\r\nN=n1;\r\nT=t1"sv, std::nullopt},
    {"0\r\nN=n1;\r\nT=t1\r\n;"sv, std::nullopt},
    {"0\r\nN=n1\r\nT=t1;\r\n"sv, std::nullopt},
    {"0\r\nNn1;\r\nTt1;\r\n"sv, std::nullopt},
    {"0\r\nN=;\r\nT=t1;\r\n"sv, std::nullopt},
    {"0\r\nN=n1;\r\nT=;\r\n"sv, std::nullopt},
    {"0\r\nT=t1;\r\nN=n1;\r\n"sv, std::nullopt},
    {"0\nN=n1;\nT=t1;"sv, std::nullopt},
    {"0\r\nN=n\0x1;\r\nT=t1;\r\n"sv, std::nullopt},
    {"0\r\nN=n1;\r\nT=\0t1;\r\n"sv, std::nullopt},
};

TEST(LoginReply, CookiePair) {
  for (const CookieCase &c : kCookieCases) EXPECT_EQ(cookies_of(c.body), c.cookies) << c.body;
  EXPECT_EQ(httprequest_nauth_nt_extract(nullptr, 10), nullptr);
  EXPECT_EQ(httprequest_nauth_nt_release(nullptr), 0);
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs form_of(std::string_view body) {
  ExactBody exact(body);
  urlparams *list = glinto::client::parse_form_reply(exact.data(), exact.length());
  Pairs pairs;
  for (int32_t i = 0; i < urlparams_length(list); i++) {
    int32_t keyLength = 0, valueLength = 0;
    const char *key = urlparams_key(list, i, &keyLength);
    const char *value = urlparams_value(list, i, &valueLength);
    pairs.emplace_back(std::string(key, static_cast<size_t>(keyLength)),
                       value ? std::string(value, static_cast<size_t>(valueLength)) : "(absent)");
  }
  urlparams_release(list);
  return pairs;
}

TEST(LoginReply, FormEncodedTokenReply) {
  struct Case {
    std::string_view body;
    Pairs pairs;
  };
  const Case cases[] = {
      {"oauth_token=a%20b&oauth_token_secret=c%2Bd%3d"sv, {{"oauth_token", "a b"}, {"oauth_token_secret", "c+d="}}},
      {"a=1&&=skipped&b&c=x=y&d="sv, {{"a", "1"}, {"b", ""}, {"c", "x=y"}, {"d", ""}}},
      {"k%3D=v+w&%zz=%4"sv, {{"k=", "v+w"}, {"%zz", "%4"}}},
      {"a=1\0b=2"sv, {{"a", "1"}}},
      {""sv, {}},
      {"&&&"sv, {}},
  };
  for (const Case &c : cases) EXPECT_EQ(form_of(c.body), c.pairs) << c.body;
  urlparams *none = glinto::client::parse_form_reply(nullptr, 5);
  EXPECT_EQ(urlparams_length(none), 0);
  urlparams_release(none);
}

TEST(LoginRequest, BuildersUseHttpsAndTheirParameterOrder) {
  httprequest *token = httprequest_nauth_build_token_request("alice@example.com", "pw", GLINTO_LOGIN_SOURCE);
  ASSERT_NE(token, nullptr);
  EXPECT_STREQ(httprequest_geturl(token), "https://" GLINTO_DEFAULT_LOGIN_HOST "/config/pwtoken_get");
  char *query = urlparams_format(httprequest_getParams(token));
  EXPECT_STREQ(query, "login=alice%40example.com&passwd=pw&src=glintonsc&v=2");
  Nmem_free(query);
  httprequest_release(token);

  httprequest *nt = httprequest_nauth_build_nt_request_at("127.0.0.1:8443", GLINTO_LOGIN_SOURCE, "AG1");
  ASSERT_NE(nt, nullptr);
  EXPECT_STREQ(httprequest_geturl(nt), "https://127.0.0.1:8443/config/pwtoken_login");
  query = urlparams_format(httprequest_getParams(nt));
  EXPECT_STREQ(query, "src=glintonsc&token=AG1&persistent=1&v=2");
  Nmem_free(query);
  httprequest_release(nt);

  EXPECT_EQ(httprequest_nauth_build_token_request(nullptr, "pw", GLINTO_LOGIN_SOURCE), nullptr);
  EXPECT_EQ(httprequest_nauth_build_token_request("a", nullptr, GLINTO_LOGIN_SOURCE), nullptr);
  EXPECT_EQ(httprequest_nauth_build_nt_request(GLINTO_LOGIN_SOURCE, nullptr), nullptr);
  EXPECT_EQ(httprequest_nauth_build_nt_request_at(nullptr, GLINTO_LOGIN_SOURCE, "AG1"), nullptr);
}

}  // namespace
}  // namespace glinto::test
