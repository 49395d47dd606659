// Requests against the real test server: URLs and bodies as they arrive on the wire, upload
// sources, compressed responses, header collection, cancellation and failures.
#include <glinto/support/channel.h>
#include <glinto/support/log.h>
#include <glinto/support/time.h>
#include <glinto/http/pool.h>
#include <glinto/http/request.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/servers.h"
#include "http/request.h"
#include "http/request_test_support.h"

namespace {

using glinto::test::JsonPtr;
using glinto::test::SharedHttpServerTest;
using namespace glinto::test::request;

class RequestTransfer : public SharedHttpServerTest {
 protected:
  // The one request the server logged.
  static json_t *logged(JsonPtr &log) {
    // The entry handed back is a borrowed Jansson reference into the log array, so the caller's
    // JsonPtr has to hold the log for as long as the entry is read.
    log = server_->log();
    // The newest entry sits at index size - 1, so entries left by earlier requests to the shared
    // server do not matter. An unreadable or empty log gives null.
    return log && json_array_size(log.get()) > 0 ? json_array_get(log.get(), json_array_size(log.get()) - 1) : nullptr;
  }
};

// Jansson's getters return null for a null object, a missing key or a non-string value, and all of
// these become "" here. An expectation of "" therefore also holds when the key is absent.
std::string str(const json_t *object, const char *key) {
  const char *text = json_string_value(json_object_get(object, key));
  return text ? text : "";
}

// Compares the raw request target from the server's log, so the percent-encoding itself is checked
// and not just what the server decodes from it: "x y" must leave as "x%20y" and "*" as "%2A".
TEST_F(RequestTransfer, GetCarriesItsParametersInTheQuery) {
  struct Case {
    // A null value means the name stands alone: {"flag", nullptr} goes out as "flag", without "=".
    std::vector<std::pair<const char *, const char *>> params;
    const char *target;
  };
  const Case cases[] = {
      {{{"a", "1"}, {"b", "x y"}}, "/echo?a=1&b=x%20y"},
      {{}, "/echo"},  // no trailing "?"
      {{{"flag", nullptr}, {"t", "~-._*"}}, "/echo?flag&t=~-._%2A"},
  };
  for (const auto &c : cases) {
    server_->reset_log();
    Request r = make(url("/echo"));
    // The list belongs to the request and is filled before the transfer starts; a GET writes it
    // behind the "?" in the order of these calls.
    for (auto [k, v] : c.params) urlparams_add(httprequest_getParams(r.get()), k, v);
    int32_t length = 0;
    ASSERT_NE(httprequest_getRequest(nullptr, r.get(), &length), nullptr) << c.target;
    EXPECT_EQ(httprequest_getcode(r.get()), 200);
    JsonPtr log;
    json_t *entry = logged(log);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(str(entry, "method"), "GET");
    EXPECT_EQ(str(entry, "target"), c.target);
    EXPECT_EQ(json_integer_value(json_object_get(entry, "body_size")), 0);
  }
}

// With no upload source the parameters themselves are the body, and the query stays empty. The "&"
// inside the second value has to become "%26", or the server would see a third field "z".
TEST_F(RequestTransfer, PostSendsAFormEncodedBodyWithoutExpectation) {
  Request r = make(url("/echo"));
  httprequest_setMethod(r.get(), HTTPREQUEST_METHOD_POST);
  urlparams_add(httprequest_getParams(r.get()), "a", "1");
  urlparams_add(httprequest_getParams(r.get()), "b", "x y&z");
  JsonPtr echo = fetch_json(r.get());
  ASSERT_TRUE(echo);
  EXPECT_EQ(str(echo.get(), "method"), "POST");
  EXPECT_EQ(str(echo.get(), "query"), "");
  EXPECT_EQ(str(echo.get(), "body"), "a=1&b=x%20y%26z");
  EXPECT_EQ(str(echo.get(), "content_type"), "application/x-www-form-urlencoded");
  // An Expect header would have the client hold the body back for an interim reply; for this small
  // form libcurl must not send one.
  EXPECT_FALSE(glinto::test::find_header(json_object_get(echo.get(), "headers"), "Expect"));
}

// Once a channel supplies the body, the parameters can't go there as well, so a POST moves them to
// the query.
TEST_F(RequestTransfer, StreamedPostSendsParametersInTheQueryAndOneFraming) {
  // The caller's own Content-Length line, as range uploads add it, and without one.
  for (bool ownLength : {true, false}) {
    Request r = make(url("/echo"));
    httprequest_setMethod(r.get(), HTTPREQUEST_METHOD_POST);
    urlparams_add(httprequest_getParams(r.get()), "offset", "0");
    // The value matches the ten bytes the channel yields. In the round without this line the same
    // length must come from the upload source.
    if (ownLength) httprequest_addheaderline(r.get(), "Content-Length: 10");
    httprequest_setUploadFile(r.get(), nullptr, nullptr, bytes_channel("0123456789"), 1);
    JsonPtr echo = fetch_json(r.get());
    ASSERT_TRUE(echo) << ownLength;
    const json_t *headers = json_object_get(echo.get(), "headers");
    EXPECT_EQ(str(echo.get(), "query"), "offset=0");
    EXPECT_EQ(str(echo.get(), "body"), "0123456789");
    EXPECT_EQ(glinto::test::find_header(headers, "Content-Length").value_or(""), "10");
    // Both a length and chunked framing would let peers disagree on where the body ends.
    EXPECT_FALSE(glinto::test::find_header(headers, "Transfer-Encoding")) << ownLength;
    // The counter covers the ten body bytes only; the parameter in the query adds nothing to it.
    EXPECT_EQ(r->uploadSent, 10);
  }
}

// Each parameter becomes a part of its own in the order added, and the channel's part follows
// them. Two parameters and one file give the three parts expected below.
TEST_F(RequestTransfer, MultipartPutsTheFilePartLast) {
  struct Case {
    const char *fileName;
    const char *expectedFileName;
  };
  // Without a file name the part falls back to its field name, so the null case arrives as
  // "photo".
  for (const Case c : {Case{"img.jpg", "img.jpg"}, Case{nullptr, "photo"}}) {
    Request r = make(url("/echo"));
    httprequest_setMethod(r.get(), HTTPREQUEST_METHOD_MULTIPART);
    urlparams_add(httprequest_getParams(r.get()), "title", "red fox");
    // An empty value still has to produce a part; dropping it would leave two parts and shift the
    // file to index 1.
    urlparams_add(httprequest_getParams(r.get()), "tags", "");
    httprequest_setUploadFile(r.get(), "photo", c.fileName, bytes_channel("0123456789"), 1);
    JsonPtr echo = fetch_json(r.get());
    ASSERT_TRUE(echo);
    EXPECT_EQ(str(echo.get(), "query"), "");
    const json_t *parts = json_object_get(echo.get(), "multipart");
    ASSERT_EQ(json_array_size(parts), 3u);
    EXPECT_EQ(str(json_array_get(parts, 0), "name"), "title");
    EXPECT_EQ(str(json_array_get(parts, 0), "value"), "red fox");
    EXPECT_EQ(str(json_array_get(parts, 1), "name"), "tags");
    EXPECT_EQ(str(json_array_get(parts, 1), "value"), "");
    const json_t *file = json_array_get(parts, 2);
    EXPECT_EQ(str(file, "name"), "photo");
    EXPECT_EQ(str(file, "filename"), c.expectedFileName);
    EXPECT_EQ(json_integer_value(json_object_get(file, "size")), 10);
    // The server reports a digest of the file part instead of its bytes, so size and hash together
    // prove that the content arrived unchanged.
    EXPECT_EQ(str(file, "sha1"), glinto::test::sha1_hex("0123456789"));
  }
  // Fields only: no file part, and no 100-continue round trip.
  Request r = make(url("/echo"));
  httprequest_setMethod(r.get(), HTTPREQUEST_METHOD_MULTIPART);
  urlparams_add(httprequest_getParams(r.get()), "a", "1");
  JsonPtr echo = fetch_json(r.get());
  ASSERT_TRUE(echo);
  EXPECT_EQ(json_array_size(json_object_get(echo.get(), "multipart")), 1u);
  EXPECT_FALSE(glinto::test::find_header(json_object_get(echo.get(), "headers"), "Expect"));
}

// Both ways of sending a body must notice that the channel stopped four bytes short of its
// declared length. The request then ends without a body or a code, and with a status of its own,
// distinct from the general FAILED.
TEST_F(RequestTransfer, UploadChannelEndingEarlyFailsTheRequest) {
  for (int32_t method : {HTTPREQUEST_METHOD_POST, HTTPREQUEST_METHOD_MULTIPART}) {
    // A fresh capture for each method, so the second round can't pass on the line logged by the
    // first.
    LogCapture logs;
    Request r = make(url("/upload"));
    httprequest_setMethod(r.get(), method);
    Nchannel *channel = short_channel(6);  // declares 10 bytes, yields 6
    httprequest_setUploadFile(r.get(), "photo", "a.jpg", channel, 1);
    EXPECT_EQ(httprequest_getRequest(nullptr, r.get(), nullptr), nullptr);
    EXPECT_EQ(httprequest_status(r.get()), HTTPREQUEST_STATUS_FAILEDFILEREAD) << method;
    EXPECT_EQ(httprequest_failedfileread(r.get()), 1);
    EXPECT_EQ(httprequest_getcode(r.get()), -1);
    EXPECT_TRUE(logs.contains("aborting request due to insufficient POST data")) << method;
  }
}

TEST_F(RequestTransfer, CompressedBodiesArriveDecoded) {
  Request plain = make(url("/text?n=200000"));
  int32_t plainLength = 0;
  // The pointer is kept without copying the text, so `plain` has to stay alive through the loop
  // that compares against it.
  const char *expected = httprequest_getRequest(nullptr, plain.get(), &plainLength);
  ASSERT_NE(expected, nullptr);
  ASSERT_EQ(plainLength, 200000);
  struct Case {
    const char *compress;
    const char *encoding;
  };
  // "auto" lets the server follow the q-values of our Accept-Encoding: deflate first.
  for (const Case c : {Case{"gzip", "gzip"}, Case{"deflate", "deflate"}, Case{"auto", "deflate"}}) {
    Request r = make(url(std::string("/text?n=200000&compress=") + c.compress));
    // Collecting has to be switched on before the transfer; header_value below reads from the
    // collected lines.
    httprequest_collectresponseheaders(r.get());
    int32_t length = 0;
    const char *body = httprequest_getRequest(nullptr, r.get(), &length);
    ASSERT_NE(body, nullptr) << c.compress;
    // The reported length counts decoded bytes, the same 200000 as in the plain response, while
    // httprequest_getresponselength below counts what came over the wire.
    EXPECT_EQ(length, 200000);
    EXPECT_EQ(std::memcmp(body, expected, 200000), 0) << c.compress;
    EXPECT_EQ(header_value(r.get(), "Content-Encoding"), c.encoding);
    EXPECT_LT(httprequest_getresponselength(r.get()), 200000) << "sent compressed";
  }
  JsonPtr log;
  // The newest entry belongs to the "auto" round, the last request sent.
  json_t *entry = logged(log);
  EXPECT_EQ(glinto::test::find_header(json_object_get(entry, "headers"), "Accept-Encoding").value_or(""),
            "deflate;q=1.0, gzip;q=0.7, identity;q=0.5");
}

TEST_F(RequestTransfer, HeaderLinesAreCollectedWithoutLineEnds) {
  // The server turns the header parameter into a response header, which gives the test a line with
  // a known text to look for.
  Request r = make(url("/echo?header=X-Fox:red"));
  httprequest_collectresponseheaders(r.get());
  ASSERT_NE(httprequest_getRequest(nullptr, r.get(), nullptr), nullptr);
  std::vector<std::string> lines = header_lines(r.get());
  // Stops here when nothing was collected, since lines[0] would be out of bounds.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "HTTP/1.1 200 OK");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "X-Fox: red"), lines.end());
  // The blank line that ends an HTTP header block must not be collected, nor may a CR or LF stay
  // on a line.
  for (const std::string &line : lines) {
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
  }

  // An interim 100 Continue adds its own status line before the final one.
  Request post = make(url("/upload"));
  httprequest_setMethod(post.get(), HTTPREQUEST_METHOD_POST);
  // Asks the server for the interim reply; the POST test above shows that a plain form does not
  // send this header by itself.
  httprequest_addheaderline(post.get(), "Expect: 100-continue");
  httprequest_setUploadFile(post.get(), nullptr, nullptr, bytes_channel("0123456789"), 1);
  httprequest_collectresponseheaders(post.get());
  ASSERT_NE(httprequest_getRequest(nullptr, post.get(), nullptr), nullptr);
  lines = header_lines(post.get());
  // Two status lines are indexed below, so a shorter list has to end the test first.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "HTTP/1.1 100 Continue");
  EXPECT_EQ(lines[1], "HTTP/1.1 200 OK");
}

// Sets the cancellation rule once the body has reached a byte count: the cacher sees
// every body byte first, on the transfer's own thread.
struct CancelAt {
  // Must stay the first member: the request only knows the cacher pointer, and notify casts it
  // back to the whole CancelAt.
  cacher base{nullptr, notify};
  int32_t at = 0, bytes = 0, milliseconds = 0, seen = 0;
  static void notify(cacher *self, httprequest *request, int32_t event, const char *, int32_t length) {
    auto *c = reinterpret_cast<CancelAt *>(self);
    if (event != CACHER_EVENT_BYTES) return;
    // True for the one piece that reaches the mark. With at = 4500, seen = 4000 and a piece of
    // 1000 bytes, 4000 < 4500 and 5000 >= 4500; for the next piece seen is already 5000, so the
    // rule is not set twice.
    bool crossing = c->seen < c->at && c->seen + length >= c->at;
    // Has to follow the test above, which needs the count from before this piece.
    c->seen += length;
    if (crossing) httprequest_cancelifcostly(request, c->bytes, c->milliseconds);
  }
};

// Runs a table of byte and time limits, each set either before the start or from inside the
// transfer, and checks status, body and code against the expected end.
TEST_F(RequestTransfer, CancellationByCostAndDeadline) {
  struct Case {
    const char *path;
    // The byte limit is held against what is still due. With 1000 allowed, a rule set after 4500
    // of 5000 bytes leaves 500 and passes, while after 500 bytes 4500 remain and it cancels. As
    // the cases show, 0 switches a limit off and -1 bytes cancels even without a deadline.
    int32_t bytes, milliseconds;
    int32_t at;  // body bytes seen before the rule is set; -1: before the start
    int32_t status;
  };
  // The trickle cases send 100 bytes every 0.1 s: 5000 bytes take about 5 s and overrun the 1500
  // ms limit, while 500 bytes need about 0.5 s and stay well inside 5000 ms.
  const Case cases[] = {
      // The stalls hold the body back so that a progress report falls between its parts.
      {"/bytes?n=5000", -1, 0, -1, HTTPREQUEST_STATUS_CANCELLED},
      {"/bytes?n=5000&stall=0.5", 1000, 0, -1, HTTPREQUEST_STATUS_CANCELLED},  // 5000 due > 1000
      {"/bytes?n=5000&stall=0.5", 6000, 0, -1, HTTPREQUEST_STATUS_SUCCEEDED},
      {"/bytes?n=5000&stall_after=4500&stall=0.5", 1000, 0, 4500, HTTPREQUEST_STATUS_SUCCEEDED},
      {"/bytes?n=5000&stall_after=500&stall=0.5", 1000, 0, 500, HTTPREQUEST_STATUS_CANCELLED},
      // Without an announced length any byte makes the cost unbounded.
      {"/bytes?n=5000&framing=chunked&stall_after=100&stall=0.5", 1000, 0, -1, HTTPREQUEST_STATUS_CANCELLED},
      {"/bytes?n=5000&framing=chunked&stall_after=100&stall=0.5", 0, 0, -1, HTTPREQUEST_STATUS_SUCCEEDED},
      // A pure time limit, whatever the size: 5 s of trickle, cut at 1.5 s.
      {"/bytes?n=5000&trickle=100&interval=0.1", 0, 1500, -1, HTTPREQUEST_STATUS_CANCELLED},
      {"/bytes?n=500&trickle=100&interval=0.1", 0, 5000, -1, HTTPREQUEST_STATUS_SUCCEEDED},
  };
  for (const auto &c : cases) {
    Request r = make(url(c.path));
    CancelAt rule;
    rule.at = c.at;
    rule.bytes = c.bytes;
    rule.milliseconds = c.milliseconds;
    // A rule for the start is set directly. A later one needs the running transfer, so the cacher
    // is attached and sets it when the mark is reached.
    if (c.at < 0)
      httprequest_cancelifcostly(r.get(), c.bytes, c.milliseconds);
    else
      httprequest_setcacher(r.get(), &rule.base);
    uint64_t start = Ntime(NTIME_MONOTONIC);
    const char *body = httprequest_getRequest(nullptr, r.get(), nullptr);
    // Ntime counts nanoseconds; the division gives milliseconds, the unit of the limit it is
    // compared with.
    uint64_t elapsedMs = (Ntime(NTIME_MONOTONIC) - start) / 1000000;
    EXPECT_EQ(httprequest_status(r.get()), c.status) << c.path << " " << c.bytes << "/" << c.milliseconds;
    if (c.status == HTTPREQUEST_STATUS_CANCELLED) {
      EXPECT_EQ(body, nullptr);
      EXPECT_EQ(httprequest_getcode(r.get()), -1);
      EXPECT_EQ(httprequest_cancelled(r.get()), 1);
    } else {
      EXPECT_NE(body, nullptr) << c.path;
    }
    // Only a case stopped by its deadline has a lower bound on its duration; cases cancelled by
    // cost may end at once.
    if (c.milliseconds > 0 && c.status == HTTPREQUEST_STATUS_CANCELLED) {
      EXPECT_GE(elapsedMs, static_cast<uint64_t>(c.milliseconds)) << "cancelled before its deadline";
    }
  }
}

// Records the memory buffer's capacity as the second piece of the body arrives: the
// capacity the first piece was stored with.
struct BufferProbe {
  // First member for the same reason as in CancelAt: notify gets back to the probe by casting this
  // pointer.
  cacher base{nullptr, notify};
  int pieces = 0;
  int32_t initial = 0;
  static void notify(cacher *self, httprequest *request, int32_t event, const char *, int32_t) {
    auto *probe = reinterpret_cast<BufferProbe *>(self);
    // The order of the conditions matters: pieces goes up only for body events, and it equals 2
    // just once, so a later and already grown capacity can't overwrite the reading.
    if (event == CACHER_EVENT_BYTES && ++probe->pieces == 2 && request->responseBuffer)
      probe->initial = Nbuffer_capacity(request->responseBuffer.get());
  }
};

// The announced length decides the first allocation: 5000000 bytes are capped at 2097152, a
// chunked body without a length starts at 32768, and 100000 bytes get 100002 and never need to
// grow.
TEST_F(RequestTransfer, MemoryBufferIsSizedFromTheAnnouncedLength) {
  struct Case {
    const char *path;
    int32_t initial, length;
    bool grows;
  };
  const Case cases[] = {
      {"/bytes?n=5000000&seed=9", 2097152, 5000000, true},  // capped, then grown
      {"/bytes?n=5000000&seed=9&framing=chunked", 32768, 5000000, true},
      {"/bytes?n=100000&seed=9", 100002, 100000, false},  // the body and its terminator fit
  };
  for (const auto &c : cases) {
    Request r = make(url(c.path));
    BufferProbe probe;
    httprequest_setcacher(r.get(), &probe.base);
    // The request is finalized and its easy handle then run directly with curl_easy_perform,
    // instead of through httprequest_getRequest. Finalizing comes first, as it prepares the
    // request for the transfer.
    ASSERT_EQ(httprequest_finalize(r.get()), 0);
    ASSERT_EQ(curl_easy_perform(glinto::http::request_easy(r.get())), CURLE_OK) << c.path;
    EXPECT_EQ(probe.initial, c.initial) << c.path;
    ASSERT_TRUE(r->responseBuffer) << c.path;
    // A final capacity that differs from the first one means the buffer was enlarged on the way.
    EXPECT_EQ(Nbuffer_capacity(r->responseBuffer.get()) != c.initial, c.grows) << c.path;
    int32_t length = 0;
    const char *body = httprequest_getcontent(r.get(), &length);
    ASSERT_EQ(length, c.length);
    // The seed 9 is the one in the URLs, so the expected bytes can be generated locally. The
    // digest shows that growing the buffer lost or moved nothing.
    EXPECT_EQ(glinto::test::sha1_hex(std::string_view(body, static_cast<size_t>(length))),
              glinto::test::sha1_hex(glinto::test::pattern_bytes(static_cast<size_t>(c.length), 9)));
  }
}

TEST_F(RequestTransfer, CancelFromAnotherThreadWhileRunning) {
  // 5 s of trickle; the other thread's cancel is seen at the next progress report.
  Request r = make(url("/bytes?n=5000&trickle=100&interval=0.1"));
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // After 300 ms only a few hundred of the 5000 bytes have arrived, so far more than 100 are
    // still due. Either this rule or the plain cancel 50 ms later may end the transfer; the test
    // accepts both.
    httprequest_cancelifcostly(r.get(), 100, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    httprequest_cancel(r.get());
  });
  uint64_t start = Ntime(NTIME_MONOTONIC);
  EXPECT_EQ(httprequest_getRequest(nullptr, r.get(), nullptr), nullptr);
  // The thread uses r by reference, so it must have finished before the status is read and before
  // r goes out of scope.
  canceller.join();
  EXPECT_EQ(httprequest_status(r.get()), HTTPREQUEST_STATUS_CANCELLED);
  // The braces make the product 64 bits wide; 4000000000 nanoseconds would overflow a 32-bit int.
  EXPECT_LT(Ntime(NTIME_MONOTONIC) - start, uint64_t{4} * 1000000000) << "ended long before the body";
}

// A transfer that breaks down and a server that answers with an error are different results: the
// first gives FAILED and -1, the second SUCCEEDED with the HTTP code.
TEST_F(RequestTransfer, FailuresAndCodes) {
  LogCapture logs;
  // A port that was just found free has no listener, so connecting to it is refused at once.
  std::string dead = "http://127.0.0.1:" + std::to_string(glinto::test::free_ports(1).at(0)) + "/x";
  struct Case {
    std::string url;
    int32_t status, code;
  };
  const Case cases[] = {
      {dead, HTTPREQUEST_STATUS_FAILED, -1},
      {url("/bytes?n=10000&truncate=4000"), HTTPREQUEST_STATUS_FAILED, -1},
      {url("/reset"), HTTPREQUEST_STATUS_FAILED, -1},
      {url("/status/404"), HTTPREQUEST_STATUS_SUCCEEDED, 404},
      {url("/redirect?to=/echo"), HTTPREQUEST_STATUS_SUCCEEDED, 302},  // not followed
  };
  for (const auto &c : cases) {
    Request r = make(c.url);
    // The returned body is null in all five rows, even for the 404 and the 302 that count as
    // succeeded. Callers have to look at status and code to tell the cases apart.
    EXPECT_EQ(httprequest_getRequest(nullptr, r.get(), nullptr), nullptr) << c.url;
    EXPECT_EQ(httprequest_status(r.get()), c.status) << c.url;
    EXPECT_EQ(httprequest_getcode(r.get()), c.code) << c.url;
  }
  EXPECT_TRUE(logs.contains("error: unable to request data from " + dead));
  EXPECT_TRUE(logs.contains("curl error: Couldn't connect to server"));

  // A URL's query may carry credentials: the log line names the URL without it.
  Request secret = make(dead + "?oauth_token=s3cret-token");
  // Fails like the first row, so an error is logged again, and the same capture would hold the
  // token if the query were part of the line.
  EXPECT_EQ(httprequest_getRequest(nullptr, secret.get(), nullptr), nullptr);
  EXPECT_FALSE(logs.contains("s3cret-token"));
}

// The file scheme must fail as a request and not read the local disk: no body, status FAILED and a
// length of 0.
TEST_F(RequestTransfer, FileUrlsAreRefused) {
  Request r = make("file:///etc/passwd");
  EXPECT_EQ(httprequest_getRequest(nullptr, r.get(), nullptr), nullptr);
  EXPECT_EQ(httprequest_status(r.get()), HTTPREQUEST_STATUS_FAILED);
  EXPECT_EQ(httprequest_getlength(r.get()), 0);
}

}  // namespace
