/* The version macros from plain C11, against the loaded library: the same version, and the
 * library was loaded by the SONAME that carries its major number. */
#define _GNU_SOURCE
#include <glinto/glinto.h>

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "check.h"

int main(void) {
  CHECK(strcmp(glinto_version(), GLINTO_VERSION_STRING) == 0);
  CHECK(glinto_version_number() == GLINTO_VERSION_NUMBER);
  char expected[64];
  snprintf(expected, sizeof expected, "%d.%d.%d", GLINTO_VERSION_MAJOR, GLINTO_VERSION_MINOR, GLINTO_VERSION_PATCH);
  CHECK(strcmp(glinto_version(), expected) == 0);

  Dl_info info;
  CHECK(dladdr((void *)(uintptr_t)glinto_version, &info) != 0 && info.dli_fname != NULL);
  char soname[64];
  snprintf(soname, sizeof soname, "libkelva_glinto.so.%d", GLINTO_VERSION_MAJOR);
  const char *base = strrchr(info.dli_fname, '/');
  base = base ? base + 1 : info.dli_fname;
  if (strcmp(base, soname) != 0) fprintf(stderr, "loaded as %s, not %s\n", info.dli_fname, soname);
  CHECK(strcmp(base, soname) == 0);
  return failures ? 1 : 0;
}
