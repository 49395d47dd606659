/* The check of the C11 test programs: a condition that does not hold is reported with its
 * place and counted in failures, which main turns into its exit status. */
#ifndef GLINTO_TESTS_C11_CHECK_H
#define GLINTO_TESTS_C11_CHECK_H

#include <stdio.h>

static int failures;

#define CHECK(cond)                                                            \
  do {                                                                         \
    if (!(cond)) {                                                             \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      failures++;                                                              \
    }                                                                          \
  } while (0)

#endif
