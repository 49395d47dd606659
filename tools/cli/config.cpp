/*
 * Resolves settings by writing the file's entries, the environment and the options into one
 * Settings object in turn, so that a later source replaces an earlier one. A single lookup from
 * name to member serves all three, as well as reading one value and checking a name before the
 * file is changed. Reading and updating share one file reader, which insists on a private file as
 * soon as it holds a secret. A new setting needs both a branch in the lookup and an entry in the
 * list of names.
 */
#include "config.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "cli.h"
#include "files.h"

namespace glinto::cli {

namespace {

// Returns a pointer into s, valid as long as s is, or null for an unknown name. config_path and
// verbose have no name here, so a config file cannot set them.
std::string *field(Settings &s, std::string_view name) {
  if (name == "api") return &s.api;
  if (name == "upload-url") return &s.upload;
  if (name == "auto-upload-url") return &s.auto_upload;
  if (name == "resumable-url") return &s.resumable;
  if (name == "static-host") return &s.static_host;
  if (name == "login-host") return &s.login_host;
  if (name == "secure-host") return &s.secure_host;
  if (name == "key") return &s.key;
  if (name == "secret") return &s.secret;
  if (name == "ca-bundle") return &s.ca_bundle;
  if (name == "proxy") return &s.proxy;
  if (name == "cache") return &s.cache;
  return nullptr;
}

// Reads the file through one descriptor, so that the permission check and the read see
// the same file.
std::string read_config(const std::string &path, bool must_exist) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is acceptable only when nobody named it; other errors, such as denied
    // permission, are reported even for the default path.
    if (errno == ENOENT && !must_exist) return {};
    fail_usage("cannot read config file " + path + ": " + std::strerror(errno));
  }
  std::string text;
  char chunk[4096];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first because close may overwrite errno.
      int error = errno;
      ::close(fd);
      fail_usage("cannot read config file " + path + ": " + std::strerror(error));
    }
    if (n == 0) break;
    text.append(chunk, static_cast<size_t>(n));
  }
  // The permission check applies only when an entry is secret, so a file with just an API address
  // may be readable by others. An empty "secret" does not count.
  bool secret = false;
  for (const auto &entry : parse_key_values(text, path))
    if (is_secret_setting(entry.key, entry.value)) secret = true;
  if (secret) {
    try {
      check_private_file(path, fd, "secrets");
    } catch (...) {
      ::close(fd);
      throw;
    }
  }
  ::close(fd);
  return text;
}

}  // namespace

const std::vector<std::string_view> &setting_names() {
  static const std::vector<std::string_view> names = {"api",         "upload-url", "auto-upload-url", "resumable-url",
                                                      "static-host", "login-host", "secure-host",     "key",
                                                      "secret",      "ca-bundle",  "proxy",           "cache"};
  // The order matters for display, and each name must be known to field(), whose result the loops
  // in resolve_settings dereference untested.
  return names;
}

bool is_secret_setting(std::string_view name, std::string_view value) {
  if (name == "secret") return !value.empty();
  // A proxy address with user information may carry a password.
  if (name == "proxy") return value.find('@') != std::string_view::npos;
  return false;
}

std::string default_config_path() { return config_dir() + "/config"; }

std::string environment_name(std::string_view setting) {
  std::string out = "GLINTO_";
  // toupper is undefined for negative values, hence the cast to unsigned char.
  for (char c : setting) out += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string option_of(std::string_view setting) {
  // The settings file's "secret" is the application's, given as --app-secret.
  return setting == "secret" ? std::string("app-secret") : std::string(setting);
}

std::string config_file_path(const Args &args, bool *named) {
  const char *from_environment = std::getenv("GLINTO_CONFIG");
  // A variable that is set but empty counts as unset, so the default path applies and the file may
  // be missing.
  bool by_environment = from_environment && *from_environment;
  if (named) *named = args.has("config") || by_environment;
  return args.has("config") ? args.value("config")
         : by_environment   ? std::string(from_environment)
                            : default_config_path();
}

Settings resolve_settings(const Args &args) {
  Settings s;
  bool named = false;
  std::string path = config_file_path(args, &named);
  std::string text = read_config(path, named);
  // Stays empty when the default file is absent or has no content, so it tells whether a file
  // really contributed.
  if (!text.empty() || named) s.config_path = path;
  for (const auto &entry : parse_key_values(text, path)) {
    // When a name occurs twice in the file, the later line wins.
    std::string *target = field(s, entry.key);
    if (!target) fail_usage(path + ":" + std::to_string(entry.line) + ": unknown setting '" + entry.key + "'");
    *target = entry.value;
  }
  // The environment over the file, the command line over both. An empty variable is unset.
  for (auto name : setting_names()) {
    const char *value = std::getenv(environment_name(name).c_str());
    if (value && *value) *field(s, name) = value;
  }
  for (auto name : setting_names()) {
    if (name == "cache") continue;  // an option of download, not a global one
    std::string option = option_of(name);
    // Unlike the environment, an option counts even when its value is empty, so it can clear a
    // setting from the file.
    if (args.has(option)) *field(s, name) = args.value(option);
  }
  s.verbose = args.flag("verbose");
  return s;
}

std::string setting_value(const Settings &settings, std::string_view name) {
  // The cast only lets field() be reused; nothing is written through the pointer.
  std::string *f = field(const_cast<Settings &>(settings), name);
  return f ? *f : std::string();
}

void update_config_file(const std::string &path, std::string_view name, const std::string &value) {
  // Serves only to test the name, before the file is touched.
  Settings probe;
  if (!field(probe, name)) fail_usage("config: unknown setting '" + std::string(name) + "'");
  std::string text = read_config(path, false);
  std::vector<std::pair<std::string, std::string>> entries;
  bool replaced = false;
  for (const auto &entry : parse_key_values(text, path)) {
    if (entry.key == name) {
      // The first occurrence keeps its place and takes the new value; further ones are dropped.
      // With an empty value none is kept, which removes the setting.
      if (!replaced && !value.empty()) entries.emplace_back(entry.key, value);
      replaced = true;
    } else {
      entries.emplace_back(entry.key, entry.value);
    }
  }
  if (!replaced && !value.empty()) entries.emplace_back(std::string(name), value);
  // The file is rebuilt from the parsed names and values alone, so nothing else in the old text is
  // carried over.
  write_file_atomically(path, format_key_values(entries, "glinto settings (glinto config --help)"), 0600);
}

}  // namespace glinto::cli
