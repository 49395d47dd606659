// One run against the photo service: an environment configured from the settings, driven
// on the calling thread (no looper thread: callbacks, progress and Ctrl-C handling all
// happen in one place), the outcome of each request, and what a failed one means.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glinto/glinto.h>

#include "config.h"
#include "support/owned.h"
#include "tokens.h"

namespace glinto::cli {

struct Telemetry {
  bool present = false;
  uint32_t total_ms = 0, queue_ms = 0, dns_ms = 0, connect_ms = 0, tls_ms = 0, first_byte_ms = 0;
  uint32_t upload_speed = 0, download_speed = 0, upload_bytes = 0, download_bytes = 0;
};

// Everything a request left behind, copied in its completion callback.
struct Outcome {
  int32_t status = -1;
  int32_t code = -1;
  bool from_cache = false;
  OwnedJson json;    // the decoded reply (API calls)
  std::string body;  // the raw body
  std::string url;
  int32_t failure = HTTPREQUEST_FAILURE_NONE;  // why it failed, and the library's words for it
  std::string failure_text;
  std::vector<std::string> headers;  // when the request collected them
  Telemetry telemetry;
};

// Hand &pending and Pending::complete to a request builder as its user data and callback.
struct Pending {
  bool done = false;
  Outcome outcome;
  static int32_t complete(glintoEnv *env, httprequest *request, json_t *json, void *userData) noexcept;
};

class Session {
 public:
  Session(const Settings &settings, const std::optional<TokenRecord> &token);
  ~Session();
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;

  glintoEnv *env() const { return env_; }

  // Drives the environment until the request completes. On Ctrl-C the request is
  // cancelled and runs to its (cancelled) completion. tick runs between steps while the
  // request is still in flight, with the request (for its progress counters).
  void wait(Pending &pending, httprequest *request, const std::function<void(httprequest *)> &tick = {});

  // A usage failure when a builder refused to start a request (null).
  static httprequest *started(httprequest *request, std::string_view what);

  // Failures of the transfer itself: cancelled, no answer (network, TLS), unreadable upload.
  void check_transfer(const Outcome &outcome) const;
  // check_transfer, then the service's verdict: HTTP 200 with "stat" "ok", or a failure
  // line with the service's message and code.
  void check_reply(const Outcome &outcome) const;

  // Drives the environment until done() holds, or until Ctrl-C (then a cancellation
  // failure; releasing the session cancels what is left).
  void drive(const std::function<bool()> &done);
  // The failure line of a transfer that failed, by its failure kind: TLS or network
  // (exit 3), a local file (2), cancelled (130). The url variant reports the latest
  // failure that wait() or note_failure() saw.
  [[noreturn]] void fail_transfer(const Outcome &outcome) const;
  [[noreturn]] void fail_transfer(const std::string &url) const;
  // Records a request's failure for fail_transfer(url) (requests not awaited by wait()).
  void note_failure(int32_t kind, std::string text);

  // The text of the latest failure that wait() saw (empty when it succeeded), cleared by
  // wait() and drive().
  std::string last_transfer_error() const;

 private:
  glintoEnv *env_ = nullptr;
  int32_t last_failure_ = HTTPREQUEST_FAILURE_NONE;
  std::string last_failure_text_;
};

// "host:port" part of a URL, for messages.
std::string origin_of(const std::string &url);

}  // namespace glinto::cli
