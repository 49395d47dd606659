/*
 * Holds the replaceable text copier, the list element release and the per-thread failure count
 * that ParseGuard compares.
 */
#include "model/model.h"

namespace glinto::model {

char *(*duplicate_text)(const char *text) noexcept = Nmem_strdup;

void release_element(void *element) noexcept { nobject_release(element); }

namespace {
thread_local uint64_t failed = 0;
}  // namespace

void note_failure() noexcept { failed++; }
uint64_t failures() noexcept { return failed; }

}  // namespace glinto::model
