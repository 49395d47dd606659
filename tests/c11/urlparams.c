/* The parameter list and the network settings from plain C11. */
#include <glinto/glinto.h>

#include <stdio.h>
#include <string.h>

#include "check.h"

/* Builds a parameter list, sorts, formats and merges it, and checks the escaping beneath, then
   writes and reads back the network settings. Formatting follows the list's current order, so the
   sort has to come before the query is compared. The list keeps its own strings, while formatted
   queries and the host name are the caller's to free. */
static void parameters(void) {
  urlparams *list = urlparams_create();
  CHECK(list != NULL);
  CHECK(urlparams_add(list, "text", "red fox") == 0);
  CHECK(urlparams_add(list, "method", "glinto.photos.search") == 0);
  CHECK(urlparams_addint(list, "page", -5) == 0);
  CHECK(urlparams_adddouble(list, "lat", 37.7749) == 0);
  /* A NULL value is kept and prints as a bare "flag" without an equals sign. A NULL key, on the
     next line, returns 0 but adds nothing, which leaves five entries. */
  CHECK(urlparams_add(list, "flag", NULL) == 0);
  CHECK(urlparams_add(list, NULL, NULL) == 0);
  CHECK(urlparams_length(list) == 5);
  CHECK(urlparams_sort(list) == 5);

  char *query = urlparams_format(list);
  CHECK(query && strcmp(query, "flag&lat=37.774900&method=glinto.photos.search&page=-5&text=red%20fox") == 0);
  /* With no buffer, append only measures: it returns the length the query would take. */
  CHECK(query && urlparams_append(list, NULL) == (int32_t)strlen(query));
  Nmem_free(query);

  int32_t length = 0;
  CHECK(strcmp(urlparams_key(list, 0, &length), "flag") == 0 && length == 4);
  CHECK(urlparams_value(list, 0, &length) == NULL && length == 0);
  /* Valid indexes are 0 to 4; one past the end gives NULL. */
  CHECK(urlparams_key(list, 5, NULL) == NULL);

  urlparams *copy = urlparams_create();
  CHECK(urlparams_merge(copy, list) == 5);
  /* The source goes before the copy is used, so the merged entries must not depend on it. */
  urlparams_release(list);
  CHECK(urlparams_length(copy) == 5);
  urlparams_release(copy);

  Nbuffer *b = Nbuffer_init(0);
  /* Here -1 does not mean "up to the terminator" as it does for Nbuffer_append: nothing is
     written. */
  CHECK(urlparams_encode(b, "x+y/z", -1) == 0);
  /* Two of the five characters grow to three bytes each: 3 + 2 * 3 = 9. */
  CHECK(urlparams_encode(b, "x+y/z", 5) == 9);
  /* %41 becomes A, but the cut-off %4 is copied as it stands, so "&A%4" counts 4 bytes. */
  CHECK(urlparams_decode(b, "&%41%4", 6) == 4);
  CHECK(strcmp(Nbuffer_data(b), "x%2By%2Fz&A%4") == 0);
  Nbuffer_fini(b);

  urlparams *empty = urlparams_create();
  /* An empty list formats to NULL, not to an empty string. */
  CHECK(urlparams_format(empty) == NULL);
  urlparams_release(empty);
}

static void settings(void) {
  CHECK(httpsettings_init() == 0);
  CHECK(httpsettings_set_proxy_hostname("proxy.example") == 0);
  CHECK(httpsettings_set_proxy_port(70000) == 0);
  CHECK(httpsettings_set_proxy_type(2) == 0);
  char *host = httpsettings_proxy_hostname();
  CHECK(host && strcmp(host, "proxy.example") == 0);
  Nmem_free(host);
  /* The port is kept in 16 bits, so 70000 is accepted and wraps to 70000 - 65536 = 4464. */
  CHECK(httpsettings_proxy_port() == 4464);
  CHECK(httpsettings_proxy_type() == 2);
  CHECK(httpsettings_set_cabundle(NULL) == 0 && httpsettings_cabundle() == NULL);
}

int main(void) {
  parameters();
  settings();
  if (failures) return 1;
  puts("c11 urlparams: ok");
  return 0;
}
