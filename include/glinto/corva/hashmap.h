/* Byte-string keyed hash map with a fixed bucket count. */
#ifndef GLINTO_CORVA_HASHMAP_H
#define GLINTO_CORVA_HASHMAP_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
