/* Transfer telemetry records. */
#ifndef GLINTO_TIDEWIRE_TELEMETRY_H
#define GLINTO_TIDEWIRE_TELEMETRY_H

#include <stdint.h>
#include <glinto/export.h>

/* An empty declaration block; including it brings in only the headers above. */
GLINTO_BEGIN_DECLS


GLINTO_END_DECLS

#endif
