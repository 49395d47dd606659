/* Persons and their lists. */
#ifndef GLINTO_MODEL_PERSON_H
#define GLINTO_MODEL_PERSON_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
