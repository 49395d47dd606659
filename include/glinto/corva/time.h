/* Clocks, the process-wide random generator and library start-up. */
#ifndef GLINTO_CORVA_TIME_H
#define GLINTO_CORVA_TIME_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
