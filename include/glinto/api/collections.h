/* Request builders: photosets, galleries, favorites and comments. */
#ifndef GLINTO_API_COLLECTIONS_H
#define GLINTO_API_COLLECTIONS_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/client/call.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
