// Commands that read from the service and print tables built from the model objects:
// photo lists (search, a member's photos, a set, favorites, interesting), one photo, a
// person, photosets, comments, contacts and groups.
#include <cstdio>
#include <cstring>
#include <map>

#include "browse.h"
#include "cli.h"
#include "output.h"
#include "support/owned.h"

namespace glinto::cli {

namespace {

// These select which kind of paging block glintoGetCursorInfo reads from a reply. Each printer has
// to pass the one that matches its own list, and the numbers must agree with the library's cursor
// types.
constexpr int32_t kCursorPhotos = 3, kCursorComments = 13, kCursorPhotosets = 14, kCursorPersons = 15,
                  kCursorGroups = 17;

// Gives the i-th positional word, or null when fewer were given, which lets the callers hand an
// optional argument straight to the library. The pointer borrows from ctx.args, so it is good only
// while those words stay unchanged.
const char *arg(Context &ctx, size_t i) {
  const auto &p = ctx.args.positional();
  return i < p.size() ? p[i].c_str() : nullptr;
}

// Called after the table with the same reply, because the page numbers sit in the reply and not in
// the parsed list. A reply without a cursor of this type, or an empty text from paging_line,
// prints nothing rather than an empty line.
void print_paging(const json_t *reply, int32_t type, std::string_view noun) {
  Owned<&glintoCursor_release> cursor(glintoGetCursorInfo(reply, type));
  if (!cursor) return;
  std::string line = paging_line(glintoCursor_getPage(cursor.get()), glintoCursor_getPages(cursor.get()),
                                 glintoCursor_getTotal(cursor.get()), noun);
  if (!line.empty()) std::printf("%s\n", line.c_str());
}

// Both sides must be positive: 1024 and 768 give "1024x768", while 1024 and 0 give an empty
// string, so a half-known size is never shown.
std::string dimensions(int32_t width, int32_t height) {
  return width > 0 && height > 0 ? std::to_string(width) + "x" + std::to_string(height) : std::string();
}

// List rows carry their upload date as "dateupload" (the date_upload extra), which the photo
// parser does not read (it reads the photo-info reply's "dateuploaded"): take it from the rows.
std::map<std::string, int64_t> row_upload_dates(const json_t *reply) {
  std::map<std::string, int64_t> dates;
  // The rows sit under "photos" in some replies and under "photoset" in others. If neither key is
  // there, jansson's lookups and its array loop accept the null and the map stays empty, so no
  // separate check is needed.
  const json_t *holder = json_object_get(reply, "photos");
  if (!holder) holder = json_object_get(reply, "photoset");
  const json_t *rows = json_object_get(holder, "photo");
  size_t i;
  const json_t *row;
  json_array_foreach(rows, i, row) {
    const char *id = JSON_getString(row, "id");
    int32_t date = JSON_getGenericInteger(row, "dateupload", 0);
    // Rows without an id or with a date of zero or less are left out, so a hit in this map is a
    // usable date. The key is copied into the map, and if an id comes twice the later row wins.
    if (id && date > 0) dates[id] = date;
  }
  return dates;
}

// Shared by the commands that list photos. The parsed list supplies the cells, while the raw reply
// is still needed beside it for the row dates and the paging line, so the reply must outlive this
// call.
void print_photo_list(const json_t *reply) {
  Owned<&glintoPhotoList_release> list(glintoParsePhotoList(reply));
  auto row_dates = row_upload_dates(reply);
  // A missing list ends the command here, as the next line uses it unchecked. An empty list is a
  // normal answer and takes the "no photos" branch.
  if (!list) fail_service("the reply holds no photo list");
  int32_t n = glintoPhotoList_length(list.get());
  if (n == 0) {
    std::printf("no photos\n");
  } else {
    // The cells given to table.add below follow this column order one for one, so a new column has
    // to be added in both places.
    Table table({{"ID"}, {"TITLE", false, 40}, {"OWNER", false, 20}, {"UPLOADED"}, {"SIZE", true}});
    for (int32_t i = 0; i < n; ++i) {
      const glintoPhoto *p = glintoPhotoList_get(list.get(), i);
      // The upload date has three sources, tried in order until one is positive: the photo's
      // upload date, its posted date, then the date taken from the raw row by id. If none has it,
      // format_date receives the last value read, zero or less.
      int64_t uploaded = glintoPhoto_getPhotoUploadDate(p);
      if (uploaded <= 0) uploaded = glintoPhoto_getDatePosted(p);
      // The id is tested before the lookup because the map's key is a std::string, which must not
      // be built from a null pointer.
      if (uploaded <= 0 && glintoPhoto_getId(p)) {
        auto it = row_dates.find(glintoPhoto_getId(p));
        if (it != row_dates.end()) uploaded = it->second;
      }
      table.add({clean(glintoPhoto_getId(p)), clean(glintoPhoto_getTitle(p)), owner_name(glintoPhoto_getOwner(p)),
                 format_date(uploaded), dimensions(glintoPhoto_getWidth(p), glintoPhoto_getHeight(p))});
    }
    table.print();
  }
  // Runs for an empty list too, so a page past the end can still report the totals that the cursor
  // holds.
  print_paging(reply, kCursorPhotos, "photos");
}

// Common path of the photo list commands: the caller's starter begins one request, fetch waits for
// it and fills the outcome, and the JSON is printed as a table. When fetch returns false, as when
// --json has already printed the reply, there is nothing left to show and the command still
// succeeds. The outcome owns the JSON, so printing has to end before this function returns.
int photo_list_command(Context &ctx, std::string_view what, const Starter &start) {
  Outcome o;
  if (fetch(ctx, what, start, &o)) print_photo_list(o.json.get());
  return kExitOk;
}

int run_search(Context &ctx) {
  // The paging options are read before the request is started, and the lambda takes them by
  // reference. That holds because photo_list_command uses the starter only while this frame is
  // alive.
  int32_t page = ctx.page(), per_page = ctx.per_page();
  return photo_list_command(ctx, "the search", [&](glintoEnv *env, Pending *p) {
    return glintoSearch(env, arg(ctx, 0), page, per_page, Pending::complete, p);
  });
}

int run_photos(Context &ctx) {
  int32_t page = ctx.page(), per_page = ctx.per_page();
  return photo_list_command(ctx, "the photo list", [&](glintoEnv *env, Pending *p) {
    return glintoPeoplePhotos(env, arg(ctx, 0), page, per_page, Pending::complete, p);
  });
}

int run_set(Context &ctx) {
  int32_t page = ctx.page(), per_page = ctx.per_page();
  return photo_list_command(ctx, "the photoset's photos", [&](glintoEnv *env, Pending *p) {
    return glintoPhotoSetPhotos(env, arg(ctx, 0), nullptr, nullptr, page, per_page, Pending::complete, p);
  });
}

int run_favorites(Context &ctx) {
  // Without an NSID the list is the caller's own, which needs a login, so this is checked before a
  // request is made. With an NSID no login is asked for, and arg then passes the id instead of
  // null.
  if (!arg(ctx, 0)) ctx.require_login();
  int32_t page = ctx.page(), per_page = ctx.per_page();
  return photo_list_command(ctx, "the favorites", [&](glintoEnv *env, Pending *p) {
    return glintoGetFavoritesPhotos(env, arg(ctx, 0), page, per_page, Pending::complete, p);
  });
}

int run_interesting(Context &ctx) {
  int32_t page = ctx.page(), per_page = ctx.per_page();
  // Kept in a local string because the lambda passes its c_str() on, and the text has to stay
  // alive while the request is started. Without --date it is empty and a null is sent in its
  // place. The text is not checked here.
  std::string date = ctx.args.value("date");
  return photo_list_command(ctx, "the interesting photos", [&](glintoEnv *env, Pending *p) {
    return glintoInterestingnessGetList(env, page, per_page, date.empty() ? nullptr : date.c_str(), nullptr,
                                        Pending::complete, p);
  });
}

// The flags have three states: 1 is yes, 0 is no and a negative value is unknown. Public 0 with
// friend 1 and family 1 gives "private, friends, family"; a public photo ignores the other two
// flags.
std::string visibility(const glintoPhoto *p) {
  if (glintoPhoto_getIsPublic(p) == 1) return "public";
  std::string out = "private";
  if (glintoPhoto_getIsFriend(p) == 1) out += ", friends";
  if (glintoPhoto_getIsFamily(p) == 1) out += ", family";
  // An unknown public flag drops the text built above and gives an empty string, so a photo is not
  // called private merely because the reply did not say.
  return glintoPhoto_getIsPublic(p) < 0 ? std::string() : out;
}

// Joins the known place names from the narrowest to the widest and puts the coordinates after them
// in brackets, as in "Old Town, Springfield (12.500000, 7.250000)". Names alone or coordinates
// alone stand without brackets, and with neither the result is empty.
std::string place(const glintoPhoto *p) {
  double lat = glintoPhoto_getLatitude(p), lon = glintoPhoto_getLongitude(p);
  std::string names;
  for (const char *part : {glintoPhoto_getVenue(p), glintoPhoto_getNeighbourhood(p), glintoPhoto_getLocality(p),
                           glintoPhoto_getRegion(p)}) {
    if (!part || !*part) continue;
    if (!names.empty()) names += ", ";
    names += part;
  }
  // Latitude and longitude both zero count as no coordinates. One zero alone is a real position: 0
  // and 5 give "0.000000, 5.000000".
  if (lat == 0.0 && lon == 0.0) return names;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f, %.6f", lat, lon);
  return names.empty() ? std::string(buffer) : names + " (" + buffer + ")";
}

int run_photo(Context &ctx) {
  // The secret is put through refuse_credential before the request is built, so a refused value is
  // not sent. When the option is absent the request gets a null instead of an empty string.
  std::string secret = ctx.args.value("photo-secret");
  ctx.refuse_credential(secret, "--photo-secret");
  Outcome o;
  if (!fetch(
          ctx, "the photo request",
          [&](glintoEnv *env, Pending *pending) {
            return glintoPhotoGetInfo(env, arg(ctx, 0), secret.empty() ? nullptr : secret.c_str(), nullptr, nullptr,
                                      Pending::complete, pending);
          },
          &o))
    return kExitOk;
  Owned<&glintoPhoto_release> photo(glintoParsePhoto(o.json.get()));
  // From here on the photo is known to exist, so p is used without further checks. The strings
  // read through p are cleaned before display because they come from the service.
  if (!photo) fail_service("the reply holds no photo");
  const glintoPhoto *p = photo.get();
  Fields f;
  f.add("Photo", clean(glintoPhoto_getId(p)));
  f.add("Title", clean(glintoPhoto_getTitle(p)));
  // Cleaned first and shortened second, so the limit of 300 applies to the text as it will be
  // shown.
  f.add("Description", shorten(clean(glintoPhoto_getDescription(p)), 300));
  if (const glintoPerson *owner = glintoPhoto_getOwner(p)) {
    std::string who = owner_name(owner);
    const char *real = glintoPerson_getRealName(owner);
    const char *nsid = glintoPerson_getNsid(owner);
    std::string more;
    if (real && *real) more = real;
    // The NSID is added only when it is not already the displayed name. A name "anna" with real
    // name "Anna B" and NSID "1@N00" gives "anna (Anna B, 1@N00)"; if the name shown is the NSID
    // itself, only the real name goes in the brackets.
    if (nsid && *nsid && who != nsid) more += (more.empty() ? "" : ", ") + std::string(nsid);
    f.add("Owner", clean(who) + (more.empty() ? "" : " (" + clean(more) + ")"));
  }
  f.add("Taken", clean(glintoPhoto_getDateTaken(p)));
  // The posted date comes first here and the upload date is the fallback, the reverse of the list
  // table.
  f.add("Uploaded", format_date(glintoPhoto_getDatePosted(p) > 0 ? glintoPhoto_getDatePosted(p)
                                                                 : glintoPhoto_getPhotoUploadDate(p)));
  f.add("Updated", format_date(glintoPhoto_getLastUpdate(p)));
  f.add("Visibility", visibility(p));
  // A media type other than 1 or 2 leaves the field empty, and the duration is then left out as
  // well, so a length never stands without its kind.
  std::string media = glintoPhoto_getMediaType(p) == 2 ? "video" : glintoPhoto_getMediaType(p) == 1 ? "photo" : "";
  if (!media.empty() && glintoPhoto_getVideoDuration(p) > 0)
    media += ", " + format_duration(glintoPhoto_getVideoDuration(p));
  f.add("Media", media);
  f.add("Views", format_count(glintoPhoto_getViewcount(p)));
  f.add("Favorites", format_count(glintoPhoto_getFavscount(p)));
  f.add("Comments", format_count(glintoPhoto_getCommentCount(p)));
  f.add("Size", dimensions(glintoPhoto_getWidth(p), glintoPhoto_getHeight(p)));
  // Size and format are independent: both give "4000x3000 jpg", a format alone gives "jpg" without
  // a leading space, and neither gives an empty field.
  std::string original = dimensions(glintoPhoto_getOriginalWidth(p), glintoPhoto_getOriginalHeight(p));
  if (const char *format = glintoPhoto_getOriginalFormat(p)) original += (original.empty() ? "" : " ") + clean(format);
  f.add("Original", original);
  f.add("License", glintoPhoto_getLicense(p) > 0 ? std::to_string(glintoPhoto_getLicense(p)) : std::string());
  f.add("Location", clean(place(p)));
  // The tags are parsed from the same reply separately from the photo. A missing list is not a
  // failure: the loop condition tests it on each pass, so the field just stays empty.
  Owned<&glintoTagList_release> tags(glintoParseTagList(o.json.get()));
  std::string tag_text;
  for (int32_t i = 0; tags && i < glintoTagList_length(tags.get()); ++i) {
    const char *t = glintoTag_getRaw(glintoTagList_get(tags.get(), i));
    // The raw form of a tag is preferred, with its content as the fallback only when the raw form
    // is null. A tag that is empty either way adds no extra space.
    if (!t) t = glintoTag_getContent(glintoTagList_get(tags.get(), i));
    if (t && *t) tag_text += (tag_text.empty() ? "" : " ") + clean(t);
  }
  f.add("Tags", tag_text);
  // The address is built as a new string, which OwnedText frees at the end of the function. The
  // request for size 1024 matches the default of glinto download, and a null result leaves the
  // field empty.
  OwnedText url(glintoPhoto_url(p, 1024));
  f.add("Image", url ? clean(url.get()) : std::string());
  f.print();
  return kExitOk;
}

int run_person(Context &ctx) {
  Outcome o;
  if (!fetch(
          ctx, "the person request",
          [&](glintoEnv *env, Pending *pending) {
            return glintoGetPerson(env, arg(ctx, 0), Pending::complete, pending);
          },
          &o))
    return kExitOk;
  // Unlike the photo command this one takes no secret, and the whole profile comes from a single
  // reply. The parsed person owns the strings read below, so it has to live until the fields are
  // filled.
  Owned<&glintoPerson_release> person(glintoParsePerson(o.json.get()));
  if (!person) fail_service("the reply holds no person");
  const glintoPerson *p = person.get();
  Fields f;
  f.add("NSID", clean(glintoPerson_getNsid(p)));
  f.add("User name", clean(glintoPerson_getUserName(p)));
  f.add("Real name", clean(glintoPerson_getRealName(p)));
  f.add("Location", clean(glintoPerson_getLocation(p)));
  f.add("About", shorten(clean(glintoPerson_getDescription(p)), 300));
  // A negative value means the reply did not say, and the field is then empty instead of "no".
  f.add("Pro", glintoPerson_getIsPro(p) < 0 ? "" : glintoPerson_getIsPro(p) ? "yes" : "no");
  f.add("Photos", format_count(glintoPerson_getPhotosCount(p)));
  f.add("Photo views", format_count(glintoPerson_getPhotosViews(p)));
  f.add("First upload", format_date(glintoPerson_getPhotosFirstDate(p)));
  f.add("First taken", clean(glintoPerson_getPhotosFirstDateTaken(p)));
  f.add("Albums", format_count(glintoPerson_getAlbumsCount(p)));
  f.add("Favorites", format_count(glintoPerson_getFavoritesCount(p)));
  f.add("Groups", format_count(glintoPerson_getGroupsCount(p)));
  std::string site = clean(glintoPerson_getWebsiteUrl(p));
  std::string site_name = clean(glintoPerson_getWebsiteName(p));
  // With both parts the address goes in angle brackets after the site's name; with one part
  // missing, the other stands alone.
  f.add("Website", site_name.empty() ? site : site.empty() ? site_name : site_name + " <" + site + ">");
  f.add("Time zone", clean(glintoPerson_getTimeZoneLabel(p)));
  f.print();
  return kExitOk;
}

int run_sets(Context &ctx) {
  int32_t page = ctx.page(), per_page = ctx.per_page();
  Outcome o;
  if (!fetch(
          ctx, "the photoset list",
          [&](glintoEnv *env, Pending *pending) {
            return glintoPhotoSets(env, arg(ctx, 0), page, per_page, Pending::complete, pending);
          },
          &o))
    return kExitOk;
  Owned<&glintoPhotoSetList_release> list(glintoParsePhotoSetList(o.json.get()));
  // A reply without a photoset list is a failure here, whereas comments, people and groups treat a
  // missing list as an empty one.
  if (!list) fail_service("the reply holds no photoset list");
  int32_t n = glintoPhotoSetList_length(list.get());
  if (n == 0) {
    std::printf("no photosets\n");
  } else {
    Table table(
        {{"ID"}, {"TITLE", false, 40}, {"PHOTOS", true}, {"VIDEOS", true}, {"VIEWS", true}, {"CREATED"}, {"UPDATED"}});
    // Each s is borrowed from the list, which stays alive until the table has been printed. The
    // seven cells must keep the order of the headers above.
    for (int32_t i = 0; i < n; ++i) {
      const glintoPhotoSet *s = glintoPhotoSetList_get(list.get(), i);
      table.add({clean(glintoPhotoSet_getID(s)), clean(glintoPhotoSet_getTitle(s)),
                 format_count(glintoPhotoSet_getPhotosCount(s)), format_count(glintoPhotoSet_getVideosCount(s)),
                 format_count(glintoPhotoSet_getViewsCount(s)), format_date(glintoPhotoSet_getDateCreated(s)),
                 format_date(glintoPhotoSet_getDateUpdated(s))});
    }
    table.print();
  }
  print_paging(o.json.get(), kCursorPhotosets, "photosets");
  return kExitOk;
}

int run_comments(Context &ctx) {
  int32_t page = ctx.page(), per_page = ctx.per_page();
  Outcome o;
  if (!fetch(
          ctx, "the comment list",
          [&](glintoEnv *env, Pending *pending) {
            return glintoGetComments(env, arg(ctx, 0), nullptr, nullptr, page, per_page, Pending::complete, pending);
          },
          &o))
    return kExitOk;
  Owned<&GlintoCommentList_release> list(glintoGetCommentList(o.json.get()));
  // A null list counts as zero rows, so a reply that holds no comment list prints "no comments"
  // instead of failing, and the paging line is still tried afterwards.
  int32_t n = list ? GlintoCommentList_length(list.get()) : 0;
  if (n == 0) {
    std::printf("no comments\n");
  } else {
    Table table({{"DATE"}, {"AUTHOR", false, 20}, {"COMMENT", false, 70}});
    for (int32_t i = 0; i < n; ++i) {
      const glintoComment *c = GlintoCommentList_get(list.get(), i);
      std::string author = owner_name(glintoComment_getAuthor(c));
      // When no name can be made from the author object, the comment's own path alias is shown;
      // the column stays empty only if that is missing too.
      if (author.empty()) author = clean(glintoComment_getPathAlias(c));
      table.add({format_date(glintoComment_getDateCreated(c)), author, clean(glintoComment_getContent(c))});
    }
    table.print();
  }
  print_paging(o.json.get(), kCursorComments, "comments");
  return kExitOk;
}

// Prints people from a reply the caller still owns. A null list counts as empty and prints "no
// one".
void print_people(const json_t *reply) {
  Owned<&glintoPersonList_release> list(glintoParsePersonList(reply));
  int32_t n = list ? glintoPersonList_length(list.get()) : 0;
  if (n == 0) {
    std::printf("no one\n");
  } else {
    Table table({{"NSID"},
                 {"USER NAME", false, 24},
                 {"REAL NAME", false, 30},
                 {"LOCATION", false, 30},
                 {"FRIEND"},
                 {"FAMILY"}});
    // Friend and family are three-state like the photo flags: a negative value gives an empty
    // cell, zero gives "no" and anything above gives "yes".
    auto flag = [](int32_t v) { return v < 0 ? std::string() : v ? std::string("yes") : std::string("no"); };
    for (int32_t i = 0; i < n; ++i) {
      const glintoPerson *p = glintoPersonList_get(list.get(), i);
      table.add({clean(glintoPerson_getNsid(p)), clean(glintoPerson_getUserName(p)), clean(glintoPerson_getRealName(p)),
                 clean(glintoPerson_getLocation(p)), flag(glintoPerson_getIsFriend(p)),
                 flag(glintoPerson_getIsFamily(p))});
    }
    table.print();
  }
  print_paging(reply, kCursorPersons, "people");
}

int run_contacts(Context &ctx) {
  // The request carries no member id, so the contacts can only be those of the logged-in account;
  // the login is therefore required before anything is sent.
  ctx.require_login();
  int32_t page = ctx.page(), per_page = ctx.per_page();
  Outcome o;
  if (fetch(
          ctx, "the contact list",
          [&](glintoEnv *env, Pending *pending) {
            return glintoContacts(env, page, per_page, Pending::complete, pending);
          },
          &o))
    print_people(o.json.get());
  return kExitOk;
}

int run_groups(Context &ctx) {
  int32_t page = ctx.page(), per_page = ctx.per_page();
  Outcome o;
  if (!fetch(
          ctx, "the group list",
          [&](glintoEnv *env, Pending *pending) {
            return glintoGetGroups(env, arg(ctx, 0), page, per_page, Pending::complete, pending);
          },
          &o))
    return kExitOk;
  Owned<&glintoGroupList_release> list(glintoParseGroupList(o.json.get()));
  // As for comments, a reply without a group list is shown as "no groups" and not reported as a
  // failure.
  int32_t n = list ? glintoGroupList_length(list.get()) : 0;
  if (n == 0) {
    std::printf("no groups\n");
  } else {
    Table table({{"ID"}, {"NAME", false, 40}, {"MEMBERS", true}, {"PHOTOS", true}});
    for (int32_t i = 0; i < n; ++i) {
      const glintoGroup *g = glintoGroupList_get(list.get(), i);
      table.add({clean(glintoGroup_getId(g)), clean(glintoGroup_getName(g)),
                 format_count(glintoGroup_getMembersCount(g)), format_count(glintoGroup_getPoolCount(g))});
    }
    table.print();
  }
  print_paging(o.json.get(), kCursorGroups, "groups");
  return kExitOk;
}

// Builds a command's options from the common paging ones followed by its own. Commands that call
// ctx.page() and ctx.per_page() are registered through this, so both options are known to the
// parser.
std::vector<OptionSpec> with_pages(std::vector<OptionSpec> extra = {}) {
  std::vector<OptionSpec> options = page_options();
  options.insert(options.end(), extra.begin(), extra.end());
  return options;
}

}  // namespace

// The two numbers before each handler are the fewest and the most positional words the command
// takes. The handlers lean on them: where both are 1, arg(ctx, 0) is not null, while favorites
// takes 0 to 1 and tests for the missing word itself. Lowering a minimum means checking the
// handler first.
void add_browse_commands(std::vector<Command> &out) {
  // The commands that print one record take no paging, so they get this list in place of
  // with_pages().
  const std::vector<OptionSpec> json_only = {{"json", 0, "", "print the service's reply as JSON"}};
  out.push_back({"search", "TEXT", "search photos by words of their title, description or tags",
                 "Lists the photos whose title, description or tags hold every word of TEXT (all recent\n"
                 "photos for \"\"), newest first.",
                 with_pages(), 1, 1, run_search});
  out.push_back({"photo",
                 "PHOTO_ID",
                 "show one photo: title, owner, dates, sizes, counts",
                 "Shows everything the service tells about one photo, and the address of its image.",
                 {{"photo-secret", 0, "SECRET", "the photo's secret, for a photo shared by link"}, json_only[0]},
                 1,
                 1,
                 run_photo});
  out.push_back({"person", "NSID", "show a member's profile", "Shows a member's profile and photo statistics.",
                 json_only, 1, 1, run_person});
  out.push_back({"photos", "NSID", "list a member's photos", "Lists the photos of a member that you may see.",
                 with_pages(), 1, 1, run_photos});
  out.push_back({"sets", "NSID", "list a member's photosets (albums)", "Lists a member's photosets.", with_pages(), 1,
                 1, run_sets});
  out.push_back({"set", "PHOTOSET_ID", "list the photos of a photoset", "Lists the photos of one photoset.",
                 with_pages(), 1, 1, run_set});
  out.push_back({"comments", "PHOTO_ID", "list the comments on a photo", "Lists the comments on a photo, oldest first.",
                 with_pages(), 1, 1, run_comments});
  out.push_back({"favorites", "[NSID]", "list a member's favorite photos (yours without NSID)",
                 "Lists the photos a member marked as favorites; without NSID, yours (log in first).", with_pages(), 0,
                 1, run_favorites});
  out.push_back({"interesting", "", "list the most interesting photos",
                 "Lists the service's most interesting public photos, of one upload day with --date.",
                 with_pages({{"date", 0, "YYYY-MM-DD", "the upload day"}}), 0, 0, run_interesting});
  out.push_back(
      {"contacts", "", "list your contacts", "Lists your contacts (log in first).", with_pages(), 0, 0, run_contacts});
  out.push_back({"groups", "NSID", "list the groups a member belongs to", "Lists the groups of a member.", with_pages(),
                 1, 1, run_groups});
}

}  // namespace glinto::cli
