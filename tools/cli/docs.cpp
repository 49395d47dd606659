// glinto completion and glinto man: the shell completions and the manual page, written from
// the same command and option tables that parse the command line, so that they cannot
// drift from it. The build runs them to install their output beside the program.
#include <cstdio>
#include <string>

#include "cli.h"
#include "commands.h"
#include "config.h"
#include "options.h"

namespace glinto::cli {

namespace {

// Option values completed as paths.
bool takes_path(const OptionSpec &o) { return o.value == "FILE" || o.value == "DIR"; }

// Gives the options as one space-separated list, such as "--title --tags", each followed by its
// short form if it has one. values_only leaves out the plain switches.
std::string join_options(const std::vector<OptionSpec> &options, bool values_only) {
  std::string out;
  for (const auto &o : options) {
    if (values_only && o.value.empty()) continue;
    out += (out.empty() ? "" : " ") + std::string("--") + std::string(o.name);
    if (o.short_name) out += std::string(" -") + o.short_name;
  }
  return out;
}

// Builds three lists from the tables, the command names, the options that take a value and those
// that take a path, and sets them into a fixed script.
std::string bash_completion() {
  const auto &global = global_options();
  std::string names, path_options, value_options = join_options(global, true);
  // The value options of all commands go into one list because the script has to step over option
  // values before it knows which command was typed.
  for (const auto &c : commands()) {
    names += (names.empty() ? "" : " ") + std::string(c.name);
    std::string own = join_options(c.options, true);
    if (!own.empty()) value_options += " " + own;
  }
  auto add_paths = [&](const std::vector<OptionSpec> &options) {
    for (const auto &o : options) {
      if (!takes_path(o)) continue;
      path_options += (path_options.empty() ? "" : "|") + std::string("--") + std::string(o.name);
      if (o.short_name) path_options += std::string("|-") + o.short_name;
    }
  };
  add_paths(global);
  for (const auto &c : commands()) add_paths(c.options);
  std::string value_case;
  // Turns the space-separated list into a case pattern: "--title --tags" becomes "--title|--tags".
  // After the last word, at lies past the end and the loop stops.
  for (size_t at = 0; at < value_options.size();) {
    size_t end = value_options.find(' ', at);
    if (end == std::string::npos) end = value_options.size();
    value_case += (value_case.empty() ? "" : "|") + value_options.substr(at, end - at);
    at = end + 1;
  }

  // The script's loop finds the command as the first word that is neither an option nor an
  // option's value: in "glinto --title x upload", --title skips x and upload is found. In the
  // second case the path options must come before the value options, since they are in both
  // patterns and bash takes the first match; the other way round, no file names would be offered.
  std::string out =
      "# bash completion of glinto, written by 'glinto completion bash' from its option tables.\n"
      "_glinto() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} command= i\n"
      "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      "    case ${COMP_WORDS[i]} in\n"
      "      " +
      value_case +
      ") ((i++)) ;;\n"
      "      -*) ;;\n"
      "      *) command=${COMP_WORDS[i]}; break ;;\n"
      "    esac\n"
      "  done\n"
      "  case $prev in\n"
      "    " +
      path_options +
      ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
      "    " +
      value_case +
      ") COMPREPLY=(); return ;;\n"
      "  esac\n"
      "  local global=\"" +
      join_options(global, false) +
      "\" options=\n"
      "  case $command in\n";
  // A command without options gets no branch, so the script's options variable stays empty and
  // only the global ones are offered.
  for (const auto &c : commands())
    if (!c.options.empty())
      out += "    " + std::string(c.name) + ") options=\"" + join_options(c.options, false) + "\" ;;\n";
  out +=
      "  esac\n"
      "  if [[ $cur == -* ]]; then\n"
      "    COMPREPLY=($(compgen -W \"$options $global\" -- \"$cur\"))\n"
      "  elif [[ -z $command || $command == help ]]; then\n"
      "    COMPREPLY=($(compgen -W \"" +
      names +
      "\" -- \"$cur\"))\n"
      "  else\n"
      "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
      "  fi\n"
      "}\n"
      "complete -F _glinto glinto\n";
  return out;
}

// Text inside a single-quoted zsh word, as _arguments reads it: no brackets or colons of
// its own.
std::string zsh_text(std::string_view text) {
  // A quote has to close the word, add an escaped quote and reopen it. Brackets would end the
  // description in an option spec, so they become parentheses, and a colon would start the next
  // field, so it is escaped. "it's [a]: b" becomes "it'\''s (a)\: b".
  std::string out;
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else if (c == '[')
      out += '(';
    else if (c == ']')
      out += ')';
    else if (c == ':')
      out += "\\:";
    else
      out += c;
  }
  return out;
}

std::string zsh_specs(const std::vector<OptionSpec> &options) {
  std::string out;
  for (const auto &o : options) {
    std::string tail = "[" + zsh_text(o.help) + "]";
    // An option with a value gets a message and an action: _files completes paths, and a blank
    // action offers nothing while still telling zsh that a value follows. --tags ends in ":TEXT:
    // ", whereas --json has only its bracketed help.
    if (!o.value.empty()) tail += ":" + zsh_text(o.value) + ":" + (takes_path(o) ? "_files" : " ");
    out += "    '--" + std::string(o.name) + tail + "'\n";
    // The short form is a spec of its own with the same tail, so it takes a value just as the long
    // form does.
    if (o.short_name) out += "    '-" + std::string(1, o.short_name) + tail + "'\n";
  }
  return out;
}

std::string zsh_completion() {
  std::string out =
      "#compdef glinto\n"
      "# zsh completion of glinto, written by 'glinto completion zsh' from its option tables.\n"
      "_glinto() {\n"
      "  local -a commands global\n"
      "  local curcontext=$curcontext state line\n"
      "  commands=(\n";
  // _describe separates name and description at the first unescaped colon, which is why the
  // summary goes through zsh_text.
  for (const auto &c : commands())
    out += "    '" + std::string(c.name) + ":" + zsh_text(c.summary) + "'\n";
  // The first _arguments call completes global options itself, or sets $state to "command" for the
  // first word and to "arguments" for those after it; the case statement then handles that state.
  out += "  )\n  global=(\n" + zsh_specs(global_options()) +
         "  )\n"
         "  _arguments -C $global '1: :->command' '*:: :->arguments' && return\n"
         "  case $state in\n"
         "    command) _describe -t commands 'glinto command' commands ;;\n"
         "    arguments)\n"
         "      case $line[1] in\n";
  // Every command gets a branch, even one without options: its own array is then empty, and the
  // global options and file names are still offered.
  for (const auto &c : commands()) {
    out += "        " + std::string(c.name) + ")\n          local -a own=(\n" + zsh_specs(c.options) +
           "          )\n          _arguments $global $own '*: :_files' ;;\n";
  }
  out +=
      "      esac ;;\n"
      "  esac\n"
      "}\n"
      "_glinto \"$@\"\n";
  return out;
}

// roff text: backslashes escaped, hyphens of options kept as hyphens, no line that roff
// would take for a request.
std::string roff(std::string_view text) {
  std::string out;
  // The text is taken to begin a line, so a leading dot or quote is guarded from the first
  // character on.
  bool line_start = true;
  for (char c : text) {
    // roff reads a line starting with a dot or a quote as a request; the zero-width \& in front
    // prevents that. overview_notes() has such lines, for example the one beginning with 'glinto
    // COMMAND --help'.
    if (line_start && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
    line_start = c == '\n';
  }
  return out;
}

// Each option is a .TP entry: the line after .TP is the tag, with names in bold and the value in
// italics, and the help below it is the indented text. The names' own hyphens are written escaped
// here, while roff() handles those inside the table text.
std::string roff_options(const std::vector<OptionSpec> &options) {
  std::string out;
  for (const auto &o : options) {
    out += ".TP\n\\fB";
    if (o.short_name) out += "\\-" + std::string(1, o.short_name) + "\\fR, \\fB";
    out += "\\-\\-" + roff(o.name) + "\\fR";
    if (!o.value.empty()) out += " \\fI" + roff(o.value) + "\\fR";
    out += "\n" + roff(o.help) + "\n";
  }
  return out;
}

// The fixed parts are written as finished roff with their escapes in place, and only text from the
// tables and the notes passes through roff(); sending the fixed parts through it too would print
// their markup literally. The version is joined in by the compiler, so its macro must be a string
// literal.
std::string man_page() {
  std::string out =
      ".\\\" The manual page of glinto, written by 'glinto man' from its command and option tables.\n"
      ".TH GLINTO 1 \"\" \"glinto " GLINTO_VERSION_STRING
      "\" \"User Commands\"\n"
      ".SH NAME\n"
      "glinto \\- a command\\-line client of the photo service over the glinto library\n"
      ".SH SYNOPSIS\n"
      "\\fBglinto\\fR [\\fIOPTIONS\\fR] \\fICOMMAND\\fR [\\fIARGS\\fR...]\n"
      ".SH DESCRIPTION\n"
      "Searches and shows photos, people and their collections, downloads images through a\n"
      "memory and a disk cache, uploads photos and videos (also in resumable ranges), and calls\n"
      "any service method. Results go to standard output, progress and status lines to standard\n"
      "error; \\fB\\-\\-json\\fR prints a command's result as JSON.\n"
      ".SH COMMANDS\n";
  for (const auto &c : commands()) {
    out += ".SS \"" + roff(c.name) + (c.arguments.empty() ? "" : " " + roff(c.arguments)) + "\"\n" + roff(c.details) +
           "\n";
    // .RS and .RE indent the options beneath their command and must stay paired, or the
    // indentation would carry on into the following sections.
    if (!c.options.empty()) out += ".RS\n" + roff_options(c.options) + ".RE\n";
  }
  out += ".SH OPTIONS OF EVERY COMMAND\n" + roff_options(global_options()) + ".SH ENVIRONMENT\n";
  out += ".TP\n.B GLINTO_CONFIG\nThe settings file, when \\fB\\-\\-config\\fR does not name one.\n";
  for (auto name : setting_names()) {
    out += ".TP\n.B " + environment_name(name) + "\nThe setting \\fB" + roff(name) + "\\fR";
    // Of the settings, "secret" is the one whose option has another name, so its entry names that
    // option.
    out += name == "secret" ? " (the application secret, \\fB\\-\\-app\\-secret\\fR).\n" : ".\n";
  }
  out += ".PP\n" + roff(overview_notes()) +
         ".SH FILES\n"
         ".TP\n.I ~/.config/glinto/config\nThe settings file (glinto config \\-\\-help).\n"
         ".TP\n.I ~/.config/glinto/token\nThe token of \\fBglinto login\\fR, readable only by you.\n"
         ".TP\n.I ~/.cache/glinto/images\nThe disk cache of downloaded images.\n";
  return out;
}

int run_completion(Context &ctx) {
  // Relies on the table entry below, which asks for exactly one argument.
  const std::string &shell = ctx.args.positional()[0];
  if (shell == "bash")
    std::fputs(bash_completion().c_str(), stdout);
  else if (shell == "zsh")
    std::fputs(zsh_completion().c_str(), stdout);
  else
    fail_usage("completion: no completion for '" + shell + "' (bash or zsh)");
  return kExitOk;
}

int run_man(Context &) {
  std::fputs(man_page().c_str(), stdout);
  return kExitOk;
}

}  // namespace

// Plain text without roff markup: man_page escapes it on the way in, so any markup added here
// would appear literally.
std::string overview_notes() {
  return "Settings come from the options, then the environment (GLINTO_API, GLINTO_KEY,\n"
         "GLINTO_SECRET, GLINTO_CA_BUNDLE, ...: GLINTO_ and a setting's name in capitals, '_' for\n"
         "'-'), then the settings file (--config, else GLINTO_CONFIG, else\n"
         "~/.config/glinto/config; see glinto config --help), then the built-in service. Run\n"
         "'glinto COMMAND --help' for a command's own options.\n\n"
         "Exit status: 0 success, 1 the service answered with a failure (whoami: not logged in),\n"
         "2 usage error, 3 network or TLS failure, 130 cancelled by Ctrl-C.\n";
}

// Both commands print from commands(), the full table, so they also describe themselves.
void add_doc_commands(std::vector<Command> &out) {
  out.push_back({"completion",
                 "bash|zsh",
                 "print the shell completion script",
                 "Prints the completion script of the shell, made from glinto's own command and option\n"
                 "tables. 'cmake --install' installs both beside the program; by hand:\n\n"
                 "  source <(glinto completion bash)",
                 {},
                 1,
                 1,
                 run_completion});
  out.push_back({"man",
                 "",
                 "print the manual page (roff)",
                 "Prints glinto's manual page, made from its command and option tables; read it with\n"
                 "'glinto man | man -l -'. 'cmake --install' installs it as glinto(1).",
                 {},
                 0,
                 0,
                 run_man});
}

}  // namespace glinto::cli
