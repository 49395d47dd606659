// Settings: built-in defaults, then the config file, then the environment, then the
// command line (each over the ones before it).
//
// The environment variable of a setting is GLINTO_ and its name in capitals with "_" for
// "-" (GLINTO_API, GLINTO_KEY, GLINTO_SECRET, GLINTO_CA_BUNDLE, ...); GLINTO_CONFIG names
// the config file when --config does not. The config file holds "name = value" lines whose names are the global options' long
// names (api, key, secret, ca-bundle, proxy, ...) plus "cache", the download cache
// directory. A file that holds a secret (the application secret, a proxy password) must be
// readable by its owner only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "options.h"

namespace glinto::cli {

struct Settings {
  std::string config_path;  // the file read, or empty
  std::string api, upload, auto_upload, resumable, static_host, login_host, secure_host;
  std::string key, secret, ca_bundle, proxy, cache;
  bool verbose = false;
};

// The names a config file may set, in the order `glinto config show` lists them.
const std::vector<std::string_view> &setting_names();
bool is_secret_setting(std::string_view name, std::string_view value);

// The default config file path.
std::string default_config_path();

// Resolves the settings for a command: the file named by --config or GLINTO_CONFIG (which
// must exist), or the default file when present, then the environment, then the options.
// Throws usage failures.
Settings resolve_settings(const Args &args);

// The config file in use: --config, else GLINTO_CONFIG, else the default; *named tells
// whether one was named (it must then exist).
std::string config_file_path(const Args &args, bool *named = nullptr);

// "GLINTO_CA_BUNDLE" for "ca-bundle".
std::string environment_name(std::string_view setting);

// The value of a setting by name (empty when unset).
std::string setting_value(const Settings &settings, std::string_view name);

// Sets (or, with an empty value, removes) one entry of the config file, keeping the others;
// the file is written with mode 0600.
void update_config_file(const std::string &path, std::string_view name, const std::string &value);

}  // namespace glinto::cli
