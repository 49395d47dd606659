/*
 * Turns words from the command line into named values and positional arguments, guided by option
 * tables, and formats the same tables as help text. A parse looks each option up in the given
 * tables and stores its value under a name as plain text; conversion and range checks wait until a
 * command asks for a number. Options given before the command word are parsed separately and
 * merged in afterwards by inherit. Misspelt names go through an edit-distance search, which
 * main.cpp also uses for command names.
 */
#include "options.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "cli.h"

namespace glinto::cli {

// Besides feeding the parser and the help, this table tells run in main.cpp which leading options
// consume the next word. A non-empty placeholder in the third field is what marks an option as
// taking a value, so it affects parsing and not just the help.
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
      {"app-secret", 0, "SECRET", "application secret (better kept in the config file or GLINTO_SECRET)"},
      // Before the command word it cannot be taken for a photo's secret; after photo and
      // download, whose own is --photo-secret, it is refused.
      {"secret", 0, "SECRET", "old spelling of --app-secret (not after photo or download)", "app-secret"},
      {"ca-bundle", 0, "FILE", "CA certificates to verify the service with"},
      {"proxy", 0, "[TYPE://][USER[:PASS]@]HOST[:PORT]", "proxy; TYPE is http, socks4 or socks5"},
      {"verbose", 'v', "", "also show the library's log lines"},
      {"quiet", 'q', "", "no progress or status lines on standard error (failures still)"},
      {"version", 0, "", "print the client's and the library's versions"},
      {"help", 'h', "", "show this help"},
  };
  return options;
}

namespace {

// Tables are searched in the order given and the first match wins, so with the global table first,
// a command cannot redefine a global option's name.
const OptionSpec *find_long(const std::vector<const std::vector<OptionSpec> *> &tables, std::string_view name) {
  for (const auto *table : tables)
    for (const auto &spec : *table)
      if (spec.name == name) return &spec;
  return nullptr;
}

const OptionSpec *find_short(const std::vector<const std::vector<OptionSpec> *> &tables, char name) {
  // Options without a short form hold 0 there, and the extra test keeps them from ever matching.
  for (const auto *table : tables)
    for (const auto &spec : *table)
      if (spec.short_name != 0 && spec.short_name == name) return &spec;
  return nullptr;
}

std::string where(std::string_view command) {
  return command.empty() ? std::string("glinto --help") : "glinto " + std::string(command) + " --help";
}

}  // namespace

// Makes one pass over the words. A repeated option overwrites its earlier value, so the last one
// counts, and the command name is kept for the messages of later checks such as integer.
Args Args::parse(const std::vector<std::string> &arguments, const std::vector<const std::vector<OptionSpec> *> &tables,
                 std::string_view command) {
  Args args;
  args.command_ = std::string(command);
  std::string prefix = command.empty() ? "" : std::string(command) + ": ";
  bool options_done = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string &arg = arguments[i];
    // A lone "-" and an empty word are positional, as is everything after "--".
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
      // Splits at the first '=', so the value may contain more of them: "--proxy=a=b" gives "a=b".
      // Cutting the name here also keeps the value out of the unknown-option message below.
      size_t eq = name.find('=');
      if (eq != std::string::npos) {
        inline_value = name.substr(eq + 1);
        has_inline = true;
        name.resize(eq);
      }
      spec = find_long(tables, name);
      shown = "--" + name;
    } else {
      // Short options cannot be bundled or joined to their value: "-qv" is looked up as nothing
      // and reported as unknown.
      spec = arg.size() == 2 ? find_short(tables, arg[1]) : nullptr;
      shown = arg;
    }
    if (!spec) {
      std::vector<std::string_view> names;
      for (const auto *table : tables)
        for (const auto &o : *table) names.push_back(o.name);
      std::string guess = arg[1] == '-' ? closest(shown.substr(2), names) : std::string();
      fail_usage(prefix + "unknown option " + shown +
                 (guess.empty() ? std::string() : " (did you mean --" + guess + "?)") + " (see " + where(command) +
                 ")");
    }
    // After a command that has a photo's secret, the old spelling could mean either.
    if (spec->name == "secret" && find_long(tables, "photo-secret"))
      fail_usage(prefix +
                 "--secret is ambiguous here: --photo-secret gives the photo's secret, --app-secret (or --secret "
                 "before the command) the application's");
    // An option with a key is stored under that other name, so "--secret S" is found by asking for
    // "app-secret", and asking for "secret" finds nothing. Both spellings share one entry, and the
    // later one wins.
    std::string name(spec->key.empty() ? spec->name : spec->key);
    if (spec->value.empty()) {
      if (has_inline) fail_usage(prefix + "option --" + std::string(spec->name) + " takes no value");
      // For a flag, being present in the map is what counts; flag() never looks at the text.
      args.values_[name] = "1";
      continue;
    }
    if (!has_inline) {
      if (i + 1 >= arguments.size())
        fail_usage(prefix + "option --" + std::string(spec->name) + " needs a value " + std::string(spec->value));
      // The next word is taken whatever it looks like, even if it begins with "-". Advancing i
      // keeps it from being parsed again as an option or argument.
      inline_value = arguments[++i];
    }
    args.values_[name] = inline_value;
  }
  return args;
}

// Inserting into a map leaves existing keys alone, and that is what lets the values after the
// command word win. Positional arguments and the command name of earlier are not taken over.
void Args::inherit(const Args &earlier) { values_.insert(earlier.values_.begin(), earlier.values_.end()); }

std::string closest(std::string_view word, const std::vector<std::string_view> &candidates) {
  // Counts the insertions, deletions and replacements that turn a into b, keeping a single row of
  // the usual table. Before each cell is overwritten its old value is saved in up, which becomes
  // the diagonal for the next column. For "ab" against "b" the row goes from {0,1} to {1,1} to
  // {2,1}, so the distance is 1.
  auto distance = [](std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
      size_t diagonal = row[0];
      row[0] = i;
      for (size_t j = 1; j <= b.size(); ++j) {
        size_t up = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
        diagonal = up;
      }
    }
    return row[b.size()];
  };
  std::string best;
  size_t best_distance = SIZE_MAX;
  for (std::string_view c : candidates) {
    size_t d = distance(word, c);
    // A word cut short ("downl") is as good as a typo.
    if (word.size() >= 3 && c.substr(0, word.size()) == word) d = std::min<size_t>(d, 1);
    // The strict comparison keeps the earliest candidate on a tie, so table order decides.
    if (d < best_distance) {
      best_distance = d;
      best = std::string(c);
    }
  }
  // At most two edits, and fewer than half of the word: "ls" is not a typo of "set".
  return best_distance <= 2 && best_distance * 2 < std::max<size_t>(word.size(), 2) ? best : std::string();
}

std::string Args::value(std::string_view name, std::string_view fallback) const {
  auto it = values_.find(std::string(name));
  return it == values_.end() ? std::string(fallback) : it->second;
}

// The fallback is returned as it is, without a range check, so a caller may pass a value outside
// the range to mean "not given".
int64_t Args::integer(std::string_view name, int64_t fallback, int64_t min, int64_t max) const {
  auto it = values_.find(std::string(name));
  if (it == values_.end()) return fallback;
  const std::string &text = it->second;
  // strtoll signals overflow through errno alone and does not clear it on success, so it is reset
  // first. Testing *end refuses trailing text such as "12x"; empty text needs its own test because
  // there *end is already the terminating zero.
  errno = 0;
  char *end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  std::string prefix = command_.empty() ? "" : command_ + ": ";
  if (text.empty() || errno != 0 || *end != '\0' || v < min || v > max)
    fail_usage(prefix + "--" + std::string(name) + " needs a whole number from " + std::to_string(min) + " to " +
               std::to_string(max) + ", not '" + text + "'");
  return v;
}

// Heads are built first because the column width depends on the longest of them. Options without a
// short form get four spaces in its place, so the long names line up.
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
  // The cap keeps one long placeholder from pushing all the help to the right. The head of --proxy
  // has 46 characters, more than 34, so its help moves to the next line, indented to the same
  // column as the rest.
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
