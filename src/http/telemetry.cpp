// Timing and byte counts of a finished transfer, collected at completion.
#include <glinto/support/time.h>
#include <glinto/http/telemetry.h>

#include <cstring>
#include <utility>

#include "http/request.h"
#include "support/log.h"

namespace {

struct Query {
  CURLINFO info;
  uint32_t divisor;  // microseconds to milliseconds for times
  uint32_t httptelemetry::*field;
  const char *failure;
};

// libcurl's microsecond and byte counters, in the order they are queried.
constexpr Query kQueries[] = {
    {CURLINFO_TOTAL_TIME_T, 1000, &httptelemetry::totalTime, "total time"},
    {CURLINFO_NAMELOOKUP_TIME_T, 1000, &httptelemetry::dnsTime, "DNS lookup time"},
    {CURLINFO_CONNECT_TIME_T, 1000, &httptelemetry::connectTime, "connect time"},
    {CURLINFO_STARTTRANSFER_TIME_T, 1000, &httptelemetry::firstByteTime, "time to first byte"},
    {CURLINFO_SPEED_UPLOAD_T, 1, &httptelemetry::uploadSpeed, "upload speed"},
    {CURLINFO_SPEED_DOWNLOAD_T, 1, &httptelemetry::downloadSpeed, "download speed"},
    {CURLINFO_SIZE_UPLOAD_T, 1, &httptelemetry::uploadSize, "upload size"},
    {CURLINFO_SIZE_DOWNLOAD_T, 1, &httptelemetry::downloadSize, "download size"},
    {CURLINFO_APPCONNECT_TIME_T, 1000, &httptelemetry::tlsHandshakeTime, "time to SSL handshake"},
};

}  // namespace

extern "C" GLINTO_API int32_t httrequest_process_metrics(httprequest *request) noexcept {
  if (!request || (!request->easy && !request->cacheData)) return -1;
  if (request->telemetryLevel <= 0) return 0;
  auto *record = static_cast<httptelemetry *>(nobject_create(sizeof(httptelemetry), nullptr));
  if (!record) return -1;
  std::memset(reinterpret_cast<char *>(record) + sizeof(nobject), 0, sizeof(httptelemetry) - sizeof(nobject));
  // The request's reference, counted: callers of httprequest_gettelemetry share the record.
  auto held = glinto::Ref<httptelemetry>::retain_fresh(record);
  if (!held) return -1;
  request->telemetry = std::move(held);

  if (CURL *easy = request->easy.get()) {
    for (const Query &q : kQueries) {
      curl_off_t value = 0;
      if (curl_easy_getinfo(easy, q.info, &value) != CURLE_OK) {
        glinto::log_error(glinto::http::kLogTag, "Telemetry Error: failed to obtain %s", q.failure);
        continue;
      }
      if (value > 0) record->*q.field = static_cast<uint32_t>(static_cast<uint64_t>(value) / q.divisor);
    }
  }

  // A request that never went through a pool has no queue time.
  auto now = static_cast<int64_t>(Ntime(NTIME_REALTIME));
  int64_t total = record->totalTime;
  if (request->activeTime == 0) request->activeTime = now - total * 1000000;
  // libcurl's total can exceed the wall time measured around it (separate clocks,
  // rounding): clamp at 0 instead of wrapping to four billion.
  int64_t queue = (now - request->activeTime) / 1000000 - total;
  record->queueTime = queue > 0 ? static_cast<uint32_t>(queue) : 0;
  return 0;
}
