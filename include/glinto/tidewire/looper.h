/* The looper thread that drives pools. */
#ifndef GLINTO_TIDEWIRE_LOOPER_H
#define GLINTO_TIDEWIRE_LOOPER_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

typedef struct httppoollooper httppoollooper;

GLINTO_END_DECLS

#endif
