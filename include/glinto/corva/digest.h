/* MD5 and SHA-1 digests, HMAC, hex and Base64. */
#ifndef GLINTO_CORVA_DIGEST_H
#define GLINTO_CORVA_DIGEST_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
