/* Process-wide network settings: proxy and CA bundle. */
#ifndef GLINTO_TIDEWIRE_SETTINGS_H
#define GLINTO_TIDEWIRE_SETTINGS_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
