// What the network scenarios share: the local photo service (started once per program),
// environments pointed at it, and a user callback that records what it saw without
// allocating, since it runs while allocations fail.
#pragma once

#include <glinto/glinto.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "common/photoservice.h"

namespace glinto::alloc {

// Null when the service did not start (its error is in service_error()).
const glinto::test::PhotoService *service();
std::string service_error();

// A photo of the service's dataset (an image URL at the static host) and its bytes.
const std::string &photo_url();
const std::string &photo_bytes();

// Every endpoint and both login hosts at the service; the test consumer's key and secret,
// and the first user's token when token is set. False when a setter failed (under the
// walk): the environment then holds less than the run means to test.
bool point_at(glintoEnv *env, bool token);
// A new environment so pointed, started; null when any of that failed (nothing is left).
// A start that fails says so: its queued requests would complete only when it is released.
glintoEnv *started_env(bool token) noexcept;

uint64_t fnv1a(const void *bytes, size_t length) noexcept;

struct Seen {
  std::atomic<int> calls{0};
  std::atomic<int> status{-1}, code{-1};
  std::atomic<bool> json{false}, fromCache{false};
  std::atomic<int64_t> length{-1};
  std::atomic<uint64_t> hash{0};
  // Set by a callback that reads more (a parse, a text in the body).
  std::atomic<int64_t> detail{-1};
  std::atomic<int64_t> blocks{-1};

  void reset() noexcept;
  static int32_t callback(glintoEnv *env, httprequest *request, json_t *json, void *userData) noexcept;
  // Records the request into this; the part every callback does.
  void record(httprequest *request, json_t *json) noexcept;
};

// Waits until calls reaches n; false after timeout.
bool wait_calls(const Seen &seen, int n, std::chrono::milliseconds timeout = std::chrono::seconds(20)) noexcept;

// Whether the body holds text (the body need not be NUL-terminated).
bool body_has(httprequest *request, const char *text) noexcept;

}  // namespace glinto::alloc
