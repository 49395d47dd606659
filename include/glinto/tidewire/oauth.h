/* OAuth 1.0 HMAC-SHA1 request signing. */
#ifndef GLINTO_TIDEWIRE_OAUTH_H
#define GLINTO_TIDEWIRE_OAUTH_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS


GLINTO_END_DECLS

#endif
