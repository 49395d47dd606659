// Ctrl-C and termination requests: noted by a flag that the loops driving transfers poll,
// so that they cancel what runs and let it finish cleanly instead of dying mid-write.
#pragma once

namespace glinto::cli {

// Installs the handlers (SIGINT, SIGTERM, SIGHUP) without SA_RESTART, so that a wait in
// poll returns at once; ignores SIGPIPE (a closed output pipe becomes a write error).
void install_signal_handlers();
bool interrupted();
// The signal received, 0 when none.
int interrupt_signal();

}  // namespace glinto::cli
