/* Pools, the looper and a cacher written in plain C11. */
#include <glinto/glinto.h>

#include <stdio.h>
#include <string.h>

#include "check.h"

/* Drives two requests through a pool, one that fails on the network and one answered by a cacher
   written here, first by stepping the pool by hand and then through a looper. The completed
   callback copies each outcome into these variables, because main keeps no pointer to the
   requests. They are read for the second request only after the looper has stopped. */
static int completions;
static int32_t lastStatus = -1;
static int32_t lastCode;

static int32_t completed(httprequest *request) {
  completions++;
  lastStatus = httprequest_status(request);
  lastCode = httprequest_getcode(request);
  return 0;
}

/* A cacher that answers every lookup from one static body. */
typedef struct {
  cacher base; /* first, as the pool expects */
  int lookups;
  int events;
} fixedcacher;

static void fixed_lookup(cacher *self, httprequest *request, cacher_done_fn done, void *context) {
  /* The cast holds only because base is the first member of fixedcacher. */
  fixedcacher *cache = (fixedcacher *)self;
  cache->lookups++;
  cachedata *data = cachedata_create();
  /* This hold lasts until the release after the handover, so the data cannot vanish while it is
     being filled in and attached. */
  nobject_retain(data);
  data->data = Nmem_strdup("cached");
  data->length = 6;
  httprequest_setcacheresponsedata(request, data);
  nobject_release(data);
  /* Reported last: the request must already carry its answer when the pool hears that the lookup
     is over. */
  done(request, 0, context);
}

static void fixed_notify(cacher *self, httprequest *request, int32_t event, const char *bytes, int32_t length) {
  (void)request, (void)event, (void)bytes, (void)length;
  ((fixedcacher *)self)->events++;
}

static httprequest *tracked(const char *url) {
  httprequest *request = httprequest_create(url);
  httprequest_setcallback(request, completed);
  return request;
}

int main(void) {
  httppool *pool = httppool_create();
  CHECK(pool != NULL);
  CHECK(httppool_empty(pool) == 1);
  CHECK(httppool_setmaxrequests(pool, 4) == 0);
  CHECK(httppool_setmaxconnections(pool, 2) == 0);
  CHECK(httppool_setuseragent(pool, "c11") == 0);
  CHECK(strcmp(httppool_getuseragent(pool), "c11") == 0);
  /* -1 is the tag of a request that was never tagged, so it cannot be used to cancel a group. */
  CHECK(httppool_canceltag(pool, -1) == -1);

  /* Nobody listens on port 1: the transfer fails with status 8. */
  CHECK(httppool_add(pool, tracked("http://127.0.0.1:1/")) == 0);
  CHECK(httppool_empty(pool) == 0);
  /* The limit of 100 steps lets a lost completion fail the check below instead of hanging the
     test. */
  for (int i = 0; i < 100 && completions == 0; i++) httppool_step(pool, -1);
  CHECK(completions == 1 && lastStatus == HTTPREQUEST_STATUS_FAILED && lastCode == -1);

  fd_set readSet, writeSet, exceptSet;
  /* The sets must be cleared before the pool adds its descriptors to them. */
  FD_ZERO(&readSet);
  FD_ZERO(&writeSet);
  FD_ZERO(&exceptSet);
  int32_t highest = 0;
  CHECK(httppool_fdset(pool, &readSet, &writeSet, &exceptSet, &highest) == 0);

  /* A hit never reaches the network. */
  fixedcacher cache = {{fixed_lookup, fixed_notify}, 0, 0};
  /* The pool gets a pointer to a local variable, so cache has to stay in scope until the pool is
     released. */
  CHECK(httppool_setcacher(pool, &cache.base) == 0);
  CHECK(httppool_insert(pool, tracked("http://127.0.0.1:1/photo.jpg"), 1) == 0);

  httppoollooper *looper = httppoollooper_create();
  CHECK(looper != NULL);
  CHECK(httppoollooper_addPool(looper, pool) == 0);
  CHECK(httppoollooper_start(looper) == 0);
  CHECK(httppoollooper_running(looper) == 1);
  /* A soft stop lets the queued request finish first, which is why its completion can be checked
     straight afterwards. */
  CHECK(httppoollooper_softstop(looper) == 0);
  CHECK(httppoollooper_running(looper) == 0);
  /* The address is on the same dead port as before, so code 200 can only come from the cacher. */
  CHECK(completions == 2 && lastStatus == HTTPREQUEST_STATUS_SUCCEEDED && lastCode == 200);
  CHECK(cache.lookups == 1 && cache.events == 0);

  /* The looper refers to the pool, so it is released first. */
  CHECK(httppoollooper_release(looper) == 0);
  CHECK(httppool_release(pool) == 0);
  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  return failures ? 1 : 0;
}
