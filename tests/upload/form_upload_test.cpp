// Form uploads at the local photo service: what arrives (bytes, fields, signature, endpoint),
// the refusals, and how a source that fails or a cancellation ends the request.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "common/pattern.h"
#include "http/request.h"
#include "upload/upload_fixture.h"

namespace glinto::test {
namespace {

// Holds the arguments that upload_file passes on. With every number zero and both texts null by
// default, a table row names just what it changes, and its designated initializers have to keep
// the order of the fields here.
struct Options {
  int32_t async = 0;
  const char *name = "photo.bin";
  const char *title = nullptr;
  const char *tags = nullptr;
  int32_t safetyLevel = 0, contentType = 0, hidden = 0, privacy = 0;
  int32_t autoUpload = 0, datePosted = 0, shouldDedup = 0;
};

// One upload and what its logged request must show. A field in neither list goes unchecked, so the
// async row says nothing about the privacy fields.
struct OptionRow {
  const char *what;
  Options options;
  Pairs sent;                        // these fields with these values
  std::vector<std::string> omitted;  // and none of these
};

// The rows run in this order over one file, and the last one depends on the earlier uploads.
// Privacy acts as a set of bits: 5 is 4 + 1 and must turn on is_public and is_family, while 2
// turns on is_friend alone. These three fields are sent even when they are 0, unlike the optional
// ones that the defaults row lists as omitted.
const OptionRow kOptionRows[] = {
    {"defaults",
     {},
     {{"name", "photo.bin"}, {"is_public", "0"}, {"is_friend", "0"}, {"is_family", "0"}, {"async", "0"}},
     {"title", "tags", "auto_upload", "date_posted", "should_dedup", "safety_level", "content_type", "hidden"}},
    {"texts and numbers",
     {.title = "A fox", .tags = "red \"quick fox\"", .safetyLevel = 2, .contentType = 3, .hidden = 1},
     {{"title", "A fox"}, {"tags", "red \"quick fox\""}, {"safety_level", "2"}, {"content_type", "3"}, {"hidden", "1"}},
     {}},
    {"empty title and tags are not sent", {.title = "", .tags = ""}, {}, {"title", "tags"}},
    {"privacy 5", {.privacy = 5}, {{"is_public", "1"}, {"is_friend", "0"}, {"is_family", "1"}}, {}},
    {"privacy 2", {.privacy = 2}, {{"is_public", "0"}, {"is_friend", "1"}, {"is_family", "0"}}, {}},
    {"automatic without a date", {.autoUpload = 1}, {{"auto_upload", "1"}}, {"date_posted"}},
    {"automatic with a date",
     {.autoUpload = 1, .datePosted = 1700000000},
     {{"auto_upload", "1"}, {"date_posted", "1700000000"}},
     {}},
    {"a date without automatic upload is ignored", {.datePosted = 1700000000}, {}, {"auto_upload", "date_posted"}},
    {"async", {.async = 1}, {{"async", "1"}}, {}},
    // The same bytes went up in the rows before: the service drops this one.
    {"dedup", {.shouldDedup = 1}, {{"should_dedup", "1"}}, {}},
};

// Returns null when the upload is refused. The recorder travels as the callback's data pointer, so
// it has to outlive the request.
httprequest *upload_file(glintoEnv *env, const std::string &path, const Options &o, Recorder *recorder,
                         int32_t tag = -1) {
  return glintoUploadFile(env, o.async, path.c_str(), o.name, o.title, o.tags, o.safetyLevel, o.contentType, o.hidden,
                          o.privacy, o.autoUpload, o.datePosted, o.shouldDedup, tag, Recorder::callback, recorder);
}

// Leaves the optional fields at zero or null, so a test varies just the channel and its length. A
// null result means the caller still has to release the channel; otherwise the request does that.
httprequest *upload_channel(glintoEnv *env, Nchannel *channel, Recorder *recorder, int32_t async = 0) {
  return glintoUpload(env, async, channel, "photo.bin", nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, -1, Recorder::callback,
                      recorder);
}

// A generic source over a string that can cancel its request after the first piece and
// tells when it was released.
struct Source {
  std::string bytes;
  size_t offset = 0;
  // A plain pointer, so it has to be set before the reading thread can run.
  httprequest *cancel_after_first_read = nullptr;
  // Atomic because the release can happen on the looper thread while the test's thread polls the
  // flag.
  std::atomic<bool> closed{false};
};

int32_t source_read(Nchannel *channel, void *destination, int32_t capacity) {
  auto *s = static_cast<Source *>(NchannelGetEngine(channel));
  // The offset never passes the size, so the subtraction cannot wrap. Once everything is read n is
  // 0, and that return value marks the end of the source.
  size_t n = std::min(static_cast<size_t>(capacity), s->bytes.size() - s->offset);
  std::memcpy(destination, s->bytes.data() + s->offset, n);
  s->offset += n;
  // Runs on each read while the pointer is set, and the bytes just copied are still returned to
  // the reader.
  if (s->cancel_after_first_read) httprequest_cancel(s->cancel_after_first_read);
  return static_cast<int32_t>(n);
}

// Raises the flag and frees nothing, since the Source is a local of the test.
int32_t source_close(Nchannel *channel) {
  static_cast<Source *>(NchannelGetEngine(channel))->closed = true;
  return 0;
}

// The request releases its channel after the completion callback has run, on the
// looper thread: wait for that rather than racing it (and outliving the source).
bool wait_closed(const Source &s) {
  // 500 steps of 10 ms give the release about five seconds. The flag is returned so that running
  // out of time fails the caller's check.
  for (int i = 0; i < 500 && !s.closed; i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return s.closed;
}

// The length is set apart from the bytes, which lets a test announce 10000 for a source of 6000,
// or -1 for unknown. The channel keeps a pointer to s, so s must stay alive until the close
// callback has run.
Nchannel *source_channel(Source &s, int64_t length) {
  Nchannel *channel = NchannelInitGeneric("test", &s, source_read, nullptr, nullptr, source_close);
  NchannelSetLength(channel, length);
  return channel;
}

// The count includes the descriptor that the directory iteration itself opens. That one is there
// on each call, so two counts can be compared, but a single one is too high by it.
size_t open_descriptors() {
  size_t n = 0;
  for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) n++;
  return n;
}

TEST_F(UploadTest, FieldsFollowTheOptionsAndTheServiceAcceptsTheSignature) {
  std::string path = dir_.file("photo.bin");
  ASSERT_TRUE(write_file(path, pattern_bytes(4000, 3)));
  for (const OptionRow &row : kOptionRows) {
    SCOPED_TRACE(row.what);
    // Taken before the upload, so that the log query below returns this row's request alone.
    int64_t since = service().last_seq();
    Done d = recorder_.wait(upload_file(env(), path, row.options, &recorder_));
    // The status tells how the transfer went and the code what the service answered; a refused
    // upload can still have this status.
    ASSERT_EQ(d.status, HTTPREQUEST_STATUS_SUCCEEDED);
    ASSERT_EQ(d.code, 200) << d.body;  // a refused signature is a 401
    EXPECT_FALSE(d.had_json);          // the raw reply: uploads answer in XML
    // An asynchronous upload is answered with a ticket in place of a photo id.
    std::string id = row.options.async ? ticket_id(d.body) : photo_id(d.body);
    EXPECT_FALSE(id.empty()) << d.body;
    // Compared both ways: the earlier rows repeat the same bytes too, yet without should_dedup
    // their replies must not carry the mark.
    EXPECT_EQ(d.body.find("duplicate=\"1\"") != std::string::npos, row.options.shouldDedup != 0) << d.body;
    EXPECT_EQ(d.low_speed_time, row.options.async ? 60 : 600);

    auto entries = logged(since, "/services/upload");
    ASSERT_EQ(entries.size(), 1u);
    const json_t *entry = entries[0].get();
    std::string listener = json_string_value(json_object_get(entry, "listener"));
    // rfind with position 0 is a starts-with test. Automatic uploads have to reach a listener
    // whose name begins with "auto", and the others must not.
    EXPECT_EQ(listener.rfind("auto", 0) == 0, row.options.autoUpload != 0) << listener;
    Pairs params = params_of(entry);
    for (const auto &[name, value] : row.sent) EXPECT_EQ(value_of(params, name), value) << name;
    for (const std::string &name : row.omitted) EXPECT_FALSE(value_of(params, name)) << name;
    EXPECT_EQ(value_of(params, "oauth_token"), service().user().token);
    EXPECT_FALSE(value_of(params, "photo")) << "the file part is no field";
    EXPECT_FALSE(header_of(entry, "Expect")) << "no 100-continue round trip";
    // Jansson's getters accept null and return null, so a missing file part fails the comparisons
    // below instead of crashing.
    const json_t *file = json_array_get(json_object_get(entry, "files"), 0);
    EXPECT_STREQ(json_string_value(json_object_get(file, "name")), "photo");
    EXPECT_STREQ(json_string_value(json_object_get(file, "filename")), row.options.name);
  }
}

// Sends once by path and once through a channel, and compares what the service stored with the
// source, as a success code alone would not show damaged bytes.
TEST_F(UploadTest, BytesArriveExactly) {
  // Several MiB, not a multiple of any buffer, with every byte value.
  std::string bytes = pattern_bytes(5 * 1024 * 1024 + 12345, 7);
  std::string path = dir_.file("big.bin");
  ASSERT_TRUE(write_file(path, bytes));
  Done d = recorder_.wait(upload_file(env(), path, {}, &recorder_));
  ASSERT_EQ(d.code, 200) << d.body;
  EXPECT_EQ(stored_bytes(photo_id(d.body)), bytes);

  // A channel of the caller's, released by the request once it is done.
  Source s;
  s.bytes = pattern_bytes(70000, 8);
  Nchannel *channel = source_channel(s, static_cast<int64_t>(s.bytes.size()));
  d = recorder_.wait(upload_channel(env(), channel, &recorder_));
  ASSERT_EQ(d.code, 200) << d.body;
  EXPECT_EQ(stored_bytes(photo_id(d.body)), s.bytes);
  EXPECT_TRUE(wait_closed(s));
}

TEST_F(UploadTest, RefusalsLeaveTheChannelWithTheCaller) {
  Source s;
  s.bytes = "x";
  // The first length is 2^31, one more than an int32_t can hold. The last case has a valid length,
  // so the null environment is the sole reason for its refusal.
  struct Case {
    const char *what;
    int64_t length;
    glintoEnv *env;
  } cases[] = {{"2 GiB", 2147483648LL, env()}, {"unknown length", -1, env()}, {"no environment", 1, nullptr}};
  int64_t since = service().last_seq();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Both kinds of upload are tried on the same channel, so the first refusal must leave it
    // usable for the second.
    Nchannel *channel = source_channel(s, c.length);
    EXPECT_EQ(upload_channel(c.env, channel, &recorder_), nullptr);
    EXPECT_EQ(glintoUploadBuddyIcon(c.env, channel, "icon.jpg", -1, Recorder::callback, &recorder_), nullptr);
    EXPECT_FALSE(s.closed);
    NchannelRelease(channel);
    // Checked without waiting: no request took the channel, so this thread's release closes it
    // directly.
    EXPECT_TRUE(s.closed);
    // The Source is shared by the cases, so the flag is lowered for the next one.
    s.closed = false;
  }
  EXPECT_EQ(upload_channel(env(), nullptr, &recorder_), nullptr);

  // A file of 2 GiB is refused without a log line and without keeping it open.
  std::string huge = dir_.file("huge.bin");
  int fd = ::open(huge.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  // Extending the empty file sets its size without writing 2 GiB of data.
  ASSERT_EQ(::ftruncate(fd, 2147483648LL), 0);
  ::close(fd);
  // Counted after the test's own descriptor is closed, or the comparison below would be off by
  // one.
  size_t before = open_descriptors();
  EXPECT_EQ(upload_file(env(), huge, {}, &recorder_), nullptr);
  // Has to come before the missing files, which do write to this log.
  EXPECT_EQ(log_.count("glinto::upload"), 0u);
  EXPECT_EQ(open_descriptors(), before) << "the file was closed";

  EXPECT_EQ(upload_file(env(), dir_.file("missing.jpg"), {}, &recorder_), nullptr);
  EXPECT_TRUE(log_.contains("glinto::upload", "unable to open file"));
  EXPECT_EQ(
      glintoUploadBuddyIconFile(env(), dir_.file("missing.jpg").c_str(), "i.jpg", -1, Recorder::callback, &recorder_),
      nullptr);
  EXPECT_EQ(logged(since, "/services/upload").size(), 0u) << "nothing was sent";
}

// The reads deliver 6000 bytes and then 0, leaving the body 4000 short of the announced length.
// The request must fail rather than pass a truncated photo as complete, and must still release the
// channel.
TEST_F(UploadTest, ASourceThatEndsEarlyFailsWithStatusNine) {
  Source s;
  s.bytes = pattern_bytes(6000, 1);
  Nchannel *channel = source_channel(s, 10000);  // promises more than it has
  Done d = recorder_.wait(upload_channel(env(), channel, &recorder_));
  EXPECT_EQ(d.status, HTTPREQUEST_STATUS_FAILEDFILEREAD);
  EXPECT_TRUE(log_.contains("tidewire::httprequest", "aborting request due to insufficient POST data"));
  EXPECT_TRUE(wait_closed(s));
}

TEST_F(UploadTest, ACancelledUploadCompletesWithStatusSeven) {
  Source s;
  // Large enough that the cancellation takes effect before the source is used up, which the offset
  // check at the end relies on.
  s.bytes = pattern_bytes(4 * 1024 * 1024, 2);
  Nchannel *channel = source_channel(s, static_cast<int64_t>(s.bytes.size()));
  // The pool may start the transfer before the request is known here: cancel from the
  // source once the request exists, from the thread that reads it.
  glintoEnv_stop(env());
  httprequest *request = upload_channel(env(), channel, &recorder_);
  ASSERT_NE(request, nullptr);
  // Set while the environment is stopped, so the first read already finds it.
  s.cancel_after_first_read = request;
  ASSERT_EQ(glintoEnv_start(env()), 0);
  Done d = recorder_.wait(request);
  EXPECT_EQ(d.status, HTTPREQUEST_STATUS_CANCELLED);
  EXPECT_LT(s.offset, s.bytes.size());
  EXPECT_TRUE(wait_closed(s));
}

// A missing token does not hold the request back: it is sent, the transfer succeeds and the
// service answers 401. The log line and the absent oauth_signature show that the signing step was
// skipped.
TEST_F(UploadTest, WithoutTheUsersTokenTheUploadGoesOutUnsigned) {
  forget_token();
  std::string path = dir_.file("photo.bin");
  ASSERT_TRUE(write_file(path, pattern_bytes(100, 4)));
  int64_t since = service().last_seq();
  Done d = recorder_.wait(upload_file(env(), path, {}, &recorder_));
  EXPECT_EQ(d.status, HTTPREQUEST_STATUS_SUCCEEDED);
  EXPECT_EQ(d.code, 401) << d.body;
  EXPECT_TRUE(log_.contains("glintoapi", "insufficient information to sign a logged in request"));
  auto entries = logged(since, "/services/upload");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_FALSE(value_of(params_of(entries[0].get()), "oauth_signature"));
}

TEST_F(UploadTest, BuddyIcon) {
  std::string bytes = pattern_bytes(3000, 9);
  std::string path = dir_.file("icon.jpg");
  ASSERT_TRUE(write_file(path, bytes));
  int64_t since = service().last_seq();
  Done d =
      recorder_.wait(glintoUploadBuddyIconFile(env(), path.c_str(), "icon.jpg", 5, Recorder::callback, &recorder_));
  ASSERT_EQ(d.code, 200) << d.body;
  EXPECT_EQ(buddy_icon(service().user().nsid), bytes);
  EXPECT_EQ(d.url, service().url("upload") + "/buddyicon");
  auto entries = logged(since, "/services/upload/buddyicon");
  ASSERT_EQ(entries.size(), 1u);
  // The icon goes as a file part and is not among these parameters, so each name left has to start
  // with "oauth_".
  for (const auto &[name, value] : params_of(entries[0].get()))
    EXPECT_EQ(name.rfind("oauth_", 0), 0u) << name << ": only the signature's fields";
}

}  // namespace
}  // namespace glinto::test
