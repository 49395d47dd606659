// Every reply parser over its fixture while allocations fail: a parse gives the whole
// result or null, never a result short of what the reply said.
#include <glinto/glinto.h>

#include <string>

#include <gtest/gtest.h>

#include "alloc/report.h"
#include "alloc/seam.h"
#include "support/owned.h"

namespace glinto::alloc {
namespace {

// Selects the release call in act(): a list goes to NArray_release, an object to nobject_release.
enum class Result { object, list };

// One row of the table. parse returns void * so that parsers with different result types share one
// signature; result then has to match what the parser really returns, because the type is gone by
// the time act() releases it.
struct ParserCase {
  const char *fixture;
  const char *parser;
  void *(*parse)(const json_t *reply);
  Result result;
};

// The lambda captures nothing, so it converts to the plain function pointer in ParserCase. #fn
// keeps the parser's name for test names and messages.
#define GLINTO_PARSER(fixture, fn, result)                                                \
  ParserCase {                                                                            \
    fixture, #fn, [](const json_t *reply) -> void * { return fn(reply); }, Result::result \
  }

// A parser may appear with several fixtures, since each reply takes its own path through it and
// has its own count of allocations. The last row is written out because glintoGetCursorInfo takes
// a second argument, which the macro cannot pass.
const ParserCase kParsers[] = {
    GLINTO_PARSER("activity_feed.json", glintoGetActivityComposite, object),
    GLINTO_PARSER("notification_list.json", glintoGetNotificationList, list),
    GLINTO_PARSER("context_all.json", glintoGetPhotoContext, object),
    GLINTO_PARSER("annotation_comments.json", glintoGetCommentList, list),
    GLINTO_PARSER("annotation_favorites.json", glintoGetFavoriteList, list),
    GLINTO_PARSER("annotation_tags_photo.json", glintoParseTagList, list),
    GLINTO_PARSER("annotation_tags_added.json", glintoParseTagList, list),
    GLINTO_PARSER("annotation_tags_user.json", glintoParseTagContentList, list),
    GLINTO_PARSER("annotation_exif.json", glintoGetPhotoExifList, list),
    GLINTO_PARSER("group_list.json", glintoParseGroupList, list),
    GLINTO_PARSER("group_info.json", glintoGetGroup, object),
    GLINTO_PARSER("person_info.json", glintoParsePerson, object),
    GLINTO_PARSER("login_user.json", glintoParsePerson, object),
    GLINTO_PARSER("contacts_list.json", glintoParsePersonList, list),
    GLINTO_PARSER("group_members.json", glintoParsePersonList, list),
    GLINTO_PARSER("photo_info.json", glintoParsePhoto, object),
    GLINTO_PARSER("photo_info_video.json", glintoParsePhoto, object),
    GLINTO_PARSER("photo_search.json", glintoParsePhotoList, list),
    GLINTO_PARSER("photo_photoset.json", glintoParsePhotoList, list),
    GLINTO_PARSER("photoset_list.json", glintoParsePhotoSetList, list),
    GLINTO_PARSER("photoset_info.json", glintoParsePhotoSet, object),
    GLINTO_PARSER("gallery_info.json", parseGallery, object),
    GLINTO_PARSER("gallery_list.json", parseGalleryList, list),
    GLINTO_PARSER("geocode_suggestions.json", glintoParseLocationList, list),
    GLINTO_PARSER("sharing_services.json", glintoGetServiceList, list),
    GLINTO_PARSER("video_streams.json", glintoGetVideoStreamList, list),
    GLINTO_PARSER("upload_tickets.json", glintoParseUploadTicketList, list),
    GLINTO_PARSER("batch_errors.json", glintoParseErrorInfoList, list),
    ParserCase{"contacts_list.json", "glintoGetCursorInfo",
               [](const json_t *reply) -> void * { return glintoGetCursorInfo(reply, 15); }, Result::object},
};

// Where NArray_createLength allocates its slots: a list whose first slots could not be had
// is whole and empty, and grows on its first append, so its result may hold one block less.
void *slots_site() {
  // The address read below survives disarm(), which only stops the counting; the next arm() clears
  // it.
  arm(2);  // the first is the array itself
  NArray_release(NArray_createLength(4));
  disarm();
  return malloc_failed_in();
}

// A whole result holds a fixed number of blocks (objects, texts, lists); one that holds
// fewer lost something on the way and must not have been returned.
class ParseScenario : public Scenario {
 public:
  // Both the case and the reply are borrowed and must outlive the walk; the reply is parsed again
  // in every run.
  ParseScenario(const ParserCase &c, const json_t *reply) : case_(c), reply_(reply) {}
  void act() override {
    // live_blocks() gives 0 once disarmed, so both readings have to be taken here and not in
    // check(). It counts this thread only, which is enough as the parser is called on it.
    int64_t before = live_blocks();
    void *result = case_.parse(reply_);
    parsed_ = result != nullptr;
    blocks_ = live_blocks() - before;
    // The null test matters: with no failed malloc and no known slots address, two nulls would
    // compare equal and excuse a missing block.
    slotsFailed_ = malloc_failed_in() != nullptr && malloc_failed_in() == slots_;
    // Released only after the blocks were counted, and still within the run, so that a result left
    // behind cannot pass for a leak of the parser.
    if (case_.result == Result::list)
      NArray_release(static_cast<NArray *>(result));
    else
      nobject_release(result);
  }
  // The whole run comes first and sets the number that later runs are held to. If it held 40
  // blocks, a later result with 40 passes, one with 39 passes only when the slots allocation was
  // the one that failed, and one with 38 is a fault. Null passes in any run but the whole one.
  std::string check(bool whole) override {
    if (whole) {
      whole_blocks_ = blocks_;
      return parsed_ ? "" : "no result";
    }
    if (parsed_ && blocks_ != whole_blocks_ && !(slotsFailed_ && blocks_ == whole_blocks_ - 1))
      return "a partial result: " + std::to_string(blocks_) + " blocks where a whole one holds " +
             std::to_string(whole_blocks_);
    return "";
  }

 private:
  const ParserCase &case_;
  const json_t *reply_;
  // Found while the scenario is constructed, before the walk arms anything: slots_site() arms and
  // disarms by itself and would upset the count of a run.
  void *slots_ = slots_site();
  bool parsed_ = false, slotsFailed_ = false;
  int64_t blocks_ = 0, whole_blocks_ = 0;
};

// GoogleTest finds this by argument lookup and prints it in place of the raw bytes of the struct.
void PrintTo(const ParserCase &c, std::ostream *out) { *out << c.parser << " over " << c.fixture; }

class Parser : public ::testing::TestWithParam<ParserCase> {};

TEST_P(Parser, WholeOrNull) {
  const ParserCase &c = GetParam();
  std::string path = std::string(GLINTO_SOURCE_DIR) + "/tests/model/fixtures/" + c.fixture;
  json_error_t error;
  // Loaded once with nothing armed, so the fixture's own allocations are never among those that
  // fail.
  glinto::OwnedJson reply(json_load_file(path.c_str(), 0, &error));
  ASSERT_TRUE(reply) << path << ": " << error.text;
  ParseScenario scenario(c, reply.get());
  // The last argument marks the scenario as cheap, so every n is walked even without --full.
  expect_sound(scenario, (std::string(c.parser) + " over " + c.fixture).c_str(), true);
}

std::string case_name(const ::testing::TestParamInfo<ParserCase> &info) {
  std::string name = std::string(info.param.parser) + "_" + info.param.fixture;
  for (char &ch : name)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Parser, ::testing::ValuesIn(kParsers), case_name);

}  // namespace
}  // namespace glinto::alloc
