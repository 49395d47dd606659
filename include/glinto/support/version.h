/* The library's version. The macros are the version a caller was compiled against;
 * glinto_version() is the version of the library loaded at run time. The major number
 * is the shared library's SONAME (libkelva_glinto.so.MAJOR): callers built against one
 * major version run with any library of the same major version and a minor version at
 * least as high. The build reads the version from this file. */
#ifndef GLINTO_SUPPORT_VERSION_H
#define GLINTO_SUPPORT_VERSION_H

#include <stdint.h>
#include <glinto/export.h>

#define GLINTO_VERSION_MAJOR 0
#define GLINTO_VERSION_MINOR 2
#define GLINTO_VERSION_PATCH 0

#define GLINTO_VERSION_STRINGIFY_(x) #x
#define GLINTO_VERSION_STRINGIFY(x) GLINTO_VERSION_STRINGIFY_(x)
/* "MAJOR.MINOR.PATCH" */
#define GLINTO_VERSION_STRING                                                  \
  GLINTO_VERSION_STRINGIFY(GLINTO_VERSION_MAJOR)                               \
  "." GLINTO_VERSION_STRINGIFY(GLINTO_VERSION_MINOR) "." GLINTO_VERSION_STRINGIFY(GLINTO_VERSION_PATCH)
/* One number that grows with every release: MAJOR * 10000 + MINOR * 100 + PATCH. */
#define GLINTO_VERSION_NUMBER (GLINTO_VERSION_MAJOR * 10000 + GLINTO_VERSION_MINOR * 100 + GLINTO_VERSION_PATCH)

GLINTO_BEGIN_DECLS

/* The loaded library's "MAJOR.MINOR.PATCH" (a static string). */
GLINTO_API const char *glinto_version(void) GLINTO_NOEXCEPT;
/* The loaded library's GLINTO_VERSION_NUMBER. */
GLINTO_API int32_t glinto_version_number(void) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
