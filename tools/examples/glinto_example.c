/* The whole job of an app, in C: point an environment at a photo service, search and
 * print the titles, download one image through the memory and disk caches, upload a
 * JPEG, and shut down cleanly. Callbacks run on the environment's looper thread; the
 * main thread waits for each one.
 *
 * Usage: glinto_example SERVICE CA_FILE KEY SECRET TOKEN TOKEN_SECRET CACHE_DIR JPEG
 * where SERVICE is the local photo service's base, such as https://127.0.0.1:8443. */
#define _POSIX_C_SOURCE 200809L /* nanosleep */
#include <glinto/glinto.h>

#include <stdatomic.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

struct state {
  atomic_int done;
  int ok;
  glintoPhoto *first; /* one reference of ours, kept past the search's list */
  int32_t length;
  int from_cache;
  char photo_id[32];
};

/* Waits for the callback of the request just started; 0 when it came, -1 otherwise. */
static int wait_for(struct state *s, httprequest *request) {
  if (!request) return -1;
  struct timespec tick = {0, 2000000};
  for (int i = 0; i < 15000 && !atomic_load(&s->done); i++) nanosleep(&tick, NULL);
  int done = atomic_exchange(&s->done, 0);
  return done ? 0 : -1;
}

static void report_failure(const char *what, httprequest *request) {
  fprintf(stderr, "%s failed: %s (%s)\n", what, httprequest_getfailuretext(request),
          httprequest_failurename(httprequest_getfailure(request)));
}

static int32_t on_search(glintoEnv *env, httprequest *request, json_t *reply, void *data) {
  (void)env;
  struct state *s = data;
  glintoPhotoList *photos = glintoParsePhotoList(reply); /* fresh: ours to release */
  s->ok = photos && glintoPhotoList_length(photos) > 0;
  if (!s->ok) report_failure("search", request);
  for (int32_t i = 0; i < glintoPhotoList_length(photos); i++)
    printf("title: %s\n", glintoPhoto_getTitle(glintoPhotoList_get(photos, i)));
  /* The list holds its elements; a retain makes this one ours too. */
  if (s->ok) s->first = glintoPhoto_retain(glintoPhotoList_get(photos, 0));
  glintoPhotoList_release(photos);
  atomic_store(&s->done, 1);
  return 0;
}

static int32_t on_image(glintoEnv *env, httprequest *request, json_t *reply, void *data) {
  (void)env;
  (void)reply;
  struct state *s = data;
  int32_t length = 0;
  const char *bytes = httprequest_getcontent(request, &length);
  s->ok = httprequest_success(request) && httprequest_getcode(request) == 200 && bytes && length > 0;
  s->length = length;
  s->from_cache = httprequest_fromcache(request);
  if (!s->ok) report_failure("download", request);
  atomic_store(&s->done, 1);
  return 0;
}

/* The upload's reply is the service's XML: <rsp stat="ok"><photoid>...</photoid></rsp>. */
static int32_t on_upload(glintoEnv *env, httprequest *request, json_t *reply, void *data) {
  (void)env;
  (void)reply;
  struct state *s = data;
  int32_t length = 0;
  const char *body = httprequest_getcontent(request, &length);
  const char *id = body ? strstr(body, "<photoid>") : NULL;
  s->ok = httprequest_getcode(request) == 200 && id;
  if (s->ok) {
    id += strlen("<photoid>");
    size_t n = strcspn(id, "<");
    if (n >= sizeof s->photo_id) n = sizeof s->photo_id - 1;
    memcpy(s->photo_id, id, n);
    s->photo_id[n] = 0;
  } else {
    report_failure("upload", request);
  }
  atomic_store(&s->done, 1);
  return 0;
}

static int configure(glintoEnv *env, char **argv) {
  const char *service = argv[1];
  char rest[512], upload[512], resumable[512], host[256];
  snprintf(rest, sizeof rest, "%s/services/rest/", service);
  snprintf(upload, sizeof upload, "%s/services/upload/", service);
  snprintf(resumable, sizeof resumable, "%s/services/resumable/upload/", service);
  const char *scheme = strstr(service, "://");
  snprintf(host, sizeof host, "%s", scheme ? scheme + 3 : service);
  /* The credentials and endpoints are guarded by the environment's lock. */
  if (glintoEnv_lock(env) != 0) return -1;
  int32_t failed = glintoEnv_setApiEndpoint(env, rest) | glintoEnv_setUploadEndpoint(env, upload) |
                   glintoEnv_setAutoUploadEndpoint(env, upload) | glintoEnv_setResumableUploadEndpoint(env, resumable) |
                   glintoEnv_setLoginHost(env, host) | glintoEnv_setSecureHost(env, host) |
                   glintoEnv_setApplication(env, argv[3], argv[4]) | glintoEnv_setToken(env, argv[5], argv[6]);
  glintoEnv_unlock(env);
  return failed ? -1 : 0;
}

/* One download of the photo; where it came from is printed. */
static int download(glintoEnv *env, struct state *s, const char *label) {
  if (wait_for(s, glintoEnv_getPhoto(env, s->first, GLINTO_SIZE_SMALL, 0, -1, on_image, s)) != 0 || !s->ok) return -1;
  printf("%s: %d bytes from the %s\n", label, (int)s->length, s->from_cache ? "cache" : "network");
  return 0;
}

int main(int argc, char **argv) {
  if (argc != 9) {
    fprintf(stderr, "usage: %s SERVICE CA_FILE KEY SECRET TOKEN TOKEN_SECRET CACHE_DIR JPEG\n", argv[0]);
    return 2;
  }
  /* Process-wide: the CA that signed the service's certificate, and the image host. */
  char image_host[512];
  snprintf(image_host, sizeof image_host, "%s/", argv[1]);
  if (httpsettings_set_cabundle(argv[2]) != 0 || glintoPhoto_setStaticHost(image_host) != 0) return 1;

  glintoEnv *env = glintoEnv_create();
  if (!env || configure(env, argv) != 0 || glintoEnv_enablePhotoCache(env, -1, -1, 0, argv[7]) != 0 ||
      glintoEnv_start(env) != 0) {
    fprintf(stderr, "cannot set up the environment\n");
    glintoEnv_release(env);
    return 1;
  }
  struct state s;
  memset(&s, 0, sizeof s);
  atomic_init(&s.done, 0);
  int status = 1;
  if (wait_for(&s, glintoSearch(env, "winter", 1, 5, on_search, &s)) != 0 || !s.ok) goto stop;
  /* The network, then the memory cache; then, with fresh caches over the same
   * directory (the photo pool is idle), the disk cache. */
  if (download(env, &s, "download 1") != 0 || download(env, &s, "download 2") != 0) goto stop;
  if (glintoEnv_enablePhotoCache(env, -1, -1, 0, argv[7]) != 0 || download(env, &s, "download 3") != 0) goto stop;
  if (wait_for(&s, glintoUploadFile(env, 0, argv[8], "example.jpg", "Example upload", "example", 0, 0, 0, 1, 0, 0, 0,
                                    -1, on_upload, &s)) != 0 ||
      !s.ok)
    goto stop;
  printf("uploaded as photo %s\n", s.photo_id);
  status = 0;
stop:
  /* Lets running transfers end, then joins the looper; only then may the environment go. */
  glintoEnv_softstop(env);
  glintoEnv_release(env);
  glintoPhoto_release(s.first);
  if (status == 0) printf("done\n");
  return status;
}
