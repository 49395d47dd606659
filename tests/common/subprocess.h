// A child process for test fixtures: started in its own process group, its stdout readable line by
// line, stopped (the whole group) and reaped by its owner.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace glinto::test {

class Subprocess {
 public:
  struct Options {
    std::vector<std::string> argv;  // argv[0] is looked up in PATH when it has no '/'
    std::string cwd;                // empty: the caller's
    std::string output_path;        // stderr, and stdout when not captured, go here; empty: /dev/null
    bool capture_stdout = true;     // readable with read_line
    // stdin is a pipe that stays open until stop(): a child may take its end as "the test died".
    bool stdin_pipe = true;
    std::vector<std::pair<std::string, std::string>> env;  // added to (or replacing in) ours
  };

  Subprocess() = default;
  ~Subprocess();
  Subprocess(Subprocess &&other) noexcept;
  Subprocess &operator=(Subprocess &&other) noexcept;
  Subprocess(const Subprocess &) = delete;
  Subprocess &operator=(const Subprocess &) = delete;

  // Starts the child; false (and a reason in *error) when the program cannot be run. The child
  // is killed when the starting thread ends (PR_SET_PDEATHSIG), so start it from a thread that
  // outlives it, such as the test's own.
  bool start(const Options &options, std::string *error = nullptr);
  // The next line of the child's stdout without its newline; nullopt on timeout or end of output.
  std::optional<std::string> read_line(std::chrono::milliseconds timeout);
  // True while the child has not exited (an exited child stays unreaped until stop()).
  bool running() const;
  // SIGTERM to the process group, SIGKILL to what is left after grace, then reaps the child.
  // Returns the wait status, or -1 when nothing was running.
  int stop(std::chrono::milliseconds grace = std::chrono::seconds(3));
  pid_t pid() const { return pid_; }

  // PATH lookup as the shell does, with /usr/sbin and /sbin appended (servers live there);
  // empty when not found.
  static std::string find_program(const std::string &name);
  // The command line that runs one of this build's own programs: as it is, or under the
  // emulator of a cross build (a foreign program cannot be exec'd directly).
  static std::vector<std::string> own_program(std::vector<std::string> argv);

 private:
  void close_fds();
  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  int stdout_fd_ = -1;
  std::string pending_;  // stdout read but not yet returned
};

}  // namespace glinto::test
