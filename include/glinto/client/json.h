/* Reading reply members with defaults, whatever JSON kind the service sent. */
#ifndef GLINTO_CLIENT_JSON_H
#define GLINTO_CLIENT_JSON_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
