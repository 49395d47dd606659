/*
 * Supplies commands with the token and the session, each made at first use and then kept. The
 * session is built from the settings and the token, and the token is accepted only for the
 * configured endpoint, so the settings must be final before either is first asked for.
 */
#include <glinto/glinto.h>

#include "cli.h"
#include "commands.h"

namespace glinto::cli {

const std::vector<OptionSpec> &page_options() {
  static const std::vector<OptionSpec> options = {
      {"page", 0, "N", "page of the list (default 1)"},
      {"per-page", 0, "N", "entries per page (default 20, at most 500)"},
      {"json", 0, "", "print the service's reply as JSON instead of a table"},
  };
  return options;
}

std::string Context::api_endpoint() const {
  return settings.api.empty() ? std::string(GLINTO_DEFAULT_API_ENDPOINT) : settings.api;
}

const std::optional<TokenRecord> &Context::token() {
  if (!token_loaded_) {
    // Set before loading, so that a missing token, or one for another endpoint, is remembered as
    // none and the file is not read again.
    token_loaded_ = true;
    auto record = load_token(token_path());
    if (record && record->service == api_endpoint()) token_ = std::move(record);
  }
  return token_;
}

const TokenRecord &Context::require_login() {
  const auto &record = token();
  if (!record)
    fail_usage(std::string(args.command()) + ": not logged in to " + api_endpoint() +
               "; log in first with: glinto login ACCOUNT");
  return *record;
}

Session &Context::session() {
  if (!session_) session_ = std::make_unique<Session>(settings, token());
  return *session_;
}

void Context::refuse_credential(const std::string &text, const std::string &what) {
  // Unset credentials are empty and would otherwise match an empty text.
  if (text.empty()) return;
  bool secret = text == settings.secret;
  if (const auto &record = token()) secret |= text == record->token || text == record->secret;
  if (secret)
    fail_usage(std::string(args.command()) + ": " + what +
               " is one of your credentials; they are never sent as a parameter (the application secret is "
               "--app-secret, a photo's secret --photo-secret)");
}

int32_t Context::page() const { return static_cast<int32_t>(args.integer("page", 1, 1, 1000000)); }

int32_t Context::per_page(int32_t fallback) const {
  return static_cast<int32_t>(args.integer("per-page", fallback, 1, 500));
}

}  // namespace glinto::cli
