/* Ordered request parameters, percent-encoded when formatted. */
#ifndef GLINTO_TIDEWIRE_URLPARAMS_H
#define GLINTO_TIDEWIRE_URLPARAMS_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
