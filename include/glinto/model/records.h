/* Small records: locations, services, video info and streams, upload tickets,
 * preferences, guest passes and experiments.
 * Text setters copy (null clears) and, except the video types', answer -1 when a
 * copy fails, leaving the field null. */
#ifndef GLINTO_MODEL_RECORDS_H
#define GLINTO_MODEL_RECORDS_H

#include <stdint.h>
#include <jansson.h>
#include <glinto/export.h>
#include <glinto/support/array.h>

/* Declares small reference-managed records for service replies as opaque structs, so callers hold
   pointers and reach fields through getters and setters. A record starts from a create call or
   from one of the parsers at the end, which read a borrowed JSON reply and build fresh objects.
   Each record has a retain and a release, which callers must keep in balance. Several types also
   have a list, and these lists share one underlying array type. Failure is reported through return
   values, so results need checking before use. */
GLINTO_BEGIN_DECLS

/* A place: a geocode suggestion, or the place of given coordinates. Type: 0 locality,
 * 1 neighbourhood, 2 the place of the coordinates themselves, 3 venue (0 for a null
 * location). */
typedef struct glintoLocation glintoLocation;
/* This and the other list names below are aliases of the same NArray, so the compiler accepts a
   service list where a location list is expected. Only the caller keeps the element type right,
   and each list must go to the functions of its own family. */
typedef NArray glintoLocationList;
/* Both texts optional; null only when memory runs out. */
GLINTO_API glintoLocation *glintoLocation_create(const char *woeid, const char *name, int32_t type) GLINTO_NOEXCEPT;
/* Takes a further reference for a second holder. Both holders then share one record, so a setter
   called by one changes what the other reads. Use copy when the two must differ. */
GLINTO_API glintoLocation *glintoLocation_retain(glintoLocation *location) GLINTO_NOEXCEPT;
/* Gives back one reference, from create, copy, a parser or retain. After its own release a holder
   must not use the pointer, even if another holder still keeps the record alive. */
GLINTO_API int32_t glintoLocation_release(glintoLocation *location) GLINTO_NOEXCEPT;
/* Takes a const record, so it also serves callers that may only read and therefore can't retain.
   The result is a separate record that needs its own release. */
GLINTO_API glintoLocation *glintoLocation_copy(const glintoLocation *location) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/location.def. */
GLINTO_API const char *glintoLocation_getAddress(const glintoLocation *location) GLINTO_NOEXCEPT;
/* Create takes only the woeid, name and type, so the address parts are filled in one by one
   afterwards. A failed copy doesn't keep the old address: the result is -1 and the field reads
   null, so a caller that needs the old text must save its own copy first. */
GLINTO_API int32_t glintoLocation_setAddress(glintoLocation *location, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoLocation_getCity(const glintoLocation *location) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoLocation_setCity(glintoLocation *location, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoLocation_getCountry(const glintoLocation *location) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoLocation_setCountry(glintoLocation *location, const char *value) GLINTO_NOEXCEPT;
GLINTO_API double glintoLocation_getLatitude(const glintoLocation *location) GLINTO_NOEXCEPT;
/* Latitude and longitude are set by separate calls. Moving a location takes both, and between them
   the record pairs a new latitude with the old longitude, which matters if another holder shares
   it. */
GLINTO_API int32_t glintoLocation_setLatitude(glintoLocation *location, double value) GLINTO_NOEXCEPT;
GLINTO_API double glintoLocation_getLongitude(const glintoLocation *location) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoLocation_setLongitude(glintoLocation *location, double value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoLocation_getName(const glintoLocation *location) GLINTO_NOEXCEPT;
/* Replaces the name given to create. The location keeps its own copy, so the caller may free or
   reuse its buffer once this returns. */
GLINTO_API int32_t glintoLocation_setName(glintoLocation *location, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoLocation_getState(const glintoLocation *location) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoLocation_setState(glintoLocation *location, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoLocation_getStateShortCode(const glintoLocation *location) GLINTO_NOEXCEPT;
/* The short code and the full state name are separate fields with separate setters. Code that
   changes one should set the other too, or the two may describe different states. */
GLINTO_API int32_t glintoLocation_setStateShortCode(glintoLocation *location, const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoLocation_getType(const glintoLocation *location) GLINTO_NOEXCEPT;
/* Since a null location also reads as type 0, a 0 from the getter doesn't prove a locality. Check
   the pointer first where the difference matters. */
GLINTO_API int32_t glintoLocation_setType(glintoLocation *location, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoLocation_getWoeid(const glintoLocation *location) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoLocation_setWoeid(glintoLocation *location, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoLocation_getZip(const glintoLocation *location) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoLocation_setZip(glintoLocation *location, const char *value) GLINTO_NOEXCEPT;

/* Takes a starting capacity, unlike the photoset and gallery lists, whose create takes no
   argument. Capacity isn't length: the list is filled through append. Lists also come from the
   geocode parser, where a reply with "woe" but no "suggestions" object gives null and not a list
   of one. */
GLINTO_API glintoLocationList *glintoLocationList_create(int32_t capacity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoLocationList_release(glintoLocationList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoLocationList_length(const glintoLocationList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoLocationList_append(glintoLocationList *list, glintoLocation *location) GLINTO_NOEXCEPT;
/* Reads through a const list, so it can't change the list's contents. Use it to look at an element
   in place. */
GLINTO_API glintoLocation *glintoLocationList_get(const glintoLocationList *list, int32_t index) GLINTO_NOEXCEPT;
/* Needs a mutable list, unlike get, because it alters the list. When detaching in a loop, don't
   rely on indexes or a length read before the call. */
GLINTO_API glintoLocation *glintoLocationList_detach(glintoLocationList *list, int32_t index) GLINTO_NOEXCEPT;

/* An external sharing service. The id may be null (a photo's "sharing" gives only
 * type ids, with empty ids); the flags are -1 when not given. Can share is "Usage". */
typedef struct glintoService glintoService;
/* Two parsers build this list: one from a photo's "sharing" array, the other from a "services"
   reply. Elements from the first carry just a type id, so code that takes either kind must not
   depend on the id or the texts. */
typedef NArray glintoServiceList;
/* The id and type id are fixed here, as no setter for them is declared. A service with another id
   has to be created anew. */
GLINTO_API glintoService *glintoService_create(const char *id, int32_t typeId) GLINTO_NOEXCEPT;
GLINTO_API glintoService *glintoService_retain(glintoService *service) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoService_release(glintoService *service) GLINTO_NOEXCEPT;
/* The one way to set the title and the name, which have getters but no setters of their own. Both
   are given in each call, so to change one, pass the other's current value as well: a null would
   clear it. */
GLINTO_API int32_t glintoService_setDetails(glintoService *service, const char *title,
                                            const char *name) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/service.def. */
GLINTO_API const char *glintoService_getId(const glintoService *service) GLINTO_NOEXCEPT;
/* The numeric type id is a different field from the text type below. It is the one to compare on
   when a service comes from a "sharing" array. */
GLINTO_API int32_t glintoService_getTypeId(const glintoService *service) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoService_getType(const glintoService *service) GLINTO_NOEXCEPT;
/* Sets the text type only. The numeric type id keeps the value given to create. */
GLINTO_API int32_t glintoService_setType(glintoService *service, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoService_getTitle(const glintoService *service) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoService_getName(const glintoService *service) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoService_getUsage(const glintoService *service) GLINTO_NOEXCEPT;
/* The flag has three states. As -1 means not given, a plain truth test in C would count an unknown
   as yes: compare with 1, or test for more than 0. */
GLINTO_API int32_t glintoService_setUsage(glintoService *service, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoService_getGuestPassRequired(const glintoService *service) GLINTO_NOEXCEPT;
/* The guest pass flags are four separate fields: this general one and one each for family, friends
   and private. Setting this one is no substitute for setting the others, and each may be -1 on its
   own. */
GLINTO_API int32_t glintoService_setGuestPassRequired(glintoService *service, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoService_getFamilyGuestPassRequired(const glintoService *service) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoService_setFamilyGuestPassRequired(glintoService *service, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoService_getFriendGuestPassRequired(const glintoService *service) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoService_setFriendGuestPassRequired(glintoService *service, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoService_getPrivateGuestPassRequired(const glintoService *service) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoService_setPrivateGuestPassRequired(glintoService *service, int32_t value) GLINTO_NOEXCEPT;

GLINTO_API glintoServiceList *glintoServiceList_create(int32_t capacity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoServiceList_release(glintoServiceList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoServiceList_length(const glintoServiceList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoServiceList_append(glintoServiceList *list, glintoService *service) GLINTO_NOEXCEPT;
GLINTO_API glintoService *glintoServiceList_get(const glintoServiceList *list, int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoService *glintoServiceList_detach(glintoServiceList *list, int32_t index) GLINTO_NOEXCEPT;

/* A video's processing state and dimensions; every field -1 for a null object. */
typedef struct glintoVideoInfo glintoVideoInfo;
/* Another alias of the shared array type. Elements must be video info records, as stream and info
   lists can't be told apart by the compiler. */
typedef NArray glintoVideoInfoList;
/* Takes six integers in a row, so swapped arguments compile without complaint. The order is state
   first, then duration, then size: (1, 0, 0, 30, 640, 480) is ready, not failed, not pending,
   duration 30, 640 wide and 480 high. The accessors below are in alphabetical order, so don't read
   the argument order from them. */
GLINTO_API glintoVideoInfo *glintoVideoInfo_create(int32_t ready, int32_t failed, int32_t pending, int32_t duration,
                                                   int32_t width, int32_t height) GLINTO_NOEXCEPT;
GLINTO_API glintoVideoInfo *glintoVideoInfo_retain(glintoVideoInfo *info) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoInfo_release(glintoVideoInfo *info) GLINTO_NOEXCEPT;
/* Gives a record that can be changed without touching the source, for callers that hold only a
   const pointer or share the source with others. */
GLINTO_API glintoVideoInfo *glintoVideoInfo_copy(const glintoVideoInfo *info) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/video_info.def. */
GLINTO_API int32_t glintoVideoInfo_getDuration(const glintoVideoInfo *info) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoInfo_setDuration(glintoVideoInfo *info, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoInfo_getFailed(const glintoVideoInfo *info) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoInfo_setFailed(glintoVideoInfo *info, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoInfo_getHeight(const glintoVideoInfo *info) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoInfo_setHeight(glintoVideoInfo *info, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoInfo_getPending(const glintoVideoInfo *info) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoInfo_setPending(glintoVideoInfo *info, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoInfo_getReady(const glintoVideoInfo *info) GLINTO_NOEXCEPT;
/* Ready, failed and pending are stored separately, so a change of state usually takes more than
   one call: going from pending to ready means setting ready to 1 and pending to 0. A null record
   reads as -1 in all three, which a plain truth test would take for yes. */
GLINTO_API int32_t glintoVideoInfo_setReady(glintoVideoInfo *info, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoInfo_getWidth(const glintoVideoInfo *info) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoInfo_setWidth(glintoVideoInfo *info, int32_t value) GLINTO_NOEXCEPT;

GLINTO_API glintoVideoInfoList *glintoVideoInfoList_create(int32_t capacity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoInfoList_release(glintoVideoInfoList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoInfoList_length(const glintoVideoInfoList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoInfoList_append(glintoVideoInfoList *list, glintoVideoInfo *info) GLINTO_NOEXCEPT;
GLINTO_API glintoVideoInfo *glintoVideoInfoList_get(const glintoVideoInfoList *list, int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoVideoInfo *glintoVideoInfoList_detach(glintoVideoInfoList *list, int32_t index) GLINTO_NOEXCEPT;

/* One playable stream of a video. Both texts optional; its text setters answer 0
 * even when a copy fails (the field is left null). */
typedef struct glintoVideoStream glintoVideoStream;
/* The list returned by the "streams" parser. Since both texts of a stream are optional, check each
   element's URL for null before using it. */
typedef NArray glintoVideoStreamList;
/* Takes the type before the URL. Both are plain text pointers, so the compiler doesn't catch a
   swap. */
GLINTO_API glintoVideoStream *glintoVideoStream_create(const char *type, const char *url) GLINTO_NOEXCEPT;
GLINTO_API glintoVideoStream *glintoVideoStream_retain(glintoVideoStream *stream) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoStream_release(glintoVideoStream *stream) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/video_stream.def. */
GLINTO_API const char *glintoVideoStream_getType(const glintoVideoStream *stream) GLINTO_NOEXCEPT;
/* The result can't be used to detect a failed copy here, unlike in the other records. To be sure
   the text was stored, read it back: null after setting a non-null value means the copy failed. */
GLINTO_API int32_t glintoVideoStream_setType(glintoVideoStream *stream, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoVideoStream_getUrl(const glintoVideoStream *stream) GLINTO_NOEXCEPT;
/* As with the type, a 0 doesn't prove that the URL was stored. Check the getter before handing the
   stream on for playback. */
GLINTO_API int32_t glintoVideoStream_setUrl(glintoVideoStream *stream, const char *value) GLINTO_NOEXCEPT;

GLINTO_API glintoVideoStreamList *glintoVideoStreamList_create(int32_t capacity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoStreamList_release(glintoVideoStreamList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoStreamList_length(const glintoVideoStreamList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoVideoStreamList_append(glintoVideoStreamList *list, glintoVideoStream *stream) GLINTO_NOEXCEPT;
GLINTO_API glintoVideoStream *glintoVideoStreamList_get(const glintoVideoStreamList *list,
                                                        int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoVideoStream *glintoVideoStreamList_detach(glintoVideoStreamList *list, int32_t index) GLINTO_NOEXCEPT;

/* The state of an asynchronous upload: invalid 0 or 1, status 0, 1 or 2 (the
 * service's "complete"). Null from create without a ticket id. */
typedef struct glintoUploadTicket glintoUploadTicket;
/* Positions in a parsed list needn't match those in the reply, because tickets without an id are
   dropped. With three tickets in the reply and no id on the second, the list has two, and index 1
   is the reply's third. Match tickets by id, not by index. */
typedef NArray glintoUploadTicketList;
/* Status comes before invalid, and both are integers for which 0 and 1 are valid, so a swap goes
   unnoticed: (id, 1, 0, photo) means status 1 and not invalid. The ticket id is required, while
   the result is null without one. */
GLINTO_API glintoUploadTicket *glintoUploadTicket_create(const char *ticketId, int32_t status, int32_t invalid,
                                                         const char *photoId) GLINTO_NOEXCEPT;
GLINTO_API glintoUploadTicket *glintoUploadTicket_retain(glintoUploadTicket *ticket) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUploadTicket_release(glintoUploadTicket *ticket) GLINTO_NOEXCEPT;
/* Useful for keeping a snapshot of a ticket to compare with a later status, since a retained
   pointer would show later changes too. */
GLINTO_API glintoUploadTicket *glintoUploadTicket_copy(const glintoUploadTicket *ticket) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/upload_ticket.def. */
GLINTO_API int32_t glintoUploadTicket_getInvalid(const glintoUploadTicket *ticket) GLINTO_NOEXCEPT;
/* Invalid and status are independent fields. Setting one doesn't stand for the other, so code that
   reads a ticket should look at both. */
GLINTO_API int32_t glintoUploadTicket_setInvalid(glintoUploadTicket *ticket, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoUploadTicket_getPhotoId(const glintoUploadTicket *ticket) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUploadTicket_setPhotoId(glintoUploadTicket *ticket, const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUploadTicket_getStatus(const glintoUploadTicket *ticket) GLINTO_NOEXCEPT;
/* Stores the progress code. Reaching 2 doesn't fill in the photo id, which has its own setter. */
GLINTO_API int32_t glintoUploadTicket_setStatus(glintoUploadTicket *ticket, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoUploadTicket_getTicket(const glintoUploadTicket *ticket) GLINTO_NOEXCEPT;
/* A null clears the id here, although create refuses to make a ticket without one. Code that
   changes tickets must keep an id in place if later code matches on it. */
GLINTO_API int32_t glintoUploadTicket_setTicket(glintoUploadTicket *ticket, const char *value) GLINTO_NOEXCEPT;

GLINTO_API glintoUploadTicketList *glintoUploadTicketList_create(int32_t capacity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUploadTicketList_release(glintoUploadTicketList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUploadTicketList_length(const glintoUploadTicketList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUploadTicketList_append(glintoUploadTicketList *list,
                                                 glintoUploadTicket *ticket) GLINTO_NOEXCEPT;
GLINTO_API glintoUploadTicket *glintoUploadTicketList_get(const glintoUploadTicketList *list,
                                                          int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoUploadTicket *glintoUploadTicketList_detach(glintoUploadTicketList *list,
                                                             int32_t index) GLINTO_NOEXCEPT;

/* The user's preferences. Each getter of a null record gives the value the service
 * assumes when none is set: geo permissions 6, privacy 5, safety level 1, safe
 * search 1 (import EXIF location 0). Setters store values as given; parsers keep
 * only values in range. */
typedef struct glintoUserPrefsGeoPerms glintoUserPrefsGeoPerms;
/* The EXIF flag comes before the geo permissions, and both are integers. For example, (nsid, 0, 6)
   gives the same two readings as a null record: import off and permissions 6. */
GLINTO_API glintoUserPrefsGeoPerms *glintoUserPrefsGeoPerms_create(const char *nsid, int32_t importExifLocation,
                                                                   int32_t geoPerms) GLINTO_NOEXCEPT;
GLINTO_API glintoUserPrefsGeoPerms *glintoUserPrefsGeoPerms_retain(glintoUserPrefsGeoPerms *prefs) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUserPrefsGeoPerms_release(glintoUserPrefsGeoPerms *prefs) GLINTO_NOEXCEPT;
GLINTO_API glintoUserPrefsGeoPerms *glintoUserPrefsGeoPerms_copy(const glintoUserPrefsGeoPerms *prefs) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/user_prefs_geo_perms.def. */
GLINTO_API int32_t glintoUserPrefsGeoPerms_getGeoPerms(const glintoUserPrefsGeoPerms *prefs) GLINTO_NOEXCEPT;
/* Does no range check, so a caller that takes the value from outside must check it first. The
   limits applied by the parser don't cover values set here. */
GLINTO_API int32_t glintoUserPrefsGeoPerms_setGeoPerms(glintoUserPrefsGeoPerms *prefs, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUserPrefsGeoPerms_getImportExifLocation(const glintoUserPrefsGeoPerms *prefs) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUserPrefsGeoPerms_setImportExifLocation(glintoUserPrefsGeoPerms *prefs,
                                                                 int32_t value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoUserPrefsGeoPerms_getNsid(const glintoUserPrefsGeoPerms *prefs) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUserPrefsGeoPerms_setNsid(glintoUserPrefsGeoPerms *prefs, const char *value) GLINTO_NOEXCEPT;

/* Each preference has its own struct type although the shapes are alike. This lets the compiler
   catch a privacy record passed to a safety level or safe search function, which the list aliases
   can't do. */
typedef struct glintoUserPrefsPrivacy glintoUserPrefsPrivacy;
/* A record made with privacy 5 reads the same as a null one. To tell a stored preference from the
   assumed one, test the pointer, not the value. */
GLINTO_API glintoUserPrefsPrivacy *glintoUserPrefsPrivacy_create(const char *nsid, int32_t privacy) GLINTO_NOEXCEPT;
GLINTO_API glintoUserPrefsPrivacy *glintoUserPrefsPrivacy_retain(glintoUserPrefsPrivacy *prefs) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUserPrefsPrivacy_release(glintoUserPrefsPrivacy *prefs) GLINTO_NOEXCEPT;
GLINTO_API glintoUserPrefsPrivacy *glintoUserPrefsPrivacy_copy(const glintoUserPrefsPrivacy *prefs) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/user_prefs_privacy.def. */
GLINTO_API const char *glintoUserPrefsPrivacy_getNsid(const glintoUserPrefsPrivacy *prefs) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUserPrefsPrivacy_setNsid(glintoUserPrefsPrivacy *prefs, const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUserPrefsPrivacy_getPrivacy(const glintoUserPrefsPrivacy *prefs) GLINTO_NOEXCEPT;
/* Changes the local record only through the value given and makes no range check. Keep to the
   values the service knows before sending it on. */
GLINTO_API int32_t glintoUserPrefsPrivacy_setPrivacy(glintoUserPrefsPrivacy *prefs, int32_t value) GLINTO_NOEXCEPT;

typedef struct glintoUserPrefsSafetyLevel glintoUserPrefsSafetyLevel;
/* Pairs a user's id with the safety level. This is a separate setting from safe search below: both
   read as 1 for a null record, so equal values don't mean that the right record was read. */
GLINTO_API glintoUserPrefsSafetyLevel *glintoUserPrefsSafetyLevel_create(const char *nsid,
                                                                         int32_t safetyLevel) GLINTO_NOEXCEPT;
GLINTO_API glintoUserPrefsSafetyLevel *glintoUserPrefsSafetyLevel_retain(glintoUserPrefsSafetyLevel *prefs)
    GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUserPrefsSafetyLevel_release(glintoUserPrefsSafetyLevel *prefs) GLINTO_NOEXCEPT;
GLINTO_API glintoUserPrefsSafetyLevel *glintoUserPrefsSafetyLevel_copy(const glintoUserPrefsSafetyLevel *prefs)
    GLINTO_NOEXCEPT;
/* Generated from src/model/fields/user_prefs_safety_level.def. */
GLINTO_API const char *glintoUserPrefsSafetyLevel_getNsid(const glintoUserPrefsSafetyLevel *prefs) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUserPrefsSafetyLevel_setNsid(glintoUserPrefsSafetyLevel *prefs,
                                                      const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUserPrefsSafetyLevel_getSafetyLevel(const glintoUserPrefsSafetyLevel *prefs) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUserPrefsSafetyLevel_setSafetyLevel(glintoUserPrefsSafetyLevel *prefs,
                                                             int32_t value) GLINTO_NOEXCEPT;

typedef struct glintoUserPrefsSafeSearch glintoUserPrefsSafeSearch;
/* Create may return null, and the getter then still answers 1. A failed creation can thus look
   like a normal setting unless the pointer is checked. */
GLINTO_API glintoUserPrefsSafeSearch *glintoUserPrefsSafeSearch_create(const char *nsid,
                                                                       int32_t safeSearch) GLINTO_NOEXCEPT;
GLINTO_API glintoUserPrefsSafeSearch *glintoUserPrefsSafeSearch_retain(glintoUserPrefsSafeSearch *prefs)
    GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUserPrefsSafeSearch_release(glintoUserPrefsSafeSearch *prefs) GLINTO_NOEXCEPT;
GLINTO_API glintoUserPrefsSafeSearch *glintoUserPrefsSafeSearch_copy(const glintoUserPrefsSafeSearch *prefs)
    GLINTO_NOEXCEPT;
/* Generated from src/model/fields/user_prefs_safe_search.def. */
GLINTO_API const char *glintoUserPrefsSafeSearch_getNsid(const glintoUserPrefsSafeSearch *prefs) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUserPrefsSafeSearch_setNsid(glintoUserPrefsSafeSearch *prefs,
                                                     const char *value) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoUserPrefsSafeSearch_getSafeSearch(const glintoUserPrefsSafeSearch *prefs) GLINTO_NOEXCEPT;
/* Stores the number unchecked, as the other preference setters do. The nsid is left as it is, so a
   record reused for another user needs setNsid as well. */
GLINTO_API int32_t glintoUserPrefsSafeSearch_setSafeSearch(glintoUserPrefsSafeSearch *prefs,
                                                           int32_t value) GLINTO_NOEXCEPT;

/* What a guest pass grants: a photo, a photoset or the owner's photostream. All
 * texts optional; is photostream 0 or 1. */
typedef struct glintoGuestPassInfo glintoGuestPassInfo;
/* The photo and photoset ids are neighbouring texts and can be swapped without a compiler error.
   For a pass to a single photo, give (photoId, null, 0, ownerId); for a photostream, (null, null,
   1, ownerId). */
GLINTO_API glintoGuestPassInfo *glintoGuestPassInfo_create(const char *photoId, const char *photosetId,
                                                           int32_t isPhotoStream, const char *ownerId) GLINTO_NOEXCEPT;
GLINTO_API glintoGuestPassInfo *glintoGuestPassInfo_retain(glintoGuestPassInfo *info) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGuestPassInfo_release(glintoGuestPassInfo *info) GLINTO_NOEXCEPT;
GLINTO_API glintoGuestPassInfo *glintoGuestPassInfo_copy(const glintoGuestPassInfo *info) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/guest_pass_info.def. */
GLINTO_API int32_t glintoGuestPassInfo_getIsPhotoStream(const glintoGuestPassInfo *info) GLINTO_NOEXCEPT;
/* Doesn't clear the photo or photoset id. When a record is changed from one kind of grant to
   another, clear the old id with a null so that it doesn't describe two targets. */
GLINTO_API int32_t glintoGuestPassInfo_setIsPhotoStream(glintoGuestPassInfo *info, int32_t value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGuestPassInfo_getOwnerId(const glintoGuestPassInfo *info) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGuestPassInfo_setOwnerId(glintoGuestPassInfo *info, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGuestPassInfo_getPhotoId(const glintoGuestPassInfo *info) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGuestPassInfo_setPhotoId(glintoGuestPassInfo *info, const char *value) GLINTO_NOEXCEPT;
GLINTO_API const char *glintoGuestPassInfo_getPhotosetId(const glintoGuestPassInfo *info) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoGuestPassInfo_setPhotosetId(glintoGuestPassInfo *info, const char *value) GLINTO_NOEXCEPT;

/* The experiments assigned to the user; show ads -1 when not known. */
typedef struct glintoExperiment glintoExperiment;
/* The list type is separate from the parser's result: the experiments parser returns one record
   that covers the whole reply, not a list. */
typedef NArray glintoExperimentList;
/* Takes no arguments, so show ads has to be set afterwards. Until it is known, it reads -1. */
GLINTO_API glintoExperiment *glintoExperiment_create(void) GLINTO_NOEXCEPT;
GLINTO_API glintoExperiment *glintoExperiment_retain(glintoExperiment *experiment) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoExperiment_release(glintoExperiment *experiment) GLINTO_NOEXCEPT;
GLINTO_API glintoExperiment *glintoExperiment_copy(const glintoExperiment *experiment) GLINTO_NOEXCEPT;
/* Generated from src/model/fields/experiment.def. */
GLINTO_API int32_t glintoExperiment_getShowAds(const glintoExperiment *experiment) GLINTO_NOEXCEPT;
/* Three states: 0, 1 and -1 for not known. Code that shows ads should decide explicitly what -1
   means for it, since a plain truth test counts it as yes. */
GLINTO_API int32_t glintoExperiment_setShowAds(glintoExperiment *experiment, int32_t value) GLINTO_NOEXCEPT;

GLINTO_API glintoExperimentList *glintoExperimentList_create(int32_t capacity) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoExperimentList_release(glintoExperimentList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoExperimentList_length(const glintoExperimentList *list) GLINTO_NOEXCEPT;
GLINTO_API int32_t glintoExperimentList_append(glintoExperimentList *list,
                                               glintoExperiment *experiment) GLINTO_NOEXCEPT;
GLINTO_API glintoExperiment *glintoExperimentList_get(const glintoExperimentList *list, int32_t index) GLINTO_NOEXCEPT;
GLINTO_API glintoExperiment *glintoExperimentList_detach(glintoExperimentList *list, int32_t index) GLINTO_NOEXCEPT;
/* Parsers: each takes the reply (borrowed) and returns a fresh result, or null when
 * the reply lacks the shape. */
/* Geocode suggestions: "woe" (type 2), "suggestions" "locality" (0) and
 * "neighbourhood" (1), "venues" "venue" (3); null without a "suggestions" object. */
GLINTO_API glintoLocationList *glintoParseLocationList(const json_t *reply) GLINTO_NOEXCEPT;
/* A photo's "sharing" array of service type ids: services with empty ids. */
GLINTO_API glintoServiceList *parseServiceListJson(const json_t *array) GLINTO_NOEXCEPT;
/* "services" "service". */
GLINTO_API glintoServiceList *glintoGetServiceList(const json_t *reply) GLINTO_NOEXCEPT;
/* "streams" "stream". */
GLINTO_API glintoVideoStreamList *glintoGetVideoStreamList(const json_t *reply) GLINTO_NOEXCEPT;
/* "uploader" "ticket"; tickets without an id are skipped. */
GLINTO_API glintoUploadTicketList *glintoParseUploadTicketList(const json_t *reply) GLINTO_NOEXCEPT;
/* The reply's "person" object; null when it is not an object. */
GLINTO_API glintoUserPrefsGeoPerms *glintoParseUserPrefsGeoPerms(const json_t *reply) GLINTO_NOEXCEPT;
/* Reads the same "person" object as the geo permissions parser, but returns its own type. A null
   result can go straight to the getter, which then answers 5, so a failed parse shows up only if
   the pointer is tested. */
GLINTO_API glintoUserPrefsPrivacy *glintoParseUserPrefsPrivacy(const json_t *reply) GLINTO_NOEXCEPT;
/* A null result reads as safety level 1 through the getter. A non-null result is a fresh record
   that the caller must release. */
GLINTO_API glintoUserPrefsSafetyLevel *glintoParseUserPrefsSafetyLevel(const json_t *reply) GLINTO_NOEXCEPT;
/* Has the same outer shape as the other preference parsers, so a reply meant for one of them can
   also pass the "person" check here. The caller must pair each reply with its parser. */
GLINTO_API glintoUserPrefsSafeSearch *glintoParseUserPrefsSafeSearch(const json_t *reply) GLINTO_NOEXCEPT;
/* "guestpass"; always a record (empty when "guestpass" is missing or not an object),
 * null only when memory runs out. */
GLINTO_API glintoGuestPassInfo *glintoParseGuestPassInfo(const json_t *reply) GLINTO_NOEXCEPT;
/* "experiments" "android_ads" "flags", with "person" for pro and ad-free accounts. */
GLINTO_API glintoExperiment *glintoParseExperiment(const json_t *reply) GLINTO_NOEXCEPT;

/* Closes the block opened above the first type. New declarations belong before this line so that
   they are declared in the same way as the rest. */
GLINTO_END_DECLS

#endif
