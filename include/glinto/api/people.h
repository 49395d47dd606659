/* Request builders: people, contacts and groups. */
#ifndef GLINTO_API_PEOPLE_H
#define GLINTO_API_PEOPLE_H

#include <stdint.h>
#include <glinto/export.h>
#include <glinto/client/call.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
