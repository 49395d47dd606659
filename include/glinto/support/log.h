/* Where the library's log lines go. On Android they go to the system log;
 * elsewhere one line per message, "E/<tag>: <message>", to standard error.
 * A sink replaces that destination (a null sink restores it). */
#ifndef GLINTO_SUPPORT_LOG_H
#define GLINTO_SUPPORT_LOG_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

#define NLOG_PRIORITY_ERROR 6

typedef void (*Nlog_sink)(int32_t priority, const char *tag, const char *message, void *userData);

GLINTO_API void Nlog_setSink(Nlog_sink sink, void *userData) GLINTO_NOEXCEPT;
GLINTO_API void Nlog_error(const char *tag, const char *format, ...) GLINTO_NOEXCEPT GLINTO_PRINTF(2, 3);

GLINTO_END_DECLS

#endif
