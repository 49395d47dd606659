/*
 * Reads one line, from standard input or from the controlling terminal with echo turned off, and
 * fails when it is empty. read_password changes the terminal settings around read_line and puts
 * them back on both the normal and the throwing path; calling wipe afterwards is left to the
 * caller.
 */
#include "password.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "cli.h"
#include "signals.h"

namespace glinto::cli {

namespace {

constexpr size_t kMaxPassword = 4096;

// One line from fd, without the line end; false at end of input before any byte.
bool read_line(int fd, std::string *line) {
  line->clear();
  bool any = false;
  for (;;) {
    char c;
    // Reading single bytes leaves anything after the line end unread in fd.
    ssize_t n = ::read(fd, &c, 1);
    // A signal that did not set interrupted() only restarts the read.
    if (n < 0 && errno == EINTR) {
      if (interrupted()) throw Failure(kExitInterrupted, "cancelled");
      continue;
    }
    if (n < 0) fail_usage(std::string("cannot read the password: ") + std::strerror(errno));
    if (n == 0) return any;
    any = true;
    if (c == '\n') break;
    if (line->size() >= kMaxPassword) fail_usage("the password is too long");
    line->push_back(c);
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

}  // namespace

void wipe(std::string &secret) {
  // Volatile keeps the compiler from dropping writes to memory that is not read again.
  volatile char *p = secret.data();
  for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
  secret.clear();
}

std::string read_password(const std::string &prompt, bool from_stdin) {
  std::string password;
  if (from_stdin || ::isatty(STDIN_FILENO) != 1) {
    if (!read_line(STDIN_FILENO, &password) || password.empty()) fail_usage("no password on standard input");
    return password;
  }
  int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (tty < 0) fail_usage("no terminal to ask for the password; pipe it in with --password-stdin");
  struct termios saved;
  bool restore = ::tcgetattr(tty, &saved) == 0;
  if (restore) {
    struct termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // The Enter key still moves the cursor down while other keys stay hidden.
    quiet.c_lflag |= ECHONL;
    ::tcsetattr(tty, TCSAFLUSH, &quiet);
  }
  (void)!::write(tty, prompt.data(), prompt.size());
  bool ok = false;
  try {
    ok = read_line(tty, &password);
  } catch (...) {
    if (restore) ::tcsetattr(tty, TCSAFLUSH, &saved);
    (void)!::write(tty, "\n", 1);
    ::close(tty);
    throw;
  }
  if (restore) ::tcsetattr(tty, TCSAFLUSH, &saved);
  ::close(tty);
  if (!ok || password.empty()) fail_usage("no password given");
  return password;
}

}  // namespace glinto::cli
