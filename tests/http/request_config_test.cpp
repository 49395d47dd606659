// Request configuration, cancellation rules, cache answers and end of life, without a server.
#include <glinto/support/channel.h>
#include <glinto/support/time.h>
#include <glinto/http/request.h>
#include <gtest/gtest.h>

#include <memory>

#include "http/http.h"
#include "http/request.h"
#include "support/owned.h"

namespace {

using Request = glinto::Owned<&httprequest_release>;

// The URL is only stored here; no test in this suite performs the transfer, so nothing has to
// listen on that port.
Request make(const char *url = "http://127.0.0.1:9/x") { return Request(httprequest_create(url)); }

// A new object does not yet count its creator, so the retain gives the caller a reference of its
// own, to be dropped with nobject_release. That is why the cache test expects 2 while a request
// holds the data and 1 afterwards. The length leaves out the NUL: "jpegbytes" is 9.
cachedata *make_cachedata(const char *text) {
  cachedata *data = cachedata_create();
  nobject_retain(data);
  data->data = Nmem_strdup(text);
  data->length = static_cast<int32_t>(strlen(text));
  return data;
}

TEST(RequestConfig, CreationAndDefaults) {
  EXPECT_EQ(httprequest_create(""), nullptr);
  EXPECT_EQ(httprequest_create(nullptr), nullptr);
  Request r = make();
  ASSERT_TRUE(r);
  EXPECT_STREQ(httprequest_geturl(r.get()), "http://127.0.0.1:9/x");
  EXPECT_EQ(httprequest_status(r.get()), HTTPREQUEST_STATUS_CREATED);
  EXPECT_EQ(httprequest_getMethod(r.get()), HTTPREQUEST_METHOD_GET);
  EXPECT_EQ(httprequest_gettag(r.get()), -1);
  EXPECT_EQ(httprequest_getcode(r.get()), -1);
  EXPECT_EQ(httprequest_getsslverify(r.get()), 1);
  EXPECT_EQ(httprequest_gettelemetrylevel(r.get()), 0);
  EXPECT_EQ(httprequest_gettelemetry(r.get()), nullptr);
  EXPECT_EQ(httprequest_getcookies(r.get()), -1);
  // Starts at a value the getter would not produce for an empty request, so the check shows that
  // the length is written even when null is returned.
  int32_t length = 99;
  EXPECT_EQ(httprequest_getcontent(r.get(), &length), nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(httprequest_getresponseheaderline(r.get(), 0), nullptr);
  // These limits are read from the struct itself; changing a default in the request means changing
  // it here and in kSpeed.
  EXPECT_EQ(r->connectTimeout, 15);
  EXPECT_EQ(r->lowSpeedLimit, 1024);
  EXPECT_EQ(r->lowSpeedTime, 15);
}

// Most calls answer -1 and those returning pointers answer null, but release gives 1 and
// setcacheresponsedata gives 0, so a caller cannot take a single value as the sign of a null
// request.
TEST(RequestConfig, NullRequestGivesNeutralValues) {
  EXPECT_EQ(httprequest_release(nullptr), 1);
  EXPECT_EQ(httprequest_completed(nullptr), -1);
  EXPECT_EQ(httprequest_finalize(nullptr), -1);
  EXPECT_EQ(httprequest_gettag(nullptr), -1);
  EXPECT_EQ(httprequest_settag(nullptr, 3), -1);
  EXPECT_EQ(httprequest_cancel(nullptr), -1);
  EXPECT_EQ(httprequest_setactive(nullptr), -1);
  EXPECT_EQ(httprequest_setcacheresponsedata(nullptr, nullptr), 0);
  EXPECT_EQ(httprequest_getRequest(nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(httprequest_addheaderline(nullptr, "Expect:"), -1);
  EXPECT_EQ(httprequest_gettelemetrylevel(nullptr), -1);
  EXPECT_EQ(httprequest_getprivate(nullptr), nullptr);
}

// The first pair is what the setter is given, the second what the request must hold afterwards.
struct SpeedCase {
  int32_t limit, seconds, storedLimit, storedSeconds;
};
// Zero and negative values fall back to the defaults 1024 and 15, while 1 is the smallest value
// kept as given.
constexpr SpeedCase kSpeed[] = {
    {0, 0, 1024, 15},
    {-3, -1, 1024, 15},
    {1, 1, 1, 1},
    {50000, 30, 50000, 30},
};

TEST(RequestConfig, LimitsClampToDefaults) {
  Request r = make();
  for (int32_t seconds : {0, -4}) {
    EXPECT_EQ(httprequest_setConnectTimeout(r.get(), seconds), 0);
    EXPECT_EQ(r->connectTimeout, 15) << seconds;
  }
  httprequest_setConnectTimeout(r.get(), 3);
  EXPECT_EQ(r->connectTimeout, 3);
  for (const auto &c : kSpeed) {
    EXPECT_EQ(httprequest_setMinSpeed(r.get(), c.limit, c.seconds), 0);
    EXPECT_EQ(r->lowSpeedLimit, c.storedLimit) << c.limit;
    EXPECT_EQ(r->lowSpeedTime, c.storedSeconds) << c.seconds;
  }
  // The setters return the previous value. The 7 is stored as 1, which the next call shows by
  // returning 1 rather than 7.
  EXPECT_EQ(httprequest_setsslverify(r.get(), 7), 1);
  EXPECT_EQ(httprequest_setsslverify(r.get(), 0), 1);
  EXPECT_EQ(httprequest_getsslverify(r.get()), 0);
  EXPECT_EQ(httprequest_setMethod(r.get(), HTTPREQUEST_METHOD_MULTIPART), HTTPREQUEST_METHOD_GET);
  EXPECT_EQ(httprequest_setMethod(r.get(), HTTPREQUEST_METHOD_POST), HTTPREQUEST_METHOD_MULTIPART);
}

// The first two fields are the arguments; the others are the stored threshold, whether a deadline
// is set, and whether cancellation then counts as requested.
struct CancelCase {
  int32_t bytes, milliseconds;
  int32_t threshold;
  bool deadline;
  int32_t requested;
};
constexpr CancelCase kCancel[] = {
    {-1, 0, -1, false, 1},  // now
    {5, -1, -1, false, 1},  // any negative: now
    {1000, 0, 1000, false, 1}, {51200, 1500, 51200, true, 1},
    {0, 2000, 0, true, 0},  // a pure time limit: the request may still start
    {0, 0, 0, false, 0},    // withdraws an earlier request
};

TEST(RequestConfig, CancellationRules) {
  for (const auto &c : kCancel) {
    Request r = make();
    // Each row starts from a request already cancelled, so the rows expecting 0 prove that the
    // call clears the earlier cancellation and does not merely fail to add one.
    httprequest_cancel(r.get());
    // The deadline is taken from the clock somewhere inside the call, so it is checked against
    // readings from before and after it. It is in nanoseconds: 1500 ms must add 1,500,000,000. The
    // int64_t factor matters, as an int32_t product would overflow from 2148 ms on.
    uint64_t before = Ntime(NTIME_MONOTONIC);
    EXPECT_EQ(httprequest_cancelifcostly(r.get(), c.bytes, c.milliseconds), 0);
    EXPECT_EQ(r->cancelThreshold.load(), c.threshold) << c.bytes << "/" << c.milliseconds;
    int64_t deadline = r->cancelDeadline.load();
    if (c.deadline) {
      EXPECT_GE(deadline, static_cast<int64_t>(before) + int64_t{c.milliseconds} * 1000000);
      EXPECT_LE(deadline, static_cast<int64_t>(Ntime(NTIME_MONOTONIC)) + int64_t{c.milliseconds} * 1000000);
    } else {
      EXPECT_EQ(deadline, 0);
    }
    EXPECT_EQ(httprequest_isCancelRequested(r.get()), c.requested);
  }
}

// Follows the data's reference count through an accepted answer and through refusals: the request
// holds one reference for as long as it lives, and a refused call must not keep any.
TEST(RequestConfig, CacheAnswerAndItsRefusals) {
  cachedata *data = make_cachedata("jpegbytes");
  {
    Request r = make();
    httprequest_setstatus(r.get(), HTTPREQUEST_STATUS_FINALIZED);
    ASSERT_EQ(httprequest_setcacheresponsedata(r.get(), data), 0);
    EXPECT_EQ(data->object.refcount, 2u);
    EXPECT_EQ(httprequest_status(r.get()), HTTPREQUEST_STATUS_SUCCEEDED);
    EXPECT_EQ(httprequest_getcode(r.get()), 200);
    EXPECT_EQ(httprequest_fromcache(r.get()), 1);
    EXPECT_EQ(httprequest_getlength(r.get()), 9);
    EXPECT_EQ(httprequest_getcacheresponsedata(r.get()), data);
    int32_t length = 0;
    EXPECT_EQ(std::string(httprequest_getcontent(r.get(), &length)), "jpegbytes");
    EXPECT_EQ(length, 9);
  }
  // The request was destroyed with the block above and gave its reference back.
  EXPECT_EQ(data->object.refcount, 1u);

  // A cacher cannot answer a request whose body is bound for a channel or a file.
  auto with_channel = [](httprequest *r) { httprequest_setchannel(r, NchannelInitByteArray(nullptr, 0), 1); };
  auto with_file = [](httprequest *r) { httprequest_outputfile(r, "/tmp/never-written"); };
  // The unary plus turns both lambdas into the same function pointer type; without it the braced
  // list would have two element types and would not compile.
  for (auto bind : {+with_channel, +with_file}) {
    Request r = make();
    bind(r.get());
    EXPECT_EQ(httprequest_setcacheresponsedata(r.get(), data), -1);
    EXPECT_EQ(httprequest_status(r.get()), HTTPREQUEST_STATUS_CREATED);
    EXPECT_EQ(httprequest_fromcache(r.get()), 0);
  }
  EXPECT_EQ(data->object.refcount, 1u);
  nobject_release(data);
}

// The cached flag says whether cache data is attached before the status is forced.
struct CodeCase {
  int32_t status;
  bool cached;
  int32_t code;
};
constexpr CodeCase kCodes[] = {
    {HTTPREQUEST_STATUS_CANCELLED, false, -1},
    {HTTPREQUEST_STATUS_FAILED, false, -1},
    {HTTPREQUEST_STATUS_FAILEDFILEREAD, false, -1},
    {HTTPREQUEST_STATUS_SUCCEEDED, false, -1},  // no handle and no cache data
    {HTTPREQUEST_STATUS_SUCCEEDED, true, 200},
    {HTTPREQUEST_STATUS_CANCELLED, true, -1},
};

// A code of 200 needs both the succeeded status and cache data here: cancelled with cache data
// still gives -1, and so does succeeded without it.
TEST(RequestConfig, CodeFollowsStatus) {
  cachedata *data = make_cachedata("x");
  for (const auto &c : kCodes) {
    Request r = make();
    if (c.cached) httprequest_setcacheresponsedata(r.get(), data);
    // Has to follow the cache answer, which sets the status to succeeded itself and would
    // overwrite the one under test.
    httprequest_setstatus(r.get(), c.status);
    EXPECT_EQ(httprequest_getcode(r.get()), c.code) << c.status << " cached " << c.cached;
    EXPECT_EQ(httprequest_success(r.get()), c.status == HTTPREQUEST_STATUS_SUCCEEDED ? 1 : 0);
    EXPECT_EQ(httprequest_cancelled(r.get()), c.status == HTTPREQUEST_STATUS_CANCELLED ? 1 : 0);
    EXPECT_EQ(httprequest_failedfileread(r.get()), c.status == HTTPREQUEST_STATUS_FAILEDFILEREAD ? 1 : 0);
  }
  nobject_release(data);
}

// The initial status and code differ from what each path expects, so a callback that never ran
// cannot pass by accident.
struct Completion {
  int calls = 0;
  int32_t status = -1;
  int32_t code = 0;
};

// Reads through the request's private pointer, so the Completion must outlive the request. The
// values are taken during the callback because the request may be gone once the test gets control
// back.
int32_t record_completion(httprequest *r) {
  auto *seen = static_cast<Completion *>(httprequest_getprivate(r));
  seen->calls++;
  seen->status = httprequest_status(r);
  seen->code = httprequest_getcode(r);
  return 0;
}

TEST(RequestConfig, CompletionRunsOnceForRequestsThatNeverRan) {
  // Released by its creator, completed by a pool after a cancellation, and finalised but
  // never performed: each runs its callback exactly once.
  for (int path = 0; path < 3; path++) {
    Completion seen;
    httprequest *r = httprequest_create("http://127.0.0.1:9/x");
    httprequest_setcallback(r, record_completion);
    httprequest_setprivate(r, &seen);
    httprequest_settelemetrylevel(r, 1);
    if (path == 0) {
      // Here the callback has to run from inside the release, while the request can still be read.
      httprequest_release(r);
    } else if (path == 1) {
      httprequest_cancel(r);
      httprequest_setstatus(r, HTTPREQUEST_STATUS_CANCELLED);
      httprequest_completed(r);
    } else {
      ASSERT_EQ(httprequest_finalize(r), 0);
      EXPECT_EQ(httprequest_status(r), HTTPREQUEST_STATUS_FINALIZED);
      httprequest_completed(r);
    }
    EXPECT_EQ(seen.calls, 1) << path;
    EXPECT_EQ(seen.code, -1) << path;
    // The callback sees the status the request was left in: 0 as created, 7 as set for the
    // cancelled path, 1 after finalisation. Completion does not replace it with a failure.
    EXPECT_EQ(seen.status, path == 0 ? 0 : path == 1 ? 7 : 1) << path;
  }
}

struct ChannelProbe {
  int flushes = 0;
  int closes = 0;
};

// The callbacks capture nothing and find their counters through the channel's engine pointer, so
// the probe must outlive the channel. The tests declare probes before the request, which is
// therefore destroyed first. Writes claim to take every byte, and there is no read callback.
Nchannel *probe_channel(ChannelProbe *probe) {
  auto write = [](Nchannel *, const void *, int32_t count) -> int32_t { return count; };
  auto flush = [](Nchannel *c) -> int32_t {
    static_cast<ChannelProbe *>(NchannelGetEngine(c))->flushes++;
    return 0;
  };
  auto close = [](Nchannel *c) -> int32_t {
    static_cast<ChannelProbe *>(NchannelGetEngine(c))->closes++;
    return 0;
  };
  return NchannelInitGeneric("probe", probe, nullptr, write, flush, close);
}

// The last argument of setchannel says whether the request owns the channel. Replacing an unowned
// one returns it to the caller still open; replacing an owned one closes it and returns null, so
// the caller gets no pointer to a released channel.
TEST(RequestConfig, SetChannelHandsBackOnlyUnownedChannels) {
  ChannelProbe first, second, third;
  Nchannel *a = probe_channel(&first);
  Nchannel *b = probe_channel(&second);
  Request r = make();
  EXPECT_EQ(httprequest_setchannel(r.get(), a, 0), nullptr);
  EXPECT_EQ(httprequest_setchannel(r.get(), b, 1), a);  // unowned: handed back, flushed
  EXPECT_EQ(first.flushes, 1);
  EXPECT_EQ(first.closes, 0);
  EXPECT_EQ(httprequest_setchannel(r.get(), probe_channel(&third), 1), nullptr);  // owned: released
  EXPECT_EQ(second.closes, 1);
  // Reset explicitly, so that the close can be counted while the probe is still in scope.
  r.reset();
  EXPECT_EQ(third.closes, 1);  // an owned channel goes with the request
  // The request never owned this channel, so the test has to release it.
  NchannelRelease(a);
}

TEST(RequestConfig, OutputFileNamesItsTemporary) {
  Request r = make();
  const char *stored = httprequest_outputfile(r.get(), "/tmp/photo.jpg");
  ASSERT_NE(stored, nullptr);
  EXPECT_STREQ(stored, "/tmp/photo.jpg");
  EXPECT_STREQ(r->outputTempPath.get(), "/tmp/photo.jpg.part");
  // A null path clears the temporary name along with the final one.
  EXPECT_EQ(httprequest_outputfile(r.get(), nullptr), nullptr);
  EXPECT_EQ(r->outputPath, nullptr);
  EXPECT_EQ(r->outputTempPath, nullptr);
}

TEST(RequestConfig, UploadSourceReplacesAndReleasesOwnedChannels) {
  ChannelProbe first;
  Request r = make();
  // An upload source is read from, so this probe has a read callback, which just reports an error,
  // and no write or flush. Only the closes matter.
  Nchannel *owned = NchannelInitGeneric(
      "probe", &first, [](Nchannel *, void *, int32_t) -> int32_t { return -1; }, nullptr, nullptr,
      [](Nchannel *c) -> int32_t {
        static_cast<ChannelProbe *>(NchannelGetEngine(c))->closes++;
        return 0;
      });
  EXPECT_EQ(httprequest_setUploadFile(r.get(), "photo", nullptr, owned, 1), 0);
  EXPECT_STREQ(r->uploadFieldName.get(), "photo");
  EXPECT_EQ(r->uploadFileName, nullptr);
  // Clearing with nulls is a replacement too: the owned channel is closed at once, not when the
  // request ends.
  EXPECT_EQ(httprequest_setUploadFile(r.get(), nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(first.closes, 1);
  EXPECT_EQ(r->uploadChannel, nullptr);
  EXPECT_EQ(r->uploadFieldName, nullptr);
}

// Upload code takes an owned channel back this way when the request never reached a
// pool: released here, the caller's release would be a second one.
TEST(RequestConfig, ForgettingTheUploadSourceLeavesEvenAnOwnedChannelOpen) {
  ChannelProbe probe;
  Request r = make();
  Nchannel *channel = probe_channel(&probe);
  ASSERT_EQ(httprequest_setUploadFile(r.get(), "photo", "a.jpg", channel, 1), 0);
  glinto::http::request_forget_upload(r.get());
  EXPECT_EQ(r->uploadChannel, nullptr);
  EXPECT_EQ(r->uploadFieldName, nullptr);
  EXPECT_EQ(r->uploadFileName, nullptr);
  // If forgetting had left the request with its ownership, this would close the channel and the
  // release below would act on it a second time.
  r.reset();
  EXPECT_EQ(probe.closes, 0);
  NchannelRelease(channel);
  EXPECT_EQ(probe.closes, 1);
  glinto::http::request_forget_upload(nullptr);
}

TEST(RequestConfig, ResponseHeaderCollectionIsIdempotent) {
  Request r = make();
  EXPECT_EQ(httprequest_collectresponseheaders(r.get()), 0);
  // Keeps the address of the array: a second call that made a new one would lose lines already
  // collected.
  NArray *lines = r->responseHeaderLines.get();
  EXPECT_EQ(httprequest_collectresponseheaders(r.get()), 0);
  EXPECT_EQ(r->responseHeaderLines.get(), lines);
  // The list exists but is empty, so index 0 is already past its end; that and a negative index
  // both give null.
  EXPECT_EQ(httprequest_getresponseheaderline(r.get(), 0), nullptr);
  EXPECT_EQ(httprequest_getresponseheaderline(r.get(), -1), nullptr);
}

}  // namespace
