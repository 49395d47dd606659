// The local photo service (tools/photoservice/serve.py) as an RAII fixture: HTTPS with its own
// test CA in a temporary directory, stopped with its process group when destroyed (and when the
// test dies, through --watch-stdin).
//
//   glinto::test::PhotoService service;
//   GLINTO_REQUIRE_SERVER(service);
//   glintoEnv_setApiEndpoint(env, service.url("rest").c_str());
//   httpsettings_set_cabundle(service.ca_file().c_str());
//   ...
//   auto log = service.requests(since, "/services/rest/");  // what arrived, as the service saw it
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/servers.h"

namespace glinto::test {

class PhotoService : public ServerFixture {
 public:
  // The credentials of the service's config.json.
  struct Consumer {
    std::string name, key, secret;
  };
  struct User {
    std::string nsid, username, account, password, token, token_secret;
  };

  PhotoService();
  ~PhotoService();
  PhotoService(const PhotoService &) = delete;
  PhotoService &operator=(const PhotoService &) = delete;

  // A URL of the ready line's "urls" (HTTPS): "rest", "upload", "auto_upload",
  // "resumable_upload", "static", "base", "control"; empty when unknown.
  std::string url(std::string_view name) const;
  // host:port of the login host and of the secure host, for the login chain.
  std::string login_host() const { return url("login_host"); }
  std::string secure_host() const { return url("secure_host"); }
  // The CA that signed the service's certificate (127.0.0.1 and localhost).
  const std::string &ca_file() const { return ca_file_; }
  // Plain HTTP, where the control endpoints are reached.
  uint16_t http_port() const { return http_port_; }
  uint16_t https_port() const { return https_port_; }

  const std::vector<Consumer> &consumers() const { return consumers_; }
  const std::vector<User> &users() const { return users_; }
  // The first consumer ("glinto-tests") and the user of that username (the first when empty).
  const Consumer &consumer() const;
  const User &user(std::string_view username = {}) const;

  // Log entries with a sequence number above since, whose path starts with path_prefix (all
  // when empty): a JSON array of objects with "seq", "method", "path", "query", "params"
  // ([[name, value], ...] in arrival order, passwords redacted), "headers", "status",
  // "consumer", "user", ... Null when the log cannot be fetched.
  JsonPtr requests(int64_t since = 0, std::string_view path_prefix = {}) const;
  // The sequence number of the latest logged request, or -1.
  int64_t last_seq() const;
  // Clears the log, armed faults, seen nonces and uploads.
  bool reset() const;
  // Arms a fault (tools/photoservice/faults.py) from its JSON description, e.g.
  // {"kind": "status", "status": 200, "body": "...", "path": "/config/pwtoken_get"}.
  bool arm_fault(const json_t *spec) const;
  std::string server_output() const;

 private:
  void start();
  HttpReply control(std::string_view method, const std::string &target, std::string_view body = {}) const;
  TempDir dir_{"glinto-photoservice"};
  Subprocess process_;
  JsonPtr urls_;
  std::string ca_file_;
  uint16_t http_port_ = 0, https_port_ = 0;
  std::vector<Consumer> consumers_;
  std::vector<User> users_;
};

}  // namespace glinto::test
