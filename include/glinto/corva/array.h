/* Pointer arrays and linked queues. */
#ifndef GLINTO_CORVA_ARRAY_H
#define GLINTO_CORVA_ARRAY_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
