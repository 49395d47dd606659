#include "cli/glinto_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "common/subprocess.h"

extern char **environ;

namespace glinto::test {

namespace {

// Variables a run may inherit: the sanitizers' settings and the library path; nothing else
// (no proxy variables, no user settings).
const char *const kInherited[] = {"PATH",          "LD_LIBRARY_PATH", "ASAN_OPTIONS",
                                  "UBSAN_OPTIONS", "TSAN_OPTIONS",    "LSAN_OPTIONS"};

}  // namespace

std::vector<std::string> Result::err_lines() const {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < err.size()) {
    size_t end = err.find('\n', start);
    if (end == std::string::npos) end = err.size();
    lines.push_back(err.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string glinto_program() { return std::string(GLINTO_BINARY_DIR) + "/glinto"; }

JsonPtr parse_json(const std::string &text) {
  json_error_t error;
  return JsonPtr(json_loadb(text.data(), text.size(), 0, &error));
}

bool make_jpeg(const std::string &path, int width, int height, int seed) {
  std::string script =
      "import sys; sys.path.insert(0, sys.argv[1]); import jpeg; "
      "open(sys.argv[2], 'wb').write(jpeg.encode(int(sys.argv[3]), int(sys.argv[4]), "
      "seed=int(sys.argv[5])))";
  std::vector<std::string> argv = {"python3",
                                   "-c",
                                   script,
                                   source_dir() + "/tools/photoservice",
                                   path,
                                   std::to_string(width),
                                   std::to_string(height),
                                   std::to_string(seed)};
  std::vector<char *> args;
  for (auto &a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, "python3", nullptr, nullptr, args.data(), environ) != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

GlintoUser::GlintoUser() {
  ::mkdir(home_.file("work").c_str(), 0700);
  ::mkdir(home_.file("config").c_str(), 0700);
  ::mkdir(home_.file("cache").c_str(), 0700);
}

void GlintoUser::configure(const PhotoService &service) {
  std::string text = "api = " + service.url("rest") + "\nupload-url = " + service.url("upload") +
                     "\nauto-upload-url = " + service.url("auto_upload") +
                     "\nresumable-url = " + service.url("resumable_upload") +
                     "\nstatic-host = " + service.url("static") + "\nlogin-host = " + service.login_host() +
                     "\nsecure-host = " + service.secure_host() + "\nca-bundle = " + service.ca_file() +
                     "\nkey = " + service.consumer().key + "\nsecret = " + service.consumer().secret + "\n";
  home_.write("config/glinto/config", text);
  ::chmod(home_.file("config/glinto").c_str(), 0700);
  ::chmod(config_path().c_str(), 0600);
}

pid_t GlintoUser::spawn(const std::vector<std::string> &args, const std::string &input) const {
  std::vector<std::string> argv = Subprocess::own_program({glinto_program()});
  argv.insert(argv.end(), args.begin(), args.end());
  return spawn_program(argv, input);
}

pid_t GlintoUser::spawn_program(std::vector<std::string> argv, const std::string &input) const {
  int n = ++runs_;
  std::string in = home_.file("run" + std::to_string(n) + ".in");
  write_file(in, input);
  std::vector<std::string> env = {"HOME=" + home_.path(), "XDG_CONFIG_HOME=" + home_.file("config"),
                                  "XDG_CACHE_HOME=" + home_.file("cache"), "TZ=UTC", "LANG=C.UTF-8"};
  for (const char *name : kInherited)
    if (const char *value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  for (const auto &[name, value] : env_) env.push_back(name + "=" + value);
  std::vector<char *> cargv, cenv;
  for (auto &a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (auto &e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string out = home_.file("run" + std::to_string(n) + ".out");
  std::string err = home_.file("run" + std::to_string(n) + ".err");
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The runs work in their own directory, where downloads land.
  std::string work = home_.file("work");
  posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  run_of_[pid] = n;
  return pid;
}

pid_t GlintoUser::start(const std::vector<std::string> &args) const { return spawn(args, {}); }

Result GlintoUser::finish(pid_t pid, std::chrono::seconds timeout) const {
  Result run;
  if (pid < 0) {
    run.err = "cannot start " + glinto_program();
    return run;
  }
  auto begin = std::chrono::steady_clock::now();
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() - begin > timeout) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      run.err = "timed out; ";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  int n = run_of_[pid];
  run_of_.erase(pid);
  run.out = read_file(home_.file("run" + std::to_string(n) + ".out"));
  run.err += read_file(home_.file("run" + std::to_string(n) + ".err"));
  return run;
}

Result GlintoUser::run(const std::vector<std::string> &args, const std::string &input,
                       std::chrono::seconds timeout) const {
  return finish(spawn(args, input), timeout);
}

Result GlintoUser::run_program(const std::vector<std::string> &argv, std::chrono::seconds timeout) const {
  return finish(spawn_program(argv, {}), timeout);
}

bool GlintoUser::login(const PhotoService &service, const std::string &username) const {
  const auto &user = service.user(username);
  Result r = run({"login", user.account}, user.password + "\n");
  return r.status == 0;
}

}  // namespace glinto::test
