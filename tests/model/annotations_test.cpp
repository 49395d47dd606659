// Comments, favorites, tags, EXIF entries and title entities: objects and parsers.
#include <glinto/model/annotations.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/json_fixture.h"
#include "model/model.h"
#include "support/owned.h"

namespace {

using glinto::test::Json;
using glinto::test::json_fixture;
using glinto::test::json_text;

// Reads the reference count through the nobject header. The cast is unchecked, so the pointer has
// to be an object that starts with an nobject.
uint32_t refs(const void *object) { return static_cast<const nobject *>(object)->refcount; }

using Comment = glinto::Owned<&glintoComment_release>;
using CommentList = glinto::Owned<&GlintoCommentList_release>;
using Tag = glinto::Owned<&glintoTag_release>;
using TagList = glinto::Owned<&glintoTagList_release>;
using Entity = glinto::Owned<&glintoTitleEntity_release>;
using ExifList = glinto::Owned<&glintoPhotoExifList_release>;
using PersonList = glinto::Owned<&glintoPersonList_release>;
using Texts = glinto::Owned<&NArray_release>;

// Null for any text is what the model would see if the allocation of a copy failed.
char *fail_copy(const char *) noexcept { return nullptr; }
// Makes the model's text copies fail while it lives. The tests declare it after the objects they
// still need to create, and the destructor restores Nmem_strdup so that later tests in the same
// process copy normally.
struct FailingCopies {
  FailingCopies() { glinto::model::duplicate_text = fail_copy; }
  ~FailingCopies() { glinto::model::duplicate_text = Nmem_strdup; }
};

// Compares an optional text. A null want demands a null result, so an empty string does not pass
// for a missing one. The callers give the case's JSON as what, which identifies the row in a
// failure message.
void expect_text(const char *got, const char *want, const std::string &what) {
  if (want)
    EXPECT_STREQ(got, want) << what;
  else
    EXPECT_EQ(got, nullptr) << what;
}

// ---- comments ----

TEST(Comment, CreateAndAccessors) {
  // Id and content must be neither null nor empty; each pair breaks one of these four conditions.
  // Only the first pair names its type, and the others take theirs from it.
  for (auto [id, content] : {std::pair<const char *, const char *>{nullptr, "x"}, {"", "x"}, {"1", nullptr}, {"1", ""}})
    EXPECT_EQ(glintoComment_create(id, content, nullptr, nullptr, 0), nullptr);
  Comment c(glintoComment_create("c1", "Nice", "dave", "https://p/", 1578459105));
  ASSERT_TRUE(c);
  EXPECT_STREQ(glintoComment_getId(c.get()), "c1");
  EXPECT_STREQ(glintoComment_getContent(c.get()), "Nice");
  EXPECT_STREQ(glintoComment_getPathAlias(c.get()), "dave");
  EXPECT_STREQ(glintoComment_getPermalink(c.get()), "https://p/");
  EXPECT_EQ(glintoComment_getDateCreated(c.get()), 1578459105);
  EXPECT_EQ(glintoComment_getAuthor(c.get()), nullptr);
  glintoPerson *author = glintoPerson_create("10000004@N01");
  EXPECT_EQ(glintoComment_setAuthor(c.get(), author), 0);
  // The same pointer comes back, so the comment holds the person itself and not a copy.
  EXPECT_EQ(glintoComment_getAuthor(c.get()), author);
  EXPECT_EQ(glintoComment_setAuthor(nullptr, author), -1);
  for (auto get :
       {glintoComment_getId, glintoComment_getContent, glintoComment_getPathAlias, glintoComment_getPermalink})
    EXPECT_EQ(get(nullptr), nullptr);
  EXPECT_EQ(glintoComment_getDateCreated(nullptr), 0);
  EXPECT_EQ(glintoComment_getAuthor(nullptr), nullptr);
  FailingCopies failing;
  // The same id and content were accepted above, so the null comes from the failed copy and not
  // from the arguments.
  EXPECT_EQ(glintoComment_create("c1", "Nice", nullptr, nullptr, 0), nullptr);
}

TEST(Comment, ParsesTheCommentListReply) {
  auto reply = json_fixture("annotation_comments.json");
  CommentList list(glintoGetCommentList(reply.get()));
  ASSERT_EQ(GlintoCommentList_length(list.get()), 2);
  glintoComment *c = GlintoCommentList_get(list.get(), 0);
  EXPECT_STREQ(glintoComment_getId(c), "10000001-5002-152");
  EXPECT_STREQ(glintoComment_getContent(c), "Great composition.");
  EXPECT_STREQ(glintoComment_getPathAlias(c), "dave");
  EXPECT_STREQ(glintoComment_getPermalink(c), "https://www.glinto.test/photos/alice/5002/#comment10000001-5002-152");
  EXPECT_EQ(glintoComment_getDateCreated(c), 1578459105);
  glintoPerson *author = glintoComment_getAuthor(c);
  ASSERT_NE(author, nullptr);
  // The one reference is the comment's own. A count of 2 would mean that the parser kept the
  // reference from creating the person, which would then leak when the list is released.
  EXPECT_EQ(refs(author), 1u);
  EXPECT_STREQ(glintoPerson_getNsid(author), "10000004@N01");
  EXPECT_STREQ(glintoPerson_getUserName(author), "dave");
  EXPECT_STREQ(glintoPerson_getRealName(author), "Dave Kim");
  EXPECT_EQ(glintoPerson_getIconServer(author), 1614);
  EXPECT_EQ(glintoPerson_getIconFarm(author), 2);
  // Made from farm 2, server 1614 and the nsid, with the suffix _l for the large size.
  EXPECT_STREQ(glintoPerson_getIconUrlLarge(author),
               "https://live.static.glinto.test/2/1614/buddyicons/10000004@N01_l.jpg");
}

TEST(Comment, RowFallbacks) {
  // The row has icon members but no author, and those alone do not make a person. The date is a
  // plain number here.
  Json row = json_text(R"({"id":"1","_content":"Hi","datecreate":1578459105,"iconfarm":"2","iconserver":"7"})");
  Comment lone(parseCommentJson(row.get()));
  ASSERT_TRUE(lone);
  EXPECT_EQ(glintoComment_getAuthor(lone.get()), nullptr);  // no "author", no person
  EXPECT_EQ(glintoComment_getPathAlias(lone.get()), nullptr);

  // The icon farm is read as a number only, the icon server in either form.
  Json authored = json_text(R"({"id":"1","_content":"Hi","author":"a@N01","iconfarm":"2","iconserver":"7"})");
  Comment c(parseCommentJson(authored.get()));
  EXPECT_EQ(glintoPerson_getIconFarm(glintoComment_getAuthor(c.get())), -1);
  EXPECT_EQ(glintoPerson_getIconServer(glintoComment_getAuthor(c.get())), 7);
  // A row without a date keeps -1, unknown.
  EXPECT_EQ(glintoComment_getDateCreated(c.get()), -1);

  // In order: empty content, no content, no id, and a row that is no object. The parser thus
  // refuses the same gaps as glintoComment_create.
  for (const char *bad : {R"({"id":"1","_content":""})", R"({"id":"1"})", R"({"_content":"Hi"})", R"(["x"])"}) {
    Json json = json_text(bad);
    EXPECT_EQ(parseCommentJson(json.get()), nullptr) << bad;
  }
}

TEST(Comment, ListShapes) {
  struct Case {
    const char *reply;
    int32_t length;
  };  // -1: null
  // A missing "comment" member means no comments and gives an empty list, while one that is an
  // object and not an array gives null. In the third row the middle entry has empty content and is
  // dropped without failing the rest, so 3 entries give 2.
  const Case kCases[] = {
      {R"({"comments":{"photo_id":"5002"}})", 0},
      {R"({"comments":{"comment":[]}})", 0},
      {R"({"comments":{"comment":[{"id":"1","_content":"a"},{"id":"2","_content":""},{"id":"3","_content":"c"}]}})", 2},
      {R"({"comments":{"comment":{"id":"1","_content":"a"}}})", -1},
      {R"({"comments":[]})", -1},
      {R"({})", -1},
  };
  for (const Case &c : kCases) {
    Json json = json_text(c.reply);
    CommentList list(glintoGetCommentList(json.get()));
    // Null and empty are different answers here, so the -1 rows look at the pointer itself and not
    // at a length.
    if (c.length < 0)
      EXPECT_EQ(list, nullptr) << c.reply;
    else
      EXPECT_EQ(GlintoCommentList_length(list.get()), c.length) << c.reply;
  }
  // The inner parser takes the bare array without the surrounding members. For null it gives an
  // empty list, whereas the reply parser above gave null for a reply without "comments".
  Json array = json_text(R"([{"id":"1","_content":"a"}])");
  EXPECT_EQ(GlintoCommentList_length(CommentList(parseCommentListJson(array.get())).get()), 1);
  EXPECT_EQ(GlintoCommentList_length(CommentList(parseCommentListJson(nullptr)).get()), 0);

  // A single comment sits directly under "comment" as an object, and "authorname" becomes the user
  // name of its author. Plain text in the same place gives no comment.
  Json added = json_text(R"({"comment":{"id":"9","_content":"Added","author":"a@N01","authorname":"alice"}})");
  Comment one(glintoGetComment(added.get()));
  ASSERT_TRUE(one);
  EXPECT_STREQ(glintoPerson_getUserName(glintoComment_getAuthor(one.get())), "alice");
  Json none = json_text(R"({"comment":"9"})");
  EXPECT_EQ(glintoGetComment(none.get()), nullptr);
}

// ---- favorites ----

TEST(Favorite, CreateAccessorsAndTheFavoritesReply) {
  // The nsid is the one required text and may not be empty either.
  EXPECT_EQ(glintoFavorite_create(nullptr, "u", "d", 1, 2), nullptr);
  EXPECT_EQ(glintoFavorite_create("", "u", "d", 1, 2), nullptr);
  // A raw pointer and not an Owned wrapper, because the list appended to below takes the favorite
  // over and frees it on release. Wrapping it as well would free it twice.
  glintoFavorite *f = glintoFavorite_create("10000003@N01", "carol", "1580458625", 1, 6991);
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(glintoFavorite_getNsid(f), "10000003@N01");
  EXPECT_STREQ(glintoFavorite_getUserName(f), "carol");
  EXPECT_STREQ(glintoFavorite_getDate(f), "1580458625");
  EXPECT_EQ(glintoFavorite_getIconFarm(f), 1);
  EXPECT_EQ(glintoFavorite_getIconServer(f), 6991);
  EXPECT_EQ(glintoFavorite_getNsid(nullptr), nullptr);
  EXPECT_EQ(glintoFavorite_getIconFarm(nullptr), -1);
  EXPECT_EQ(glintoFavorite_getIconServer(nullptr), -1);
  GlintoFavoriteList *list = GlintoFavoriteList_create();
  ASSERT_EQ(GlintoFavoriteList_append(list, f), 0);
  EXPECT_EQ(GlintoFavoriteList_get(list, 0), f);
  GlintoFavoriteList_release(list);

  auto reply = json_fixture("annotation_favorites.json");
  // The reply becomes a list of persons, not of glintoFavorite objects, so a person's getters are
  // used to read it.
  PersonList persons(glintoGetFavoriteList(reply.get()));
  ASSERT_EQ(glintoPersonList_length(persons.get()), 1);
  EXPECT_STREQ(glintoPerson_getUserName(glintoPersonList_get(persons.get(), 0)), "carol");
  // "person" has to be an array inside a "photo" object; other shapes give null and not an empty
  // list.
  for (const char *bad : {R"({"photo":{"person":{}}})", R"({"photo":[]})", R"({})"}) {
    Json json = json_text(bad);
    EXPECT_EQ(glintoGetFavoriteList(json.get()), nullptr) << bad;
  }
}

// ---- tags ----

TEST(TagModel, AccessorsCopyAndFailedCopies) {
  EXPECT_EQ(glintoTag_create(nullptr), nullptr);
  EXPECT_EQ(glintoTag_create(""), nullptr);
  Tag t(glintoTag_create("10000001-5002-5"));
  ASSERT_TRUE(t);
  using Set = int32_t (*)(glintoTag *, const char *);
  using Get = const char *(*)(const glintoTag *);
  // Pairs each setter with its getter so that the same checks run over all the texts. The id is
  // among them: create sets it, but it can be replaced later.
  const struct {
    const char *name;
    Set set;
    Get get;
  } kTexts[] = {
      {"Author", glintoTag_setAuthor, glintoTag_getAuthor},
      {"AuthorName", glintoTag_setAuthorName, glintoTag_getAuthorName},
      {"Content", glintoTag_setContent, glintoTag_getContent},
      {"Id", glintoTag_setId, glintoTag_getId},
      {"Raw", glintoTag_setRaw, glintoTag_getRaw},
  };
  // -1 stands for unknown until the flag is set, which keeps it apart from 0, a tag known not to
  // be a machine tag.
  EXPECT_EQ(glintoTag_getMachineTag(t.get()), -1);
  EXPECT_EQ(glintoTag_getMachineTag(nullptr), -1);
  EXPECT_EQ(glintoTag_setMachineTag(t.get(), 1), 0);
  EXPECT_EQ(glintoTag_setMachineTag(nullptr, 1), -1);
  for (const auto &f : kTexts) {
    EXPECT_EQ(f.set(t.get(), "value"), 0) << f.name;
    EXPECT_STREQ(f.get(t.get()), "value") << f.name;
    EXPECT_EQ(f.get(nullptr), nullptr) << f.name;
    EXPECT_EQ(f.set(nullptr, "x"), -1) << f.name;
  }
  // At this point the texts, the id included, all hold "value" and the flag is 1, so a member that
  // the copy leaves out shows up below.
  Tag copy(glintoTag_copy(t.get()));
  ASSERT_TRUE(copy);
  for (const auto &f : kTexts) {
    EXPECT_STREQ(f.get(copy.get()), "value") << f.name;
    // With equal addresses both tags would free the same string on release.
    EXPECT_NE(f.get(copy.get()), f.get(t.get())) << f.name;  // a copy of its own
  }
  EXPECT_EQ(glintoTag_getMachineTag(copy.get()), 1);
  EXPECT_EQ(glintoTag_copy(nullptr), nullptr);
  FailingCopies failing;
  // Tried while t still has its texts, since the loop below clears them. A copy that cannot be
  // completed gives null and not a half-filled tag.
  EXPECT_EQ(glintoTag_copy(t.get()), nullptr);
  for (const auto &f : kTexts) {
    EXPECT_EQ(f.set(t.get(), "other"), -1) << f.name;  // a tag reports a failed copy
    // The old "value" is gone as well: a failed set leaves the field null and does not keep the
    // previous text.
    EXPECT_EQ(f.get(t.get()), nullptr) << f.name;
    // Setting null clears the field without copying anything, so it succeeds even while copies
    // fail.
    EXPECT_EQ(f.set(t.get(), nullptr), 0) << f.name;
  }
}

TEST(TagParse, BothFormsOfATag) {
  struct Case {
    const char *json;
    // Expected texts, where null means that the getter has to return null.
    const char *id, *author, *name, *raw, *content;
    // Expected flag: a number or number text is read as it is, and -1 means the JSON has no
    // "machine_tag".
    int32_t machine;
  };
  // When both forms are present the longer names win: "full_tag_id" f1 beats "id" t1, and
  // "tag_creator_name" bob beats "authorname" alice. An empty text counts as absent, so the last
  // row falls back to t1 and a@N01.
  const Case kCases[] = {
      {R"({"id":"t1","author":"a@N01","authorname":"alice","raw":"Old Town","_content":"oldtown","machine_tag":0})",
       "t1", "a@N01", "alice", "Old Town", "oldtown", 0},
      {R"({"full_tag_id":"f1","id":"t1","tag_creator_id":"b@N01","author":"a@N01","tag_creator_name":"bob",)"
       R"("authorname":"alice","machine_tag":"1"})",
       "f1", "b@N01", "bob", nullptr, nullptr, 1},
      {R"({"full_tag_id":"","id":"t1","tag_creator_id":"","author":"a@N01"})", "t1", "a@N01", nullptr, nullptr, nullptr,
       -1},
  };
  for (const Case &c : kCases) {
    Json json = json_text(c.json);
    Tag t(glintoParseTag(json.get()));
    ASSERT_TRUE(t) << c.json;
    expect_text(glintoTag_getId(t.get()), c.id, c.json);
    expect_text(glintoTag_getAuthor(t.get()), c.author, c.json);
    expect_text(glintoTag_getAuthorName(t.get()), c.name, c.json);
    expect_text(glintoTag_getRaw(t.get()), c.raw, c.json);
    expect_text(glintoTag_getContent(t.get()), c.content, c.json);
    EXPECT_EQ(glintoTag_getMachineTag(t.get()), c.machine) << c.json;
  }
  Json no_id = json_text(R"({"author":"a@N01","_content":"x"})");
  EXPECT_EQ(glintoParseTag(no_id.get()), nullptr);
  EXPECT_EQ(glintoParseTag(nullptr), nullptr);
}

TEST(TagParse, PhotoTagsMemberTagsAndTagTexts) {
  auto photo = json_fixture("annotation_tags_photo.json");
  TagList photo_tags(glintoParseTagList(photo.get()));
  ASSERT_EQ(glintoTagList_length(photo_tags.get()), 3);
  EXPECT_STREQ(glintoTag_getContent(glintoTagList_get(photo_tags.get(), 2)), "stockholm");
  EXPECT_STREQ(glintoTag_getAuthorName(glintoTagList_get(photo_tags.get(), 0)), "alice");

  auto added = json_fixture("annotation_tags_added.json");  // top-level "tags", creator form
  TagList top(glintoParseTagList(added.get()));
  ASSERT_EQ(glintoTagList_length(top.get()), 3);
  EXPECT_STREQ(glintoTag_getId(glintoTagList_get(top.get(), 1)), "10000001-5002-206");
  EXPECT_STREQ(glintoTag_getRaw(glintoTagList_get(top.get(), 1)), "old town");
  EXPECT_EQ(glintoTag_getMachineTag(glintoTagList_get(top.get(), 2)), 1);

  struct Case {
    const char *reply;
    int32_t length;
  };  // -1: null
  // If "photo" is an object, only its tags count: the first row ignores the empty top-level list,
  // and the third gives null although top-level tags exist. A "photo" that is plain text is passed
  // over, and the top-level "tags" are used. The entry without an id in the first row is dropped.
  const Case kCases[] = {
      {R"({"photo":{"tags":{"tag":[{"id":"a"},{"_content":"no id"}]}},"tags":{"tag":[]}})", 1},
      {R"({"photo":"5002","tags":{"tag":[{"id":"a"}]}})", 1},
      {R"({"photo":{},"tags":{"tag":[{"id":"a"}]}})", -1},
      {R"({"tags":{"tag":{"id":"a"}}})", -1},
      {R"({"tags":[]})", -1},
      {R"({"tags":{"tag":[]}})", 0},
  };
  for (const Case &c : kCases) {
    Json json = json_text(c.reply);
    TagList list(glintoParseTagList(json.get()));
    if (c.length < 0)
      EXPECT_EQ(list, nullptr) << c.reply;
    else
      EXPECT_EQ(glintoTagList_length(list.get()), c.length) << c.reply;
  }

  auto who = json_fixture("annotation_tags_user.json");
  // Yields plain strings in an array and not tag objects, hence the casts on its elements.
  Texts texts(glintoParseTagContentList(who.get()));
  ASSERT_EQ(NArray_length(texts.get()), 16);
  EXPECT_STREQ(static_cast<const char *>(NArray_get(texts.get(), 2)), "camera:make=canon");
  // Only entries whose "_content" is text are taken. The one with just "raw" and the one with the
  // number 3 are left out, so "d" moves from position 3 to index 1.
  Json sparse = json_text(R"({"who":{"tags":{"tag":[{"_content":"a"},{"raw":"b"},{"_content":3},{"_content":"d"}]}}})");
  Texts two(glintoParseTagContentList(sparse.get()));
  ASSERT_EQ(NArray_length(two.get()), 2);
  EXPECT_STREQ(static_cast<const char *>(NArray_get(two.get(), 1)), "d");
  // The path who.tags.tag has to end in an array; a break at any level gives null.
  for (const char *bad : {R"({"who":{"tags":{"tag":{}}}})", R"({"who":{"tags":[]}})", R"({"who":[]})", R"({})"}) {
    Json json = json_text(bad);
    EXPECT_EQ(glintoParseTagContentList(json.get()), nullptr) << bad;
  }
}

// ---- EXIF ----

TEST(Exif, CameraEntryLeadsTheList) {
  auto reply = json_fixture("annotation_exif.json");
  ExifList list(glintoGetPhotoExifList(reply.get()));
  ASSERT_EQ(glintoPhotoExifList_length(list.get()), 8);
  // When the photo names a camera, an entry for it is put in front of those from the "exif" array.
  // These move up by one, so index 3 below is the third entry of the array.
  glintoPhotoExif *camera = glintoPhotoExifList_get(list.get(), 0);
  EXPECT_STREQ(glintoPhotoExif_getTagSpace(camera), "ExifIFD");
  EXPECT_EQ(glintoPhotoExif_getTagSpaceId(camera), 0);
  EXPECT_STREQ(glintoPhotoExif_getTag(camera), "Camera");
  EXPECT_STREQ(glintoPhotoExif_getLabel(camera), "Camera");
  EXPECT_STREQ(glintoPhotoExif_getRaw(camera), "Canon EOS R5");
  EXPECT_EQ(glintoPhotoExif_getClean(camera), nullptr);
  glintoPhotoExif *exposure = glintoPhotoExifList_get(list.get(), 3);
  EXPECT_STREQ(glintoPhotoExif_getTag(exposure), "ExposureTime");
  EXPECT_STREQ(glintoPhotoExif_getLabel(exposure), "Exposure");
  EXPECT_EQ(glintoPhotoExif_getTagSpaceId(exposure), 1);
  EXPECT_STREQ(glintoPhotoExif_getRaw(exposure), "1/500");
}

TEST(Exif, EntryShapes) {
  Json reply = json_text(R"({"photo":{"exif":[
      {"tagspace":"ExifIFD","tagspaceid":"1","tag":"FNumber","label":"Aperture",
       "raw":{"_content":"4.0"},"clean":{"_content":"f/4.0"}},
      {"tag":"Flash","raw":"plain","clean":{"_content":5}}]}})");
  ExifList list(glintoGetPhotoExifList(reply.get()));
  ASSERT_EQ(glintoPhotoExifList_length(list.get()), 2);  // no camera, no synthetic entry
  glintoPhotoExif *aperture = glintoPhotoExifList_get(list.get(), 0);
  EXPECT_EQ(glintoPhotoExif_getTagSpaceId(aperture), -1);  // a number only
  EXPECT_STREQ(glintoPhotoExif_getClean(aperture), "f/4.0");
  // A value has to be text under "_content". Here "raw" is bare text and "clean" wraps a number,
  // so both are null, yet the entry itself is kept.
  glintoPhotoExif *flash = glintoPhotoExifList_get(list.get(), 1);
  EXPECT_EQ(glintoPhotoExif_getTagSpace(flash), nullptr);
  EXPECT_EQ(glintoPhotoExif_getRaw(flash), nullptr);  // wrapped values only
  EXPECT_EQ(glintoPhotoExif_getClean(flash), nullptr);
  // The last row shows that a top-level "exif" is not used in place of one inside "photo".
  for (const char *bad : {R"({"photo":{"exif":{}}})", R"({"photo":{}})", R"({"photo":"x","exif":[]})"}) {
    Json json = json_text(bad);
    EXPECT_EQ(glintoGetPhotoExifList(json.get()), nullptr) << bad;
  }
  // The camera alone is enough for an entry: an empty "exif" array gives a list of 1, where a
  // missing array gives null.
  Json empty = json_text(R"({"photo":{"camera":"X100","exif":[]}})");
  EXPECT_EQ(glintoPhotoExifList_length(ExifList(glintoGetPhotoExifList(empty.get())).get()), 1);

  // An EXIF entry has no required text, unlike a comment or a tag; even one without any text is
  // valid and keeps its number.
  glintoPhotoExif *all_null = glintoPhotoExif_create(nullptr, 3, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(all_null, nullptr);
  EXPECT_EQ(glintoPhotoExif_getTagSpaceId(all_null), 3);
  glintoPhotoExif_release(all_null);
  EXPECT_EQ(glintoPhotoExif_getTagSpaceId(nullptr), -1);
  EXPECT_EQ(glintoPhotoExif_getLabel(nullptr), nullptr);
  FailingCopies failing;
  // A single text to copy is enough to make the whole create fail.
  EXPECT_EQ(glintoPhotoExif_create("a", 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

// ---- title entities ----

TEST(TitleEntity, CreateAccessorsAndCopy) {
  // Type and nsid must each be present and not empty; the four pairs break these conditions one at
  // a time.
  for (auto [type, nsid] : {std::pair<const char *, const char *>{nullptr, "n"}, {"", "n"}, {"u", nullptr}, {"u", ""}})
    EXPECT_EQ(glintoTitleEntity_create(type, nsid, 0, 1), nullptr);
  Entity e(glintoTitleEntity_create("u", "10000002@N01", 17, 4));
  ASSERT_TRUE(e);
  EXPECT_EQ(glintoTitleEntity_getOffset(e.get()), 17);
  EXPECT_EQ(glintoTitleEntity_getLength(e.get()), 4);
  EXPECT_EQ(glintoTitleEntity_getOffset(nullptr), -1);
  EXPECT_EQ(glintoTitleEntity_getLength(nullptr), -1);
  EXPECT_EQ(glintoTitleEntity_getNsid(nullptr), nullptr);
  // Every member is changed before the copy is taken, so the copy has to show the current values
  // and not those given to create.
  EXPECT_EQ(glintoTitleEntity_setOffset(e.get(), 2), 0);
  EXPECT_EQ(glintoTitleEntity_setLength(e.get(), 6), 0);
  EXPECT_EQ(glintoTitleEntity_setType(e.get(), "g"), 0);
  EXPECT_EQ(glintoTitleEntity_setNsid(e.get(), "34427469792@N01"), 0);
  EXPECT_EQ(glintoTitleEntity_setOffset(nullptr, 2), -1);
  Entity copy(glintoTitleEntity_copy(e.get()));
  ASSERT_TRUE(copy);
  EXPECT_STREQ(glintoTitleEntity_getType(copy.get()), "g");
  EXPECT_STREQ(glintoTitleEntity_getNsid(copy.get()), "34427469792@N01");
  EXPECT_EQ(glintoTitleEntity_getOffset(copy.get()), 2);
  EXPECT_EQ(glintoTitleEntity_getLength(copy.get()), 6);
  // Setters take any text, null included; a failed copy is reported.
  EXPECT_EQ(glintoTitleEntity_setNsid(copy.get(), nullptr), 0);
  // The setters are looser than create, so an entity can end up without an nsid although create
  // would refuse it. Readers have to expect null.
  EXPECT_EQ(glintoTitleEntity_getNsid(copy.get()), nullptr);
  FailingCopies failing;
  EXPECT_EQ(glintoTitleEntity_setType(e.get(), "u"), -1);
  // The earlier type "g" is lost with the failed set.
  EXPECT_EQ(glintoTitleEntity_getType(e.get()), nullptr);
  EXPECT_EQ(glintoTitleEntity_copy(copy.get()), nullptr);
}

TEST(AnnotationLists, CapacityArgumentsAndDetach) {
  // The argument of create is no limit: lists made with 0 and with 1 both take three elements
  // below.
  glintoTitleEntityList *entities = glintoTitleEntityList_create(0);
  glintoTagList *tags = glintoTagList_create(1);
  glintoPhotoExifList *exif = glintoPhotoExifList_create();
  ASSERT_TRUE(entities && tags && exif);
  // The loop index is stored as the offset and as the tag space id, so the later reads can tell
  // one slot from another.
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(glintoTitleEntityList_append(entities, glintoTitleEntity_create("u", "n", i, 1)), 0);
    EXPECT_EQ(glintoTagList_append(tags, glintoTag_create("t")), 0);
    EXPECT_EQ(glintoPhotoExifList_append(exif, glintoPhotoExif_create("s", i, "t", "l", "r", "c")), 0);
  }
  // Null is accepted but not stored, so the length stays at the 3 tags from the loop.
  EXPECT_EQ(glintoTagList_append(tags, nullptr), 0);
  EXPECT_EQ(glintoTagList_length(tags), 3);
  // The reference is ours from here on. The slot stays behind as null, so releasing the list does
  // not touch this tag.
  glintoTag *kept = glintoTagList_detach(tags, 0);
  EXPECT_EQ(glintoTagList_get(tags, 0), nullptr);
  EXPECT_EQ(glintoTitleEntity_getOffset(glintoTitleEntityList_get(entities, 2)), 2);
  EXPECT_EQ(glintoPhotoExif_getTagSpaceId(glintoPhotoExifList_get(exif, 1)), 1);
  glintoTitleEntityList_release(entities);
  glintoTagList_release(tags);
  glintoPhotoExifList_release(exif);
  // Read after the list is gone to show that a detached tag does not depend on it. The release
  // that follows is needed because nothing else holds the tag any more.
  EXPECT_STREQ(glintoTag_getId(kept), "t");
  glintoTag_release(kept);
}

}  // namespace
