/* Persons, small records, paging and reply fields from plain C11 through the umbrella header. */
#include <glinto/glinto.h>

#include <stdio.h>
#include <string.h>

#include "check.h"

/* Checks the JSON field readers first, then the persons, paging, locations, preferences, upload
   tickets and error replies built from such fields. Replies are released before or after the model
   is read, since the model keeps copies. A missing field is mostly reported as -1 or as the
   fallback passed in, and merging never replaces a value that is already set. */
static json_t *parse(const char *text) {
  json_error_t error;
  json_t *value = json_loads(text, 0, &error);
  if (!value) fprintf(stderr, "bad JSON: %s\n", error.text);
  return value;
}

static void json_fields(void) {
  json_t *j = parse("{\"farm\": \"5\", \"title\": {\"_content\": \"fox\"}, \"lat\": \" 2.5\"}");
  /* The generic reader accepts a number written as a string, "5" giving 5; the strict one below
     sees the wrong type and returns its fallback, -1. */
  CHECK(JSON_getGenericInteger(j, "farm", -1) == 5);
  CHECK(JSON_getInteger(j, "farm", -1) == -1);
  /* Text may come wrapped in an object, in which case its _content member is returned. The string
     belongs to j, so it is compared before j is released. */
  CHECK(strcmp(JSON_getContent(j, "title"), "fox") == 0);
  /* The space in front of 2.5 does not stop the conversion. */
  CHECK(JSON_getGenericDouble(j, "lat", 0.0) == 2.5);
  json_decref(j);
}

static void persons(void) {
  json_t *reply = parse(
      "{\"people\": {\"total\": \"2\", \"perpage\": 10, \"person\": ["
      "{\"nsid\": \"1@N01\", \"username\": {\"_content\": \"alder\"}, \"ispro\": \"1\"},"
      "{\"id\": \"2@N01\", \"realname\": \"Birch\"}]}}");
  /* The two persons are written differently, one with nsid and a wrapped username, the other with
     id and a plain realname, and both are accepted. */
  glintoPersonList *list = glintoParsePersonList(reply);
  glintoCursor *cursor = glintoGetCursorInfo(reply, 15);
  json_decref(reply); /* the model holds copies */
  CHECK(glintoPersonList_length(list) == 2);
  glintoPerson *alder = glintoPersonList_get(list, 0);
  CHECK(strcmp(glintoPerson_getUserName(alder), "alder") == 0);
  CHECK(glintoPerson_getIsPro(alder) == 1 && glintoPerson_getIsFriend(alder) == -1);
  /* The reply's own perpage of 10 is used, not the 15 passed to glintoGetCursorInfo. */
  CHECK(cursor && glintoCursor_getTotal(cursor) == 2 && glintoCursor_getPerPage(cursor) == 10);

  /* A detached element is the caller's; a copy merges back into a fresh holder. */
  glintoPerson *birch = glintoPersonList_detach(list, 1);
  /* Detaching leaves an empty slot, so the length stays 2 and a loop over the list must expect
     NULL. */
  CHECK(glintoPersonList_get(list, 1) == NULL && glintoPersonList_length(list) == 2);
  glintoPerson *known = glintoPerson_create("2@N01");
  glintoPerson_setRealName(known, "Mine");
  /* The name already set, "Mine", is kept over "Birch". */
  CHECK(glintoPerson_merge(known, birch) == 0 && strcmp(glintoPerson_getRealName(known), "Mine") == 0);
  /* Persons with different ids, 2@N01 and 1@N01, are never merged. */
  CHECK(glintoPerson_merge(known, alder) == -1);
  glintoPerson_release(birch);
  glintoPerson_release(known);
  glintoPersonList_release(list);
  glintoCursor_release(cursor);
}

static void records(void) {
  glintoLocation *place = glintoLocation_create("26042", "Leeds", 2);
  CHECK(glintoLocation_setLatitude(place, 53.8) == 0 && glintoLocation_getLatitude(place) == 53.8);
  glintoLocation *copy = glintoLocation_copy(place);
  /* The original goes first, to show that the copy does not lean on its strings. */
  glintoLocation_release(place);
  CHECK(copy && strcmp(glintoLocation_getName(copy), "Leeds") == 0 && glintoLocation_getType(copy) == 2);
  glintoLocation_release(copy);

  /* These getters answer a NULL record with a usable setting instead of -1. */
  CHECK(glintoUserPrefsPrivacy_getPrivacy(NULL) == 5 && glintoUserPrefsGeoPerms_getGeoPerms(NULL) == 6);
  json_t *reply = parse("{\"person\": {\"nsid\": \"me\", \"safe_search\": 7}}");
  glintoUserPrefsSafeSearch *search = glintoParseUserPrefsSafeSearch(reply);
  /* The 7 in the reply is not passed on: it reads as 1. */
  CHECK(search && glintoUserPrefsSafeSearch_getSafeSearch(search) == 1);
  glintoUserPrefsSafeSearch_release(search);
  json_decref(reply);

  reply = parse("{\"uploader\": {\"ticket\": [{\"id\": \"9\", \"complete\": 2, \"photoid\": \"77\"}]}}");
  glintoUploadTicketList *tickets = glintoParseUploadTicketList(reply);
  json_decref(reply);
  CHECK(glintoUploadTicketList_length(tickets) == 1);
  /* The ticket's status is the number found under "complete". */
  CHECK(glintoUploadTicket_getStatus(glintoUploadTicketList_get(tickets, 0)) == 2);
  glintoUploadTicketList_release(tickets);

  reply = parse("{\"stat\": \"fail\", \"code\": 98, \"message\": \"Invalid auth token\"}");
  CHECK(strcmp(glintoGetResultStat(reply), "fail") == 0 && glintoGetResultCode(reply) == 98);
  json_decref(reply);
}

int main(void) {
  json_fields();
  persons();
  records();
  if (failures) return 1;
  printf("model records: all checks passed\n");
  return 0;
}
