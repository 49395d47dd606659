// The reference the engine is held against: a plain libcurl multi loop on the calling
// thread, a new easy handle per request as a plain loop has it, its multi handle (and so
// its connections) kept from run to run as the engine's pool keeps its own.
#pragma once

#include <curl/curl.h>

#include <string>

namespace glinto::bench {

class CurlLoop {
 public:
  // minimal: only what a GET needs (URL, CA, sink, no signals). Otherwise also the
  // options the engine's requests carry, so the same request goes on the wire.
  CurlLoop(std::string url, std::string ca, int concurrency, bool minimal)
      : url_(std::move(url)), ca_(std::move(ca)), concurrency_(concurrency), minimal_(minimal) {
    share_ = curl_share_init();
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(concurrency));
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(concurrency));
    curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, keep_alive(concurrency));
    curl_multi_setopt(multi_, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_NOTHING));
  }
  ~CurlLoop() {
    curl_multi_cleanup(multi_);
    curl_share_cleanup(share_);
  }
  CurlLoop(const CurlLoop &) = delete;
  CurlLoop &operator=(const CurlLoop &) = delete;

  // libcurl closes a returned connection whenever its cache holds more than the
  // keep-alive size, so a cache smaller than the connection limit makes it reconnect.
  static long keep_alive(int concurrency) { return concurrency > 30 ? concurrency : 30; }

  // `total` GETs, `concurrency` in flight; the number that failed.
  int run(int total) {
    int issued = 0, done = 0, inFlight = 0, failures = 0;
    while (done < total) {
      while (inFlight < concurrency_ && issued < total) {
        curl_multi_add_handle(multi_, make());
        issued++;
        inFlight++;
      }
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg *m = curl_multi_info_read(multi_, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        CURL *easy = m->easy_handle;
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        if (m->data.result != CURLE_OK || code != 200) failures++;
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        done++;
        inFlight--;
      }
      if (done < total && (inFlight == concurrency_ || issued == total))
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    return failures;
  }

 private:
  static size_t discard(char *, size_t size, size_t count, void *) { return size * count; }
  static int no_progress(void *, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return 0; }
  static CURLcode no_tls_change(CURL *, void *, void *) { return CURLE_OK; }

  CURL *make() {
    CURL *easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_CAINFO, ca_.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    if (minimal_) return easy;
    // What the engine's requests set besides the URL, the CA and the sink.
    curl_easy_setopt(easy, CURLOPT_SHARE, share_);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, no_progress);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "deflate;q=1.0, gzip;q=0.7, identity;q=0.5");
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, no_tls_change);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1024L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 15L);
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    return easy;
  }

  std::string url_, ca_;
  int concurrency_;
  bool minimal_;
  CURLSH *share_ = nullptr;
  CURLM *multi_ = nullptr;
};

}  // namespace glinto::bench
