/* The environment, the call context and the login replies from plain C11. */
#include <glinto/glinto.h>

#include <stdio.h>
#include <string.h>

#include "check.h"

/* Drives an environment, a callback context and the login reply parsers. The environment case
   checks defaults, changes settings under the lock, then queues one call; releasing the
   environment brings on_reply, which raises the counter behind userData. The context case stores
   the same callback in a context and reads it back without invoking it. The replies case parses
   fixed bodies and releases what the parsers return. */
static int32_t on_reply(glintoEnv *env, httprequest *request, json_t *json, void *userData) {
  (void)env;
  (void)json;
  int *calls = (int *)userData;
  (*calls)++;
  return httprequest_status(request);
}

static void environment(void) {
  glintoEnv *env = glintoEnv_create();
  CHECK(env != NULL);
  CHECK(strcmp(glintoEnv_getApiEndpoint(env), GLINTO_DEFAULT_API_ENDPOINT) == 0);
  CHECK(glintoEnv_getToken(env) == NULL);
  CHECK(glintoEnv_getSSLverify(env) == 1);
  CHECK(glintoEnv_lock(env) == 0);
  CHECK(glintoEnv_setApplication(env, "key", "secret") == 0);
  CHECK(glintoEnv_setToken(env, "token", "token-secret") == 0);
  CHECK(glintoEnv_setApiEndpoint(env, "https://127.0.0.1:9/services/rest/") == 0);
  CHECK(glintoEnv_setLoginHost(env, "127.0.0.1:9") == 0);
  CHECK(glintoEnv_unlock(env) == 0);
  CHECK(strcmp(glintoEnv_getToken(env), "token") == 0);
  CHECK(strcmp(glintoEnv_getLoginHost(env), "127.0.0.1:9") == 0);
  CHECK(glintoEnv_setPipelining(env, 1, 0) == 1);
  /* Stepped before the call below is queued; a step after it could start the request, and the
     release would no longer be what completes it. */
  CHECK(glintoEnv_step(env, 0) == 0);

  /* A call that never runs still reaches its callback once, when the environment goes. */
  int calls = 0;
  urlparams *params = urlparams_create();
  urlparams_add(params, "text", "red fox");
  CHECK(glintoEnv_apiCall(env, "glinto.photos.search", params, on_reply, &calls) != NULL);
  /* The caller drops its own hold on the parameters while the call is still waiting, so the queued
     call must not depend on it. */
  urlparams_release(params);
  CHECK(glintoEnv_release(env) == 0);
  CHECK(calls == 1);
}

static void context(void) {
  int data = 0;
  glintoCallback *context = glintoCallback_create();
  CHECK(context != NULL);
  CHECK(glintoCallback_getDataType(context) == GLINTO_DATA_RAW);
  /* Setters return the value they replace: NULL for a callback or user data not set before,
     GLINTO_DATA_RAW for the first change of type. */
  CHECK(glintoCallback_setUserCallback(context, on_reply) == NULL);
  CHECK(glintoCallback_getUserCallback(context) == on_reply);
  CHECK(glintoCallback_setUserData(context, &data) == NULL);
  CHECK(glintoCallback_setDataType(context, GLINTO_DATA_JSON) == GLINTO_DATA_RAW);
  CHECK(glintoCallback_getUserData(context) == &data);
  CHECK(glintoCallback_release(context) == 0);
  CHECK(glintoCallback_getGlintoEnv(NULL) == NULL);
}

static void replies(void) {
  static const char token[] = "0\r\nglintonsc=AGtoken\r\n";
  char *partner = httprequest_nauth_token_extract(token, (int32_t)strlen(token), GLINTO_LOGIN_SOURCE);
  /* The token is the text after the equals sign up to the line end, without the CRLF, in memory
     the caller frees with Nmem_free. */
  CHECK(partner && strcmp(partner, "AGtoken") == 0);
  Nmem_free(partner);
  static const char cookies[] = "0\r\nN=n1; path=/\r\nT=t1; path=/\r\n";
  httprequest_nauth_nt *pair = httprequest_nauth_nt_extract(cookies, (int32_t)strlen(cookies));
  /* Each value stops at its semicolon, so "N=n1; path=/" gives "n1". */
  CHECK(pair && strcmp(pair->n, "n1") == 0 && strcmp(pair->t, "t1") == 0);
  CHECK(httprequest_nauth_nt_release(pair) == 0);
  /* Eight bytes reach just past "N=n1;", so T is missing and half a pair yields NULL; the length
     counts, not the terminating NUL. */
  CHECK(httprequest_nauth_nt_extract(cookies, 8) == NULL);
}

int main(void) {
  environment();
  context();
  replies();
  if (failures) fprintf(stderr, "%d check(s) failed\n", failures);
  return failures ? 1 : 0;
}
