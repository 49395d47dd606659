// Internal logging: one error-priority line per message under a module tag.
#pragma once

#include <glinto/support/log.h>

namespace glinto {

void log_error(const char *tag, const char *format, ...) noexcept GLINTO_PRINTF(2, 3);

}  // namespace glinto
