/* The looper thread that drives pools. */
#ifndef GLINTO_HTTP_LOOPER_H
#define GLINTO_HTTP_LOOPER_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

typedef struct httppool httppool;
typedef struct httppoollooper httppoollooper;

/* Null when the structure or its wake-up pipe cannot be made. */
GLINTO_API httppoollooper *httppoollooper_create(void) GLINTO_NOEXCEPT;
/* Stops a thread that still runs, then frees the looper; 0. -1 from a completion callback
 * of the looper itself, or when its thread cannot be stopped (a refused lock): the looper
 * is kept then. */
GLINTO_API int32_t httppoollooper_release(httppoollooper *looper) GLINTO_NOEXCEPT;
/* A pool belongs to one looper at most; 0, or -1. Changes take effect at the next start. */
GLINTO_API int32_t httppoollooper_addPool(httppoollooper *looper, httppool *pool) GLINTO_NOEXCEPT;
GLINTO_API int32_t httppoollooper_removePool(httppoollooper *looper, httppool *pool) GLINTO_NOEXCEPT;
/* Starts the thread over the pools added so far; -1 when already running. */
GLINTO_API int32_t httppoollooper_start(httppoollooper *looper) GLINTO_NOEXCEPT;
/* Wakes the thread; the pools do it themselves whenever a request needs attention. */
GLINTO_API int32_t httppoollooper_nudge(httppoollooper *looper) GLINTO_NOEXCEPT;
/* Stops the thread at its next pass; running transfers stay attached to their pools and
 * queued requests stay queued. With wait 0 the thread is joined later (start, stop,
 * release). -1 when not running, or from a completion callback of the looper itself. */
GLINTO_API int32_t httppoollooper_stop(httppoollooper *looper, int32_t wait) GLINTO_NOEXCEPT;
/* Stops the thread once every pool has drained (nothing running, queued or being looked
 * up) and waits for it; -1 when not running. */
GLINTO_API int32_t httppoollooper_softstop(httppoollooper *looper) GLINTO_NOEXCEPT;
GLINTO_API int32_t httppoollooper_running(const httppoollooper *looper) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
