/* The request builders from plain C11: refusals, the extras constant, and a queued call that
 * completes (cancelled) when its environment is released. */
#include <glinto/glinto.h>

#include <stdio.h>
#include <string.h>

#include "check.h"

static int completions;
static int32_t lastStatus = -1;

static int32_t record(glintoEnv *env, httprequest *request, json_t *json, void *userData) {
  (void)env;
  (void)json;
  CHECK(userData == &completions);
  lastStatus = httprequest_status(request);
  completions++;
  return 0;
}

int main(void) {
  const char *extras = glinto_photo_defaultExtras();
  CHECK(extras && strncmp(extras, "icon_urls_deep,icon_urls,media,", 31) == 0);
  CHECK(extras && strcmp(extras + strlen(extras) - 12, ",geo,sharing") == 0);
  CHECK(glintoSearchCB(NULL, NULL, NULL, NULL) == -1);

  /* No environment, or a required argument missing: nothing. */
  CHECK(glintoSearch(NULL, "fox", 1, 10, record, &completions) == NULL);
  CHECK(glintoPeoplePhotos(NULL, "10000001@N01", 1, 10, record, &completions) == NULL);

  glintoEnv *env = glintoEnv_create();
  CHECK(env != NULL);
  CHECK(glintoPeoplePhotos(env, NULL, 1, 10, record, &completions) == NULL);
  CHECK(glintoSetPhotoSafetyLevel(env, "", 1, 0, record, &completions) == NULL);
  CHECK(glintoPhotoAddViews(env, NULL, 1, record, &completions) == NULL);
  CHECK(completions == 0);

  /* Queued without a looper: released with the environment, the call completes once. */
  const char *views[] = {"5001", "5002"};
  CHECK(glintoSearch(env, NULL, 0, 0, record, &completions) != NULL);
  CHECK(glintoPhotoAddViews(env, views, 2, record, &completions) != NULL);
  CHECK(glintoActivityRecentByType(env, 1, 10, 0, record, &completions) != NULL);
  CHECK(glintoEnv_release(env) == 0);
  CHECK(completions == 3);
  CHECK(lastStatus == HTTPREQUEST_STATUS_CANCELLED);

  if (failures) fprintf(stderr, "%d check(s) failed\n", failures);
  return failures ? 1 : 0;
}
