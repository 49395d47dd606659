// The resumable-upload driver at the local photo service: ranges reset, stalled or refused on
// the way are sent again and the stored file is byte-exact; limits that end an upload; a
// restart halfway that continues the same upload from what the service confirmed.
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "common/pattern.h"
#include "upload/upload_fixture.h"

namespace glinto::test {
namespace {

constexpr int32_t kRange = 4096;
// 41737 bytes make ten full ranges and an eleventh of 777 that starts at 40960, so a short last
// range is part of each complete upload.
constexpr size_t kSize = 10 * kRange + 777;
constexpr char kTransferPath[] = "/services/resumable/upload/transfer";

// What one upload reported, waited for on the test's thread.
struct Watch {
  // Guards what the callbacks report. cancel_at is read without it and therefore has to be set
  // before the upload starts.
  std::mutex mutex;
  std::condition_variable changed;
  // Counted rather than flagged, so that a second completion would show.
  int completions = 0;
  int32_t result = -1;
  std::string photo_id;
  int64_t last_confirmed = 0;
  // Cancels the upload once this much is confirmed (0: never).
  int64_t cancel_at = 0;

  static void progress(glintoResumableUpload *u, int64_t, int64_t confirmed, int64_t, void *data) {
    auto *w = static_cast<Watch *>(data);
    {
      // The lock ends before the cancellation below. done takes the same mutex, so a completion
      // run from inside the cancel call would otherwise deadlock.
      std::lock_guard<std::mutex> lock(w->mutex);
      w->last_confirmed = confirmed;
    }
    if (w->cancel_at > 0 && confirmed >= w->cancel_at) glintoResumableUpload_cancel(u);
  }
  static void done(glintoResumableUpload *u, int32_t result, void *data) {
    auto *w = static_cast<Watch *>(data);
    const char *photo = glintoResumableUpload_getPhotoId(u);
    std::lock_guard<std::mutex> lock(w->mutex);
    ++w->completions;
    w->result = result;
    // A std::string cannot be built from null, so an upload without a photo is stored as an empty
    // text.
    w->photo_id = photo ? photo : "";
    w->changed.notify_all();
  }
  // Readies the watch for another upload, without which wait would return the previous result at
  // once. cancel_at is left as it is.
  void reset() {
    std::lock_guard<std::mutex> lock(mutex);
    completions = 0;
    result = -1;
    photo_id.clear();
    last_confirmed = 0;
  }
  // The result, or -1 when none came within a minute.
  int32_t wait() {
    std::unique_lock<std::mutex> lock(mutex);
    // The condition covers a completion that came before the wait began, as well as spurious
    // wake-ups.
    changed.wait_for(lock, std::chrono::seconds(60), [&] { return completions > 0; });
    return completions > 0 ? result : -1;
  }
};

using UploadPtr = Owned<&glintoResumableUpload_release>;

class ResumableDriverTest : public UploadTest {
 protected:
  void SetUp() override {
    // Goes first, since the service and the directory used below belong to the base fixture.
    UploadTest::SetUp();
    ASSERT_TRUE(service().reset());
    bytes_ = pattern_bytes(kSize, 11);
    path_ = dir_.file("video.mp4");
    ASSERT_TRUE(write_file(path_, bytes_));
  }

  // An upload of the test file in small ranges with short pauses, 3 ranges at a time.
  UploadPtr make(int32_t attempts = 4) {
    UploadPtr u(glintoResumableUpload_create(env(), path_.c_str()));
    // GoogleTest's ASSERT macros work only in functions returning void, so a failure is recorded
    // here and the null is returned for the caller to assert on.
    EXPECT_TRUE(u);
    if (!u) return u;
    EXPECT_EQ(glintoResumableUpload_setMetadata(u.get(), service().user().nsid.c_str(), "video.mp4", "a video",
                                                nullptr, 0, 0, 0, GLINTO_UPLOAD_PUBLIC),
              0);
    EXPECT_EQ(glintoResumableUpload_setRanges(u.get(), kRange, 3), 0);
    EXPECT_EQ(glintoResumableUpload_setRetry(u.get(), attempts, 20, 100), 0);
    // Shorter than the 3000 ms stall in kFaults, so that the stalled range times out and has to be
    // sent again.
    EXPECT_EQ(glintoResumableUpload_setRangeTimeout(u.get(), 1000), 0);
    EXPECT_EQ(glintoResumableUpload_setProgressCallback(u.get(), Watch::progress, &watch_), 0);
    return u;
  }

  // Tells the service to fail the next count requests on this path. The fault must be armed before
  // the upload starts, or the range it is meant for may already have passed.
  void arm(const char *kind, int ms, int status, const std::string &header, int count = 1,
           const char *path = kTransferPath) {
    JsonPtr spec(json_pack("{s:s, s:s, s:i, s:i, s:i}", "kind", kind, "path", path, "ms", ms, "status", status,
                           "count", count));
    // Left out when empty, so that the fault is not tied to one range. json_object_set_new takes
    // over the new string, which therefore needs no release.
    if (!header.empty()) json_object_set_new(spec.get(), "header", json_string(header.c_str()));
    ASSERT_TRUE(service().arm_fault(spec.get()));
  }

  // The Content-Range values of the ranges that reached the service after since.
  std::vector<std::string> ranges_sent(int64_t since) const {
    std::vector<std::string> out;
    // A range that was sent twice is listed twice, which is what the tests count. An entry without
    // the header gives an empty text.
    for (const JsonPtr &entry : logged(since, kTransferPath))
      out.push_back(header_of(entry.get(), "Content-Range").value_or(""));
    return out;
  }

  std::string bytes_, path_;
  Watch watch_;
};

// A null kind arms nothing. count is both the number of requests to spoil and the number of
// retries expected afterwards.
struct FaultCase {
  const char *what;
  const char *kind;
  int ms, status, count;
  const char *header;  // the range it hits; "" for the first to come
  const char *path;    // kTransferPath, or the start's
};

// The headers name range starts: 8192 is the third range, 16384 the fifth and 40960 the short last
// one. No count exceeds 2, which stays below the four attempts that make allows, so each case can
// still finish.
constexpr FaultCase kFaults[] = {
    {"none", nullptr, 0, 0, 0, "", kTransferPath},
    {"connection reset", "reset", 0, 0, 1, "Content-Range: 8192-", kTransferPath},
    {"closed without an answer", "close", 0, 0, 2, "Content-Range: 0-", kTransferPath},
    {"body stalled past the time-out", "stall_upload", 3000, 0, 1, "Content-Range: 16384-", kTransferPath},
    {"server errors", "status", 0, 503, 2, "Content-Range: 40960-", kTransferPath},
    {"start refused for now", "status", 0, 503, 1, "", "/services/resumable/upload/start"},
};

TEST_F(ResumableDriverTest, FailedRangesAreSentAgainAndTheFileIsStoredExactly) {
  for (const FaultCase &c : kFaults) {
    SCOPED_TRACE(c.what);
    watch_.reset();
    int64_t since = service().last_seq();
    if (c.kind) arm(c.kind, c.ms, c.status, c.header, c.count, c.path);
    UploadPtr u = make();
    ASSERT_TRUE(u);
    ASSERT_EQ(glintoResumableUpload_start(u.get(), Watch::done, &watch_), 0);
    ASSERT_EQ(watch_.wait(), GLINTO_RESUMABLE_DONE) << glintoResumableUpload_getErrorMessage(u.get());
    EXPECT_EQ(watch_.completions, 1);
    EXPECT_EQ(stored_bytes(watch_.photo_id), bytes_);
    EXPECT_EQ(glintoResumableUpload_getConfirmed(u.get()), static_cast<int64_t>(kSize));
    EXPECT_EQ(watch_.last_confirmed, static_cast<int64_t>(kSize));
    // Each spoiled request costs exactly one retry, and the untouched ranges add none.
    EXPECT_EQ(glintoResumableUpload_getRetries(u.get()), c.kind ? c.count : 0);
    // A stalled body reaches the service's log only after its pause, if ever.
    if (c.kind && *c.header && std::strcmp(c.kind, "stall_upload") != 0) {
      // Drops the header's name, leaving for example "8192-" to compare with the logged values.
      std::string hit = std::string(c.header).substr(std::strlen("Content-Range: "));
      int tries = 0;
      for (const std::string &range : ranges_sent(since)) tries += range.rfind(hit, 0) == 0;
      // With two connections closed on range 0-, three requests for it are expected: two that fail
      // and one that succeeds.
      EXPECT_EQ(tries, c.count + 1) << "the faulty range, once per attempt";
    }
  }
}

TEST_F(ResumableDriverTest, LimitsAndRefusalsEndTheUploadOnce) {
  struct EndCase {
    const char *what;
    int status, count;
    int32_t attempts, result, http_code, error_code;
  };
  // Ten armed faults outlast the three attempts, so the first case cannot recover. The second arms
  // a single one: if the refusal were retried, the next attempt would succeed and the result would
  // differ.
  const EndCase cases[] = {
      // Three attempts, then it gives up; the other ranges in flight are cancelled.
      {"server errors past the limit", 503, 10, 3, GLINTO_RESUMABLE_FAILED, 503, 105},
      // A refusal is final at once.
      {"client error", 400, 1, 3, GLINTO_RESUMABLE_REFUSED, 400, 105},
  };
  for (const EndCase &c : cases) {
    SCOPED_TRACE(c.what);
    watch_.reset();
    // The first case uses just three of its ten faults, so the second starts from a reset service.
    ASSERT_TRUE(service().reset());
    int64_t since = service().last_seq();
    arm("status", 0, c.status, "Content-Range: 4096-", c.count);
    UploadPtr u = make(c.attempts);
    ASSERT_TRUE(u);
    ASSERT_EQ(glintoResumableUpload_start(u.get(), Watch::done, &watch_), 0);
    EXPECT_EQ(watch_.wait(), c.result);
    EXPECT_EQ(glintoResumableUpload_getHttpCode(u.get()), c.http_code);
    EXPECT_EQ(glintoResumableUpload_getErrorCode(u.get()), c.error_code);
    EXPECT_NE(glintoResumableUpload_getErrorMessage(u.get()), nullptr);
    EXPECT_EQ(glintoResumableUpload_getPhotoId(u.get()), nullptr);
    int tries = 0;
    // The dash matters: "4096" alone would also match the last range, which starts at 40960.
    for (const std::string &range : ranges_sent(since)) tries += range.rfind("4096-", 0) == 0;
    EXPECT_EQ(tries, c.result == GLINTO_RESUMABLE_FAILED ? c.attempts : 1);
    // Leaves time for a late second completion to arrive before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(watch_.completions, 1);
  }
}

TEST_F(ResumableDriverTest, RestartHalfwayContinuesTheSameUpload) {
  int64_t since = service().last_seq();
  std::string id, url;
  int64_t confirmed = 0;
  {
    // Half of 41737 is 20868. Five ranges confirm 20480, which is too little, so the cancellation
    // comes at the sixth, with 24576 confirmed.
    watch_.cancel_at = kSize / 2;
    UploadPtr first = make();
    ASSERT_TRUE(first);
    // One range at a time: what is confirmed grows range by range, and the cancellation
    // comes before the last one.
    ASSERT_EQ(glintoResumableUpload_setRanges(first.get(), kRange, 1), 0);
    ASSERT_EQ(glintoResumableUpload_start(first.get(), Watch::done, &watch_), 0);
    ASSERT_EQ(watch_.wait(), GLINTO_RESUMABLE_CANCELLED);
    ASSERT_NE(glintoResumableUpload_getId(first.get()), nullptr);
    // Copied into strings because the first upload is released at the end of this block, before
    // they are used.
    id = glintoResumableUpload_getId(first.get());
    url = glintoResumableUpload_getUrl(first.get());
    confirmed = glintoResumableUpload_getConfirmed(first.get());
  }
  ASSERT_GE(confirmed, static_cast<int64_t>(kSize / 2));
  ASSERT_LT(confirmed, static_cast<int64_t>(kSize));
  // Splits the log, so that the ranges sent after this point can be told from the first upload's.
  int64_t restart = service().last_seq();

  // A fresh watch is needed: the old one already counts a completion, and its cancel_at would
  // cancel this upload as well.
  Watch second_watch;
  UploadPtr second = make();
  ASSERT_TRUE(second);
  // Replaces the callback to the old watch that make has installed.
  ASSERT_EQ(glintoResumableUpload_setProgressCallback(second.get(), Watch::progress, &second_watch), 0);
  ASSERT_EQ(glintoResumableUpload_resume(second.get(), id.c_str(), url.c_str(), confirmed), 0);
  ASSERT_EQ(glintoResumableUpload_start(second.get(), Watch::done, &second_watch), 0);
  ASSERT_EQ(second_watch.wait(), GLINTO_RESUMABLE_DONE) << glintoResumableUpload_getErrorMessage(second.get());
  EXPECT_EQ(stored_bytes(second_watch.photo_id), bytes_);
  EXPECT_EQ(logged(since, "/services/resumable/upload/start").size(), 1u) << "one upload, started once";
  // stoll stops at the dash, so a value starting "24576-" gives 24576, the first byte of the
  // range.
  for (const std::string &range : ranges_sent(restart))
    EXPECT_GE(std::stoll(range), confirmed) << range << ": confirmed before the restart, sent again";
}

TEST_F(ResumableDriverTest, RefusesBadFilesAndLateSettingsAndCancelsDuringAPause) {
  ASSERT_TRUE(write_file(dir_.file("empty"), ""));
  EXPECT_EQ(glintoResumableUpload_create(env(), dir_.file("empty").c_str()), nullptr);
  EXPECT_EQ(glintoResumableUpload_create(env(), dir_.file("missing").c_str()), nullptr);
  EXPECT_EQ(glintoResumableUpload_create(nullptr, path_.c_str()), nullptr);

  // Every range answered 503, with a long pause: the cancellation finds nothing in flight.
  arm("status", 0, 503, "", 100);
  UploadPtr u = make();
  ASSERT_TRUE(u);
  EXPECT_EQ(glintoResumableUpload_setRanges(u.get(), 0, 1), -1);
  // Replaces the short pauses from make. At 60000 ms no range comes up again within the 30 seconds
  // allowed below.
  EXPECT_EQ(glintoResumableUpload_setRetry(u.get(), 4, 60000, 60000), 0);
  // One byte more than the file holds cannot have been confirmed, so the offset is refused.
  EXPECT_EQ(glintoResumableUpload_resume(u.get(), "id", "url", static_cast<int64_t>(kSize) + 1), -1);
  ASSERT_EQ(glintoResumableUpload_start(u.get(), Watch::done, &watch_), 0);
  EXPECT_EQ(glintoResumableUpload_start(u.get(), Watch::done, &watch_), -1);
  EXPECT_EQ(glintoResumableUpload_setRanges(u.get(), kRange, 1), -1) << "after the start";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Rounds up to count the short last range: (41737 + 4095) / 4096 is 11.
  const int32_t ranges = static_cast<int32_t>((kSize + kRange - 1) / kRange);
  // Waits until each range has failed once. With three ranges at a time, reaching eleven also
  // shows that a paused range makes room for the next.
  while (glintoResumableUpload_getRetries(u.get()) < ranges && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(glintoResumableUpload_getRetries(u.get()), ranges) << "every range waits out its pause";
  EXPECT_EQ(glintoResumableUpload_cancel(u.get()), 0);
  EXPECT_EQ(watch_.wait(), GLINTO_RESUMABLE_CANCELLED);
  EXPECT_EQ(watch_.completions, 1);
}

}  // namespace
}  // namespace glinto::test
