/* Small records: locations, services, video info and streams, upload tickets, preferences, guest passes, experiments. */
#ifndef GLINTO_MODEL_RECORDS_H
#define GLINTO_MODEL_RECORDS_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
