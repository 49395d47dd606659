// Shared pieces of the signer's tests: credentials, lists as pairs, recomputing a signature
// from what was sent or received, and a log capture that fails a test whose log lines
// carry a secret.
#pragma once

#include <gtest/gtest.h>

#include <glinto/support/digest.h>
#include <glinto/http/oauth.h>
#include <glinto/http/request.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/log_capture.h"
#include "support/owned.h"

namespace oauth_test {

inline constexpr char kConsumerKey[] = "ck9djdj82h48djs9d2";
inline constexpr char kConsumerSecret[] = "csj49sk3j29djd";
inline constexpr char kToken[] = "tokkkk9d7dh3k39sjv7";
inline constexpr char kTokenSecret[] = "tsdh893hdasih9";

using List = glinto::Owned<&urlparams_release>;

using Request = glinto::Owned<&httprequest_release>;

// A parameter list in order; nullopt is a parameter without a value.
using Pairs = std::vector<std::pair<std::string, std::optional<std::string>>>;

inline Pairs pairs_of(const urlparams *list) {
  Pairs out;
  for (int32_t i = 0; i < urlparams_length(list); i++) {
    int32_t kn = 0, vn = 0;
    const char *k = urlparams_key(list, i, &kn);
    const char *v = urlparams_value(list, i, &vn);
    out.emplace_back(k ? std::string(k, kn) : std::string(),
                     v ? std::optional<std::string>(std::string(v, vn)) : std::nullopt);
  }
  return out;
}

inline List list_of(const Pairs &pairs) {
  List list(urlparams_create());
  for (const auto &[k, v] : pairs)
    EXPECT_EQ(urlparams_addBlob(list.get(), k.data(), static_cast<int32_t>(k.size()), 0, v ? v->data() : nullptr,
                                v ? static_cast<int32_t>(v->size()) : -1, 0),
              0);
  return list;
}

inline std::string take(char *text) {
  if (!text) return "<null>";
  std::string copy(text);
  Nmem_free(text);
  return copy;
}

// The signature a verifier computes for these parameters (oauth_signature left out).
inline std::string signature_for(const std::string &url, int32_t method, const Pairs &pairs, const std::string &key) {
  List list = list_of(pairs);
  Nbuffer *base = buildSignatureBase(url.c_str(), method, list.get());
  return take(computeSignature(base, NDIGEST_HMAC_SHA1, key.c_str()));
}

inline bool is_nonce(std::string_view nonce) {
  if (nonce.size() != 16) return false;
  for (char c : nonce)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  // Each half is one draw below 2^31.
  return nonce[0] <= '7' && nonce[8] <= '7';
}

// Collects every log line written while a test runs and fails the test if one of them
// holds a secret.
class OAuthTest : public ::testing::Test {
 protected:
  void SetUp() override { log_.emplace(); }
  void TearDown() override {
    std::vector<std::string> lines = log_lines();
    log_.reset();
    for (const std::string &line : lines)
      for (const char *secret : {kConsumerSecret, kTokenSecret})
        EXPECT_EQ(line.find(secret), std::string::npos) << "a log line holds a secret: " << line;
  }

  // "tag: message" for each line logged so far.
  std::vector<std::string> log_lines() const {
    std::vector<std::string> lines;
    if (log_)
      for (const auto &[tag, message] : log_->lines()) lines.push_back(tag + ": " + message);
    return lines;
  }

 private:
  std::optional<glinto::test::LogCapture> log_;
};

}  // namespace oauth_test
