/* Request signing from plain C11. */
#include <glinto/glinto.h>

#include <stdio.h>
#include <string.h>

#include "check.h"

/* RFC 5849 section 1.2. */
static void published_example(void) {
  /* The parameters are added out of order on purpose: "size" comes first here but last in the
     expected base string, and "file" moves from last to first. */
  urlparams *list = urlparams_create();
  CHECK(list != NULL);
  urlparams_add(list, "size", "original");
  urlparams_add(list, "oauth_nonce", "chapoH");
  urlparams_add(list, "oauth_timestamp", "137131202");
  urlparams_add(list, "oauth_signature_method", "HMAC-SHA1");
  urlparams_add(list, "oauth_token", "nnpp935s01sl7vtp");
  urlparams_add(list, "oauth_consumer_key", "dpf43f3p2l4k3l03");
  urlparams_add(list, "file", "vacation.jpg");

  /* The base string joins method, address and sorted parameters with &. Each part is escaped, so
     the = and & inside the parameters appear as %3D and %26. */
  Nbuffer *base = buildSignatureBase("http://photos.example.net/photos", HTTPREQUEST_METHOD_GET, list);
  CHECK(base != NULL);
  CHECK(base && strcmp(Nbuffer_data(base),
                       "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26"
                       "oauth_consumer_key%3Ddpf43f3p2l4k3l03%26oauth_nonce%3DchapoH%26"
                       "oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131202%26"
                       "oauth_token%3Dnnpp935s01sl7vtp%26size%3Doriginal") == 0);
  /* The signing key is the consumer secret and the token secret joined by &. */
  char *signature = computeSignature(base, NDIGEST_HMAC_SHA1, "kd94hf93k423kf44&pfkkdhi9sl3r4s00");
  CHECK(signature && strcmp(signature, "MdpQcU8iPSUjWoN/UDMsK2sui9I=") == 0);
  Nmem_free(signature);
  /* Method 3 has no place in a base string here, so the result is NULL. */
  CHECK(buildSignatureBase("http://h/", 3, list) == NULL);
  urlparams_release(list);
}

static void signing(void) {
  httprequest *request = httprequest_create("https://api.example.com/services/rest/");
  CHECK(request != NULL);
  urlparams_add(httprequest_getParams(request), "method", "glinto.test.echo");
  CHECK(httprequest_oauthSign(request, "key", "secret", NULL, NULL) == 0);
  urlparams *list = httprequest_getParams(request);
  /* The request's own "method" plus six parameters added by signing; no token was given, so none
     is listed. */
  CHECK(urlparams_length(list) == 7);
  int32_t length = 0;
  /* The signature is computed over the other parameters, so it can only be added after them. */
  CHECK(strcmp(urlparams_key(list, 6, &length), "oauth_signature") == 0);
  /* An HMAC-SHA1 value has 20 bytes, which Base64 turns into 28 characters. */
  CHECK(strlen(urlparams_value(list, 6, &length)) == 28 && length == 28);
  /* Sorting for the base string must not reorder the request's own list. */
  CHECK(strcmp(urlparams_key(list, 0, NULL), "method") == 0);
  /* Signing twice is refused, as a second set of oauth parameters would make the request
     ambiguous. */
  CHECK(httprequest_oauthSign(request, "key", "secret", NULL, NULL) == -1);
  CHECK(httprequest_oauthSign(NULL, "key", "secret", NULL, NULL) == -1);
  httprequest_release(request);
}

int main(void) {
  published_example();
  signing();
  return failures ? 1 : 0;
}
