// Tickets of asynchronous uploads, from the ticket-check reply.
#include <glinto/model/records.h>

#include "json/members.h"
#include "model/model.h"

#define GLINTO_MODEL_T glintoUploadTicket
#define GLINTO_MODEL_FIELDS "model/fields/upload_ticket.def"
#define GLINTO_MODEL_TEXT_RULE report
#include "model/model_type.h"
GLINTO_MODEL_LIFECYCLE(glintoUploadTicket)
GLINTO_MODEL_COPY(glintoUploadTicket)
GLINTO_MODEL_LIST(glintoUploadTicketList, glintoUploadTicket)

extern "C" {

// Only the ticket id is required, and it must not be empty. Status and invalid are stored
// unchecked; the narrowing to known values happens in glintoParseUploadTicketList, so other
// callers have to pass sensible numbers themselves.
GLINTO_API glintoUploadTicket *glintoUploadTicket_create(const char *ticketId, int32_t status, int32_t invalid,
                                                         const char *photoId) noexcept {
  if (!ticketId || !*ticketId) return nullptr;
  glinto::model::Object<glintoUploadTicket> ticket(glinto::model::make<glintoUploadTicket>());
  if (!ticket || !glinto::model::store_text(ticket.get(), &glintoUploadTicket::ticket, ticketId) ||
      !glinto::model::store_text(ticket.get(), &glintoUploadTicket::photoId, photoId))
    return nullptr;
  ticket->status = status;
  ticket->invalid = invalid;
  return ticket.release();
}

GLINTO_API glintoUploadTicketList *glintoParseUploadTicketList(const json_t *reply) noexcept {
  glinto::model::ParseGuard guard;
  // Jansson's getters accept null and give null back, so a missing "uploader" or "ticket" falls
  // through to the array test and ends as nullptr. An empty array passes that test and goes on to
  // make a list.
  const json_t *array = json_object_get(json_object_get(reply, "uploader"), "ticket");
  if (!json_is_array(array)) return nullptr;
  glintoUploadTicketList *list = glintoUploadTicketList_create(static_cast<int32_t>(json_array_size(array)));
  if (!list) return nullptr;
  size_t i;
  const json_t *t;
  json_array_foreach(array, i, t) {
    if (!json_is_object(t)) continue;
    // Only exactly 1 counts as invalid; a 2 in the reply becomes 0.
    int32_t invalid = JSON_getGenericInteger(t, "invalid", 0) == 1 ? 1 : 0;
    int32_t status = JSON_getGenericInteger(t, "complete", 0);
    // Values outside 0 to 2 fall back to 0: a "complete" of 3 or -1 is stored as 0, while 2 is
    // kept.
    if (status < 0 || status > 2) status = 0;
    glintoUploadTicketList_append(
        list, glintoUploadTicket_create(JSON_getString(t, "id"), status, invalid, JSON_getString(t, "photoid")));
  }
  return guard.result(list);
}
}
