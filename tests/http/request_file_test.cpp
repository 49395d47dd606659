// Downloads into files: written under ".part", moved into place only when whole, never over
// an existing file; and the caller's channel as a sink.
#include <glinto/support/channel.h>
#include <glinto/http/request.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "common/servers.h"
#include "http/request.h"
#include "http/request_test_support.h"

namespace {

using glinto::test::pattern_bytes;
using glinto::test::read_file;
using glinto::test::TempDir;
using glinto::test::TestHttpServer;
using namespace glinto::test::request;

// lstat looks at the link itself, so a dangling symlink exists here, where stat would report it
// missing. An lstat that fails for whatever reason counts as absent.
bool exists(const std::string &path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

struct Seen {
  int calls = 0;
  bool finalExistsInCallback = false;
  bool hasContent = false;
  std::string content;  // copied: the request is gone after its callback
  // An input, unlike the other fields: it must be set before completion, since the callback looks
  // this path up.
  std::string path;
};

int32_t on_complete(httprequest *r) {
  auto *seen = static_cast<Seen *>(httprequest_getprivate(r));
  seen->calls++;
  // Looked up during the callback, not after it, to show that the move has already happened by
  // then.
  seen->finalExistsInCallback = exists(seen->path);
  int32_t length = 0;
  const char *content = httprequest_getcontent(r, &length);
  seen->hasContent = content != nullptr;
  // Copied by length, because the body is binary and may contain zero bytes.
  if (content) seen->content.assign(content, static_cast<size_t>(length));
  return 0;
}

class RequestFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new TestHttpServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    GLINTO_REQUIRE_SERVER(*server_);
    ASSERT_TRUE(dir_.ok());
  }
  // Performs the download and completes the request as its pool would.
  int32_t download(const std::string &path_and_query, const std::string &path, Seen &seen) {
    // No pool here: httprequest_getRequest performs the transfer before it returns, and
    // httprequest_completed then does the move and runs the callback.
    httprequest *r = httprequest_create(server_->url(path_and_query).c_str());
    httprequest_outputfile(r, path.c_str());
    seen.path = path;
    httprequest_setprivate(r, &seen);
    httprequest_setcallback(r, on_complete);
    httprequest_getRequest(nullptr, r, nullptr);
    // Read before completion, because the request is gone once its callback has run.
    int32_t status = httprequest_status(r);
    httprequest_completed(r);
    return status;
  }
  static TestHttpServer *server_;
  // Googletest builds a new fixture object for each test, so each test has its own directory,
  // while the static server is shared by the suite.
  TempDir dir_{"glinto-request-file"};
};
TestHttpServer *RequestFile::server_ = nullptr;

TEST_F(RequestFile, WholeBodiesAreMovedIntoPlace) {
  // Three ways to tell where a body ends: a declared length, a last chunk, or the connection
  // closing.
  for (const char *framing : {"length", "chunked", "close"}) {
    std::string path = dir_.file(std::string("photo-") + framing + ".jpg");
    Seen seen;
    EXPECT_EQ(download("/bytes?n=300000&seed=7&framing=" + std::string(framing), path, seen),
              HTTPREQUEST_STATUS_SUCCEEDED);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.finalExistsInCallback) << "in place before the callback runs";
    EXPECT_FALSE(seen.hasContent) << "the body went to the file, not to memory";
    EXPECT_EQ(read_file(path), pattern_bytes(300000, 7)) << framing;
    EXPECT_FALSE(exists(path + ".part"));
  }
}

// The download itself still counts as SUCCEEDED; only the move is withheld, and the body remains
// under ".part".
TEST_F(RequestFile, AnExistingFileIsNeverReplaced) {
  std::string path = dir_.file("kept.jpg");
  ASSERT_TRUE(glinto::test::write_file(path, "original"));
  Seen seen;
  EXPECT_EQ(download("/bytes?n=5000", path, seen), HTTPREQUEST_STATUS_SUCCEEDED);
  EXPECT_EQ(read_file(path), "original");
  EXPECT_EQ(read_file(path + ".part"), pattern_bytes(5000));  // the new data stays aside

  // A dangling link at the path counts as existing too.
  std::string link = dir_.file("link.jpg");
  ASSERT_EQ(symlink(dir_.file("nowhere").c_str(), link.c_str()), 0);
  EXPECT_EQ(download("/bytes?n=100", link, seen), HTTPREQUEST_STATUS_SUCCEEDED);
  // Writing through the link would have created its target, so the missing target shows the link
  // wasn't followed.
  EXPECT_FALSE(exists(dir_.file("nowhere")));
}

TEST_F(RequestFile, PartialBodiesAreNeverPresentedAsWhole) {
  struct Case {
    const char *query;
    int32_t status;
  };
  // The first three rows lose the connection midway. The last only pauses after 1000 bytes, and is
  // ended by the cost rule set below.
  const Case cases[] = {
      {"/bytes?n=100000&truncate=40000", HTTPREQUEST_STATUS_FAILED},
      {"/bytes?n=100000&reset=40000", HTTPREQUEST_STATUS_FAILED},
      {"/bytes?n=100000&framing=chunked&reset=40000", HTTPREQUEST_STATUS_FAILED},
      {"/bytes?n=100000&stall_after=1000&stall=5", HTTPREQUEST_STATUS_CANCELLED},
  };
  // Numbers the paths, so that no case can read a ".part" left by the one before.
  int i = 0;
  for (const auto &c : cases) {
    std::string path = dir_.file("partial-" + std::to_string(i++) + ".jpg");
    Seen seen;
    // Written out instead of calling download, because the cost rule has to be set between
    // creation and the transfer.
    httprequest *r = httprequest_create(server_->url(c.query).c_str());
    httprequest_outputfile(r, path.c_str());
    seen.path = path;
    httprequest_setprivate(r, &seen);
    httprequest_setcallback(r, on_complete);
    if (c.status == HTTPREQUEST_STATUS_CANCELLED) httprequest_cancelifcostly(r, 0, 500);
    httprequest_getRequest(nullptr, r, nullptr);
    EXPECT_EQ(httprequest_status(r), c.status) << c.query;
    httprequest_completed(r);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_FALSE(exists(path)) << c.query;
    std::string part = read_file(path + ".part");
    // The ".part" must hold some of the body but not all of it. The exact size isn't fixed, as it
    // depends on how much arrived before the break.
    EXPECT_GT(part.size(), 0u) << c.query;
    EXPECT_LT(part.size(), 100000u) << c.query;
  }
}

TEST_F(RequestFile, AnUnopenableFileSendsTheBodyToMemory) {
  // missing-dir is never created, so the file can't be opened. The request must still succeed,
  // with its body handed to the callback from memory.
  std::string path = dir_.file("missing-dir/photo.jpg");
  Seen seen;
  EXPECT_EQ(download("/bytes?n=1000", path, seen), HTTPREQUEST_STATUS_SUCCEEDED);
  EXPECT_TRUE(seen.hasContent);
  EXPECT_EQ(seen.content, pattern_bytes(1000));
  EXPECT_FALSE(exists(path));
}

TEST_F(RequestFile, TheCallersChannelTakesTheBody) {
  std::string path = dir_.file("channel.bin");
  FILE *stream = std::fopen(path.c_str(), "wb");
  ASSERT_NE(stream, nullptr);
  // The stream now belongs to the channel: the test never calls fclose and relies on r.reset() to
  // close it.
  Nchannel *channel = NchannelInitFile(stream, 1);
  NchannelSetAutoRelease(channel, 1);
  Request r = make(server_->url("/bytes?n=70000&seed=3"));
  httprequest_setchannel(r.get(), channel, 1);
  // A body bound for a channel is not kept in memory.
  EXPECT_EQ(httprequest_getRequest(nullptr, r.get(), nullptr), nullptr);
  // The null result above is therefore no failure: the code is 200, and the length counts 70000
  // bytes though none were kept.
  EXPECT_EQ(httprequest_getcode(r.get()), 200);
  EXPECT_EQ(httprequest_getlength(r.get()), 70000);
  r.reset();  // releasing flushes and closes the owned channel
  // Read only after the release, since bytes could still be sitting in the stream's buffer before
  // it.
  EXPECT_EQ(read_file(path), pattern_bytes(70000, 3));
}

}  // namespace
