// The command-line client's settings file and token file, read from a private file
// holding the input. A file is either refused with a usage failure or read; what was
// read, written back the client's own way and read again, is what it was.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "cli.h"
#include "config.h"
#include "options.h"
#include "tokens.h"

namespace {

using namespace glinto::cli;

void require(bool condition) {
  if (!condition) __builtin_trap();
}

std::string directory() {
  static std::string dir = [] {
    char pattern[] = "/tmp/glinto-fuzz-XXXXXX";
    require(mkdtemp(pattern) != nullptr);
    return std::string(pattern);
  }();
  return dir;
}

void write_private(const std::string &path, const uint8_t *data, size_t size) {
  unlink(path.c_str());
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  require(fd >= 0 && write(fd, data, size) == static_cast<ssize_t>(size));
  close(fd);
}

Settings settings_of(const std::string &path) {
  Args args = Args::parse({"--config", path}, {&global_options()}, "config");
  return resolve_settings(args);
}

void settings(const uint8_t *data, size_t size) {
  std::string path = directory() + "/config", again = directory() + "/config-again";
  write_private(path, data, size);
  Settings read;
  try {
    read = settings_of(path);
  } catch (const Failure &) {
    return;
  }
  unlink(again.c_str());
  try {
    for (auto name : setting_names()) update_config_file(again, name, setting_value(read, name));
  } catch (const Failure &) {
    return;  // a value that cannot be stored (a line break) is refused, not cut
  }
  Settings back = settings_of(again);
  for (auto name : setting_names()) require(setting_value(back, name) == setting_value(read, name));
}

void token(const uint8_t *data, size_t size) {
  std::string path = directory() + "/token", again = directory() + "/token-again";
  write_private(path, data, size);
  std::optional<TokenRecord> read;
  try {
    read = load_token(path);
  } catch (const Failure &) {
    return;
  }
  require(read && !read->token.empty() && !read->secret.empty());
  try {
    save_token(again, *read);
  } catch (const Failure &) {
    return;
  }
  auto back = load_token(again);
  require(back && back->service == read->service && back->account == read->account && back->nsid == read->nsid &&
          back->username == read->username && back->token == read->token && back->secret == read->secret);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  settings(data, size);
  token(data, size);
  return 0;
}
