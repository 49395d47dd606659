/* Groups, photosets, galleries, feeds, notifications and photo contexts from plain C11
 * through the umbrella header. */
#include <glinto/glinto.h>

#include <stdio.h>
#include <string.h>

#include "check.h"

/* Turns small JSON replies into model objects and checks how these are merged, shared and
   released. The reply is dropped as soon as the model is built, so the later reads prove that the
   model does not point into the JSON. Lists own their elements: a pointer from a get call is
   borrowed and ends with its list, while a detached element must be released by the caller. Bad
   JSON is reported on stderr and yields NULL. */
static json_t *parse(const char *text) {
  json_error_t error;
  json_t *value = json_loads(text, 0, &error);
  if (!value) fprintf(stderr, "bad JSON: %s\n", error.text);
  return value;
}

static void groups(void) {
  glintoGroup *a = glintoGroup_create("g@N02", "Name", NULL, 4, 9864, 0, 3, 5);
  CHECK(a != NULL && glintoGroup_getThrottleMode(a) == NULL);
  CHECK(glintoGroup_setThrottleInfo(a, 5, "day", 3) == 0);
  /* A NULL mode means "leave as it is": the count moves from 5 to 6 while the mode stays "day". */
  CHECK(glintoGroup_setThrottleInfo(a, 6, NULL, 2) == 0);
  CHECK(strcmp(glintoGroup_getThrottleMode(a), "day") == 0 && glintoGroup_getThrottleCount(a) == 6);
  /* -1 stands for "not known", which is different from 0, and a NULL group answers the same way. */
  CHECK(glintoGroup_getIsAdmin(a) == -1 && glintoGroup_getIsAdmin(NULL) == -1);

  json_t *info = parse(
      "{\"group\": {\"id\": \"g@N02\", \"name\": {\"_content\": \"Other\"},"
      " \"rules\": {\"_content\": \"Be kind\"}, \"is_admin\": 1,"
      " \"roles\": {\"admin\": \"A\", \"member\": \"M\", \"moderator\": \"O\"}}}");
  glintoGroup *b = glintoGetGroup(info);
  json_decref(info); /* the group keeps copies */
  /* Merging only fills gaps. Group a keeps its own "Name" over "Other", but takes the rules, the
     role names and the admin flag, which was still -1. */
  CHECK(b != NULL && glintoGroup_merge(a, b) == 0);
  CHECK(strcmp(glintoGroup_getName(a), "Name") == 0 && strcmp(glintoGroup_getRules(a), "Be kind") == 0);
  CHECK(glintoGroup_getIsAdmin(a) == 1 && strcmp(glintoGroup_getModeratorRole(a), "O") == 0);

  glintoGroupList *list = glintoGroupList_create();
  /* The list takes over both groups, which is why a is never released by hand below. */
  CHECK(glintoGroupList_append(list, a) == 0 && glintoGroupList_append(list, b) == 0);
  /* Appending NULL reports success yet adds nothing, so the length stays 2. */
  CHECK(glintoGroupList_append(list, NULL) == 0 && glintoGroupList_length(list) == 2);
  /* Detaching empties the slot without closing the gap: index 1 then reads as NULL. Releasing the
     list frees a but leaves b alive, and b needs the release of its own that follows. */
  glintoGroup *mine = glintoGroupList_detach(list, 1);
  CHECK(mine == b && glintoGroupList_get(list, 1) == NULL);
  CHECK(glintoGroupList_release(list) == 0);
  CHECK(glintoGroup_release(mine) == 0);
}

static void photosets_and_galleries(void) {
  json_t *reply = parse(
      "{\"photosets\": {\"photoset\": [{\"id\": \"72157\", \"primary\": \"5002\","
      " \"secret\": \"ab\", \"server\": \"15529\", \"farm\": 4, \"count_photo\": \"12\","
      " \"owner\": \"o@N01\", \"ownername\": \"alice\", \"auto_upload\": 1}]}}");
  glintoPhotoSetList *sets = glintoParsePhotoSetList(reply);
  json_decref(reply);
  CHECK(glintoPhotoSetList_length(sets) == 1);
  glintoPhotoSet *s = glintoPhotoSetList_get(sets, 0);
  /* The reply carries no title; a set marked auto_upload is given "Auto Upload" instead. */
  CHECK(strcmp(glintoPhotoSet_getTitle(s), "Auto Upload") == 0 && glintoPhotoSet_getIsAutoUploads(s) == 1);
  /* The count arrives as the string "12" and is still read as a number, while the absent creation
     date reads as -1. */
  CHECK(glintoPhotoSet_getPhotosCount(s) == 12 && glintoPhotoSet_getDateCreated(s) == -1);
  /* The set's primary, secret, server and farm fields describe a photo, which the set exposes as a
     full photo object. */
  CHECK(strcmp(glintoPhoto_getId(glintoPhotoSet_getPrimary(s)), "5002") == 0);
  CHECK(strcmp(glintoPerson_getUserName(glintoPhotoSet_getOwner(s)), "alice") == 0);
  CHECK(glintoPhotoSetList_release(sets) == 0);

  glintoGallery *g = glintoGallery_create(NULL, "o@N01", "bob", "Title", NULL);
  CHECK(g != NULL && glintoGallery_setCountPhotos(g, "12") == 0);
  /* Unlike a photoset's count, a gallery's count is kept as text, so it is compared with strcmp. */
  CHECK(strcmp(glintoGallery_getCountPhotos(g), "12") == 0 && glintoGallery_getIconFarm(g) == -1);
  glintoGalleryList *galleries = glintoGalleryList_create();
  CHECK(glintoGalleryList_append(galleries, g) == 0);
  /* This also frees g, which the append handed over. */
  CHECK(glintoGalleryList_release(galleries) == 0);
}

static void feeds_and_notifications(void) {
  json_t *feed = parse(
      "{\"photos\": {\"photo\": [{\"owner\": \"o@N01\", \"ownername\": \"erin\", \"count\": 1,"
      " \"recommended\": true, \"time\": 1587686433, \"photos\": [{\"id\": \"5038\","
      " \"secret\": \"s\", \"server\": \"1\", \"farm\": 2, \"dateupload\": 1587686433}]}]}}");
  glintoActivityComposite *c = glintoGetActivityComposite(feed);
  json_decref(feed);
  CHECK(c != NULL);
  /* The activity is borrowed from the composite and must not be used after the composite's
     release. */
  glintoActivity *a = GlintoActivityList_get(glintoActivityComposite_getActivityList(c), 0);
  CHECK(glintoActivity_getRecommended(a) == 1 && glintoActivity_getTime(a) == 1587686433);
  /* An activity holds only the ids of its photos; the photo objects sit in the composite's
     separate photo list, and the owners in its person list. */
  CHECK(strcmp((const char *)NArray_get(glintoActivity_getPhotoIds(a), 0), "5038") == 0);
  CHECK(glintoPersonList_length(glintoActivityComposite_getPersonList(c)) == 1);
  CHECK(glintoPhotoList_length(glintoActivityComposite_getPhotoList(c)) == 1);
  CHECK(glintoActivityComposite_release(c) == 0);

  json_t *items = parse(
      "{\"items\": {\"item\": [{\"type\": \"photo\", \"id\": \"1\", \"secret\": \"s\","
      " \"server\": \"2\", \"farm\": 3, \"activity\": {\"event\": ["
      "{\"type\": \"group_invite\", \"user\": \"u\", \"username\": \"dave\", \"group_id\": \"g1\"},"
      "{\"type\": \"group_invite\", \"user\": \"v\", \"username\": \"carol\", \"group_id\": \"g2\"}]}}]}}");
  GlintoNotificationList *list = glintoGetNotificationList(items);
  json_decref(items);
  /* One item with two events gives two notifications, because the invitations name different
     groups, g1 and g2. */
  CHECK(GlintoNotificationList_length(list) == 2);
  glintoNotification *first = GlintoNotificationList_get(list, 0);
  glintoNotification *second = GlintoNotificationList_detach(list, 1);
  /* Both notifications point at the same photo object, so neither can be its sole owner. */
  CHECK(glintoNotification_getPhoto(first) == glintoNotification_getPhoto(second));
  /* This frees the first notification. The shared photo has to survive, since its id is read
     through the second one below. */
  CHECK(GlintoNotificationList_release(list) == 0);
  glintoEvent *e = GlintoEventList_get(glintoNotification_getEvents(second), 0);
  /* An event without a date reads as 0, not as the -1 used for an unknown photoset date. */
  CHECK(strcmp(glintoEvent_getGroupid(e), "g2") == 0 && glintoEvent_getDateadded(e) == 0);
  CHECK(strcmp(glintoPhoto_getId(glintoNotification_getPhoto(second)), "1") == 0);
  CHECK(glintoNotification_release(second) == 0);
}

static void photo_context(void) {
  json_t *reply = parse(
      "{\"set\": [{\"id\": \"72157\", \"title\": \"Winter\"}],"
      " \"pool\": [{\"id\": \"g@N02\", \"title\": \"Pool\", \"members\": 2}]}");
  glintoPhotoContext *ctx = glintoGetPhotoContext(reply);
  json_decref(reply);
  CHECK(ctx != NULL);
  /* The sets, the groups and their elements are all borrowed from the context, so releasing ctx
     alone is enough. */
  CHECK(strcmp(glintoPhotoSet_getTitle(glintoPhotoSetList_get(glintoPhotoContext_getPhotoSetList(ctx), 0)), "Winter") ==
        0);
  CHECK(glintoGroup_getMembersCount(glintoGroupList_get(glintoPhotoContext_getGroupList(ctx), 0)) == 2);
  CHECK(glintoPhotoContext_release(ctx) == 0);
}

int main(void) {
  groups();
  photosets_and_galleries();
  feeds_and_notifications();
  photo_context();
  if (failures) return 1;
  puts("c11 model collections: ok");
  return 0;
}
