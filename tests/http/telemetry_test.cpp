// Transfer telemetry: what a finished transfer, a cache answer and a queued request record.
#include <glinto/support/time.h>
#include <glinto/http/request.h>
#include <glinto/http/telemetry.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "common/servers.h"
#include "http/request.h"
#include "http/request_test_support.h"
#include "support/owned.h"

namespace {

using glinto::test::TestHttpServer;
using namespace glinto::test::request;

using Telemetry = glinto::Owned<&nobject_release, httptelemetry>;

// The reference taken here is the caller's own; the tests give it back with nobject_release at
// their end, after the request has used the data. The text is a heap copy made for the cache
// object.
cachedata *cached(const char *text) {
  cachedata *data = cachedata_create();
  nobject_retain(data);
  data->data = Nmem_strdup(text);
  data->length = static_cast<int32_t>(strlen(text));
  return data;
}

// Walks through the results in order: -1 without a request, -1 for a request that has neither run
// nor been given cache data, then 0 once there is a source, yet no telemetry object while the
// level is unset.
TEST(Telemetry, NothingWithoutALevelOrASource) {
  EXPECT_EQ(httrequest_process_metrics(nullptr), -1);
  Request r = make("http://127.0.0.1:9/x");
  EXPECT_EQ(httrequest_process_metrics(r.get()), -1) << "neither a handle nor cache data";
  cachedata *data = cached("abc");
  httprequest_setcacheresponsedata(r.get(), data);
  EXPECT_EQ(httrequest_process_metrics(r.get()), 0);  // level 0: collects nothing
  EXPECT_EQ(httprequest_gettelemetry(r.get()), nullptr);
  nobject_release(data);
}

TEST(Telemetry, CacheAnswerRecordsOnlyItsQueueTime) {
  cachedata *data = cached("abc");
  Request r = make("http://127.0.0.1:9/x");
  httprequest_settelemetrylevel(r.get(), 1);
  // Stamps the moment the request starts to wait; the queue time is measured from here, so the 60
  // ms sleep must show up in it.
  httprequest_setactive(r.get());
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  httprequest_setcacheresponsedata(r.get(), data);
  ASSERT_EQ(httrequest_process_metrics(r.get()), 0);
  // httprequest_gettelemetry adds a reference for its caller, and the Owned wrapper releases it at
  // the end of the scope.
  Telemetry t(httprequest_gettelemetry(r.get()));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->object.refcount, 2u) << "the request's reference and the caller's";
  EXPECT_GE(t->queueTime, 60u);
  // The generous upper bound still catches a wrong unit or a wrapped difference.
  EXPECT_LT(t->queueTime, 60000u);
  // No transfer took place, so the other nine fields must read 0; the loop reaches each through a
  // pointer to member.
  for (uint32_t httptelemetry::*field :
       {&httptelemetry::totalTime, &httptelemetry::dnsTime, &httptelemetry::connectTime, &httptelemetry::firstByteTime,
        &httptelemetry::uploadSpeed, &httptelemetry::downloadSpeed, &httptelemetry::uploadSize,
        &httptelemetry::downloadSize, &httptelemetry::tlsHandshakeTime})
    EXPECT_EQ((*t).*field, 0u);
  nobject_release(data);
}

TEST(Telemetry, QueueTimeNeverWraps) {
  cachedata *data = cached("abc");
  // Never went through a pool, and a stamp after the collection (libcurl's total beyond
  // the wall time around it has the same effect): both give 0, not four billion.
  for (int64_t offset : {int64_t{0}, int64_t{5} * 1000000000}) {
    Request r = make("http://127.0.0.1:9/x");
    httprequest_settelemetrylevel(r.get(), 1);
    httprequest_setcacheresponsedata(r.get(), data);
    // Places the stamp five seconds ahead. The difference is then about -5000 ms, which as an
    // unsigned 32-bit number would read 4294962296. With offset 0 the stamp stays unset.
    if (offset) r->activeTime = static_cast<int64_t>(Ntime(NTIME_REALTIME)) + offset;
    ASSERT_EQ(httrequest_process_metrics(r.get()), 0);
    Telemetry t(httprequest_gettelemetry(r.get()));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->queueTime, 0u) << offset;
  }
  nobject_release(data);
}

TEST(Telemetry, TransferTimesAndSizes) {
  TestHttpServer server;
  GLINTO_REQUIRE_SERVER(server);
  // The server waits 1.2 s before it answers, which gives both the first byte and the total a
  // known lower bound of 1200 ms.
  Request r = make(server.url("/bytes?n=40000&delay=1.2"));
  httprequest_settelemetrylevel(r.get(), 1);
  httprequest_setactive(r.get());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // waiting in a queue
  ASSERT_NE(httprequest_getRequest(nullptr, r.get(), nullptr), nullptr);
  ASSERT_EQ(httrequest_process_metrics(r.get()), 0);
  Telemetry t(httprequest_gettelemetry(r.get()));
  ASSERT_TRUE(t);
  EXPECT_GE(t->totalTime, 1200u);
  EXPECT_GE(t->firstByteTime, 1200u);
  EXPECT_LE(t->firstByteTime, t->totalTime);
  EXPECT_LE(t->connectTime, t->firstByteTime);
  EXPECT_EQ(t->tlsHandshakeTime, 0u) << "plain HTTP";
  EXPECT_EQ(t->downloadSize, 40000u);
  EXPECT_EQ(t->uploadSize, 0u);
  EXPECT_GT(t->downloadSpeed, 0u);
  // The wait was 300 ms; the bound leaves 10 ms for clocks that don't agree exactly.
  EXPECT_GE(t->queueTime, 290u);
  // About 1500 ms pass between the stamp and the end, and 1200 of them are the transfer. Without
  // subtracting those, the queue time would break this bound.
  EXPECT_LT(t->queueTime, 1200u) << "the transfer's own time is not queue time";
}

}  // namespace
