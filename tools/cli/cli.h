// Shared pieces of the glinto command-line client: exit statuses and the failure that
// carries one of them up to main, which prints its one line on standard error.
#pragma once

#include <stdexcept>
#include <string>

namespace glinto::cli {

enum ExitStatus : int {
  kExitOk = 0,
  kExitService = 1,        // the service answered, with a failure
  kExitUsage = 2,          // bad arguments, options, configuration or local files
  kExitNetwork = 3,        // no answer: connection, DNS, proxy or TLS failure
  kExitInterrupted = 130,  // Ctrl-C: transfers cancelled (128 + SIGINT, as shells report it)
};

class Failure : public std::runtime_error {
 public:
  Failure(int status, const std::string &message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

[[noreturn]] inline void fail_usage(const std::string &message) { throw Failure(kExitUsage, message); }
[[noreturn]] inline void fail_service(const std::string &message) { throw Failure(kExitService, message); }

}  // namespace glinto::cli
