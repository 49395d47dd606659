/*
 * Appends text to a buffer, detaches and frees it, and exits 0 only if it matched.
 */
#include <glinto/glinto.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  Nbuffer *b = Nbuffer_init(8);
  Nbuffer_append(b, "installed", -1);
  char *text = Nbuffer_detach(b, NULL);
  int ok = text && strcmp(text, "installed") == 0;
  Nmem_free(text);
  puts(ok ? "consumer: ok" : "consumer: FAILED");
  return ok ? 0 : 1;
}
