/* The disk image cache from C11: a cacher over a directory, consulted like a pool does. */
#define _XOPEN_SOURCE 700
#include <glinto/glinto.h>

#include <ftw.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "check.h"

static const char *url = "https://images.example/1/2/3_abc.jpg";

/* Written by whichever thread answers. */
struct answer {
  atomic_int calls;
  atomic_int retry;
};

static void done(httprequest *request, int32_t retry, void *context) {
  struct answer *answer = context;
  (void)request;
  answer->calls++;
  answer->retry = retry;
}

static void put(const char *path, const char *text) {
  FILE *file = fopen(path, "w");
  CHECK(file != NULL);
  if (!file) return;
  fputs(text, file);
  fclose(file);
}

static int remove_one(const char *path, const struct stat *st, int flag, struct FTW *ftw) {
  (void)st, (void)flag, (void)ftw;
  return remove(path);
}

/* A lookup of url through the cache's cacher, as a pool makes it: the cache may answer
 * later from a thread of its own, with retry once it has read the file, and is then asked
 * again. The request's status afterwards. */
static int32_t look_up(staticimagediskcache *cache, struct answer *answer, char *body, size_t size) {
  httprequest *request = httprequest_create(url);
  cacher *self = staticimagediskcache_cacher(cache);
  for (int attempt = 0; attempt < 3; attempt++) {
    answer->calls = 0;
    self->lookup(self, request, done, answer);
    for (int i = 0; i < 10000 && answer->calls == 0; i++) nanosleep(&(struct timespec){0, 1000000}, NULL);
    if (answer->retry == 0) break;
  }
  int32_t status = httprequest_status(request), length = 0;
  const char *content = httprequest_getcontent(request, &length);
  if (body && size) snprintf(body, size, "%.*s", content ? (int)length : 0, content ? content : "");
  httprequest_release(request);
  return status;
}

int main(void) {
  char root[] = "/tmp/glinto-c11-disk-XXXXXX";
  CHECK(mkdtemp(root) != NULL);
  char path[512];

  CHECK(staticimagediskcache_create(NULL, 0, 0, 0, 0, NULL) == NULL);
  CHECK(staticimagediskcache_cacher(NULL) == NULL);
  CHECK(staticimagediskcache_telemetry(NULL).word[IMAGECACHE_STAT_LIMIT] == 0);
  staticimagediskcache_release(NULL);

  /* With no room to plan and nothing stored the cache stays aside: every lookup is
   * answered at once as a miss. */
  snprintf(path, sizeof path, "%s/empty", root);
  staticimagediskcache *idle = staticimagediskcache_create(path, 0, 0, 0, 1, NULL);
  CHECK(idle != NULL);
  struct answer answer = {0, -1};
  CHECK(look_up(idle, &answer, NULL, 0) == HTTPREQUEST_STATUS_CREATED);
  CHECK(answer.calls == 1 && answer.retry == 0);
  imagecachestats stats = staticimagediskcache_telemetry(idle);
  CHECK(stats.word[IMAGECACHE_STAT_MISSES_NEW] == 0);
  struct stat st;
  snprintf(path, sizeof path, "%s/empty/cache", root);
  CHECK(stat(path, &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0777) == 0700);
  staticimagediskcache_release(idle);

  /* An image stored by an earlier run is served from its file. */
  char name[NDIGEST_SHA1_HEX_SIZE];
  Ndigest *digest = Ndigest_create(NDIGEST_SHA1);
  Ndigest_update(digest, url, -1);
  Ndigest_hex(digest, name);
  Ndigest_release(digest);
  snprintf(path, sizeof path, "%s/stored", root);
  mkdir(path, 0700);
  snprintf(path, sizeof path, "%s/stored/cache", root);
  mkdir(path, 0700);
  snprintf(path, sizeof path, "%s/stored/cache/%s", root, name);
  put(path, "image");
  snprintf(path, sizeof path, "%s/stored/size", root);
  put(path, "5");
  snprintf(path, sizeof path, "%s/stored", root);
  staticimagediskcache *cache = staticimagediskcache_create(path, 1000, 0, 0, 1, NULL);
  char body[16];
  answer.calls = 0;
  CHECK(look_up(cache, &answer, body, sizeof body) == HTTPREQUEST_STATUS_SUCCEEDED);
  CHECK(answer.calls == 1 && answer.retry == 0);
  CHECK(strcmp(body, "image") == 0);
  stats = staticimagediskcache_telemetry(cache);
  CHECK(stats.word[IMAGECACHE_STAT_HITS] == 1);
  CHECK(imagecachestats_u64(&stats, IMAGECACHE_STAT_BYTES_STORED) == 5);
  staticimagediskcache_release(cache);

  nftw(root, remove_one, 16, FTW_DEPTH | FTW_PHYS);
  return failures ? 1 : 0;
}
