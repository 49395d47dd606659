// The subcommands: their table entries and what each run receives.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config.h"
#include "options.h"
#include "session.h"
#include "tokens.h"

namespace glinto::cli {

class Context {
 public:
  Context(Args args, Settings settings) : args(std::move(args)), settings(std::move(settings)) {}

  Args args;
  Settings settings;

  // The stored token when it belongs to the configured REST endpoint.
  const std::optional<TokenRecord> &token();
  // The token, or a usage failure telling the user to log in.
  const TokenRecord &require_login();
  // The session, created at first use with the settings and the token.
  Session &session();
  // The REST endpoint in use (configured or built in).
  std::string api_endpoint() const;

  // A usage failure when text is one of the credentials (the application secret, the
  // token or its secret): they travel only inside the signature, never as a parameter.
  void refuse_credential(const std::string &text, const std::string &what);

  // Page options shared by list commands.
  int32_t page() const;
  int32_t per_page(int32_t fallback = 20) const;

 private:
  bool token_loaded_ = false;
  std::optional<TokenRecord> token_;
  std::unique_ptr<Session> session_;
};

struct Command {
  std::string_view name;
  std::string_view arguments;  // synopsis after the name
  std::string_view summary;    // one line for the command list
  std::string_view details;    // paragraph of the command's help
  std::vector<OptionSpec> options;
  size_t min_args, max_args;
  int (*run)(Context &);
};

// Each family's commands, gathered by main.
void add_call_commands(std::vector<Command> &out);
void add_browse_commands(std::vector<Command> &out);
void add_download_commands(std::vector<Command> &out);
void add_upload_commands(std::vector<Command> &out);
void add_account_commands(std::vector<Command> &out);
// completion and man: what they print comes from the tables of every command.
void add_doc_commands(std::vector<Command> &out);

// Every command, in the order of the overview.
const std::vector<Command> &commands();
// The overview's closing notes: settings, their environment variables, exit statuses.
std::string overview_notes();

// The page options of list commands.
const std::vector<OptionSpec> &page_options();

}  // namespace glinto::cli
