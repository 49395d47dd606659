/*
 * Stores the token record as key-value text and reads it back into the same fields, so both
 * directions must agree on the key names. A missing file is an ordinary result for loading and
 * removing, while other failures to open, read or unlink end in fail_usage with the system's
 * reason.
 */
#include "tokens.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "cli.h"
#include "files.h"

namespace glinto::cli {

std::string token_path() { return config_dir() + "/token"; }

std::optional<TokenRecord> load_token(const std::string &path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    fail_usage("cannot read " + path + ": " + std::strerror(errno));
  }
  std::string text;
  try {
    // Taking the open descriptor lets the check apply to the very file read below, even if the
    // path is replaced meanwhile.
    check_private_file(path, fd, "your token");
    char chunk[4096];
    for (;;) {
      ssize_t n = ::read(fd, chunk, sizeof chunk);
      // A signal handled without SA_RESTART can interrupt the read before data arrives; it is then
      // retried.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail_usage("cannot read " + path + ": " + std::strerror(errno));
      if (n == 0) break;
      text.append(chunk, static_cast<size_t>(n));
    }
  } catch (...) {
    ::close(fd);
    // The descriptor is closed on this path too, then the failure travels on unchanged.
    throw;
  }
  ::close(fd);
  TokenRecord record;
  for (const auto &entry : parse_key_values(text, path)) {
    if (entry.key == "service")
      record.service = entry.value;
    else if (entry.key == "account")
      record.account = entry.value;
    else if (entry.key == "nsid")
      record.nsid = entry.value;
    else if (entry.key == "username")
      record.username = entry.value;
    else if (entry.key == "token")
      record.token = entry.value;
    else if (entry.key == "token_secret")
      record.secret = entry.value;
  }
  // Unknown keys were skipped above and absent ones left empty; only the token and its secret are
  // required here.
  if (record.token.empty() || record.secret.empty())
    fail_usage(path + " holds no token pair; log in again with: glinto login ACCOUNT");
  return record;
}

void save_token(const std::string &path, const TokenRecord &record) {
  write_file_atomically(path,
                        format_key_values({{"service", record.service},
                                           {"account", record.account},
                                           {"nsid", record.nsid},
                                           {"username", record.username},
                                           {"token", record.token},
                                           {"token_secret", record.secret}},
                                          "written by glinto login; keep it private"),
                        0600);
}

bool remove_token(const std::string &path) {
  if (::unlink(path.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  fail_usage("cannot remove " + path + ": " + std::strerror(errno));
}

}  // namespace glinto::cli
