/* Request builders: sharing, preferences, profile and other methods. */
#ifndef GLINTO_API_SHARING_H
#define GLINTO_API_SHARING_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/client/call.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
