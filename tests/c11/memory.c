/* A plain C11 consumer of the umbrella header, linked with the shared library. */
#include <glinto/glinto.h>

#include <stdio.h>
#include <string.h>

#include "check.h"

/* Assembles text in a growing buffer and takes its storage, then counts an object's references
   down to its destructor, where destroyed records the call. */
static int destroyed;
typedef struct {
  /* Must stay the first member: the nobject calls get a counter pointer and find the header at its
     start. */
  nobject header;
  int value;
} counter;
static void counter_destroy(void *object) {
  destroyed++;
  Nmem_free(object);
}

static void memory_and_objects(void) {
  Nbuffer *b = Nbuffer_init(0);
  CHECK(Nbuffer_append(b, "fox", -1) == 3);
  CHECK(Nbuffer_append_integer(b, -42) == 3);
  CHECK(Nbuffer_append_format(b, "/%s", "den") == 4);
  int32_t length = 0;
  /* The text now belongs to the caller and goes back through Nmem_free. The three appends of 3, 3
     and 4 bytes make the length 10. */
  char *text = Nbuffer_detach(b, &length);
  CHECK(length == 10 && strcmp(text, "fox-42/den") == 0);
  Nmem_free(text);

  counter *c = nobject_create(sizeof *c, counter_destroy);
  CHECK(c != NULL);
  CHECK(nobject_retain(c) == c && nobject_retain(c) == c);
  /* Creation leaves no reference counted: two retains make 2, so the releases return 1 and then 0,
     and the second runs counter_destroy. */
  CHECK(nobject_release(c) == 1);
  CHECK(nobject_release(c) == 0 && destroyed == 1);
}

int main(void) {
  memory_and_objects();
  if (failures) return 1;
  puts("c11 memory: ok");
  return 0;
}
