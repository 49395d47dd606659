// libcurl options whose refusal must stop a request: schemes outside http and https never
// run, a refused required option fails finalisation with status 8 before any connection,
// and the option helper tells required refusals from optional ones.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <glinto/http/pool.h>
#include <glinto/http/request.h>
#include <glinto/http/settings.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "common/tempdir.h"
#include "http/curl_options.h"
#include "http/request_test_support.h"

namespace {

using glinto::test::TempDir;
using namespace glinto::test::request;
using Pool = glinto::Owned<&httppool_release>;

constexpr char kRequestTag[] = "tidewire::httprequest";
constexpr char kPoolTag[] = "tidewire::httppool";

// A loopback port that listens but never accepts: a client that connects leaves a
// connection pending, which is how a test sees that something reached the network.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &size) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~Listener() {
    if (fd_ >= 0) ::close(fd_);
  }
  Listener(const Listener &) = delete;
  Listener &operator=(const Listener &) = delete;

  bool ok() const { return port_ != 0; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  uint16_t port() const { return port_; }
  bool reached() const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
  }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

struct Outcome {
  int calls = 0;
  int32_t status = -1;
  bool content = false;
};

int32_t record(httprequest *r) {
  auto *out = static_cast<Outcome *>(httprequest_getprivate(r));
  out->calls++;
  out->status = httprequest_status(r);
  int32_t length = 0;
  out->content = httprequest_getcontent(r, &length) != nullptr && length > 0;
  return 0;
}

// Runs the request to its end through a pool of its own; the pool releases it.
Outcome through_pool(httprequest *r, httppool *pool) {
  Outcome out;
  httprequest_setcallback(r, record);
  httprequest_setprivate(r, &out);
  if (httppool_add(pool, r) != 0) return out;
  while (!httppool_empty(pool)) httppool_step(pool, -1);
  httppool_step(pool, -1);
  return out;
}

// Whether plain libcurl, without the request's restriction, would read the URL or
// connect for it: the control that makes a refusal mean something.
bool plain_libcurl_gets_through(const std::string &url) {
  glinto::Owned<&curl_easy_cleanup> easy(curl_easy_init());
  std::string body;
  auto write = +[](char *bytes, size_t size, size_t count, void *data) -> size_t {
    static_cast<std::string *>(data)->append(bytes, size * count);
    return size * count;
  };
  curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, write);
  curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT_MS, 300L);
  CURLcode result = curl_easy_perform(easy.get());
  return result != CURLE_UNSUPPORTED_PROTOCOL && (result == CURLE_OK ? !body.empty() : true);
}

TEST(CurlOptions, SchemesOtherThanTheWebOnesNeverRun) {
  ASSERT_EQ(httppool_init(), 0);
  TempDir dir("glinto-curl-options");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.write("secret.txt", "not for the network"));
  Listener listener;
  ASSERT_TRUE(listener.ok());
  const std::string urls[] = {
      "file://" + dir.file("secret.txt"),      "ftp://" + listener.address() + "/x",
      "gopher://" + listener.address() + "/x", "dict://" + listener.address() + "/d:x",
      "telnet://" + listener.address(),
  };
  for (const std::string &url : urls) {
    for (bool pooled : {false, true}) {
      SCOPED_TRACE(url + (pooled ? " in a pool" : " on the calling thread"));
      LogCapture log;
      Request r = make(url);
      httprequest_setMinSpeed(r.get(), 1, 1);  // a regression fails fast instead of waiting
      Outcome out;
      if (pooled) {
        Pool pool(httppool_create());
        ASSERT_TRUE(pool);
        out = through_pool(r.release(), pool.get());
        EXPECT_EQ(out.calls, 1);
      } else {
        int32_t length = 0;
        EXPECT_EQ(httprequest_getRequest(nullptr, r.get(), &length), nullptr);
        out.status = httprequest_status(r.get());
        out.content = httprequest_getcontent(r.get(), &length) != nullptr && length > 0;
      }
      EXPECT_EQ(out.status, HTTPREQUEST_STATUS_FAILED);
      EXPECT_FALSE(out.content);
      EXPECT_TRUE(log.contains(pooled ? kPoolTag : kRequestTag, curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL)))
          << log.containing("curl");
      EXPECT_FALSE(listener.reached());
    }
  }
  // The same URLs do go through libcurl itself here (the ftp one reaches the listener).
  EXPECT_TRUE(plain_libcurl_gets_through(urls[0]));
  EXPECT_TRUE(plain_libcurl_gets_through(urls[1]));
  EXPECT_TRUE(listener.reached());
}

// libcurl refuses strings over 8 MB for any option: a deterministic refusal through
// the public API, for options set by the request, its body, the settings and the pool.
TEST(CurlOptions, ARefusedRequiredOptionFailsFinalisationBeforeAnyConnection) {
  ASSERT_EQ(httppool_init(), 0);
  httpsettings_init();
  Listener listener;
  ASSERT_TRUE(listener.ok());
  const std::string url = "http://" + listener.address() + "/";
  const std::string huge = url + std::string(9 * 1024 * 1024, 'a');
  struct Case {
    const char *option;
    std::string url;
    std::function<void(httprequest *, httppool *)> setup;
    bool poolOnly;  // a request without a pool reads no pool's settings
  };
  const Case cases[] = {
      {"CURLOPT_URL", huge, {}, false},
      {"CURLOPT_URL", huge, [](httprequest *r, httppool *) { httprequest_setMethod(r, HTTPREQUEST_METHOD_POST); },
       false},
      {"CURLOPT_URL", huge, [](httprequest *r, httppool *) { httprequest_setMethod(r, HTTPREQUEST_METHOD_MULTIPART); },
       false},
      {"CURLOPT_PROXYPASSWORD", url,
       [&](httprequest *, httppool *) {
         httpsettings_set_proxy_type(1);
         httpsettings_set_proxy_hostname("127.0.0.1");
         httpsettings_set_proxy_port(listener.port());
         httpsettings_set_proxy_password(huge.c_str());
       },
       false},
      {"CURLOPT_USERAGENT", url, [&](httprequest *, httppool *pool) { httppool_setuseragent(pool, huge.c_str()); },
       true},
  };
  for (const Case &c : cases) {
    for (bool pooled : {false, true}) {
      if (c.poolOnly && !pooled) continue;
      SCOPED_TRACE(std::string(c.option) + (pooled ? " in a pool" : " on the calling thread"));
      Pool pool(httppool_create());
      ASSERT_TRUE(pool);
      Request r = make(c.url);
      httprequest_setMinSpeed(r.get(), 1, 1);  // a regression fails fast instead of waiting
      if (c.setup) c.setup(r.get(), pool.get());
      LogCapture log;
      if (pooled) {
        Outcome out = through_pool(r.release(), pool.get());
        EXPECT_EQ(out.calls, 1);
        EXPECT_EQ(out.status, HTTPREQUEST_STATUS_FAILED);
      } else {
        EXPECT_EQ(httprequest_finalize(r.get()), -1);
        EXPECT_EQ(httprequest_status(r.get()), HTTPREQUEST_STATUS_FAILED);
        EXPECT_EQ(httprequest_getRequest(nullptr, r.get(), nullptr), nullptr);
        EXPECT_EQ(httprequest_status(r.get()), HTTPREQUEST_STATUS_FAILED);
      }
      httpsettings_set_proxy_type(0);
      httpsettings_set_proxy_hostname(nullptr);
      httpsettings_set_proxy_port(0);
      httpsettings_set_proxy_password(nullptr);
      size_t refusals = 0;
      for (const auto &[tag, message] : log.lines()) refusals += message.find("refused option") != std::string::npos;
      EXPECT_EQ(refusals, pooled ? 1u : 2u) << log.containing("refused");  // one per finalisation
      EXPECT_TRUE(log.contains(kRequestTag, std::string("refused option ") + c.option)) << log.containing("refused");
      EXPECT_FALSE(listener.reached());
    }
  }
}

// Options the code never sets, with values libcurl rejects, straight through the helper.
TEST(CurlOptions, TheHelperTellsRequiredRefusalsFromOptionalOnes) {
  ASSERT_EQ(httppool_init(), 0);
  using glinto::http::EasyOptions;
  struct Case {
    const char *what;
    std::function<void(EasyOptions &)> set;
    bool ok;
    std::vector<std::string> lines;  // each the text of one logged line, in order
  };
  const Case cases[] = {
      {"accepted", [](EasyOptions &o) { o.require(CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_SOCKS5)); }, true, {}},
      {"bad enum", [](EasyOptions &o) { o.require(CURLOPT_PROXYTYPE, 99L); }, false, {"CURLOPT_PROXYTYPE (required)"}},
      {"negative timeout",
       [](EasyOptions &o) { o.require(CURLOPT_CONNECTTIMEOUT, -1L); },
       false,
       {"CURLOPT_CONNECTTIMEOUT (required)"}},
      {"unknown scheme",
       [](EasyOptions &o) { o.require(CURLOPT_PROTOCOLS_STR, "http,nosuch"); },
       false,
       {"CURLOPT_PROTOCOLS_STR (required)"}},
      {"later options skipped",
       [](EasyOptions &o) {
         o.require(CURLOPT_PROXYTYPE, 99L);
         o.require(CURLOPT_CONNECTTIMEOUT, -1L);
         o.prefer(CURLOPT_HTTP_VERSION, 99L);
       },
       false,
       {"CURLOPT_PROXYTYPE (required)"}},
      {"optional, logged once",
       [](EasyOptions &o) {
         o.prefer(CURLOPT_HTTP_VERSION, 99L);
         o.prefer(CURLOPT_HTTP_VERSION, 99L);
         o.require(CURLOPT_CONNECTTIMEOUT, 5L);
       },
       true,
       {"CURLOPT_HTTP_VERSION (optional"}},
      {"optional, not again", [](EasyOptions &o) { o.prefer(CURLOPT_HTTP_VERSION, 99L); }, true, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    glinto::Owned<&curl_easy_cleanup> easy(curl_easy_init());
    ASSERT_TRUE(easy);
    LogCapture log;
    EasyOptions options(easy.get());
    c.set(options);
    EXPECT_EQ(options.ok(), c.ok);
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), c.lines.size()) << log.containing("refused");
    for (size_t i = 0; i < lines.size(); i++) {
      EXPECT_EQ(lines[i].first, kRequestTag);
      EXPECT_NE(lines[i].second.find(c.lines[i]), std::string::npos) << lines[i].second;
    }
  }

  // Multi and share options answer for themselves, under the pool's tag.
  glinto::Owned<&curl_multi_cleanup> multi(curl_multi_init());
  glinto::Owned<&curl_share_cleanup> share(curl_share_init());
  ASSERT_TRUE(multi && share);
  LogCapture log;
  EXPECT_FALSE(glinto::http::multi_option(multi.get(), static_cast<CURLMoption>(99), 0L, glinto::http::Need::required));
  EXPECT_TRUE(glinto::http::multi_option(multi.get(), CURLMOPT_MAXCONNECTS, 4L, glinto::http::Need::required));
  EXPECT_FALSE(glinto::http::share_option(share.get(), CURLSHOPT_SHARE, 99L, glinto::http::Need::required));
  EXPECT_TRUE(glinto::http::share_option(share.get(), CURLSHOPT_SHARE, 98L, glinto::http::Need::optional));
  EXPECT_TRUE(
      glinto::http::share_option(share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS, glinto::http::Need::required));
  EXPECT_EQ(log.count(kPoolTag), 3u);
  EXPECT_TRUE(log.contains(kPoolTag, "multi option 99 (required)"));
  EXPECT_TRUE(log.contains(kPoolTag, "CURLSHOPT_SHARE (99) (required)"));
  EXPECT_TRUE(log.contains(kPoolTag, "CURLSHOPT_SHARE (98) (optional"));
}

}  // namespace
