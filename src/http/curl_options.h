// Every libcurl option goes through here so that no refusal goes unnoticed.
//
// A required option is one the request or pool cannot do without: security (protocols,
// TLS verification, CA, proxy and its credentials), the URL, method and body, limits,
// callbacks and their data. Its refusal fails the step, with one log line naming it.
// An optional one only costs performance when refused: logged once per process.
#pragma once

#include <curl/curl.h>

namespace glinto::http {

enum class Need { required, optional };

namespace detail {
// Logs a refusal (optional ones only the first time) and says whether the step may go on.
bool easy_checked(CURLoption option, CURLcode code, Need need) noexcept;
bool multi_checked(CURLMoption option, CURLMcode code, Need need) noexcept;
bool share_checked(CURLSHoption option, long value, CURLSHcode code, Need need) noexcept;
}  // namespace detail

// The options of one easy handle. After a required option is refused the rest are
// skipped: the handle is not used, and one line says why.
class EasyOptions {
 public:
  explicit EasyOptions(CURL *easy) noexcept : easy_(easy) {}

  template <class V>
  void require(CURLoption option, V value) noexcept {
    set(option, value, Need::required);
  }
  template <class V>
  void prefer(CURLoption option, V value) noexcept {
    set(option, value, Need::optional);
  }
  // False once a required option was refused.
  bool ok() const noexcept { return ok_; }

 private:
  template <class V>
  void set(CURLoption option, V value, Need need) noexcept {
    if (ok_) ok_ = detail::easy_checked(option, curl_easy_setopt(easy_, option, value), need);
  }
  CURL *easy_;
  bool ok_ = true;
};

// One multi option; false when a required one was refused.
template <class V>
bool multi_option(CURLM *multi, CURLMoption option, V value, Need need) noexcept {
  return detail::multi_checked(option, curl_multi_setopt(multi, option, value), need);
}

// One share option; false when a required one was refused.
template <class V>
bool share_option(CURLSH *share, CURLSHoption option, V value, Need need) noexcept {
  long shown = 0;
  if constexpr (requires { static_cast<long>(value); }) shown = static_cast<long>(value);
  return detail::share_checked(option, shown, curl_share_setopt(share, option, value), need);
}

}  // namespace glinto::http
