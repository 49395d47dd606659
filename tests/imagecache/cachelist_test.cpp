// Recency lists, the two-list trim, waiters and the key history, on the index that both
// image caches are built from.
#include <gtest/gtest.h>

#include <glinto/support/memory.h>
#include <glinto/imagecache/cachelist.h>
#include <glinto/http/request.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "imagecache/cache_index.h"

namespace {

using glinto::imagecache::CacheEntry;
using glinto::imagecache::CacheHooks;
using glinto::imagecache::CacheIndex;

// Checks the linked recency lists first, then CacheIndex on top of them: which entries a trim
// evicts and in what order, how waiters on a download are served, and how misses are counted.
// TestCache owns an index and supplies its destroy hook, which logs the entry's name in freed, so
// eviction order can be compared as a list of names. stamps reads a list from the head and again
// from the tail, so links that disagree show up.
std::vector<uint32_t> stamps(const cacheorderedlist &list) {
  std::vector<uint32_t> forward, backward;
  for (cacheorderednode *n = list.head; n; n = n->next) forward.push_back(n->stamp);
  for (cacheorderednode *n = list.tail; n; n = n->prev) backward.insert(backward.begin(), n->stamp);
  EXPECT_EQ(forward, backward) << "prev and next disagree";
  return forward;
}

TEST(CacheOrderedList, InsertRemoveSort) {
  cacheorderednode nodes[3] = {{1, nullptr, nullptr}, {2, nullptr, nullptr}, {3, nullptr, nullptr}};
  cacheorderedlist mru{}, lru{};
  for (auto &n : nodes) cacheorderedlist_insertmru(&mru, &n);
  EXPECT_EQ(stamps(mru), (std::vector<uint32_t>{1, 2, 3}));

  // The same nodes go into lru. A node has one pair of links, so mru must not be walked after
  // this.
  for (auto &n : nodes) cacheorderedlist_insertlru(&lru, &n);
  EXPECT_EQ(stamps(lru), (std::vector<uint32_t>{3, 2, 1}));

  cacheorderedlist_remove(&lru, &nodes[1]);  // the middle: ends stay
  EXPECT_EQ(stamps(lru), (std::vector<uint32_t>{3, 1}));
  EXPECT_EQ(nodes[1].prev, nullptr);
  EXPECT_EQ(nodes[1].next, nullptr);
  cacheorderedlist_remove(&lru, &nodes[2]);
  cacheorderedlist_remove(&lru, &nodes[0]);
  EXPECT_EQ(lru.head, nullptr);
  EXPECT_EQ(lru.tail, nullptr);

  // Read as signed, 0xFFFFFFF0 would be -16 and sort to the front; as unsigned it belongs last.
  cacheorderednode unsorted[4] = {
      {30, nullptr, nullptr}, {10, nullptr, nullptr}, {0xFFFFFFF0u, nullptr, nullptr}, {20, nullptr, nullptr}};
  cacheorderedlist list{};
  cacheorderedlist_sort(&list);  // empty: nothing happens
  EXPECT_EQ(list.head, nullptr);
  for (auto &n : unsorted) cacheorderedlist_insertmru(&list, &n);
  cacheorderedlist_sort(&list);
  EXPECT_EQ(stamps(list), (std::vector<uint32_t>{10, 20, 30, 0xFFFFFFF0u}));  // compared unsigned
}

// A minimal cache over the index: entries of a given size, named by key.
class TestCache {
 public:
  explicit TestCache(uint32_t limit, bool history = true) {
    CacheHooks hooks;
    hooks.destroy = [](void *owner, CacheEntry *entry) noexcept {
      auto *self = static_cast<TestCache *>(owner);
      // The name is taken before the entry is released and deleted. names stands in when the entry
      // no longer has its key.
      self->freed.push_back(entry->key ? entry->key : self->names.at(entry));
      glinto::imagecache::release_entry_common(entry);
      std::unique_ptr<CacheEntry> owned(entry);
    };
    hooks.owner = this;
    EXPECT_TRUE(index.init(history, limit, hooks));
  }
  // Runs before the members are destroyed, so the hook can still use names and freed for entries
  // the index lets go here.
  ~TestCache() { index.release(); }

  // Ownership leaves the unique_ptr at the end and the destroy hook deletes the entry later, so
  // the returned pointer is good only until eviction. names is simply overwritten when a new entry
  // reuses an old address.
  CacheEntry *add(const std::string &key, uint32_t size, int32_t hints) {
    auto entry = std::make_unique<CacheEntry>();
    entry->key = Nmem_strdup(key.c_str());
    entry->size = size;
    entry->hints = hints;
    entry->node.stamp = glinto::imagecache::stamp_now();
    EXPECT_TRUE(index.insert(entry.get()));
    index.touch(entry.get());
    index.add_stored(size);
    names[entry.get()] = key;
    return entry.release();
  }

  CacheIndex index;
  std::map<CacheEntry *, std::string> names;
  std::vector<std::string> freed;  // in the order the entries went
};

// Turns go A, B, B, B and then A again, oldest entry first. At 1000 bytes each the size falls from
// 8000 to 4000 in four evictions; that is still above 3500, so a fifth is needed and takes a2.
TEST(CacheIndexTrim, EvictsFromBothListsAOneInFour) {
  TestCache cache(9000);
  for (const char *key : {"a1", "a2", "a3", "a4"}) cache.add(key, 1000, 0);
  for (const char *key : {"b1", "b2", "b3", "b4"}) cache.add(key, 1000, CACHEHINT_EVICT_FIRST);
  cache.index.set_limit(3500);  // 8000 bytes: five evictions bring it below
  cache.index.trim();
  EXPECT_EQ(cache.freed, (std::vector<std::string>{"a1", "b1", "b2", "b3", "a2"}));
  const imagecachestats &s = cache.index.stats;
  EXPECT_EQ(s.word[IMAGECACHE_STAT_SIZE], 3000u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_EVICTIONS], 5u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_EVICTIONS_HINT1], 3u);
  EXPECT_EQ(imagecachestats_u64(&s, IMAGECACHE_STAT_BYTES_EVICTED), 5000u);
  EXPECT_EQ(imagecachestats_u64(&s, IMAGECACHE_STAT_BYTES_EVICTED_HINT1), 3000u);
  EXPECT_EQ(cache.index.find("a1"), nullptr);
  EXPECT_NE(cache.index.find("a3"), nullptr);

  // A size equal to the limit counts as full; once B has no candidate left, A gives up
  // every eviction.
  cache.freed.clear();
  // The turns start with A again: a3 leaves 2000 and b4 leaves 1000, which equals the limit, so a4
  // goes as well.
  cache.index.set_limit(1000);
  cache.index.trim();
  EXPECT_EQ(cache.freed, (std::vector<std::string>{"a3", "b4", "a4"}));
}

TEST(CacheIndexTrim, DownloadingEntriesStay) {
  TestCache cache(10000);
  CacheEntry *oldest = cache.add("old", 4000, 0);
  cache.add("idle", 1000, 0);
  httprequest *downloader = httprequest_create("http://127.0.0.1:1/x");
  // From here the entry has a downloader and trim must pass it over, though it is the oldest. Only
  // idle's 1000 of the 5000 bytes can go.
  ASSERT_TRUE(cache.index.begin_download(oldest, downloader));
  cache.index.set_limit(0);
  cache.index.trim();  // stops with the size still at the limit: nothing else to evict
  EXPECT_EQ(cache.freed, (std::vector<std::string>{"idle"}));
  EXPECT_EQ(cache.index.size(), 4000u);
  cache.index.finish_download(oldest, nullptr);
  cache.index.trim();
  EXPECT_EQ(cache.freed, (std::vector<std::string>{"idle", "old"}));
  httprequest_release(downloader);
}

TEST(CacheIndexTrim, HitsMoveEntriesBetweenLists) {
  TestCache cache(10000);
  // Starts with two hints to show them part ways: the next hit lacks NO_STORE, which is dropped,
  // but has EVICT_FIRST, which stays.
  CacheEntry *b = cache.add("b", 10, CACHEHINT_EVICT_FIRST | CACHEHINT_NO_STORE);
  cache.add("a", 10, 0);
  EXPECT_EQ(cache.index.listB.head, &b->node);
  cache.index.hit(b, CACHEHINT_EVICT_FIRST);  // bit 1 stays while every request has it
  EXPECT_EQ(b->hints, CACHEHINT_EVICT_FIRST);
  EXPECT_EQ(cache.index.listB.head, &b->node);
  cache.index.hit(b, 0);
  EXPECT_EQ(cache.index.listB.head, nullptr);
  // The hit that cleared the hint also made b the most recent in A, behind a.
  EXPECT_EQ(cache.index.listA.tail, &b->node);
}

struct DoneLog {
  std::vector<std::pair<int, int32_t>> calls;  // (waiter, retry)
  std::vector<cachedata *> data;
};

struct DoneTag {
  DoneLog *log;
  int id;
};

void record_done(httprequest *request, int32_t retry, void *context) {
  auto *tag = static_cast<DoneTag *>(context);
  tag->log->calls.emplace_back(tag->id, retry);
  tag->log->data.push_back(httprequest_getcacheresponsedata(request));
}

TEST(CacheIndexWaiters, ServedLastFirstWithOneData) {
  for (bool success : {true, false}) {
    TestCache cache(10000);
    CacheEntry *entry = cache.add("img", 0, 0);
    httprequest *downloader = httprequest_create("http://127.0.0.1:1/img");
    ASSERT_TRUE(cache.index.begin_download(entry, downloader));
    DoneLog log;
    DoneTag tags[3] = {{&log, 0}, {&log, 1}, {&log, 2}};
    httprequest *waiters[3];
    for (int i = 0; i < 3; i++) {
      waiters[i] = httprequest_create("http://127.0.0.1:1/img");
      cache.index.join(entry, waiters[i], record_done, &tags[i]);
    }
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(cache.index.stats.word[IMAGECACHE_STAT_JOINED], 3u);
    EXPECT_EQ(cache.index.stats.word[IMAGECACHE_STAT_HITS], 3u);

    // The test's own reference keeps data alive past finish_download, so the pointers logged by
    // the callbacks can be compared with it.
    cachedata *data = static_cast<cachedata *>(nobject_retain(cachedata_create()));
    // Null stands for a failed download: the waiters get retry 1 and no data, and their status
    // stays CREATED.
    cache.index.finish_download(entry, success ? data : nullptr);
    EXPECT_FALSE(entry->downloading());
    EXPECT_EQ(entry->downloader, nullptr);
    int32_t retry = success ? 0 : 1;
    EXPECT_EQ(log.calls, (std::vector<std::pair<int, int32_t>>{{2, retry}, {1, retry}, {0, retry}}));
    for (cachedata *seen : log.data) EXPECT_EQ(seen, success ? data : nullptr);
    for (httprequest *w : waiters) {
      EXPECT_EQ(httprequest_status(w), success ? HTTPREQUEST_STATUS_SUCCEEDED : HTTPREQUEST_STATUS_CREATED);
      httprequest_release(w);
    }
    nobject_release(data);
    httprequest_release(downloader);
  }
}

TEST(CacheIndexHistory, MissesOfEvictedKeysCountApart) {
  // k is missed, stored, evicted and missed again; with other that gives two first misses and one
  // of an evicted key, while the history holds both keys.
  TestCache cache(10000);
  cache.index.count_miss("k");
  cache.add("k", 100, 0);
  cache.index.set_limit(0);
  cache.index.trim();
  cache.index.count_miss("k");
  cache.index.count_miss("other");
  cache.index.refresh_counts();
  const imagecachestats &s = cache.index.stats;
  EXPECT_EQ(s.word[IMAGECACHE_STAT_MISSES_NEW], 2u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_MISSES_EVICTED], 1u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_HISTORY], 2u);
  EXPECT_EQ(s.word[IMAGECACHE_STAT_ENTRIES], 0u);

  TestCache forgetful(0, false);  // without a history every miss is a first one
  forgetful.add("k", 100, 0);
  // The limit of 0 evicts k here, so the next miss would count as one of an evicted key if a
  // history were kept.
  forgetful.index.trim();
  forgetful.index.count_miss("k");
  EXPECT_EQ(forgetful.index.stats.word[IMAGECACHE_STAT_MISSES_NEW], 1u);
  EXPECT_EQ(forgetful.index.stats.word[IMAGECACHE_STAT_MISSES_EVICTED], 0u);
}

}  // namespace
