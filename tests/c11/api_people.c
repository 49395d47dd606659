/* The people, collection and sharing builders from plain C11: refusals (missing arguments and
 * unknown item kinds), and queued calls that complete (cancelled) when their environment goes. */
#include <glinto/glinto.h>

#include <stdio.h>

#include "check.h"

/* Calls the people, collection and sharing builders in two batches on one environment. The first
   batch leaves out the environment or another needed argument, or gives an unknown item kind, and
   expects NULL with no callback. The second queues calls that nothing runs, so releasing the
   environment is what drives record, once for each. The shared counter therefore has to be 0
   between the batches and 8 at the end. */
static int completions;

static int32_t record(glintoEnv *env, httprequest *request, json_t *json, void *userData) {
  (void)env;
  (void)json;
  /* The counter's own address travels as user data, which shows that the pointer reaches the
     callback unchanged. */
  CHECK(userData == &completions);
  CHECK(httprequest_status(request) == HTTPREQUEST_STATUS_CANCELLED);
  completions++;
  return 0;
}

int main(void) {
  CHECK(glintoGetPerson(NULL, "10000001@N01", record, &completions) == NULL);
  CHECK(glintoGetShareServices(NULL, record, &completions) == NULL);
  CHECK(glinto_getMethods(NULL) == NULL);

  glintoEnv *env = glintoEnv_create();
  CHECK(env != NULL);
  CHECK(glintoEnv_lock(env) == 0);
  /* Set between lock and unlock, and aimed at the loopback address, so a request that did run
     would stay on this machine. */
  CHECK(glintoEnv_setApiEndpoint(env, "https://127.0.0.1:9/services/rest/") == 0);
  CHECK(glintoEnv_unlock(env) == 0);

  CHECK(glintoGetPerson(env, "", record, &completions) == NULL);
  CHECK(glintoImportEmailContacts(env, "bob@example.com", NULL, 0, record, &completions) == NULL);
  CHECK(glintoSetGroupJoinRequest(env, "20000002@N02", 1, "", record, &completions) == NULL);
  CHECK(glintoCreatePhotoSet(env, "title", "description", NULL, record, &completions) == NULL);
  CHECK(glintoAddComment(env, "5001", NULL, NULL, NULL, record, &completions) == NULL);
  /* One past the group kind is no known kind, so the call is refused although an id is given; with
     GLINTO_SHARE_SET it is queued further down. */
  CHECK(glintoCanShare(env, "5001", NULL, GLINTO_SHARE_GROUP + 1, record, &completions) == NULL);
  CHECK(glintoSharePostToService(env, 1, NULL, "5001", NULL, NULL, NULL, -1, record, &completions) == NULL);
  CHECK(glintoGetGuestPassInfo(env, "10000001@N01", "", record, &completions) == NULL);
  CHECK(glintoSetAccountCover(env, "", 0, 0, 1, 1, record, &completions) == NULL);
  /* A refusal reports through its return value alone; a stray callback would show here, before the
     queued calls add theirs. */
  CHECK(completions == 0);

  /* Queued without a looper: each completes once, when the environment is released. */
  CHECK(glintoContacts(env, 0, 0, record, &completions) != NULL);
  CHECK(glintoSetGroupLeave(env, "20000003@N02", 1, 1, record, &completions) != NULL);
  CHECK(glintoAddPhotosToPhotoSet(env, "72157000000000002", "5011,5012", record, &completions) != NULL);
  CHECK(glintoGetComments(env, "5003", NULL, NULL, 1, 10, record, &completions) != NULL);
  CHECK(glintoCanShare(env, "72157000000000001", NULL, GLINTO_SHARE_SET, record, &completions) != NULL);
  CHECK(glintoGetShareServices(env, record, &completions) != NULL);
  CHECK(glintoGetGeocodeSuggestions(env, 38.72, -9.14, 16, 1, 0, 5, record, &completions) != NULL);
  CHECK(glintoGetUserPrefsPrivacy(env, record, &completions) != NULL);
  /* Their printers see no reply and print nothing. */
  CHECK(glinto_getMethods(env) != NULL);
  CHECK(glinto_getMethodInfo(env, "glinto.photos.search") != NULL);
  CHECK(glintoEnv_release(env) == 0);
  /* Eight, not ten: the two method printers take no callback from here, so only the calls given
     record count. */
  CHECK(completions == 8);

  if (failures) fprintf(stderr, "%d check(s) failed\n", failures);
  return failures ? 1 : 0;
}
