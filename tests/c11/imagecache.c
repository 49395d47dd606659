/* The image caches' records and the memory cache as a cacher, from plain C11. */
#include <glinto/glinto.h>

#include <stdio.h>
#include <string.h>

#include "check.h"

/* Checks a number-ordered linked list, the create and release pairs of three small record types,
   and a memory cache driven through its cacher function pointers. The three groups run in turn
   from main and share the failures count, which decides the exit status. The done callback leaves
   its trace in calls and lastRetry, and memory_cache reads them right after each lookup, so the
   checks rely on done being called before lookup returns. */
static void lists(void) {
  cacheorderednode a = {30, NULL, NULL}, b = {10, NULL, NULL}, c = {20, NULL, NULL};
  cacheorderedlist list = {0, NULL, NULL};
  cacheorderedlist_insertmru(&list, &a);
  cacheorderedlist_insertmru(&list, &b);
  /* With a (30) and then b (10) placed at the tail, putting c (20) at the head gives 20, 30, 10. */
  cacheorderedlist_insertlru(&list, &c);
  CHECK(list.head == &c && list.tail == &b);
  /* Sorting is ascending, giving 10, 20, 30, and has to rebuild prev as well as next, head and
     tail. */
  cacheorderedlist_sort(&list);
  CHECK(list.head == &b && b.next == &c && c.next == &a && list.tail == &a && a.prev == &c);
  /* Removing a middle node joins its neighbours and clears the node's own links. The nodes are
     locals here, so the list must not free them. */
  cacheorderedlist_remove(&list, &c);
  CHECK(b.next == &a && a.prev == &b && c.next == NULL && c.prev == NULL);
}

static void records(void) {
  cachewaiter *w = cachewaiter_create(NULL, NULL, &failures);
  CHECK(w && w->context == &failures);
  cachewaiter_release(w);
  cachewaiter_release(NULL);
  cachehistoryentry *h = cachehistoryentry_create();
  CHECK(h && h->evictions == 0);
  cachehistoryentry_release(h);
  cachepromotioncallback *p = cachepromotioncallback_create(NULL, NULL, NULL);
  CHECK(p != NULL);
  cachepromotioncallback_release(p);
}

/* lastRetry starts at -1 so that a 0 seen later proves the callback wrote it. */
static int calls, lastRetry = -1;
static void done(httprequest *request, int32_t retry, void *context) {
  (void)request;
  (void)context;
  calls++;
  lastRetry = retry;
}

static void memory_cache(void) {
  staticimagecache *cache = staticimagecache_create(1000, 1, NULL);
  CHECK(cache != NULL);
  cacher *record = staticimagecache_cacher(cache);
  /* The cacher lives at the cache's own address, so it is a view of the cache and is not released
     separately. */
  CHECK(record && record->lookup && record->notify && (void *)record == (void *)cache);
  imagecachestats s = staticimagecache_telemetry(cache);
  CHECK(s.word[IMAGECACHE_STAT_LIMIT] == 1000 && imagecachestats_u64(&s, IMAGECACHE_STAT_BYTES_STORED) == 0);

  /* A POST is never looked up: done at once, no statistics. */
  httprequest *post = httprequest_create("http://127.0.0.1:9/x");
  httprequest_setMethod(post, HTTPREQUEST_METHOD_POST);
  record->lookup(record, post, done, NULL);
  CHECK(calls == 1 && lastRetry == 0 && httprequest_status(post) == HTTPREQUEST_STATUS_CREATED);
  /* A GET misses: a first miss. */
  httprequest *get = httprequest_create("http://127.0.0.1:9/y");
  record->lookup(record, get, done, NULL);
  CHECK(calls == 2 && staticimagecache_telemetry(cache).word[IMAGECACHE_STAT_MISSES_NEW] == 1);
  /* Even without a request the callback must run, taking calls from 2 to 3; done copes because it
     ignores the request. */
  record->lookup(record, NULL, done, NULL);
  CHECK(calls == 3);
  httprequest_release(post);
  httprequest_release(get);
  staticimagecache_release(cache);
  staticimagecache_release(NULL);
  /* The statistics come back by value, so a NULL cache can still give a readable record, with a
     limit of 0. */
  s = staticimagecache_telemetry(NULL);
  CHECK(s.word[IMAGECACHE_STAT_LIMIT] == 0);
  CHECK(staticimagecache_cacher(NULL) == NULL);
}

int main(void) {
  lists();
  records();
  memory_cache();
  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  return failures ? 1 : 0;
}
