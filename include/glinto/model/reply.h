/* Reply status, paging cursors and batch error entries. */
#ifndef GLINTO_MODEL_REPLY_H
#define GLINTO_MODEL_REPLY_H

#include <stdint.h>
#include <glinto/export.h>

GLINTO_BEGIN_DECLS

GLINTO_END_DECLS

#endif
