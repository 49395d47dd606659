// Signing a request: the protocol parameters it adds, the key it uses, the order it leaves.
#include <gtest/gtest.h>

#include <glinto/support/time.h>
#include <glinto/http/oauth.h>
#include <glinto/http/request.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "http/oauth.h"
#include "http_oauth/oauth_fixture.h"

namespace {

using namespace oauth_test;

constexpr char kRest[] = "https://api.example.com/services/rest/";

// Builds an unsigned request with the parameters in the order given. A failed check here does not
// stop the calling test.
Request make_request(const char *url, int32_t method, const Pairs &params) {
  Request request(httprequest_create(url));
  EXPECT_NE(request, nullptr);
  httprequest_setMethod(request.get(), method);
  // The merge reports how many parameters it took over. The list from list_of is a temporary and
  // is released at the end of this statement.
  EXPECT_EQ(urlparams_merge(httprequest_getParams(request.get()), list_of(params).get()),
            static_cast<int32_t>(params.size()));
  return request;
}

std::vector<std::string> names_of(const Pairs &pairs) {
  std::vector<std::string> names;
  for (const auto &p : pairs) names.push_back(p.first);
  return names;
}

// Returns null both for a missing name and for a name without a value. Otherwise the pointer leads
// into pairs and is good only while that list lives and is not changed.
const std::string *value_of(const Pairs &pairs, std::string_view name) {
  for (const auto &p : pairs)
    if (p.first == name && p.second) return &*p.second;
  return nullptr;
}

class Sign : public OAuthTest {};

// The worked example of OAuth Core 1.0 (appendix A.5), which also sends oauth_version: the
// whole signer with the example's nonce and timestamp.
TEST_F(Sign, ReproducesTheOAuthCorePhotoExample) {
  // The nonce and the timestamp are arguments of this inner entry point, which makes the result
  // repeatable; httprequest_oauthSign picks its own.
  Request request = make_request("http://photos.example.net/photos", HTTPREQUEST_METHOD_GET,
                                 {{"file", "vacation.jpg"}, {"size", "original"}});
  ASSERT_EQ(glinto::http::oauth_sign(request.get(), "dpf43f3p2l4k3l03", "kd94hf93k423kf44", "nnpp935s01sl7vtp",
                                     "pfkkdhi9sl3r4s00", "kllo9940pd9333jh", 1191242096),
            0);
  // The parameters are sorted with the oauth_ ones among them, so size follows oauth_version, and
  // the signature is appended after the sorting. Formatting escapes its Base64 characters: + as
  // %2B, / as %2F and = as %3D.
  EXPECT_EQ(take(urlparams_format(httprequest_getParams(request.get()))),
            "file=vacation.jpg&oauth_consumer_key=dpf43f3p2l4k3l03&oauth_nonce=kllo9940pd9333jh"
            "&oauth_signature_method=HMAC-SHA1&oauth_timestamp=1191242096&oauth_token=nnpp935s01sl7vtp"
            "&oauth_version=1.0&size=original&oauth_signature=tR3%2BTy81lMeYAr%2FFid0kMTYa%2FWM%3D");
}

// A null credential means that it is not given. The key is what a verifier would have to use for
// that row.
struct CredentialCase {
  const char *what;
  const char *consumerKey, *consumerSecret, *token, *tokenSecret;
  std::vector<std::string> names;  // the list after signing
  std::string key;
};

// A null consumer key or token leaves its parameter out altogether, while a missing secret shows
// only in the key: without a token secret it ends in a bare &, and with no secrets at all it is
// empty.
TEST_F(Sign, ParametersAndKeyFollowTheCredentials) {
  const CredentialCase cases[] = {
      {"application only",
       kConsumerKey,
       kConsumerSecret,
       nullptr,
       nullptr,
       {"flag", "method", "oauth_consumer_key", "oauth_nonce", "oauth_signature_method", "oauth_timestamp",
        "oauth_version", "text", "oauth_signature"},
       std::string(kConsumerSecret) + "&"},
      {"application and user",
       kConsumerKey,
       kConsumerSecret,
       kToken,
       kTokenSecret,
       {"flag", "method", "oauth_consumer_key", "oauth_nonce", "oauth_signature_method", "oauth_timestamp",
        "oauth_token", "oauth_version", "text", "oauth_signature"},
       std::string(kConsumerSecret) + "&" + kTokenSecret},
      {"a token without its secret",
       kConsumerKey,
       kConsumerSecret,
       kToken,
       nullptr,
       {"flag", "method", "oauth_consumer_key", "oauth_nonce", "oauth_signature_method", "oauth_timestamp",
        "oauth_token", "oauth_version", "text", "oauth_signature"},
       std::string(kConsumerSecret) + "&"},
      {"no credentials",
       nullptr,
       nullptr,
       nullptr,
       nullptr,
       {"flag", "method", "oauth_nonce", "oauth_signature_method", "oauth_timestamp", "oauth_version", "text",
        "oauth_signature"},
       ""},
  };
  for (const CredentialCase &c : cases) {
    SCOPED_TRACE(c.what);
    // The parameters go in as text, method, flag and must come out in name order.
    Request request = make_request(kRest, HTTPREQUEST_METHOD_GET,
                                   {{"text", "red fox"}, {"method", "glinto.photos.search"}, {"flag", std::nullopt}});
    // The clock is read on both sides of the call, so the timestamp can be held to before <=
    // timestamp <= after without any tolerance.
    uint64_t before = Ntime_epoch();
    ASSERT_EQ(httprequest_oauthSign(request.get(), c.consumerKey, c.consumerSecret, c.token, c.tokenSecret), 0);
    uint64_t after = Ntime_epoch();

    Pairs sent = pairs_of(httprequest_getParams(request.get()));
    // This has to be fatal: the lines below dereference what value_of returns and index into the
    // list, which is sound only if the names are there.
    ASSERT_EQ(names_of(sent), c.names);
    EXPECT_EQ(*value_of(sent, "oauth_signature_method"), "HMAC-SHA1");
    EXPECT_EQ(*value_of(sent, "oauth_version"), "1.0");
    if (c.consumerKey) {
      EXPECT_EQ(*value_of(sent, "oauth_consumer_key"), c.consumerKey);
    }
    if (c.token) {
      EXPECT_EQ(*value_of(sent, "oauth_token"), c.token);
    }
    EXPECT_TRUE(is_nonce(*value_of(sent, "oauth_nonce"))) << *value_of(sent, "oauth_nonce");
    // stoull throws on text that does not start with a number, which would also fail the test.
    uint64_t timestamp = std::stoull(*value_of(sent, "oauth_timestamp"));
    EXPECT_GE(timestamp, before);
    EXPECT_LE(timestamp, after);
    EXPECT_EQ(*value_of(sent, "text"), "red fox");
    EXPECT_FALSE(sent[0].second.has_value());  // flag keeps having no value

    std::string signature = *sent.back().second;
    // 20 bytes are six groups of three, making 24 characters, and two bytes over, making three
    // more and one =.
    EXPECT_EQ(signature.size(), 28u);
    EXPECT_EQ(signature.back(), '=');
    // The last entry is the signature, which is not part of what it signs.
    Pairs covered(sent.begin(), sent.end() - 1);
    EXPECT_EQ(signature_for(kRest, HTTPREQUEST_METHOD_GET, covered, c.key), signature);
  }
}

TEST_F(Sign, FormsAreSignedAsPostsAndDifferFromGets) {
  const Pairs params = {{"title", "x y"}, {"is_public", "1"}};
  // Indexed by the method constant, so the three methods used here must have values from 0 to 2.
  std::string signatures[3];
  for (int32_t method : {HTTPREQUEST_METHOD_GET, HTTPREQUEST_METHOD_POST, HTTPREQUEST_METHOD_MULTIPART}) {
    Request request = make_request("https://up.example.com/services/upload/", method, params);
    // The same nonce and timestamp for each method; with fresh ones the signatures would differ
    // whatever the method did.
    ASSERT_EQ(glinto::http::oauth_sign(request.get(), kConsumerKey, kConsumerSecret, kToken, kTokenSecret,
                                       "0123456789abcdef", 1700000000),
              0);
    // The temporary list lives until the end of the statement, long enough for the string to be
    // copied out of it.
    signatures[method] = *pairs_of(httprequest_getParams(request.get())).back().second;
  }
  // Multipart and POST share the base string, as both begin with POST. GET changes the first word
  // and so the whole signature.
  EXPECT_EQ(signatures[HTTPREQUEST_METHOD_MULTIPART], signatures[HTTPREQUEST_METHOD_POST]);
  EXPECT_NE(signatures[HTTPREQUEST_METHOD_GET], signatures[HTTPREQUEST_METHOD_POST]);
}

TEST_F(Sign, EachSigningDrawsAFreshNonce) {
  std::vector<std::string> nonces;
  for (int i = 0; i < 8; i++) {
    Request request = make_request(kRest, HTTPREQUEST_METHOD_GET, {});
    ASSERT_EQ(httprequest_oauthSign(request.get(), kConsumerKey, kConsumerSecret, nullptr, nullptr), 0);
    // The pointer from value_of refers to a temporary list; push_back copies the string before
    // that list is gone.
    nonces.push_back(*value_of(pairs_of(httprequest_getParams(request.get())), "oauth_nonce"));
    EXPECT_TRUE(is_nonce(nonces.back())) << nonces.back();
  }
  // Sorting puts equal nonces side by side, where adjacent_find can see them.
  std::sort(nonces.begin(), nonces.end());
  EXPECT_EQ(std::adjacent_find(nonces.begin(), nonces.end()), nonces.end());
}

// Signing touches only its request and the caller's strings; the generator is shared.
TEST_F(Sign, ThreadsSignAtOnce) {
  constexpr int kThreads = 8, kEach = 100;
  // Both vectors get their full size before the threads start, and thread t writes to element t
  // alone, so no lock is needed.
  std::vector<std::vector<std::string>> nonces(kThreads);
  std::vector<int> verified(kThreads, 0);
  std::vector<std::thread> threads;
  const std::string key = std::string(kConsumerSecret) + "&" + kTokenSecret;
  for (int t = 0; t < kThreads; t++) {
    // t is captured by value because the loop goes on changing it. The rest is captured by
    // reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; i++) {
        Request request(httprequest_create(kRest));
        urlparams_addint(httprequest_getParams(request.get()), "page", i);
        // A failed signing is not reported on the spot; it leaves verified[t] below kEach and
        // fails the count after the join.
        if (httprequest_oauthSign(request.get(), kConsumerKey, kConsumerSecret, kToken, kTokenSecret) != 0) continue;
        Pairs sent = pairs_of(httprequest_getParams(request.get()));
        nonces[t].push_back(*value_of(sent, "oauth_nonce"));
        // Copied before pop_back destroys the entry that holds it.
        std::string signature = *sent.back().second;
        sent.pop_back();
        if (signature_for(kRest, HTTPREQUEST_METHOD_GET, sent, key) == signature) verified[t]++;
      }
    });
  }
  // The results may be read only after the join, when no thread writes to them any more.
  for (auto &thread : threads) thread.join();
  std::vector<std::string> all;
  for (int t = 0; t < kThreads; t++) {
    // This also guards the check for duplicates below, which by itself would pass if nonces were
    // missing.
    EXPECT_EQ(verified[t], kEach);
    all.insert(all.end(), nonces[t].begin(), nonces[t].end());
  }
  // All 800 nonces are compared together, so a value drawn by two different threads is found too.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST_F(Sign, ASecondSigningIsRefusedAndChangesNothing) {
  Request request = make_request(kRest, HTTPREQUEST_METHOD_GET, {{"method", "glinto.test.echo"}});
  ASSERT_EQ(httprequest_oauthSign(request.get(), kConsumerKey, kConsumerSecret, kToken, kTokenSecret), 0);
  // A snapshot of the signed list. Comparing all of it afterwards would reveal an added parameter,
  // a new nonce or a changed order.
  Pairs once = pairs_of(httprequest_getParams(request.get()));
  EXPECT_EQ(httprequest_oauthSign(request.get(), kConsumerKey, kConsumerSecret, kToken, kTokenSecret), -1);
  EXPECT_EQ(pairs_of(httprequest_getParams(request.get())), once);
  std::vector<std::string> lines = log_lines();
  // One line for two calls: the successful signing logs nothing. The check is fatal because the
  // next line reads the first element.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "tidewire::httprequest: the request is already signed");
}

TEST_F(Sign, NullRequest) {
  // The credentials are complete, so the refusal comes from the missing request.
  EXPECT_EQ(httprequest_oauthSign(nullptr, kConsumerKey, kConsumerSecret, kToken, kTokenSecret), -1);
}

}  // namespace
