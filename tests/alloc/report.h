// How a test walks its scenario and reports the walk.
#pragma once

#include "alloc/walk.h"

namespace glinto::alloc {

// Set by main from --full: every n instead of a sample.
extern bool full_walk;

// Walks the scenario, prints the walk's figures and fails the test on a fault. A cheap
// scenario (no network, no threads) is walked fully in any case.
void expect_sound(Scenario &scenario, const char *name, bool cheap = false);

}  // namespace glinto::alloc
