/* Photos, photo lists and image URLs. */
#ifndef GLINTO_MODEL_PHOTO_H
#define GLINTO_MODEL_PHOTO_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
