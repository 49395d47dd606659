/* Transfer telemetry records. */
#ifndef GLINTO_HTTP_TELEMETRY_H
#define GLINTO_HTTP_TELEMETRY_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/support/memory.h>

GLINTO_BEGIN_DECLS

typedef struct httprequest httprequest;

/* Collected when a request with a telemetry level above 0 completes; immutable
 * afterwards. Times in milliseconds, speeds in bytes per second, sizes in bytes. */
typedef struct httptelemetry {
  nobject object;
  uint32_t totalTime;
  uint32_t queueTime; /* from the pool's acceptance to completion, minus totalTime; never below 0 */
  uint32_t dnsTime;
  uint32_t connectTime;
  uint32_t firstByteTime;
  uint32_t uploadSpeed;
  uint32_t downloadSpeed;
  uint32_t uploadSize;
  uint32_t downloadSize;
  uint32_t tlsHandshakeTime;
} httptelemetry;

/* Collects the record (nothing at level 0). -1 for a null request, one with neither a
 * transfer handle nor cache data, or when no record can be made. */
GLINTO_API int32_t httrequest_process_metrics(httprequest *request) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
