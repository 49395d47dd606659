// Runs the built glinto program as a user would: in a home of its own (config, token and
// cache directories in a temporary directory), pointed at the local photo service by a
// settings file, its output and exit status collected.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/photoservice.h"
#include "common/tempdir.h"

namespace glinto::test {

struct Result {
  int status = -1;  // exit status; 128 + n when killed by signal n
  std::string out, err;
  double seconds = 0;
  // The lines of standard error (a failure is one line).
  std::vector<std::string> err_lines() const;
};

class GlintoUser {
 public:
  GlintoUser();
  // The settings file for the service: every endpoint, both hosts, its CA, the demo
  // application's key and secret; mode 0600.
  void configure(const PhotoService &service);
  const TempDir &home() const { return home_; }
  std::string config_path() const { return home_.file("config/glinto/config"); }
  std::string token_path() const { return home_.file("config/glinto/token"); }
  std::string cache_path() const { return home_.file("cache/glinto/images"); }
  // A file in the working directory of the runs.
  std::string file(const std::string &name) const { return home_.file("work/" + name); }

  // Runs glinto with the arguments; input goes to its standard input.
  Result run(const std::vector<std::string> &args, const std::string &input = {},
             std::chrono::seconds timeout = std::chrono::seconds(60)) const;
  // Starts it without waiting (standard input empty); finish() collects it.
  pid_t start(const std::vector<std::string> &args) const;
  Result finish(pid_t pid, std::chrono::seconds timeout = std::chrono::seconds(60)) const;

  // Another program (looked up in PATH) run the same way: for the shell completions.
  Result run_program(const std::vector<std::string> &argv,
                     std::chrono::seconds timeout = std::chrono::seconds(60)) const;
  // An environment variable of the later runs (GLINTO_API=...); an empty value is still set.
  void set_env(const std::string &name, const std::string &value) { env_[name] = value; }
  void clear_env() { env_.clear(); }

  // glinto login as the user of the service's config.json; true on exit status 0.
  bool login(const PhotoService &service, const std::string &username = "alice") const;

 private:
  pid_t spawn(const std::vector<std::string> &args, const std::string &input) const;
  pid_t spawn_program(std::vector<std::string> argv, const std::string &input) const;
  std::map<std::string, std::string> env_;
  TempDir home_{"glinto-cli"};
  mutable int runs_ = 0;
  mutable std::map<pid_t, int> run_of_;  // the number of each started run, for its files
};

// The glinto program of this build.
std::string glinto_program();

// The JSON document of text, or null.
JsonPtr parse_json(const std::string &text);

// A baseline JPEG made by the service's own encoder (tools/photoservice/jpeg.py).
bool make_jpeg(const std::string &path, int width, int height, int seed);

}  // namespace glinto::test
