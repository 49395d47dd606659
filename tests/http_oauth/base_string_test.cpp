// The signature base string, the signing key and the HMAC in Base64, against the published
// examples of RFC 5849 and a table of encoding and ordering cases.
#include <gtest/gtest.h>

#include <glinto/support/digest.h>
#include <glinto/http/oauth.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "http/oauth.h"
#include "support/owned.h"

namespace {

using List = glinto::Owned<&urlparams_release>;

// A null value is a parameter without a value.
struct Param {
  const char *key;
  const char *value;
};

// The list keeps the order of the table, so any sorting seen later is the work of
// buildSignatureBase. A failed add is a non-fatal expectation: the test is marked failed but goes
// on with the parameters that were added.
List make_list(const std::vector<Param> &params) {
  List list(urlparams_create());
  for (const Param &p : params) EXPECT_EQ(urlparams_add(list.get(), p.key, p.value), 0);
  return list;
}

// Takes over the buffer: the text is copied by length and the buffer freed, so the caller must not
// touch it again. A null buffer turns into "<null>", which lets a table expect a refusal as an
// ordinary string.
std::string take(Nbuffer *buffer) {
  if (!buffer) return "<null>";
  std::string text(Nbuffer_data(buffer) ? Nbuffer_data(buffer) : "", static_cast<size_t>(Nbuffer_length(buffer)));
  Nbuffer_fini(buffer);
  return text;
}

// The same for a C string, read up to its NUL and released with Nmem_free.
std::string take(char *text) {
  if (!text) return "<null>";
  std::string copy(text);
  Nmem_free(text);
  return copy;
}

// The caller owns the result. The tests hand it straight to computeSignature, which consumes it.
Nbuffer *buffer_of(const std::string &text) {
  Nbuffer *b = Nbuffer_init(0);
  Nbuffer_append(b, text.data(), static_cast<int32_t>(text.size()));
  return b;
}

// RFC 5849 section 1.2: the printer example's request for a photo, with its credentials.
const std::vector<Param> kRfcPhotoParams = {
    {"file", "vacation.jpg"},
    {"size", "original"},
    {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
    {"oauth_token", "nnpp935s01sl7vtp"},
    {"oauth_signature_method", "HMAC-SHA1"},
    {"oauth_timestamp", "137131202"},
    {"oauth_nonce", "chapoH"},
};
// Three parts joined by two bare ampersands: method, encoded URL, encoded parameters. Inside the
// third part the separators are themselves escaped, = as %3D and & as %26. The parameters are in
// name order, so size, second in the list above, comes last here.
constexpr char kRfcPhotoBase[] =
    "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3Ddpf43f3p2l4k3l03%26"
    "oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131202%26"
    "oauth_token%3Dnnpp935s01sl7vtp%26size%3Doriginal";

TEST(SignatureBase, ReproducesRfc5849PhotoExample) {
  List list = make_list(kRfcPhotoParams);
  Nbuffer *base = buildSignatureBase("http://photos.example.net/photos", HTTPREQUEST_METHOD_GET, list.get());
  ASSERT_NE(base, nullptr);
  // The base has to be compared before the next statement, because computeSignature frees it.
  EXPECT_EQ(std::string(Nbuffer_data(base)), kRfcPhotoBase);
  // The key is the consumer secret and the token secret joined by &. The 20 bytes of an HMAC-SHA1
  // make 28 Base64 characters, the last one a padding =.
  EXPECT_EQ(take(computeSignature(base, NDIGEST_HMAC_SHA1, "kd94hf93k423kf44&pfkkdhi9sl3r4s00")),
            "MdpQcU8iPSUjWoN/UDMsK2sui9I=");
}

// One row: a URL, a method and parameters in unsorted order, and the exact base string they must
// give.
struct BaseCase {
  const char *what;
  const char *url;
  int32_t method;
  std::vector<Param> params;
  const char *base;  // "<null>" when none can be built
};

// Names and values are escaped once on their own and again as part of the parameter string. "r b"
// becomes r%20b and then r%2520b; "=%3D" becomes %3D%253D and then %253D%25253D. Equal names are
// ordered by the value after the first escaping: the bytes C3 A9 turn into %C3%A9 and sort before
// "a", although the raw byte C3 is greater than any ASCII letter. Names compare by raw bytes, so A
// (0x41) comes before a, and a_b (0x5F) before ab (0x62).
const BaseCase kBaseCases[] = {
    {"values of RFC 5849 section 3.4.1.1: a space, an escape in a value, a repeated name",
     "http://example.com/request",
     HTTPREQUEST_METHOD_POST,
     {{"b5", "=%3D"}, {"a3", "a"}, {"a2", "r b"}, {"a3", "2 q"}},
     "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%25253D"},
    {"a space is encoded twice",
     "https://api.example.com/services/rest/",
     HTTPREQUEST_METHOD_GET,
     {{"text", "red fox"}, {"method", "glinto.photos.search"}},
     "GET&https%3A%2F%2Fapi.example.com%2Fservices%2Frest%2F&method%3Dglinto.photos.search%26text%3Dred%2520fox"},
    {"a parameter without a value is the bare name, an empty value keeps its =",
     "http://h/",
     HTTPREQUEST_METHOD_GET,
     {{"flag", nullptr}, {"empty", ""}, {"a", "1"}},
     "GET&http%3A%2F%2Fh%2F&a%3D1%26empty%3D%26flag"},
    {"equal names by encoded value: absent, empty, escapes before letters, a prefix first",
     "http://h/",
     HTTPREQUEST_METHOD_GET,
     {{"tag", "z"}, {"tag", "\xC3\xA9"}, {"tag", "a b"}, {"tag", "a"}, {"tag", nullptr}, {"tag", ""}},
     "GET&http%3A%2F%2Fh%2F&tag%26tag%3D%26tag%3D%25C3%25A9%26tag%3Da%26tag%3Da%2520b%26tag%3Dz"},
    {"reserved bytes and UTF-8 are escaped, the unreserved set is not",
     "http://h/",
     HTTPREQUEST_METHOD_GET,
     {{"u", "caf\xC3\xA9 \xE2\x82\xAC"}, {"q", "!*'();:@&=+$,/?#[]%"}, {"k", "~-._AZaz09"}},
     "GET&http%3A%2F%2Fh%2F&k%3D~-._AZaz09%26q%3D%2521%252A%2527%2528%2529%253B%253A%2540%2526%253D%252B%2524"
     "%252C%252F%253F%2523%255B%255D%2525%26u%3Dcaf%25C3%25A9%2520%25E2%2582%25AC"},
    {"names by raw bytes, a prefix first; a pair without a name first of all",
     "http://h/",
     HTTPREQUEST_METHOD_GET,
     {{"b", "1"}, {"ab", "2"}, {"a", "3"}, {"a_b", "4"}, {"A", "5"}, {nullptr, "v"}},
     "GET&http%3A%2F%2Fh%2F&%3Dv%26A%3D5%26a%3D3%26a_b%3D4%26ab%3D2%26b%3D1"},
    {"the URL is taken verbatim",
     "HTTP://Example.COM:80/a b",
     HTTPREQUEST_METHOD_GET,
     {},
     "GET&HTTP%3A%2F%2FExample.COM%3A80%2Fa%20b&"},
    {"a multipart form is signed as a POST",
     "http://h/up",
     HTTPREQUEST_METHOD_MULTIPART,
     {{"title", "x y"}},
     "POST&http%3A%2F%2Fh%2Fup&title%3Dx%2520y"},
    {"other methods cannot be signed", "http://h/", 3, {{"a", "1"}}, "<null>"},
    {"negative methods neither", "http://h/", -1, {}, "<null>"},
};

TEST(SignatureBase, EncodingAndOrder) {
  for (const BaseCase &c : kBaseCases) {
    // Each row gets its own list, since building the base reorders the list it is given.
    List list = make_list(c.params);
    // A refused method yields a null buffer, which take turns into the "<null>" of the table. The
    // row's description is printed on failure because the loop carries on with the next row.
    EXPECT_EQ(take(buildSignatureBase(c.url, c.method, list.get())), c.base) << c.what;
  }
}

TEST(SignatureBase, SortsTheListInPlace) {
  List list = make_list({{"text", "red fox"}, {"tag", "b"}, {"flag", nullptr}, {"tag", "a"}, {"api_key", "k"}});
  // The base string itself is of no interest here; take is called to free it.
  take(buildSignatureBase("http://h/", HTTPREQUEST_METHOD_GET, list.get()));
  // Only the order has changed: flag still has no value, and the space in "red fox" is escaped
  // once, by the formatting, so the escapes made for the base string were not written back into
  // the list.
  EXPECT_EQ(take(urlparams_format(list.get())), "api_key=k&flag&tag=a&tag=b&text=red%20fox");
}

TEST(SignatureBase, NullListIsEmpty) {
  // The second & stays even with nothing after it.
  EXPECT_EQ(take(buildSignatureBase("http://h/", HTTPREQUEST_METHOD_POST, nullptr)), "POST&http%3A%2F%2Fh%2F&");
}

// A null secret and an empty one are separate inputs, because they can lead to different keys.
struct KeyCase {
  const char *consumerSecret;
  const char *tokenSecret;
  const char *key;
};

// The secrets are not escaped, so "a&b%20~" and "c=d e" go into the key byte for byte. The & is
// there as soon as one secret is not null: "" with null gives "&", while two nulls give an empty
// key without it.
TEST(SigningKey, JoinsTheSecretsAsTheyAre) {
  const KeyCase cases[] = {
      {"kd94hf93k423kf44", "pfkkdhi9sl3r4s00", "kd94hf93k423kf44&pfkkdhi9sl3r4s00"},
      {"secret", nullptr, "secret&"},
      {"secret", "", "secret&"},
      {nullptr, "tokensecret", "&tokensecret"},
      {"", nullptr, "&"},
      {nullptr, nullptr, ""},
      {"a&b%20~", "c=d e", "a&b%20~&c=d e"},
  };
  for (const KeyCase &c : cases) {
    char *key = glinto::http::oauth_signing_key(c.consumerSecret, c.tokenSecret);
    ASSERT_NE(key, nullptr);
    // Streaming a null char pointer is undefined, hence the "(null)" text in the message.
    EXPECT_STREQ(key, c.key) << (c.consumerSecret ? c.consumerSecret : "(null)") << " / "
                             << (c.tokenSecret ? c.tokenSecret : "(null)");
    // The key is released with free_secret, not with the Nmem_free used by take. A failed
    // comparison above does not leave the loop body, so this line is still reached.
    glinto::http::free_secret(key);
  }
}

struct MacCase {
  int32_t mode;
  const char *key;
  const char *data;
  const char *signature;
};

// The mode selects the digest and with it the length: 20 bytes of SHA-1 give 28 characters ending
// in one =, 16 bytes of MD5 give 24 ending in two. The last two rows differ in a null and an empty
// key and must agree.
TEST(ComputeSignature, Base64OfTheHmac) {
  // RFC 2202 test case 2 (the HMAC-MD5 and HMAC-SHA1 of the same key and text) and the empty key.
  const MacCase cases[] = {
      {NDIGEST_HMAC_SHA1, "Jefe", "what do ya want for nothing?", "7/zfauXrL6LSdBbV8YTfnCWafHk="},
      {NDIGEST_HMAC_MD5, "Jefe", "what do ya want for nothing?", "dQx4PmqwtQPqqG4xCl23OA=="},
      {NDIGEST_HMAC_SHA1, nullptr, "", "+9sdGxiqbAgyS31ktx+3Y3BpDh0="},
      {NDIGEST_HMAC_SHA1, "", "", "+9sdGxiqbAgyS31ktx+3Y3BpDh0="},
  };
  for (const MacCase &c : cases)
    EXPECT_EQ(take(computeSignature(buffer_of(c.data), c.mode, c.key)), c.signature) << c.mode << " " << c.data;
}

// Three refusals, all reported as null: no base at all, a plain digest where an HMAC mode is
// needed, and a mode number that is not known.
TEST(ComputeSignature, RefusesWhatItCannotSignAndStillConsumesTheBase) {
  EXPECT_EQ(computeSignature(nullptr, NDIGEST_HMAC_SHA1, "k"), nullptr);
  // The buffers are freed either way; the sanitizer builds would report a leak.
  EXPECT_EQ(computeSignature(buffer_of("abc"), NDIGEST_SHA1, "k"), nullptr);
  EXPECT_EQ(computeSignature(buffer_of("abc"), 99, "k"), nullptr);
}

}  // namespace
