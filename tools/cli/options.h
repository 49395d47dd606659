// Command-line parsing: option tables, parsed arguments, help text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace glinto::cli {

struct OptionSpec {
  std::string_view name;   // long name, without "--"
  char short_name;         // 0 when none
  std::string_view value;  // placeholder of its value ("N"), empty for a flag
  std::string_view help;
  std::string_view key{};  // the name its value is kept under, when another option's (an old spelling)
};

// The options every command takes.
const std::vector<OptionSpec> &global_options();

class Args {
 public:
  // Parses arguments against the tables: "--name value", "--name=value", "-x value",
  // flags, and "--" before arguments that begin with "-". Options may come anywhere.
  // Throws a usage failure (naming the command) for unknown options or missing values.
  static Args parse(const std::vector<std::string> &arguments,
                    const std::vector<const std::vector<OptionSpec> *> &tables, std::string_view command);

  // Takes the values of earlier (the options before the command word) that these
  // arguments do not give again: the later word wins.
  void inherit(const Args &earlier);

  bool flag(std::string_view name) const { return values_.count(std::string(name)) != 0; }
  bool has(std::string_view name) const { return flag(name); }
  // The last value given, or fallback.
  std::string value(std::string_view name, std::string_view fallback = {}) const;
  // A decimal integer in [min, max]; a usage failure for anything else.
  int64_t integer(std::string_view name, int64_t fallback, int64_t min, int64_t max) const;
  const std::vector<std::string> &positional() const { return positional_; }
  std::string_view command() const { return command_; }

 private:
  std::map<std::string, std::string> values_;
  std::vector<std::string> positional_;
  std::string command_;
};

// The candidate closest to word (a small edit distance, or a prefix), or "" when none is
// close enough: for "did you mean" in usage failures.
std::string closest(std::string_view word, const std::vector<std::string_view> &candidates);

// Help text of an option table, one option per line, aligned.
std::string format_options(const std::vector<OptionSpec> &options);

}  // namespace glinto::cli
