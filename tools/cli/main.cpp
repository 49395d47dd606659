// glinto: a command-line client of the photo service, built on the library's C API alone.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "cli.h"
#include "commands.h"
#include "output.h"
#include "signals.h"

namespace glinto::cli {

// The table is built on the first call and is constant afterwards, so pointers into it, such as
// those find_command returns, stay valid until the program ends. The order of the add_ calls is
// the order in which the general help lists the commands.
const std::vector<Command> &commands() {
  static const std::vector<Command> all = [] {
    std::vector<Command> out;
    add_account_commands(out);
    add_browse_commands(out);
    add_download_commands(out);
    add_upload_commands(out);
    add_call_commands(out);
    add_doc_commands(out);
    return out;
  }();
  return all;
}

}  // namespace glinto::cli

using namespace glinto::cli;

namespace {

// Returns null for an unknown name; run turns that into fail_unknown_command before it uses the
// pointer.
const Command *find_command(std::string_view name) {
  for (const auto &c : commands())
    if (c.name == name) return &c;
  return nullptr;
}

[[noreturn]] void fail_unknown_command(const std::string &name) {
  std::vector<std::string_view> names;
  for (const auto &c : commands()) names.push_back(c.name);
  std::string guess = closest(name, names);
  fail_usage("unknown command '" + name + "'" + (guess.empty() ? std::string() : " (did you mean '" + guess + "'?)") +
             " (see glinto --help)");
}

void print_version() {
  // The client was compiled against the headers' version; the library loaded now may be
  // another build of the same major version.
  std::printf("glinto %s\nlibkelva_glinto %s (libkelva_glinto.so.%d)\n", GLINTO_VERSION_STRING, glinto_version(),
              GLINTO_VERSION_MAJOR);
}

void print_overview() {
  std::printf(
      "usage: glinto [OPTIONS] COMMAND [ARGS...]\n\n"
      "A client of the photo service over the glinto library.\n\nCommands:\n");
  // The first pass finds the longest name so that the second can pad the others to it and line up
  // the summaries. Summaries are printed with an explicit length because a string_view need not
  // end in a zero byte.
  size_t width = 0;
  for (const auto &c : commands()) width = std::max(width, c.name.size());
  for (const auto &c : commands())
    std::printf("  %-*s  %.*s\n", static_cast<int>(width), std::string(c.name).c_str(),
                static_cast<int>(c.summary.size()), c.summary.data());
  std::printf("\nOptions of every command:\n%s", format_options(global_options()).c_str());
  std::printf("\n%s", overview_notes().c_str());
}

void print_help(const Command &c) {
  std::printf("usage: glinto %.*s%s%.*s\n\n%.*s\n", static_cast<int>(c.name.size()), c.name.data(),
              c.arguments.empty() ? "" : " ", static_cast<int>(c.arguments.size()), c.arguments.data(),
              static_cast<int>(c.details.size()), c.details.data());
  if (!c.options.empty()) std::printf("\nOptions:\n%s", format_options(c.options).c_str());
  std::printf("\nOptions of every command:\n%s", format_options(global_options()).c_str());
}

// Splits the command line at the command word and parses the two sides separately: the leading
// options against the global table alone, the rest against the global table and the command's own.
// The two results are then merged, the argument count is checked, and the settings are resolved
// before the command runs. Returns the exit status; wrong usage leaves through fail_usage and is
// reported in main.
int run(int argc, char **argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  // Global options may come before the command word.
  size_t i = 0;
  std::vector<std::string> leading;
  // Stops at the first word that is not an option, which becomes the command. For "--key K -q
  // search cats", leading receives "--key", "K" and "-q", and i ends at "search". Skipping the
  // value matters: otherwise "K" would be taken for the command.
  while (i < words.size() && words[i].size() > 1 && words[i][0] == '-' && words[i] != "--") {
    leading.push_back(words[i]);
    std::string name = words[i].substr(words[i][1] == '-' ? 2 : 1);
    // An option written as "--key=K" matches no table name here, since name still contains "=K";
    // that is right, because its value is in the same word and the next one must not be consumed.
    bool takes_value = false;
    for (const auto &o : global_options())
      if ((o.name == name || (name.size() == 1 && o.short_name == name[0])) && !o.value.empty()) takes_value = true;
    ++i;
    // When the value is missing at the end of the line, the option is passed on alone and
    // Args::parse reports it.
    if (takes_value && i < words.size()) leading.push_back(words[i++]);
  }
  // Options before the command word are the global ones alone: there, --secret cannot be
  // taken for a command's option.
  Args lead = Args::parse(leading, {&global_options()}, "");
  set_quiet(lead.flag("quiet"));
  // These two flags work without a command, so they are looked at before its absence is reported.
  // When both are given, the version wins.
  if (i >= words.size() || lead.flag("version") || lead.flag("help")) {
    if (lead.flag("version")) {
      print_version();
      return kExitOk;
    }
    if (lead.flag("help")) {
      print_overview();
      return kExitOk;
    }
    fail_usage("no command given (see glinto --help)");
  }
  std::string name = words[i++];
  if (name == "help") {
    // "help" is handled here and not looked up in the table, so it shows the general help when
    // alone and a command's help when a name follows.
    const Command *c = i < words.size() ? find_command(words[i]) : nullptr;
    if (i < words.size() && !c) fail_unknown_command(words[i]);
    if (c)
      print_help(*c);
    else
      print_overview();
    return kExitOk;
  }
  const Command *command = find_command(name);
  if (!command) fail_unknown_command(name);
  std::vector<std::string> rest(words.begin() + static_cast<long>(i), words.end());
  Args args = Args::parse(rest, {&global_options(), &command->options}, command->name);
  // The merge must come before the flags and settings below are read, or options given before the
  // command word would be lost. This is also why quiet is set a second time: it may have been
  // given on either side.
  args.inherit(lead);
  set_quiet(args.flag("quiet"));
  if (args.flag("version")) {
    print_version();
    return kExitOk;
  }
  // Help is answered before the arguments are counted, so "--help" works without the arguments the
  // command requires.
  if (args.flag("help")) {
    print_help(*command);
    return kExitOk;
  }
  size_t n = args.positional().size();
  std::string cmd(command->name);
  if (n < command->min_args)
    fail_usage(cmd + ": missing " + std::string(command->arguments) + " (see glinto " + cmd + " --help)");
  // Positions count from 0, so the entry at max_args is the first surplus one: with a maximum of 1
  // and the arguments "a b", the message names "b".
  if (n > command->max_args)
    fail_usage(cmd + ": unexpected argument '" + args.positional()[command->max_args] + "' (see glinto " + cmd +
               " --help)");
  // Settings are resolved while args is still intact; the next line moves it into the context, and
  // it must not be read after that.
  Settings settings = resolve_settings(args);
  Context context(std::move(args), std::move(settings));
  return command->run(context);
}

}  // namespace

// Every exception handled here becomes one message on standard error and an exit status. Standard
// output is flushed before each message so that results printed so far come out ahead of it.
int main(int argc, char **argv) {
  install_signal_handlers();
  int status;
  try {
    status = run(argc, argv);
  } catch (const Failure &failure) {
    std::fflush(stdout);
    std::fprintf(stderr, "glinto: %s\n", clean(failure.what()).c_str());
    status = failure.status();
  } catch (const std::bad_alloc &) {
    // bad_alloc derives from std::exception, so this handler has to stand before the general one
    // to be reached.
    std::fflush(stdout);
    std::fprintf(stderr, "glinto: out of memory\n");
    status = kExitUsage;
  } catch (const std::exception &e) {
    std::fflush(stdout);
    std::fprintf(stderr, "glinto: %s\n", clean(e.what()).c_str());
    status = kExitUsage;
  }
  // A reader that went away (glinto search | head) is not an error of ours.
  if (std::fflush(stdout) != 0 && errno != EPIPE && status == kExitOk) {
    // Output is buffered, so a full disk may show up only at this last flush. A status that
    // already tells of a failure is kept, without a second message.
    std::fprintf(stderr, "glinto: cannot write the output: %s\n", std::strerror(errno));
    status = kExitUsage;
  }
  return status;
}
