/* Groups and their lists. */
#ifndef GLINTO_MODEL_GROUP_H
#define GLINTO_MODEL_GROUP_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
