// How a test walks its scenario and reports the walk.
#pragma once

#include "alloc/walk.h"

namespace glinto::alloc {

// Set by main from --full: every n instead of a sample.
extern bool full_walk;

// Walks the scenario, prints the walk's figures and fails the test on a fault.
void expect_sound(Scenario &scenario, const char *name);

}  // namespace glinto::alloc
