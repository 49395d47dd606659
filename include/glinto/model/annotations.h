/* Comments, favorites, tags, EXIF entries and title entities. */
#ifndef GLINTO_MODEL_ANNOTATIONS_H
#define GLINTO_MODEL_ANNOTATIONS_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
