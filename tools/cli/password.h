// Reading a password: from the terminal without echo, or one line from standard input
// when that is not a terminal (scripts) or --password-stdin asks for it.
#pragma once

#include <string>

namespace glinto::cli {

// The password, without its line end. Usage failure when none can be read; a cancellation
// failure on Ctrl-C (the terminal's echo is restored first).
std::string read_password(const std::string &prompt, bool from_stdin);

// Overwrites the string's bytes before it goes.
void wipe(std::string &secret);

}  // namespace glinto::cli
