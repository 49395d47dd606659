// A photo pool in a test: requests whose completions are recorded, driven on the test's
// thread until the pool is idle.
#pragma once

#include <glinto/imagecache/memorycache.h>
#include <glinto/http/pool.h>
#include <glinto/http/request.h>

#include <memory>
#include <string>
#include <vector>

#include "support/owned.h"

namespace glinto::test::imagecache {

using Pool = glinto::Owned<&httppool_release>;
using MemoryCache = glinto::Owned<&staticimagecache_release>;

struct Result {
  int id = -1;
  int32_t status = -1, code = -1;
  bool fromCache = false;
  std::string body;
  const cachedata *data = nullptr;  // only compared, never read
};

class Requests {
 public:
  // A GET of url with these hints, added to pool; its completion is recorded under the
  // returned id.
  int add(httppool *pool, const std::string &url, int32_t hints = 0) {
    httprequest *r = httprequest_create(url.c_str());
    if (!r) return -1;
    auto tag = std::make_unique<Tag>(Tag{this, static_cast<int>(tags_.size())});
    httprequest_setcachehints(r, hints);
    httprequest_setprivate(r, tag.get());
    httprequest_setcallback(r, &Requests::completed);
    tags_.push_back(std::move(tag));
    last_ = r;
    if (httppool_add(pool, r) != 0) {
      httprequest_release(r);
      return -1;
    }
    return tags_.back()->id;
  }
  // The request added last; valid until it completes.
  httprequest *last() const { return last_; }
  const std::vector<Result> &results() const { return results_; }
  const Result *of(int id) const {
    for (const Result &r : results_)
      if (r.id == id) return &r;
    return nullptr;
  }

 private:
  struct Tag {
    Requests *owner;
    int id;
  };
  static int32_t completed(httprequest *r) {
    auto *tag = static_cast<Tag *>(httprequest_getprivate(r));
    Result result;
    result.id = tag->id;
    result.status = httprequest_status(r);
    result.code = httprequest_getcode(r);
    result.fromCache = httprequest_fromcache(r) != 0;
    int32_t length = 0;
    if (const char *body = httprequest_getcontent(r, &length)) result.body.assign(body, static_cast<size_t>(length));
    result.data = httprequest_getcacheresponsedata(r);
    tag->owner->results_.push_back(std::move(result));
    return 0;
  }
  std::vector<std::unique_ptr<Tag>> tags_;
  std::vector<Result> results_;
  httprequest *last_ = nullptr;
};

// Steps the pool on this thread until nothing is left in it; false when it never empties.
inline bool drive(httppool *pool) {
  for (int i = 0; i < 10000; i++) {
    if (httppool_empty(pool) == 1) return true;
    httppool_step(pool, -1);
  }
  return httppool_empty(pool) == 1;
}

}  // namespace glinto::test::imagecache
