/* Activity items and composites, events, notifications and photo contexts. */
#ifndef GLINTO_MODEL_ACTIVITY_H
#define GLINTO_MODEL_ACTIVITY_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
