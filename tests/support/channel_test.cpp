// Reading a channel: pieces, pushback, declared lengths, refills and direct reads.
#include "support/channel_fixture.h"

#include <vector>

#include "support/channel.h"

using namespace channel_test;

namespace {

// Reading to the end takes two full refills of 16384 bytes and a short one of 7232. Staying below
// a pipe's capacity matters because a write beyond it blocks until somebody reads.
constexpr size_t kSize = 40000;  // more than two refill buffers, less than a pipe holds
const std::string kContent = content(kSize);
// Cuts the expected bytes out of the content. substr shortens a count that runs past the end, so
// S(39990, 10) is exactly the last ten bytes and a larger count would give the same string.
std::string S(size_t offset, size_t n) { return kContent.substr(offset, n); }

// Each value stands for one channel call that run makes; Length covers both declaring a length
// and, with a negative number, removing it.
enum class Op { Read, Skip, Fetch, Push, Length };
struct Step {
  Op op;
  int64_t n;          // count asked for (Push: unused; Length: the length)
  std::string bytes;  // Read/Fetch: expected bytes; Skip: its size is the expected count; Push: the bytes
};
// Steps run in order on one channel, so each depends on what the earlier ones consumed. The final
// position counts bytes read, fetched or skipped, less those pushed back, and a push stops at
// zero.
struct Script {
  const char *name;
  std::vector<Step> steps;
  int64_t position;
};

Step R(int64_t n, std::string expect) { return {Op::Read, n, std::move(expect)}; }
// A skip has no bytes to compare, so the expected count is stored as the length of a string of
// dashes. That lets run take it from bytes.size() as it does for the other steps.
Step K(int64_t n, size_t expect) { return {Op::Skip, n, std::string(expect, '-')}; }
Step F(int64_t n, std::string expect) { return {Op::Fetch, n, std::move(expect)}; }
Step P(std::string bytes) { return {Op::Push, 0, std::move(bytes)}; }
Step L(int64_t length) { return {Op::Length, length, {}}; }

// Every fetch here stays inside the first refill, so each kind of source answers alike.
std::vector<Script> scripts() {
  // Longer than the 8 bytes read before it, so the push would take the position to -12 and it
  // stops at 0 instead; reading 22 bytes then ends at 22. With "xyz" the same start gives 8 - 3 =
  // 5, and reading 5 ends at 10.
  const std::string twenty(20, 'p');
  return {
      {"pieces", {R(4, S(0, 4)), R(10, S(4, 10))}, 14},
      {"to the end and past", {R(39990, S(0, 39990)), R(100, S(39990, 10)), R(5, "")}, 40000},
      {"larger than the refill buffer", {R(20000, S(0, 20000)), R(30000, S(20000, 20000))}, 40000},
      {"fetch then read across the buffer", {F(1, S(0, 1)), R(20000, S(1, 20000))}, 20001},
      {"skip across the buffer", {K(16385, 16385), R(3, S(16385, 3))}, 16388},
      {"skip past the end", {K(50000, 40000), R(1, "")}, 40000},
      {"nothing asked", {F(0, ""), F(-5, ""), R(0, ""), R(-1, ""), K(-3, 0)}, 0},
      {"length 5 limits a read", {L(5), R(100, S(0, 5)), R(1, "")}, 5},
      {"length 5 limits fetches", {L(5), F(3, S(0, 3)), F(65536, S(3, 2)), F(1, "")}, 5},
      {"length 5 limits skips", {L(5), K(100, 5), R(1, "")}, 5},
      {"length past one buffer", {L(20000), R(30000, S(0, 20000))}, 20000},
      {"source shorter than declared", {L(50000), R(60000, S(0, 40000)), R(1, "")}, 40000},
      {"length 0", {L(0), R(10, ""), F(10, "")}, 0},
      {"length below what was read", {R(10, S(0, 10)), L(4), R(1, ""), F(1, "")}, 10},
      {"length reset", {L(3), R(10, S(0, 3)), L(-1), R(4, S(3, 4))}, 7},
      {"pushback comes first", {R(8, S(0, 8)), P("xyz"), R(5, "xyz" + S(8, 2))}, 10},
      {"push more than the position", {R(8, S(0, 8)), P(twenty), R(22, twenty + S(8, 2))}, 22},
      {"newest push first", {R(2, S(0, 2)), P("b"), P("a"), R(4, "ab" + S(2, 2))}, 4},
      {"push into half-read pushback", {P("abc"), R(1, "a"), P("zz"), R(5, "zzbc" + S(0, 1))}, 5},
      {"pushback within a declared length", {L(5), R(5, S(0, 5)), P("xy"), R(10, "xy")}, 5},
      {"pushback before a large read", {R(100, S(0, 100)), P("q"), R(30000, "q" + S(100, 29999))}, 30099},
      {"fetch serves one source at a time", {P("xy"), F(10, "xy"), F(3, S(0, 3))}, 5},
      {"skip through pushback", {R(4, S(0, 4)), P("ab"), K(3, 3), R(2, S(5, 2))}, 7},
  };
}

// Plays one script against a fresh source, so nothing carries over from another script. The ASSERT
// leaves this function alone, and the caller goes on with the next script.
void run(Kind kind, const Script &script, const TempDir &dir) {
  SCOPED_TRACE(std::string(name(kind)) + ": " + script.name);
  Source source(kind, kContent, dir);
  Nchannel *c = source.channel;
  ASSERT_NE(c, nullptr);
  for (size_t i = 0; i < script.steps.size(); i++) {
    const Step &step = script.steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    // The count arguments are 32 bits wide. Length steps use step.n itself and keep all 64 bits.
    auto n = static_cast<int32_t>(step.n);
    switch (step.op) {
      case Op::Read: {
        // A negative count must still reach NchannelRead, but it can't size a string, so the
        // destination is empty then.
        std::string got(step.n > 0 ? static_cast<size_t>(step.n) : 0, '\0');
        int32_t count = NchannelRead(c, got.data(), n);
        // Cutting the string to what was delivered makes the comparison cover content and length
        // together; a negative result leaves it empty.
        got.resize(count > 0 ? static_cast<size_t>(count) : 0);
        EXPECT_EQ(count, static_cast<int32_t>(step.bytes.size()));
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing tens of thousands of bytes,
        // which EXPECT_EQ would do.
        EXPECT_TRUE(got == step.bytes);
        break;
      }
      case Op::Skip:
        EXPECT_EQ(NchannelSkip(c, n), static_cast<int32_t>(step.bytes.size()));
        break;
      case Op::Fetch: {
        // Starting at -1, which no script expects, shows up a fetch that returns without setting
        // the count.
        int32_t count = -1;
        const void *piece = NchannelFetch(c, n, &count);
        EXPECT_EQ(count, static_cast<int32_t>(step.bytes.size()));
        // A fetch answers null exactly when it has no bytes to give, whether the end was reached,
        // the length used up or nothing was asked.
        EXPECT_EQ(piece == nullptr, step.bytes.empty());
        // The expectations above don't stop the run, so a wrong result can still arrive here and
        // must not be turned into a string from a null pointer.
        if (piece && count > 0) {
          EXPECT_TRUE(std::string(static_cast<const char *>(piece), count) == step.bytes);
        }
        break;
      }
      case Op::Push:
        EXPECT_EQ(NchannelPush(c, step.bytes.data(), static_cast<int32_t>(step.bytes.size())),
                  static_cast<int32_t>(step.bytes.size()));
        break;
      case Op::Length:
        EXPECT_EQ(NchannelSetLength(c, step.n), 0);
        break;
    }
  }
  // Checked once, after the last step: "pushback before a large read" gives 100 - 1 + 30000 =
  // 30099.
  EXPECT_EQ(c->position, script.position);
}

}  // namespace

TEST(NchannelRead, ScriptsOverEveryKindOfSource) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  // The expected results are the same for all five kinds, so a script that passes for one kind and
  // fails for another points at that kind's way of reading.
  for (Kind kind : {Kind::Bytes, Kind::Fd, Kind::Stdio, Kind::Pipe, Kind::Generic})
    for (const Script &script : scripts()) run(kind, script, dir);
}

TEST(NchannelRead, PushesPositionBackByCountOrToZero) {
  // The temporary directory ends with this statement. The tests here pass one this way just for
  // Kind::Bytes; the other kinds get a directory that outlives the source.
  Source source(Kind::Bytes, kContent, TempDir{});
  Nchannel *c = source.channel;
  ASSERT_EQ(NchannelSkip(c, 8), 8);
  // 8 - 3 leaves 5. The next push of 20 is larger than that and stops at 0, yet still reports all
  // 20 bytes as taken.
  EXPECT_EQ(NchannelPush(c, "xyz", 3), 3);
  EXPECT_EQ(c->position, 5);
  EXPECT_EQ(NchannelPush(c, std::string(20, 'p').data(), 20), 20);
  EXPECT_EQ(c->position, 0);
}

// Peeking: what a fetch handed out may be pushed straight back, though it points into
// the very storage the push replaces.
TEST(NchannelPush, BytesFromTheChannelsOwnStorage) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  // A byte array hands out pointers into itself, the other two into the refill buffer, so the
  // first push takes its bytes from either sort of storage.
  for (Kind kind : {Kind::Bytes, Kind::Fd, Kind::Generic}) {
    SCOPED_TRACE(name(kind));
    Source source(kind, kContent, dir);
    int32_t count = 0;
    const void *head = NchannelFetch(source.channel, 2, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(NchannelPush(source.channel, head, 2), 2);
    head = NchannelFetch(source.channel, 2, &count);  // now from the pushback block
    ASSERT_EQ(count, 2);
    EXPECT_EQ(NchannelPush(source.channel, head, 2), 2);
    // Two bytes come from the pushback and four from behind it, so this checks that the pushed
    // bytes survived and that the source resumes at the third byte.
    std::string got(6, '\0');
    EXPECT_EQ(NchannelRead(source.channel, got.data(), 6), 6);
    EXPECT_TRUE(got == S(0, 6));
  }
}

TEST(NchannelPush, Refusals) {
  Source source(Kind::Bytes, kContent, TempDir{});
  // The second argument makes the channel writable instead of readable. The descriptor can be -1
  // because no bytes are sent through it.
  Nchannel *writable = NchannelInitFd(-1, 1);
  struct Case {
    Nchannel *channel;
    const void *bytes;
    int32_t count;
  };
  const Case cases[] = {
      {source.channel, "ab", 0}, {source.channel, "ab", -2}, {source.channel, nullptr, 2},
      {writable, "ab", 2},       {nullptr, "ab", 2},
  };
  // Each row has one thing wrong: a zero count, a negative count, no bytes, a channel that can't
  // be read, or no channel. A refused push returns 0 and leaves the position alone.
  for (const auto &c : cases) EXPECT_EQ(NchannelPush(c.channel, c.bytes, c.count), 0);
  EXPECT_EQ(source.channel->position, 0);
  NchannelRelease(writable);
}

// A refill asks the source for a whole buffer, then serves small fetches from it.
TEST(NchannelFetch, RefillReadsAWholeBufferFromTheDescriptor) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  int fd = ::open(dir.write("source", kContent).c_str(), O_RDONLY);
  Nchannel *c = NchannelInitFd(fd, 0);
  // The kernel's file offset tells how much the channel has taken from the descriptor, without
  // asking the channel.
  auto offset = [&] { return ::lseek(fd, 0, SEEK_CUR); };
  int32_t count = 0;
  const void *piece = NchannelFetch(c, 1, &count);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(count, 1);
  // One byte was asked for, yet the descriptor moved by a whole buffer; the rest waits for later
  // fetches.
  EXPECT_EQ(offset(), NCHANNEL_BUFFER_SIZE);
  EXPECT_EQ(c->buffer.capacity, NCHANNEL_BUFFER_SIZE);
  NchannelFetch(c, 100, &count);
  EXPECT_EQ(count, 100);
  EXPECT_EQ(offset(), NCHANNEL_BUFFER_SIZE);  // served from the buffer

  // Large wants get at most what one refill holds.
  const int32_t pieces[] = {NCHANNEL_BUFFER_SIZE - 101, NCHANNEL_BUFFER_SIZE, 40000 - 2 * NCHANNEL_BUFFER_SIZE, 0};
  // Begins with the 1 + 100 bytes fetched above. The loop then expects the 16283 left in the first
  // buffer, a full 16384, the last 7232 and finally nothing.
  std::string all = S(0, 101);
  for (int32_t expect : pieces) {
    piece = NchannelFetch(c, 65536, &count);
    EXPECT_EQ(count, expect);
    if (piece) all.append(static_cast<const char *>(piece), static_cast<size_t>(count));
  }
  EXPECT_EQ(piece, nullptr);
  EXPECT_TRUE(all == kContent);
  EXPECT_EQ(c->position, static_cast<int64_t>(kSize));
  // The test opened the descriptor itself and closes it after letting the channel go.
  NchannelRelease(c);
  ::close(fd);
}

TEST(NchannelFetch, ByteArrayServesItselfWithoutABuffer) {
  Source source(Kind::Bytes, kContent, TempDir{});
  int32_t count = 0;
  // All 40000 bytes come in one piece, while a descriptor would stop at the 16384 of one refill.
  const void *piece = NchannelFetch(source.channel, 65536, &count);
  EXPECT_EQ(count, static_cast<int32_t>(kSize));
  EXPECT_TRUE(std::string(static_cast<const char *>(piece), kSize) == kContent);
  EXPECT_EQ(NchannelFetch(source.channel, 65536, &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(source.channel->buffer.data, nullptr);
  EXPECT_EQ(NchannelFetch(source.channel, 1, nullptr), nullptr);  // the out count is optional
}

namespace {

// A generic source that records every call: where it was asked to write and how much.
struct Recorder {
  struct Call {
    const void *destination;
    int32_t capacity;
  };
  std::vector<Call> calls;
  int32_t answer = 1;  // 1: fill what was asked; 0: nothing now; -1: failure

  static int32_t read(Nchannel *channel, void *destination, int32_t capacity) {
    auto *self = static_cast<Recorder *>(NchannelGetEngine(channel));
    // Recorded before the answer is looked at, so calls that give nothing or fail are counted too.
    self->calls.push_back({destination, capacity});
    if (self->answer <= 0) return self->answer;
    std::memset(destination, 'r', static_cast<size_t>(capacity));
    return capacity;
  }
};

}  // namespace

TEST(NchannelRead, DirectReadsGoIntoTheCallersMemory) {
  std::vector<char> destination(30000);
  char *const d = destination.data();
  // The real address can't be put in the table, as each channel is created later, inside the loop.
  // This one is compared and not read through.
  const void *const kBuffer = reinterpret_cast<const void *>(1);  // stands for "the refill buffer"
  struct Case {
    const char *name;
    int64_t length;
    int32_t fetch_first, read;
    bool skip;
    int32_t delivered;
    std::vector<Recorder::Call> calls;
  };
  // After a fetch of 1, the refill has 16383 bytes left; they go to the start of the destination
  // and the missing 3617 are read directly to d + 16383. With a declared length of 100, a read of
  // 1000 asks the source for 100. A skip has no memory to read into, so 20000 bytes cost two
  // refills.
  const Case cases[] = {
      {"fresh channel", -1, 0, 20000, false, 20000, {{d, 20000}}},
      {"after a fetch", -1, 1, 20000, false, 20000, {{kBuffer, 16384}, {d + 16383, 3617}}},
      {"declared length", 100, 0, 1000, false, 100, {{d, 100}}},
      {"skips go through the buffer", -1, 0, 20000, true, 20000, {{kBuffer, 16384}, {kBuffer, 16384}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    Nchannel *channel = NchannelInitGeneric("recorder", &recorder, Recorder::read, nullptr, nullptr, nullptr);
    NchannelSetLength(channel, c.length);
    int32_t count = 0;
    if (c.fetch_first) NchannelFetch(channel, c.fetch_first, &count);
    // A null destination turns the read into a skip that still reports the bytes passed over.
    EXPECT_EQ(NchannelRead(channel, c.skip ? nullptr : d, c.read), c.delivered);
    // Stops here on a difference, because the loop below indexes both lists with the same number.
    ASSERT_EQ(recorder.calls.size(), c.calls.size());
    for (size_t i = 0; i < c.calls.size(); i++) {
      // The placeholder is replaced after the read, when the buffer exists. Both refills of the
      // skip case must name the same address, so the buffer is reused.
      const void *expect = c.calls[i].destination == kBuffer ? channel->buffer.data.get() : c.calls[i].destination;
      EXPECT_EQ(recorder.calls[i].destination, expect) << i;
      EXPECT_EQ(recorder.calls[i].capacity, c.calls[i].capacity) << i;
    }
    EXPECT_EQ(channel->position, c.fetch_first + c.delivered);
    NchannelRelease(channel);
  }
}

// A source giving nothing or failing: the read tries the source directly, then one
// refill, and reports what it got; only a failure sets the end flag.
TEST(NchannelRead, SourceWithNothingOrFailing) {
  struct Case {
    int32_t answer, eof;
  };
  for (const Case c : {Case{0, 0}, Case{-1, 1}}) {
    Recorder recorder;
    recorder.answer = c.answer;
    Nchannel *channel = NchannelInitGeneric("recorder", &recorder, Recorder::read, nullptr, nullptr, nullptr);
    char destination[10];
    EXPECT_EQ(NchannelRead(channel, destination, 10), 0);
    // The first call offers the caller's 10 bytes, the second a full refill; after that the read
    // gives up instead of looping on a silent source.
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].capacity, 10);
    EXPECT_EQ(recorder.calls[1].capacity, NCHANNEL_BUFFER_SIZE);
    EXPECT_EQ(NchannelEof(channel), c.eof);
    int32_t count = -1;
    // A later fetch gets null and a count of 0 in both cases, so NchannelEof is what tells a
    // failure from a source with nothing at the moment.
    EXPECT_EQ(NchannelFetch(channel, 5, &count), nullptr);
    EXPECT_EQ(count, 0);
    NchannelRelease(channel);
  }
}

TEST(NchannelEof, HowEachSourceReportsItsEnd) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string three = "abc";
  struct Case {
    Kind kind;
    int32_t at_end;
  };
  const Case cases[] = {
      {Kind::Stdio, 1},    // fread at end of file reports it
      {Kind::Generic, 1},  // so does a source returning -1
      {Kind::Fd, 0},       // a descriptor's end is a read of nothing
      {Kind::Pipe, 0},    {Kind::Bytes, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(name(c.kind));
    Source source(c.kind, three, dir);
    Nchannel *channel = source.channel;
    EXPECT_EQ(NchannelEof(channel), 0);
    int32_t count = 0;
    // The source holds three bytes: this takes two, the read below takes the last, and the fetch
    // after it has to turn to the source again, which is where its end can show.
    NchannelFetch(channel, 2, &count);
    EXPECT_EQ(NchannelEof(channel), 0);  // one byte still buffered
    char rest[8];
    EXPECT_EQ(NchannelRead(channel, rest, 1), 1);
    EXPECT_EQ(NchannelEof(channel), 0);  // nothing has told it about the end yet
    EXPECT_EQ(NchannelFetch(channel, 1, &count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(NchannelEof(channel), c.at_end);
    // Pushed-back bytes are unread again; once they are taken the end stands.
    EXPECT_EQ(NchannelPush(channel, "z", 1), 1);
    EXPECT_EQ(NchannelEof(channel), 0);
    // Asks for 8 and gets the single pushed byte, since the source behind it is used up.
    EXPECT_EQ(NchannelRead(channel, rest, 8), 1);
    EXPECT_EQ(NchannelEof(channel), c.at_end);
  }
}

TEST(NchannelEof, DeclaredLengthReached) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  // Descriptors and byte arrays don't report their own end, as the test above shows, but a used-up
  // declared length counts as the end for them as well.
  for (Kind kind : {Kind::Stdio, Kind::Fd, Kind::Bytes}) {
    SCOPED_TRACE(name(kind));
    Source source(kind, kContent, dir);
    NchannelSetLength(source.channel, 2);
    EXPECT_EQ(NchannelEof(source.channel), 0);
    int32_t count = 0;
    NchannelFetch(source.channel, 65536, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(NchannelEof(source.channel), 1);  // bytes are buffered, but none may be served
    // Removing the length makes the buffered bytes available again, so the end is taken back.
    NchannelResetLength(source.channel);
    EXPECT_EQ(NchannelEof(source.channel), 0);
  }
}

TEST(Nchannel, DirectionRules) {
  Source readable(Kind::Bytes, "abc", TempDir{});
  Nchannel *writable = NchannelInitFd(-1, 1);
  char bytes[4] = {};
  int32_t count = -1;
  EXPECT_EQ(NchannelReadable(readable.channel), 1);
  EXPECT_EQ(NchannelWritable(readable.channel), 0);
  EXPECT_EQ(NchannelReadable(writable), 0);
  EXPECT_EQ(NchannelWritable(writable), 1);
  EXPECT_EQ(NchannelWrite(readable.channel, "x", 1), -1);
  // Even an empty write is refused: the direction counts before the size does.
  EXPECT_EQ(NchannelWrite(readable.channel, "x", 0), -1);
  EXPECT_EQ(NchannelFlush(readable.channel), -1);
  // The reading calls answer a wrong direction with 0 or null, as if there were no data, while the
  // writing calls above answer -1.
  EXPECT_EQ(NchannelRead(writable, bytes, 4), 0);
  EXPECT_EQ(NchannelSkip(writable, 4), 0);
  EXPECT_EQ(NchannelFetch(writable, 4, &count), nullptr);
  EXPECT_EQ(count, 0);
  // A channel that can't be read counts as ended, so a loop that reads until the end stops.
  EXPECT_EQ(NchannelEof(writable), 1);
  EXPECT_EQ(NchannelFlush(writable), 0);  // a descriptor has nothing to flush
  NchannelRelease(writable);
}

TEST(Nchannel, NullChannelGivesNeutralResults) {
  int32_t count = -1;
  char bytes[4];
  EXPECT_EQ(NchannelReadable(nullptr), 0);
  EXPECT_EQ(NchannelWritable(nullptr), 0);
  EXPECT_EQ(NchannelRead(nullptr, bytes, 4), 0);
  EXPECT_EQ(NchannelSkip(nullptr, 4), 0);
  EXPECT_EQ(NchannelFetch(nullptr, 4, &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(NchannelPush(nullptr, "a", 1), 0);
  EXPECT_EQ(NchannelEof(nullptr), 1);
  EXPECT_EQ(NchannelWrite(nullptr, "a", 1), -1);
  EXPECT_EQ(NchannelFlush(nullptr), -1);
  EXPECT_EQ(NchannelSetLength(nullptr, 5), -1);
  EXPECT_EQ(NchannelResetLength(nullptr), -1);
  // The same value as for a channel without a declared length, so it can't be used to detect a
  // null channel.
  EXPECT_EQ(NchannelGetLength(nullptr), -1);
  EXPECT_EQ(NchannelSetAutoRelease(nullptr, 1), -1);
  EXPECT_EQ(NchannelGetAutoRelease(nullptr), 0);
  EXPECT_EQ(NchannelGetEngine(nullptr), nullptr);
  EXPECT_EQ(NchannelResetBuffer(nullptr), -1);
  EXPECT_EQ(NchannelRelease(nullptr), 0);
}

TEST(Nchannel, DeclaredLengths) {
  Source source(Kind::Bytes, "abc", TempDir{});
  Nchannel *c = source.channel;
  EXPECT_EQ(NchannelGetLength(c), -1);
  struct Case {
    int64_t set, get;
  };
  // 2^32 + 1 would come back as 1 if the length passed through 32 bits. A negative length such as
  // -7 is not kept; it reads back as -1, meaning none.
  constexpr Case cases[] = {{(int64_t{1} << 32) + 1, (int64_t{1} << 32) + 1}, {0, 0}, {-7, -1}, {INT64_MAX, INT64_MAX}};
  for (const auto &k : cases) {
    EXPECT_EQ(NchannelSetLength(c, k.set), 0);
    EXPECT_EQ(NchannelGetLength(c), k.get) << k.set;
  }
  EXPECT_EQ(NchannelResetLength(c), 0);
  EXPECT_EQ(NchannelGetLength(c), -1);
  NchannelSetLength(c, INT64_MAX);  // no overflow on the way to the end
  char bytes[8];
  EXPECT_EQ(NchannelRead(c, bytes, 8), 3);
}
