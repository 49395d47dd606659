/* A plain C11 consumer of the request API: configuration, cache answers, completion. */
#include <glinto/glinto.h>

#include <stdio.h>
#include <string.h>

#include "check.h"

/* Configures a request without running it, then answers another one straight from cached data. In
   both cases the callback runs by the time the request has been released, and completions counts
   those calls. The count carries over from one function to the next, so configuration must run
   before cache_answer. */
static int completions;
static int32_t on_complete(httprequest *request) {
  completions++;
  int32_t length = 0;
  const char *body = httprequest_getcontent(request, &length);
  /* The request from configuration has no cached body, so the content is checked only when the
     answer came from a cache. */
  if (httprequest_fromcache(request)) CHECK(body && length == 4 && memcmp(body, "data", 4) == 0);
  return 0;
}

static void configuration(void) {
  CHECK(httprequest_create("") == NULL);
  CHECK(httprequest_create(NULL) == NULL);
  httprequest *r = httprequest_create("http://127.0.0.1:9/x");
  CHECK(r != NULL);
  CHECK(httprequest_status(r) == HTTPREQUEST_STATUS_CREATED);
  CHECK(httprequest_gettag(r) == -1 && httprequest_getcode(r) == -1);
  /* The return value is the method that was set before, here the initial GET. */
  CHECK(httprequest_setMethod(r, HTTPREQUEST_METHOD_POST) == HTTPREQUEST_METHOD_GET);
  CHECK(urlparams_add(httprequest_getParams(r), "a", "1") == 0);
  CHECK(httprequest_addheaderline(r, "X-Test: 1") == 0);
  /* The setting is a flag: 5 reads back as 1. */
  CHECK(httprequest_setsslverify(r, 5) == 1 && httprequest_getsslverify(r) == 1);
  /* The cancel mark follows the latest call: a time of 1000 sets it, and the 0 on the next line
     takes it back. */
  CHECK(httprequest_cancelifcostly(r, 1000, 0) == 0 && httprequest_isCancelRequested(r) == 1);
  CHECK(httprequest_cancelifcostly(r, 0, 0) == 0 && httprequest_isCancelRequested(r) == 0);
  CHECK(httprequest_setcallback(r, on_complete) == 0);
  /* A request that never ran has no failure. */
  CHECK(httprequest_getfailure(r) == HTTPREQUEST_FAILURE_NONE && strcmp(httprequest_getfailuretext(r), "") == 0);
  CHECK(strcmp(httprequest_failurename(HTTPREQUEST_FAILURE_TIMEOUT), "timeout") == 0);
  /* Releasing the request completes it even though it never ran, which brings completions to 1. */
  CHECK(httprequest_release(r) == 0 && completions == 1);
}

static void cache_answer(void) {
  cachedata *data = cachedata_create();
  CHECK(data != NULL);
  /* Our own hold on the data, given up at the end, so that releasing the request cannot end it
     early. */
  nobject_retain(data);
  data->data = Nmem_strdup("data");
  data->length = 4;

  httprequest *r = httprequest_create("http://127.0.0.1:9/x");
  httprequest_setcallback(r, on_complete);
  httprequest_settelemetrylevel(r, 1);
  CHECK(httprequest_setcacheresponsedata(r, data) == 0);
  /* Attaching the data is enough to make the request a success with code 200 and the data's length
     of 4; no pool is involved. */
  CHECK(httprequest_success(r) && httprequest_getcode(r) == 200 && httprequest_getlength(r) == 4);
  CHECK(httrequest_process_metrics(r) == 0);
  httptelemetry *t = httprequest_gettelemetry(r);
  /* Nothing was queued or transferred, so both times are 0. */
  CHECK(t != NULL && t->totalTime == 0 && t->queueTime == 0);
  /* The caller has to release the telemetry record it was given. */
  nobject_release(t);
  CHECK(httprequest_release(r) == 0 && completions == 2);
  nobject_release(data);
}

int main(void) {
  configuration();
  cache_answer();
  /* A NULL request gives 1, where a real release gives 0. */
  CHECK(httprequest_release(NULL) == 1);
  if (failures) return 1;
  puts("c11 request: ok");
  return 0;
}
