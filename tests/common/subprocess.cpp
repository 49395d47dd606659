/*
 * Runs a child program in a process group of its own, reads its output line by line and takes the
 * whole group down again. start() resolves the program, prepares arguments, environment and
 * descriptors, forks, and then waits on a report pipe that tells a successful exec from a failed
 * one. The object then holds the pid and the parent's pipe ends, which read_line(), running() and
 * stop() work on. A started child stays unreaped until stop(), which the destructor, move
 * assignment and a repeated start() also call, so one object owns at most one child.
 */
#include "common/subprocess.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

extern char **environ;

namespace glinto::test {
namespace {

// Directories carry the execute bit too, so the regular-file test keeps one named like the program
// from matching.
bool executable(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

void close_fd(int &fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Only async-signal-safe calls between fork and exec: the test process may have other threads.
[[noreturn]] void exec_child(pid_t parent, int in_fd, int out_fd, int err_fd, int report_fd, const char *cwd,
                             const char *path, char *const *argv, char *const *envp) {
  ::setpgid(0, 0);
  // Dies with the test process, so a crashed test leaves no servers behind.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have died before prctl took effect, and then no death signal would come; a
  // changed parent pid reveals that.
  if (::getppid() != parent) ::_exit(127);
  // The signal mask survives exec, and a server that inherited SIGTERM blocked would not react to
  // stop() until SIGKILL.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // Ignored signals stay ignored across exec, unlike handlers, so SIGPIPE is put back to its
  // default.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &dfl, nullptr);
  int err = 0;
  // dup2 copies lack the close-on-exec flag, so 0, 1 and 2 survive exec while the originals close.
  if (::dup2(in_fd, 0) < 0 || ::dup2(out_fd, 1) < 0 || ::dup2(err_fd, 2) < 0) err = errno;
  // Descriptors of the test process (sockets, pipes) must not live on in a server.
  if (!err && ::close_range(3U, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = 3; fd < 4096; ++fd) {
      if (fd != report_fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  if (!err && cwd && ::chdir(cwd) != 0) err = errno;
  if (!err) {
    ::execve(path, argv, envp);
    err = errno;
  }
  // Reached only when a step failed: start() reads these bytes as the errno, while a successful
  // exec closes the pipe and gives it end of file.
  ssize_t ignored = ::write(report_fd, &err, sizeof err);
  (void)ignored;
  ::_exit(127);
}

}  // namespace

std::vector<std::string> Subprocess::own_program(std::vector<std::string> argv) {
  const std::string emulator = GLINTO_TEST_EMULATOR;
  if (emulator.empty()) return argv;
  std::string path = find_program(emulator);
  argv.insert(argv.begin(), path.empty() ? emulator : path);
  return argv;
}

std::string Subprocess::find_program(const std::string &name) {
  if (name.find('/') != std::string::npos) return executable(name) ? name : std::string();
  const char *env_path = std::getenv("PATH");
  std::string dirs = std::string(env_path ? env_path : "/usr/local/bin:/usr/bin:/bin") + ":/usr/sbin:/sbin";
  size_t start = 0;
  // PATH "/a::/b" yields /a, then an empty entry, which means the current directory, then /b,
  // followed by the two appended directories.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (executable(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

Subprocess::~Subprocess() { stop(); }

Subprocess::Subprocess(Subprocess &&other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      stdin_fd_(std::exchange(other.stdin_fd_, -1)),
      stdout_fd_(std::exchange(other.stdout_fd_, -1)),
      pending_(std::move(other.pending_)) {}

Subprocess &Subprocess::operator=(Subprocess &&other) noexcept {
  if (this != &other) {
    stop();
    pid_ = std::exchange(other.pid_, -1);
    stdin_fd_ = std::exchange(other.stdin_fd_, -1);
    stdout_fd_ = std::exchange(other.stdout_fd_, -1);
    pending_ = std::move(other.pending_);
  }
  return *this;
}

void Subprocess::close_fds() {
  close_fd(stdin_fd_);
  close_fd(stdout_fd_);
  pending_.clear();
}

bool Subprocess::start(const Options &options, std::string *error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  stop();
  if (options.argv.empty()) return fail("no program given");
  std::string path = find_program(options.argv[0]);
  if (path.empty()) return fail("program not found: " + options.argv[0]);

  // Everything the child needs is built before fork.
  std::vector<std::string> env_strings;
  // Inherited entries whose key is in options.env are dropped, so getenv in the child cannot find
  // the old value first.
  for (char **e = environ; e && *e; ++e) {
    std::string entry(*e);
    std::string key = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto &kv : options.env) replaced = replaced || kv.first == key;
    if (!replaced) env_strings.push_back(std::move(entry));
  }
  for (const auto &kv : options.env) env_strings.push_back(kv.first + "=" + kv.second);
  // The pointers collected here lead into the strings, so env_strings must not change from now
  // until exec.
  std::vector<char *> envp;
  for (auto &s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_strings(options.argv);
  std::vector<char *> argv;
  for (auto &s : argv_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, -1}, report[2] = {-1, -1};
  int sink = -1;
  auto cleanup = [&] {
    for (int *fd : {&in_pipe[0], &in_pipe[1], &out_pipe[0], &out_pipe[1], &report[0], &report[1], &sink}) close_fd(*fd);
  };
  std::string out_path = options.output_path.empty() ? std::string("/dev/null") : options.output_path;
  sink = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (sink < 0) {
    cleanup();
    return fail("cannot open " + out_path + ": " + std::strerror(errno));
  }
  bool pipes_ok = ::pipe2(report, O_CLOEXEC) == 0;
  if (pipes_ok && options.stdin_pipe) pipes_ok = ::pipe2(in_pipe, O_CLOEXEC) == 0;
  if (pipes_ok && !options.stdin_pipe) pipes_ok = (in_pipe[0] = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;
  if (pipes_ok && options.capture_stdout) pipes_ok = ::pipe2(out_pipe, O_CLOEXEC) == 0;
  if (!pipes_ok) {
    int e = errno;
    cleanup();
    return fail(std::string("pipe: ") + std::strerror(e));
  }
  int child_out = options.capture_stdout ? out_pipe[1] : sink;
  const char *cwd = options.cwd.empty() ? nullptr : options.cwd.c_str();

  // Workers that a server leaves behind become our children, so stop() can reap them and a
  // stopped server leaves no zombie either, whatever init does.
  static std::once_flag subreaper;
  std::call_once(subreaper, [] { ::prctl(PR_SET_CHILD_SUBREAPER, 1); });

  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) {
    int e = errno;
    cleanup();
    return fail(std::string("fork: ") + std::strerror(e));
  }
  if (pid == 0) exec_child(parent, in_pipe[0], child_out, sink, report[1], cwd, path.c_str(), argv.data(), envp.data());

  // Also set from here, so that the group exists before stop() could signal it.
  ::setpgid(pid, pid);
  // The read below sees end of file only once no write end is open, so the parent's copy must go
  // first.
  close_fd(report[1]);
  int child_errno = 0;
  ssize_t n;
  do {
    n = ::read(report[0], &child_errno, sizeof child_errno);
  } while (n < 0 && errno == EINTR);
  // Bytes mean the child never reached the program and is exiting; it is reaped here because pid_
  // was not set for stop() to find.
  if (n > 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    cleanup();
    return fail("cannot run " + path + ": " + std::strerror(child_errno));
  }
  pid_ = pid;
  // exchange takes the kept ends out of the arrays, so cleanup() closes only the rest. That
  // includes the child's stdout end, whose copy here would keep read_line() from seeing end of
  // file.
  stdin_fd_ = std::exchange(in_pipe[1], -1);
  stdout_fd_ = std::exchange(out_pipe[0], -1);
  if (!options.stdin_pipe) close_fd(in_pipe[0]);
  cleanup();
  return true;
}

// Buffered text is searched before the deadline is checked, so a complete line is returned even
// with a zero timeout. One read may bring more than a line: if "ready", a newline and "po" arrive
// together, this call returns "ready" and "po" waits in pending_ for its newline.
std::optional<std::string> Subprocess::read_line(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    size_t newline = pending_.find('\n');
    if (newline != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      return line;
    }
    if (stdout_fd_ < 0) return std::nullopt;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{stdout_fd_, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return std::nullopt;
    char buffer[4096];
    ssize_t got = ::read(stdout_fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      close_fd(stdout_fd_);
      return std::nullopt;
    }
    pending_.append(buffer, static_cast<size_t>(got));
  }
}

bool Subprocess::running() const {
  if (pid_ <= 0) return false;
  siginfo_t info{};
  // WNOWAIT leaves the child a zombie, so its pid (and group id) cannot be reused before stop().
  if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
  // With WNOHANG, waitid succeeds with si_pid 0 when the child has not exited yet.
  return info.si_pid == 0;
}

int Subprocess::stop(std::chrono::milliseconds grace) {
  if (pid_ <= 0) {
    close_fds();
    return -1;
  }
  close_fd(stdin_fd_);
  ::kill(-pid_, SIGTERM);
  auto deadline = std::chrono::steady_clock::now() + grace;
  // Ends as soon as the main process has exited, which may be long before grace is over; its
  // zombie still reserves the group id for the SIGKILL that follows.
  while (running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Whatever is left of the group (workers of a server whose main process is gone included).
  ::kill(-pid_, SIGKILL);
  int status = 0;
  // The main process is reaped first and by pid, so its status is the one returned and not a
  // worker's.
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Orphaned members of the group were handed to us (subreaper): reap them too.
  int ignored = 0;
  while (::waitpid(-pid_, &ignored, 0) > 0 || errno == EINTR) {
  }
  pid_ = -1;
  close_fds();
  return status;
}

}  // namespace glinto::test
