/* Byte channels over descriptors, stdio streams and memory. */
#ifndef GLINTO_CORVA_CHANNEL_H
#define GLINTO_CORVA_CHANNEL_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
