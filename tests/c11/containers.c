/* Arrays, queues and hash maps from plain C11 through the umbrella header. */
#include <glinto/glinto.h>

#include <stdio.h>
#include <string.h>

#include "check.h"

/* Puts an array, a queue and a hash map through adding, looking up and removing, each in a
   function with its own container. The array owns its texts through release_text, which counts in
   released; the queue holds pointers to static strings that nobody frees; the map takes keys and
   values as bytes with a length. main reports ok only when no check failed. */
static int released;
static void release_text(void *element) {
  released++;
  Nmem_free(element);
}

static void array_owning_texts(void) {
  NArray *a = NArray_create();
  CHECK(NArray_setElementReleaseFunc(a, release_text) == 0);
  CHECK(NArray_append(a, Nmem_strdup("red")) == 0);
  CHECK(NArray_append(a, Nmem_strdup("fox")) == 0);
  CHECK(NArray_append(a, NULL) == 0 && NArray_length(a) == 2);
  CHECK(strcmp((const char *)NArray_get(a, 1), "fox") == 0);
  /* Detaching hands the text to the caller and leaves NULL in the slot, so the length and the
     other indexes stay as they were. */
  char *mine = NArray_detach(a, 0);
  CHECK(mine && strcmp(mine, "red") == 0 && NArray_get(a, 0) == NULL);
  Nmem_free(mine);
  /* Only "fox" is released: slot 0 was detached and slot 2 held NULL, and empty slots do not reach
     release_text. */
  CHECK(NArray_release(a) == 0 && released == 1);
}

/* The sort passes pointers to the slots, as qsort does, hence the extra dereference. */
static int by_text(const void *x, const void *y) { return strcmp(*(const char *const *)x, *(const char *const *)y); }

static void queue_orders(void) {
  static char one[] = "1", two[] = "2", three[] = "3";
  Nqueue *q = Nqueue_create();
  CHECK(Nqueue_insert(q, one) == 1);
  CHECK(Nqueue_push(q, two) == 2);
  /* Insert adds at the front and push at the back, so the order is now 3, 1, 2, and pop takes from
     the front. */
  CHECK(Nqueue_insert(q, three) == 3);
  void **sorted = Nqueue_array(q, by_text);
  CHECK(sorted && sorted[0] == one && sorted[1] == two && sorted[2] == three);
  /* The sorted array is a separate block: freeing it leaves the elements and the queue's own order
     alone. */
  Nmem_free(sorted);
  CHECK(Nqueue_value(Nqueue_first(q)) == three);
  CHECK(Nqueue_pop(q) == three && Nqueue_pop(q) == one && Nqueue_pop(q) == two);
  CHECK(Nqueue_pop(q) == NULL && Nqueue_size(q) == 0);
  CHECK(Nqueue_release(q) == 0);
}

static void map_as_dictionary(void) {
  Nhashmap *m = Nhashmap_create(100);
  const char *names[] = {"small", "medium", "large", "original"};
  size_t i;
  int32_t created = 0, length = 0;
  for (i = 0; i < 4; i++) {
    const char *name = names[i];
    Nhashmap_entry *e = Nhashmap_put(m, name, (int32_t)strlen(name) + 1, &created);
    CHECK(e && created == 1);
    /* The value is the pointer itself, sizeof name bytes, not the text; that is why the look-up
       below can compare back with names[2]. */
    CHECK(Nhashmap_setvalue(e, &name, (int32_t)sizeof name) == 0);
  }
  CHECK(Nhashmap_size(m) == 4 && Nhashmap_capacity(m) == 192);
  CHECK(Nhashmap_contain(m, "large", -1) == 0); /* stored with their NUL */
  /* Five letters plus the NUL make 6, the length the key was stored with. */
  Nhashmap_entry *e = Nhashmap_get(m, "large", 6);
  const char *back = NULL;
  memcpy(&back, Nhashmap_value(e, &length), sizeof back);
  CHECK(back == names[2] && length == (int32_t)sizeof back);

  Nhashmap_iterator it;
  int seen = 0;
  for (e = Nhashmap_first(m, &it); e; e = Nhashmap_next(&it)) seen++;
  CHECK(seen == 4);
  CHECK(Nhashmap_lock(m) == 0 && Nhashmap_removekey(m, "small", 6) == 0 && Nhashmap_unlock(m) == 0);
  CHECK(Nhashmap_size(m) == 3);
  CHECK(Nhashmap_release(m) == 0);
}

int main(void) {
  array_owning_texts();
  queue_orders();
  map_as_dictionary();
  if (failures) return 1;
  puts("c11 containers: ok");
  return 0;
}
