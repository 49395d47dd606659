/* One HTTP transfer: configuration, bodies, sinks, status and response. */
#ifndef GLINTO_TIDEWIRE_REQUEST_H
#define GLINTO_TIDEWIRE_REQUEST_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

typedef struct httprequest httprequest;

GLINTO_END_DECLS

#endif
