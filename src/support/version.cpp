/*
 * Reports the version macros compiled into the library, as text and number.
 */
#include <glinto/support/version.h>

extern "C" {

GLINTO_API const char *glinto_version(void) noexcept { return GLINTO_VERSION_STRING; }

GLINTO_API int32_t glinto_version_number(void) noexcept { return GLINTO_VERSION_NUMBER; }

}  // extern "C"
