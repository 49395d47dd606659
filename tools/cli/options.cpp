#include "options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "cli.h"

namespace glinto::cli {

const std::vector<OptionSpec> &global_options() {
  static const std::vector<OptionSpec> options = {
      {"config", 0, "FILE", "settings file (default: ~/.config/glinto/config)"},
      {"api", 0, "URL", "REST endpoint"},
      {"upload-url", 0, "URL", "upload endpoint"},
      {"auto-upload-url", 0, "URL", "automatic-upload endpoint"},
      {"resumable-url", 0, "URL", "resumable-upload endpoint"},
      {"static-host", 0, "URL", "base address of the image host"},
      {"login-host", 0, "HOST[:PORT]", "account service's login host"},
      {"secure-host", 0, "HOST[:PORT]", "photo service's secure host (token exchange)"},
      {"key", 0, "KEY", "application key"},
      {"secret", 0, "SECRET", "application secret (better kept in the config file)"},
      {"ca-bundle", 0, "FILE", "CA certificates to verify the service with"},
      {"proxy", 0, "[TYPE://][USER[:PASS]@]HOST[:PORT]", "proxy; TYPE is http, socks4 or socks5"},
      {"verbose", 'v', "", "also show the library's log lines"},
      {"help", 'h', "", "show this help"},
  };
  return options;
}

namespace {

const OptionSpec *find_long(const std::vector<const std::vector<OptionSpec> *> &tables, std::string_view name) {
  for (const auto *table : tables)
    for (const auto &spec : *table)
      if (spec.name == name) return &spec;
  return nullptr;
}

const OptionSpec *find_short(const std::vector<const std::vector<OptionSpec> *> &tables, char name) {
  for (const auto *table : tables)
    for (const auto &spec : *table)
      if (spec.short_name != 0 && spec.short_name == name) return &spec;
  return nullptr;
}

std::string where(std::string_view command) {
  return command.empty() ? std::string("glinto --help") : "glinto " + std::string(command) + " --help";
}

}  // namespace

Args Args::parse(const std::vector<std::string> &arguments, const std::vector<const std::vector<OptionSpec> *> &tables,
                 std::string_view command) {
  Args args;
  args.command_ = std::string(command);
  std::string prefix = command.empty() ? "" : std::string(command) + ": ";
  bool options_done = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string &arg = arguments[i];
    if (options_done || arg.size() < 2 || arg[0] != '-') {
      args.positional_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    const OptionSpec *spec = nullptr;
    std::string shown;
    std::string inline_value;
    bool has_inline = false;
    if (arg[1] == '-') {
      std::string name = arg.substr(2);
      size_t eq = name.find('=');
      if (eq != std::string::npos) {
        inline_value = name.substr(eq + 1);
        has_inline = true;
        name.resize(eq);
      }
      spec = find_long(tables, name);
      shown = "--" + name;
    } else {
      spec = arg.size() == 2 ? find_short(tables, arg[1]) : nullptr;
      shown = arg;
    }
    if (!spec) fail_usage(prefix + "unknown option " + shown + " (see " + where(command) + ")");
    std::string name(spec->name);
    if (spec->value.empty()) {
      if (has_inline) fail_usage(prefix + "option --" + name + " takes no value");
      args.values_[name] = "1";
      continue;
    }
    if (!has_inline) {
      if (i + 1 >= arguments.size())
        fail_usage(prefix + "option --" + name + " needs a value " + std::string(spec->value));
      inline_value = arguments[++i];
    }
    args.values_[name] = inline_value;
  }
  return args;
}

std::string Args::value(std::string_view name, std::string_view fallback) const {
  auto it = values_.find(std::string(name));
  return it == values_.end() ? std::string(fallback) : it->second;
}

int64_t Args::integer(std::string_view name, int64_t fallback, int64_t min, int64_t max) const {
  auto it = values_.find(std::string(name));
  if (it == values_.end()) return fallback;
  const std::string &text = it->second;
  errno = 0;
  char *end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  std::string prefix = command_.empty() ? "" : command_ + ": ";
  if (text.empty() || errno != 0 || *end != '\0' || v < min || v > max)
    fail_usage(prefix + "--" + std::string(name) + " needs a whole number from " + std::to_string(min) + " to " +
               std::to_string(max) + ", not '" + text + "'");
  return v;
}

std::string format_options(const std::vector<OptionSpec> &options) {
  std::vector<std::string> heads;
  size_t width = 0;
  for (const auto &o : options) {
    std::string head = o.short_name ? std::string("-") + o.short_name + ", " : std::string("    ");
    head += "--" + std::string(o.name);
    if (!o.value.empty()) head += " " + std::string(o.value);
    width = std::max(width, head.size());
    heads.push_back(std::move(head));
  }
  width = std::min<size_t>(width, 34);
  std::string out;
  for (size_t i = 0; i < options.size(); ++i) {
    out += "  " + heads[i];
    if (heads[i].size() > width)
      out += "\n  " + std::string(width, ' ');
    else
      out += std::string(width - heads[i].size(), ' ');
    out += "  " + std::string(options[i].help) + "\n";
  }
  return out;
}

}  // namespace glinto::cli
