/*
 * Turns the result code of a libcurl set-option call into a go-on or stop answer, and writes the
 * log line for a refusal. The templates in the header make the libcurl call and pass its code to
 * the checker for easy, multi or share handles. Each checker returns early on success, otherwise
 * decides whether to log, then answers from the need alone. The only state is one table of flags
 * per checker, kept for the life of the process and shared by all threads.
 */
#include "http/curl_options.h"

#include <atomic>
#include <cstddef>

#include "http/pool.h"
#include "http/request.h"
#include "support/log.h"

namespace glinto::http::detail {
namespace {

// Option numbers are a type base (a multiple of 10000) plus a small index.
constexpr size_t kSlots = 1000;

// True only for the first refusal of an optional option in the process: a refusal
// repeats at every request, its line need not.
bool first_time(std::atomic<bool> (&seen)[kSlots], size_t slot) noexcept {
  // A slot outside the table has no flag to remember it, so such a refusal is logged every time
  // rather than indexing past the end.
  if (slot >= kSlots) return true;
  // The exchange reads and sets in one step, so of several threads refused at once just one sees
  // false and logs. Relaxed order is enough because the flag guards no other data.
  return !seen[slot].exchange(true, std::memory_order_relaxed);
}

// libcurl offers no lookup by id for multi options as it does for easy ones, so the names are kept
// by hand. An option without a case gives null and is logged by number.
const char *multi_name(CURLMoption option) noexcept {
  switch (option) {
    case CURLMOPT_SOCKETFUNCTION:
      return "SOCKETFUNCTION";
    case CURLMOPT_SOCKETDATA:
      return "SOCKETDATA";
    case CURLMOPT_PIPELINING:
      return "PIPELINING";
    case CURLMOPT_TIMERFUNCTION:
      return "TIMERFUNCTION";
    case CURLMOPT_TIMERDATA:
      return "TIMERDATA";
    case CURLMOPT_MAXCONNECTS:
      return "MAXCONNECTS";
    case CURLMOPT_MAX_HOST_CONNECTIONS:
      return "MAX_HOST_CONNECTIONS";
    case CURLMOPT_MAX_TOTAL_CONNECTIONS:
      return "MAX_TOTAL_CONNECTIONS";
    case CURLMOPT_CONTENT_LENGTH_PENALTY_SIZE:
      return "CONTENT_LENGTH_PENALTY_SIZE";
    case CURLMOPT_CHUNK_LENGTH_PENALTY_SIZE:
      return "CHUNK_LENGTH_PENALTY_SIZE";
    default:
      return nullptr;
  }
}

const char *share_name(CURLSHoption option) noexcept {
  switch (option) {
    case CURLSHOPT_SHARE:
      return "SHARE";
    case CURLSHOPT_UNSHARE:
      return "UNSHARE";
    case CURLSHOPT_LOCKFUNC:
      return "LOCKFUNC";
    case CURLSHOPT_UNLOCKFUNC:
      return "UNLOCKFUNC";
    case CURLSHOPT_USERDATA:
      return "USERDATA";
    default:
      return nullptr;
  }
}

const char *outcome(Need need) noexcept { return need == Need::required ? "required" : "optional, carrying on"; }

}  // namespace

bool easy_checked(CURLoption option, CURLcode code, Need need) noexcept {
  if (code == CURLE_OK) return true;
  static std::atomic<bool> seen[kSlots];
  // A required refusal skips the table, so it is logged each time and uses up no flag. The
  // remainder drops the type base: CURLOPT_URL, 10002, takes slot 2.
  if (need == Need::required || first_time(seen, static_cast<size_t>(option % 10000))) {
    const curl_easyoption *known = curl_easy_option_by_id(option);
    if (known)
      glinto::log_error(kLogTag, "libcurl refused option CURLOPT_%s (%s): %s", known->name, outcome(need),
                        curl_easy_strerror(code));
    else
      glinto::log_error(kLogTag, "libcurl refused option %d (%s): %s", static_cast<int>(option), outcome(need),
                        curl_easy_strerror(code));
  }
  // An optional refusal still answers true. EasyOptions keeps this answer, so false here makes it
  // skip every later option.
  return need == Need::optional;
}

bool multi_checked(CURLMoption option, CURLMcode code, Need need) noexcept {
  if (code == CURLM_OK) return true;
  // Separate from the easy table because the small indexes overlap between the two families.
  static std::atomic<bool> seen[kSlots];
  if (need == Need::required || first_time(seen, static_cast<size_t>(option % 10000))) {
    if (const char *name = multi_name(option))
      glinto::log_error(kPoolLogTag, "libcurl refused option CURLMOPT_%s (%s): %s", name, outcome(need),
                        curl_multi_strerror(code));
    else
      glinto::log_error(kPoolLogTag, "libcurl refused multi option %d (%s): %s", static_cast<int>(option),
                        outcome(need), curl_multi_strerror(code));
  }
  return need == Need::optional;
}

// The value serves the log and the slot only; share_option passes 0 for callbacks and pointers,
// which do not convert to long.
bool share_checked(CURLSHoption option, long value, CURLSHcode code, Need need) noexcept {
  if (code == CURLSHE_OK) return true;
  static std::atomic<bool> seen[kSlots];
  // CURLSHOPT_SHARE is one option per kind of data shared.
  size_t slot = static_cast<size_t>(option) * 16 + (option == CURLSHOPT_SHARE ? static_cast<size_t>(value) % 16 : 0);
  // With CURLSHOPT_SHARE being 1, sharing DNS data (3) takes slot 19 and TLS sessions (4) slot 20,
  // so one refusal does not silence the other.
  if (need == Need::required || first_time(seen, slot)) {
    const char *name = share_name(option);
    glinto::log_error(kPoolLogTag, "libcurl refused option CURLSHOPT_%s (%ld) (%s): %s", name ? name : "?", value,
                      outcome(need), curl_share_strerror(code));
  }
  return need == Need::optional;
}

}  // namespace glinto::http::detail
