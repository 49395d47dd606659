// Writing channels, the failures of each kind of source and sink, and who closes what.
#include "support/channel_fixture.h"

#include <csignal>
#include <thread>
#include <vector>

#include "support/channel.h"

using namespace channel_test;

namespace {

const std::string kContent = content(40000);

std::string drain(Nchannel *channel) {
  std::string all;
  char piece[5000];
  for (int32_t n; (n = NchannelRead(channel, piece, sizeof piece)) > 0;) all.append(piece, static_cast<size_t>(n));
  return all;
}

// Ignores SIGPIPE while a test writes into a pipe nobody reads.
class NoSigpipe {
 public:
  NoSigpipe() { previous_ = std::signal(SIGPIPE, SIG_IGN); }
  ~NoSigpipe() { std::signal(SIGPIPE, previous_); }

 private:
  void (*previous_)(int);
};

}  // namespace

TEST(NchannelWrite, FilesThroughDescriptorAndStream) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  for (bool stdio : {false, true}) {
    SCOPED_TRACE(stdio ? "stdio" : "fd");
    std::string path = dir.file(stdio ? "out.stdio" : "out.fd");
    FILE *stream = nullptr;
    int fd = -1;
    Nchannel *c;
    if (stdio) {
      stream = std::fopen(path.c_str(), "wb");
      c = NchannelInitFile(stream, 1);
    } else {
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      c = NchannelInitFd(fd, 1);
    }
    ASSERT_EQ(NchannelWritable(c), 1);
    EXPECT_EQ(NchannelWrite(c, kContent.data(), 30000), 30000);
    EXPECT_EQ(NchannelWrite(c, kContent.data() + 30000, 10000), 10000);
    EXPECT_EQ(NchannelWrite(c, kContent.data(), 0), 0);
    EXPECT_EQ(NchannelWrite(c, nullptr, 5), 0);
    EXPECT_EQ(NchannelFlush(c), 0);
    EXPECT_TRUE(read_file(path) == kContent);  // on disk before the channel goes
    NchannelSetAutoRelease(c, 1);
    NchannelRelease(c);
  }
}

// Through a real pipe, more than it holds at once, with a thread on each end;
// non-blocking ends wait for the pipe instead of failing.
TEST(NchannelWrite, ThroughAPipe) {
  const std::string big = content(300000);
  for (bool nonblocking : {false, true}) {
    SCOPED_TRACE(nonblocking ? "non-blocking" : "blocking");
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    if (nonblocking) {
      for (int fd : ends) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    Nchannel *reader = NchannelInitFd(ends[0], 0);
    Nchannel *writer = NchannelInitFd(ends[1], 1);
    NchannelSetAutoRelease(reader, 1);
    NchannelSetAutoRelease(writer, 1);
    int32_t wrote = 0;
    std::thread sender([&] {
      wrote = NchannelWrite(writer, big.data(), static_cast<int32_t>(big.size()));
      NchannelRelease(writer);  // closes the write end: the reader sees the end
    });
    std::string got = drain(reader);
    sender.join();
    EXPECT_EQ(wrote, static_cast<int32_t>(big.size()));
    EXPECT_TRUE(got == big);
    NchannelRelease(reader);
  }
}

namespace {

// A generic sink that takes at most `limit` bytes a call, says "again" on every
// `again_every`-th call and fails once `fail_after` bytes are in.
struct Sink {
  std::string bytes;
  std::vector<int32_t> calls;
  int32_t limit = NCHANNEL_BUFFER_SIZE;
  int again_every = 0;
  size_t fail_after = SIZE_MAX;
  int flushes = 0;

  static int32_t write(Nchannel *channel, const void *data, int32_t count) {
    auto *self = static_cast<Sink *>(NchannelGetEngine(channel));
    self->calls.push_back(count);
    if (self->again_every && self->calls.size() % static_cast<size_t>(self->again_every) == 0) return 0;
    if (self->bytes.size() >= self->fail_after) return -1;
    size_t room = std::min<size_t>(self->fail_after - self->bytes.size(), INT32_MAX);
    int32_t n = std::min({count, self->limit, static_cast<int32_t>(room)});
    self->bytes.append(static_cast<const char *>(data), static_cast<size_t>(n));
    return n;
  }
  static int32_t flush(Nchannel *channel) {
    static_cast<Sink *>(NchannelGetEngine(channel))->flushes++;
    return -1;
  }
};

}  // namespace

TEST(NchannelWrite, GenericSinkPiecesRetriesAndFailures) {
  struct Case {
    const char *name;
    int32_t limit;
    int again_every;
    size_t fail_after;
    int32_t written;
    std::vector<int32_t> calls;
  };
  const Case cases[] = {
      // A sink that takes a buffer's worth at a time gets the rest in later calls.
      {"pieces", NCHANNEL_BUFFER_SIZE, 0, SIZE_MAX, 40000, {40000, 40000 - 16384, 40000 - 2 * 16384}},
      {"again", 15000, 2, SIZE_MAX, 40000, {40000, 25000, 25000, 10000, 10000}},
      {"failure", 10, 0, 25, 25, {40000, 39990, 39980, 39975}},
      {"failure at once", 10, 0, 0, 0, {40000}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Sink sink;
    sink.limit = c.limit;
    sink.again_every = c.again_every;
    sink.fail_after = c.fail_after;
    Nchannel *channel = NchannelInitGeneric("sink", &sink, nullptr, Sink::write, Sink::flush, nullptr);
    EXPECT_EQ(NchannelWrite(channel, kContent.data(), 40000), c.written);
    EXPECT_EQ(sink.calls, c.calls);
    EXPECT_TRUE(sink.bytes == kContent.substr(0, static_cast<size_t>(c.written)));
    EXPECT_EQ(NchannelFlush(channel), -1);  // the flush callback's own result
    EXPECT_EQ(sink.flushes, 1);
    NchannelRelease(channel);
  }
}

// Write failures: what was written before the failure, 0 when nothing was.
TEST(NchannelWrite, SinksThatFail) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  NoSigpipe quiet;
  std::string path = dir.write("readonly", "x");
  int readonly_fd = ::open(path.c_str(), O_RDONLY);
  FILE *readonly_stream = std::fopen(path.c_str(), "rb");
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);  // nobody reads: EPIPE
  struct Case {
    const char *name;
    Nchannel *channel;
  };
  const Case cases[] = {
      {"read-only descriptor", NchannelInitFd(readonly_fd, 1)},
      {"negative descriptor", NchannelInitFd(-1, 1)},
      {"pipe without reader", NchannelInitFd(ends[1], 1)},
      {"read-only stream", NchannelInitFile(readonly_stream, 1)},
      {"no stream", NchannelInitFile(nullptr, 1)},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(NchannelWrite(c.channel, "data", 4), 0) << c.name;
    NchannelSetAutoRelease(c.channel, 1);
    NchannelRelease(c.channel);
  }
}

// Read failures of descriptors end the stream like end of file; a missing descriptor
// or stream is a failed source, which sets the end flag.
TEST(NchannelRead, SourcesThatFail) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::string path = dir.write("writeonly", kContent);
  struct Case {
    const char *name;
    Nchannel *channel;
    int32_t eof;
  };
  const Case cases[] = {
      {"write-only descriptor", NchannelInitFd(::open(path.c_str(), O_WRONLY), 0), 0},
      {"negative descriptor", NchannelInitFd(-1, 0), 1},
      {"write-only stream", NchannelInitFile(std::fopen(path.c_str(), "ab"), 0), 0},
      {"no stream", NchannelInitFile(nullptr, 0), 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    char bytes[100];
    int32_t count = -1;
    EXPECT_EQ(NchannelRead(c.channel, bytes, 100), 0);
    EXPECT_EQ(NchannelFetch(c.channel, 100, &count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(NchannelEof(c.channel), c.eof);
    NchannelSetAutoRelease(c.channel, 1);
    NchannelRelease(c.channel);
  }
}

// Auto-release decides whether the descriptor or stream under a channel is closed;
// a writable stream is flushed on release either way.
TEST(NchannelRelease, ClosesWhatLiesUnderOnlyWithAutoRelease) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::string path = dir.write("file", kContent);
  struct Case {
    bool stdio;
    int32_t writable, autoRelease;
  };
  const Case cases[] = {{false, 0, 0}, {false, 0, 1}, {false, 1, 0}, {false, 1, 1},
                        {true, 0, 0},  {true, 0, 1},  {true, 1, 0},  {true, 1, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.stdio ? "stdio" : "fd") + (c.writable ? " writable" : " readable") +
                 (c.autoRelease ? " auto" : " kept"));
    const char *mode = c.writable ? "wb" : "rb";
    FILE *stream = c.stdio ? std::fopen(path.c_str(), mode) : nullptr;
    int fd = c.stdio ? ::fileno(stream) : ::open(path.c_str(), c.writable ? O_WRONLY | O_TRUNC : O_RDONLY);
    Nchannel *channel = c.stdio ? NchannelInitFile(stream, c.writable) : NchannelInitFd(fd, c.writable);
    ASSERT_NE(channel, nullptr);
    ASSERT_NE(NchannelGetEngine(channel), nullptr);
    EXPECT_EQ(NchannelSetAutoRelease(channel, c.autoRelease), 0);
    EXPECT_EQ(NchannelGetAutoRelease(channel), c.autoRelease);
    if (c.writable) {
      EXPECT_EQ(NchannelWrite(channel, "fresh", 5), 5);
    }
    EXPECT_EQ(NchannelRelease(channel), 0);
    if (c.writable) {
      EXPECT_EQ(read_file(path), "fresh");  // a stream's buffer reached the file
    }
    EXPECT_EQ(fd_open(fd), !c.autoRelease);
    if (!c.autoRelease) {
      if (c.stdio) {
        EXPECT_EQ(std::fclose(stream), 0);
      } else {
        EXPECT_EQ(::close(fd), 0);
      }
    }
    if (c.writable) dir.write("file", kContent);
  }
}

TEST(NchannelByteArray, OwnedBytesAreFreedAndBorrowedOnesForgotten) {
  // Owned: ASan reports a leak when the release does not free them.
  auto *owned = static_cast<char *>(Nmem_malloc(5));
  std::memcpy(owned, "hello", 5);
  Nchannel *c = NchannelInitByteArray(owned, 5);
  EXPECT_EQ(NchannelReadable(c), 1);
  EXPECT_EQ(NchannelGetEngine(c), nullptr);
  EXPECT_EQ(NchannelRelease(c), 0);

  // Borrowed: forgotten before the release, so the owner keeps them intact.
  std::string body = "response body";
  c = NchannelInitByteArray(body.data(), static_cast<int32_t>(body.size()));
  char head[8] = {};
  EXPECT_EQ(NchannelRead(c, head, 8), 8);
  EXPECT_EQ(NchannelResetBuffer(c), 0);
  EXPECT_EQ(NchannelRead(c, head, 8), 0);  // nothing left to serve
  EXPECT_EQ(NchannelRelease(c), 0);
  EXPECT_EQ(body, "response body");

  struct Case {
    const char *text;
    int32_t length, readable;
  };
  const Case lengths[] = {{"text", -1, 4}, {"text", 2, 2}, {"text", 0, 0}, {nullptr, 9, 0}};
  for (const auto &k : lengths) {
    char *bytes = k.text ? Nmem_strdup(k.text) : nullptr;
    c = NchannelInitByteArray(bytes, k.length);
    EXPECT_EQ(NchannelSkip(c, 100), k.readable) << k.length;
    NchannelRelease(c);
  }
}

namespace {

struct Engine {
  int closes = 0;
  int32_t autoRelease_at_close = -1;
  static int32_t close(Nchannel *channel) {
    auto *self = static_cast<Engine *>(NchannelGetEngine(channel));
    self->closes++;
    self->autoRelease_at_close = NchannelGetAutoRelease(channel);
    return 0;
  }
};

}  // namespace

TEST(NchannelGeneric, DirectionFollowsTheWriteCallbackAndCloseRunsOnce) {
  struct Case {
    bool read, write;
    int32_t readable;
  };
  const Case cases[] = {{true, false, 1}, {false, true, 0}, {true, true, 0}, {false, false, 1}};
  for (const auto &c : cases) {
    Engine engine;
    Nchannel *channel = NchannelInitGeneric("test", &engine, c.read ? Trickle::read : nullptr,
                                            c.write ? Sink::write : nullptr, nullptr, Engine::close);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(NchannelReadable(channel), c.readable);
    EXPECT_EQ(NchannelWritable(channel), 1 - c.readable);
    EXPECT_EQ(NchannelGetEngine(channel), &engine);
    NchannelSetAutoRelease(channel, 7);
    EXPECT_EQ(NchannelRelease(channel), 0);
    EXPECT_EQ(engine.closes, 1);
    EXPECT_EQ(engine.autoRelease_at_close, 1);
  }
}
