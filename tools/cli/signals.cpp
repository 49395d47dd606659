/*
 * Keeps the number of the latest termination signal in a flag that ordinary code polls; nothing
 * here clears it, so an interruption stays visible for good.
 */
#include "signals.h"

#include <csignal>
#include <initializer_list>

namespace glinto::cli {

namespace {

// This type is written whole, even from a handler.
volatile std::sig_atomic_t received = 0;

void on_signal(int signal) { received = signal; }

}  // namespace

void install_signal_handlers() {
  struct sigaction action = {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

bool interrupted() { return received != 0; }
int interrupt_signal() { return received; }

}  // namespace glinto::cli
