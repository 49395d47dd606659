// The user's token pair, kept between commands in the config directory in a file only the
// user can read (mode 0600). It names the REST endpoint it was issued by, so a token of one
// service is never sent to another.
#pragma once

#include <optional>
#include <string>

namespace glinto::cli {

struct TokenRecord {
  std::string service;  // REST endpoint that issued it
  std::string account, nsid, username;
  std::string token, secret;
};

std::string token_path();

// The stored record, or nothing when there is none. A usage failure when the file is
// readable by others or malformed.
std::optional<TokenRecord> load_token(const std::string &path);
void save_token(const std::string &path, const TokenRecord &record);
// True when a file was removed.
bool remove_token(const std::string &path);

}  // namespace glinto::cli
