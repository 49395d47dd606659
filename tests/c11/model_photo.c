/* Photos, image addresses and the annotation types from plain C11 through the umbrella
 * header. */
#include <glinto/glinto.h>

#include <stdio.h>
#include <string.h>

#include "check.h"

/* Reads photos and comments from JSON, builds image addresses from a photo's fields, and checks
   merging, copying and the values given for unset fields. The static host used in addresses is set
   without naming a photo, so it is shared state: the order of the host changes and the url_is
   checks matters. Address strings belong to the caller, while elements read from a list belong to
   the list. The parser returns NULL for bad JSON after printing the reason. */
static json_t *parse(const char *text) {
  json_error_t error;
  json_t *value = json_loads(text, 0, &error);
  if (!value) fprintf(stderr, "bad JSON: %s\n", error.text);
  return value;
}

static int url_is(const glintoPhoto *photo, int32_t size, const char *expected) {
  char *url = glintoPhoto_url(photo, size);
  int same = url && strcmp(url, expected) == 0;
  /* The address is printed before it is freed, and a NULL result is replaced because passing NULL
     to %s is undefined. */
  if (!same) fprintf(stderr, "size %d: %s\n", (int)size, url ? url : "(null)");
  Nmem_free(url);
  return same;
}

static void photos(void) {
  json_t *reply = parse(
      "{\"photos\": {\"photo\": ["
      " {\"id\": \"99\", \"secret\": \"ab\", \"server\": \"1234\", \"farm\": \"5\", \"owner\": \"o@N01\","
      "  \"ownername\": \"alice\", \"title\": \"Fox\", \"width_l\": 1024, \"height_l\": 768, \"secret_h\": \"hh\","
      "  \"sizes\": \"s,q,t,m,b,o\", \"views\": \"12\"},"
      " {\"id\": \"100\", \"secret\": \"\", \"server\": \"1\", \"farm\": 1}]}}");
  glintoPhotoList *list = glintoParsePhotoList(reply);
  json_decref(reply); /* the photos keep copies */
  /* Two entries come in and one photo comes out, so an index in the list need not match the index
     in the reply. */
  CHECK(glintoPhotoList_length(list) == 1);
  glintoPhoto *p = glintoPhotoList_get(list, 0);
  CHECK(strcmp(glintoPhoto_getTitle(p), "Fox") == 0 && glintoPhoto_getFarm(p) == 5);
  CHECK(glintoPhoto_getAvailableSizes(p) == 3849 && glintoPhoto_getWidth(p) == 1024);
  /* The mask is compared as a whole, so an extra size bit fails the check just as a missing one
     does. */
  CHECK(glintoPhoto_getResolutionInfo(p) ==
        (GLINTO_SIZE_LARGE_1600 | GLINTO_SIZE_LARGE | GLINTO_SIZE_MEDIUM | GLINTO_SIZE_THUMBNAIL));
  CHECK(strcmp(glintoPerson_getUserName(glintoPhoto_getOwner(p)), "alice") == 0);

  CHECK(url_is(p, 640, GLINTO_STATIC_HOST_DEFAULT "5/1234/99_ab_z.jpg"));
  CHECK(glintoPhoto_setStaticHost("http://127.0.0.1:8080") == 0);
  /* The host was given without a trailing slash, and the address still has exactly one before the
     farm number. */
  CHECK(url_is(p, 1024, "http://127.0.0.1:8080/5/1234/99_ab_b.jpg"));
  /* Size 1600 has a secret of its own in the reply, secret_h, so "hh" replaces the "ab" used for
     the smaller sizes. */
  CHECK(url_is(p, 1600, "http://127.0.0.1:8080/5/1234/99_hh_h.jpg"));
  /* An ftp address is refused with -1, whereas NULL is accepted. */
  CHECK(glintoPhoto_setStaticHost("ftp://x/") == -1);
  CHECK(glintoPhoto_setStaticHost(NULL) == 0);
  CHECK(glintoPhoto_url(NULL, 500) == NULL);

  glintoPhoto *info = glintoPhoto_create(5, "1234", "99", "ab", NULL, -1, -1, -1);
  glintoPhoto_setViewcount(info, 3);
  glintoPhoto_setSize(info, 2048, 1536);
  /* Merging keeps what info already has, 3 views against 12 and width 2048 against 1024, and fills
     in the missing title and owner. */
  CHECK(glintoPhoto_merge(info, p) == 0);
  CHECK(glintoPhoto_getViewcount(info) == 3 && glintoPhoto_getWidth(info) == 2048);
  /* The owner is shared, not copied: both photos return the same pointer, so it must outlive the
     release of info. */
  CHECK(strcmp(glintoPhoto_getTitle(info), "Fox") == 0 && glintoPhoto_getOwner(info) == glintoPhoto_getOwner(p));
  glintoPhoto *other = glintoPhoto_create(5, "1234", "7", "ab", NULL, 0, 0, 0);
  /* The ids "7" and "99" differ, so the merge is refused and other stays untouched, its view count
     still -1. */
  CHECK(glintoPhoto_merge(other, p) == -1 && glintoPhoto_getViewcount(other) == -1);
  glintoPhoto_release(other);
  glintoPhoto_release(info);
  glintoPhotoList_release(list);
}

static void annotations(void) {
  json_t *reply = parse(
      "{\"comments\": {\"comment\": [{\"id\": \"c1\", \"_content\": \"Nice\", \"author\": \"d@N01\","
      " \"authorname\": \"dave\", \"datecreate\": \"1578459105\"}]}}");
  GlintoCommentList *comments = glintoGetCommentList(reply);
  json_decref(reply);
  CHECK(GlintoCommentList_length(comments) == 1);
  glintoComment *c = GlintoCommentList_get(comments, 0);
  /* The date arrives as a string and is returned as a number. */
  CHECK(glintoComment_getDateCreated(c) == 1578459105);
  CHECK(strcmp(glintoPerson_getUserName(glintoComment_getAuthor(c)), "dave") == 0);
  GlintoCommentList_release(comments);

  glintoTag *tag = glintoTag_create("t1");
  CHECK(glintoTag_setRaw(tag, "Old Town") == 0 && glintoTag_getMachineTag(tag) == -1);
  glintoTag *copy = glintoTag_copy(tag);
  /* The copy is an object of its own and needs its own release. */
  CHECK(copy && strcmp(glintoTag_getRaw(copy), "Old Town") == 0);
  glintoTag_release(copy);
  glintoTag_release(tag);

  glintoTitleEntity *e = glintoTitleEntity_create("u", "b@N01", 17, 4);
  CHECK(glintoTitleEntity_getOffset(e) == 17 && glintoTitleEntity_getOffset(NULL) == -1);
  glintoTitleEntity_release(e);
}

int main(void) {
  photos();
  annotations();
  if (failures) return 1;
  puts("c11 model_photo: ok");
  return 0;
}
