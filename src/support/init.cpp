/*
 * Runs the random and then the time start-up once, however many threads call Corva_init.
 */
#include "support/init.h"

#include <glinto/support/time.h>

namespace {

void start_support() noexcept {
  Nrandom_init();
  Ntime_init();
}

constinit glinto::StartUp support_startup{start_support};

}  // namespace

extern "C" {

GLINTO_API int32_t Corva_init(void) noexcept { return support_startup.run(); }
}
