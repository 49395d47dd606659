/* Pools of requests over one libcurl multi handle; the cacher protocol. */
#ifndef GLINTO_TIDEWIRE_POOL_H
#define GLINTO_TIDEWIRE_POOL_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

typedef struct httppool httppool;

GLINTO_END_DECLS

#endif
