/* Photosets, galleries and their lists. */
#ifndef GLINTO_MODEL_PHOTOSET_H
#define GLINTO_MODEL_PHOTOSET_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
