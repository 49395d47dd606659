// A signed request performed against the echo server: the parameters arrive where the
// method puts them, nothing goes in an Authorization header, and a verifier that works
// from the received bytes alone finds the same signature.
#include <gtest/gtest.h>

#include <glinto/support/channel.h>
#include <glinto/http/oauth.h>
#include <glinto/http/request.h>

#include <jansson.h>

#include <cstring>
#include <string>
#include <string_view>

#include "common/servers.h"
#include "http_oauth/oauth_fixture.h"

namespace {

using namespace oauth_test;
using glinto::test::JsonPtr;

// Undoes the URL encoding of one name or value. The input is a slice of a longer string with no
// NUL at its end, so its length is passed along.
std::string decoded(std::string_view raw) {
  Nbuffer *b = Nbuffer_init(0);
  urlparams_decode(b, raw.data(), static_cast<int32_t>(raw.size()));
  std::string out(Nbuffer_data(b) ? Nbuffer_data(b) : "", static_cast<size_t>(Nbuffer_length(b)));
  Nbuffer_fini(b);
  return out;
}

// A query string or url-encoded body as it arrived; a part without "=" has no value.
Pairs parse_pairs(std::string_view raw) {
  // The text is split first and decoded afterwards; the other way round, an escaped & or = inside
  // a value would be taken for a separator. "a=1&flag&empty=" gives a with "1", flag without a
  // value and empty with "".
  Pairs out;
  while (!raw.empty()) {
    size_t end = raw.find('&');
    // For the last part end is npos, and substr then takes all that remains.
    std::string_view part = raw.substr(0, end);
    // The first = divides name and value; a later one stays in the value.
    size_t eq = part.find('=');
    if (eq == std::string_view::npos)
      out.emplace_back(decoded(part), std::nullopt);
    else
      out.emplace_back(decoded(part.substr(0, eq)), decoded(part.substr(eq + 1)));
    // Steps past the &. Without one left, the empty view ends the loop.
    raw = end == std::string_view::npos ? std::string_view() : raw.substr(end + 1);
  }
  return out;
}

// A missing member and one that is not a string both come back as "", since json_string_value
// gives NULL for either. The copy is needed because the pointer belongs to the JSON object.
std::string text_of(const json_t *object, const char *name) {
  const char *s = json_string_value(json_object_get(object, name));
  return s ? s : "";
}

// The form fields of a multipart body; file parts are not signed.
Pairs multipart_fields(const json_t *parts) {
  Pairs out;
  size_t i;
  const json_t *part;
  json_array_foreach(parts, i, part) {
    // A form field is recognised by an explicit JSON null. For a missing "filename"
    // json_object_get gives NULL, which json_is_null does not accept, so such a part would be
    // skipped as a file.
    if (!json_is_null(json_object_get(part, "filename"))) continue;
    out.emplace_back(text_of(part, "name"), text_of(part, "value"));
  }
  return out;
}

// Tells where in the echoed request the parameters are looked for.
enum class Carrier { query, body, multipart };

struct WireCase {
  const char *what;
  int32_t method;
  bool upload;  // a body channel (POST) or a file part (multipart)
  Carrier carrier;
  const char *verb;
};

// The same method can use different carriers: once a POST streams a channel, the body is taken and
// the parameters move to the query string. Multipart is a method of its own in the API but arrives
// as POST.
const WireCase kWireCases[] = {
    {"GET: the query string", HTTPREQUEST_METHOD_GET, false, Carrier::query, "GET"},
    {"POST: the url-encoded body", HTTPREQUEST_METHOD_POST, false, Carrier::body, "POST"},
    {"streamed POST: the query string", HTTPREQUEST_METHOD_POST, true, Carrier::query, "POST"},
    {"multipart: the form fields", HTTPREQUEST_METHOD_MULTIPART, false, Carrier::multipart, "POST"},
    {"multipart with a file: the fields, the file unsigned", HTTPREQUEST_METHOD_MULTIPART, true, Carrier::multipart,
     "POST"},
};

class SignedOnTheWire : public OAuthTest {};

TEST_F(SignedOnTheWire, ServerRecomputesTheSignature) {
  glinto::test::TestHttpServer server;
  GLINTO_REQUIRE_SERVER(server);
  const std::string url = server.url("/echo");
  // Built by hand from the two secrets, so the check does not lean on the signer's own key
  // function.
  const std::string key = std::string(kConsumerSecret) + "&" + kTokenSecret;

  for (const WireCase &c : kWireCases) {
    SCOPED_TRACE(c.what);
    Request request(httprequest_create(url.c_str()));
    ASSERT_NE(request, nullptr);
    httprequest_setMethod(request.get(), c.method);
    urlparams *params = httprequest_getParams(request.get());
    urlparams_add(params, "method", "glinto.test.echo");
    // Holds the characters that would break a query string if left unescaped: space, &, = and %.
    urlparams_add(params, "text", "red fox & friends = 100%");
    // The + must come back as a plus and not as a space.
    urlparams_add(params, "tags", "caf\xC3\xA9 ~x+y/z");
    urlparams_add(params, "empty", "");
    // A form field always has contents, so only a query or body can carry a bare name.
    if (c.carrier != Carrier::multipart) urlparams_add(params, "flag", nullptr);
    // Contents that look like parameters: if they were mixed in with the real ones, the comparison
    // with the sent list would fail.
    static const char kFile[] = "not a parameter: a=b&oauth_signature=x";
    if (c.upload) {
      // A heap copy of the text without its terminating NUL, hence the - 1.
      void *bytes = Nmem_malloc(sizeof kFile - 1);
      std::memcpy(bytes, kFile, sizeof kFile - 1);
      Nchannel *channel = NchannelInitByteArray(bytes, sizeof kFile - 1);
      ASSERT_NE(channel, nullptr);
      ASSERT_EQ(httprequest_setUploadFile(request.get(), "photo", "photo.jpg", channel, 1), 0);
    }
    // Signing comes after the last parameter is added, because one added later would not be
    // covered by the signature.
    ASSERT_EQ(httprequest_oauthSign(request.get(), kConsumerKey, kConsumerSecret, kToken, kTokenSecret), 0);
    // Taken after signing, so it includes the oauth_ parameters and the signature.
    Pairs sent = pairs_of(params);

    int32_t length = 0;
    const char *reply = httprequest_getRequest(nullptr, request.get(), &length);
    ASSERT_NE(reply, nullptr) << "status " << httprequest_status(request.get()) << " code "
                              << httprequest_getcode(request.get());
    json_error_t error;
    // The reply is parsed by its reported length, so it need not end in a NUL.
    JsonPtr echo(json_loadb(reply, static_cast<size_t>(length), 0, &error));
    ASSERT_NE(echo, nullptr) << error.text;

    EXPECT_EQ(text_of(echo.get(), "method"), c.verb);
    EXPECT_FALSE(glinto::test::find_header(json_object_get(echo.get(), "headers"), "Authorization").has_value());
    Pairs received;
    switch (c.carrier) {
      case Carrier::query:
        received = parse_pairs(text_of(echo.get(), "query"));
        break;
      case Carrier::body:
        received = parse_pairs(text_of(echo.get(), "body"));
        break;
      case Carrier::multipart:
        received = multipart_fields(json_object_get(echo.get(), "multipart"));
        break;
    }
    if (c.upload && c.carrier == Carrier::query) {
      // The streamed body arrives unchanged, with no parameters added to it.
      EXPECT_EQ(text_of(echo.get(), "body"), kFile);
    }
    if (c.upload && c.carrier == Carrier::multipart) {
      // The file follows the form fields. Four parameters, six from the protocol and the signature
      // make 11 fields, at indexes 0 to 10, so the file is part 11.
      const json_t *last = json_array_get(json_object_get(echo.get(), "multipart"), sent.size());
      EXPECT_EQ(text_of(last, "filename"), "photo.jpg");
    }
    // In the list's order: sorted by name, the signature last.
    ASSERT_EQ(received, sent);
    // The signature does not cover itself. It is checked to be last, set aside and removed, which
    // leaves exactly the parameters to recompute it from.
    ASSERT_EQ(received.back().first, "oauth_signature");
    std::string signature = received.back().second.value_or("");
    received.pop_back();
    EXPECT_EQ(signature_for(url, c.method, received, key), signature);
  }
}

}  // namespace
