// Image addresses: the size rules, their fallbacks and the settable static host.
#include <glinto/client/json.h>
#include <glinto/model/photo.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "model/json_fixture.h"
#include "support/owned.h"

namespace {

using Photo = glinto::Owned<&glintoPhoto_release>;

// The C text is copied and freed at once, so a failed check cannot leak it. A null address becomes
// "(null)", because a std::string must not be built from a null pointer.
std::string url(const glintoPhoto *photo, int32_t size) {
  char *text = glintoPhoto_url(photo, size);
  if (!text) return "(null)";
  std::string result = text;
  Nmem_free(text);
  return result;
}

// Expected addresses join kBase straight to "5/1234/", so the default host has to end in a slash.
const std::string kBase = GLINTO_STATIC_HOST_DEFAULT;

// What the photo knows beyond its own secret.
enum : unsigned { kLarge = 1, kSecretH = 2, kSecretK = 4, kOriginalSecret = 8, kOriginalFormat = 16 };

// The 5, 1234, 99 and ab given to create form the common start 5/1234/99_ab. Each bit in known
// adds one fact through its setter.
Photo photo_with(unsigned known) {
  Photo p(glintoPhoto_create(5, "1234", "99", "ab", nullptr, 0, 0, 1));
  if (known & kLarge) glintoPhoto_setResolutionInfo(p.get(), GLINTO_SIZE_LARGE | GLINTO_SIZE_MEDIUM);
  if (known & kSecretH) glintoPhoto_setSecretH(p.get(), "hh");
  if (known & kSecretK) glintoPhoto_setSecretK(p.get(), "kk");
  if (known & kOriginalSecret) glintoPhoto_setOriginalSecret(p.get(), "os");
  if (known & kOriginalFormat) glintoPhoto_setOriginalFormat(p.get(), "png");
  return p;
}

struct UrlCase {
  int32_t size;
  unsigned known;
  const char *tail;  // after BASE 5/1234/
};

constexpr unsigned kAll = kLarge | kSecretH | kSecretK | kOriginalSecret | kOriginalFormat;
constexpr unsigned kOriginal = kOriginalSecret | kOriginalFormat;

// Limits are tested from both sides: 75 still gives _s, 76 gives _t. Zero and negative sizes get
// _m, not the smallest image. A traced fallback: {4000, kOriginalSecret | kSecretH} lacks the
// format, so the original is out; without a k secret 2048 is out too, and the h secret gives
// 99_hh_h.jpg.
const UrlCase kCases[] = {
    // Fixed sizes: what the photo knows changes nothing up to 800.
    {INT_MIN, kAll, "99_ab_m.jpg"},
    {0, 0, "99_ab_m.jpg"},
    {1, 0, "99_ab_s.jpg"},
    {75, kAll, "99_ab_s.jpg"},
    {76, 0, "99_ab_t.jpg"},
    {100, 0, "99_ab_t.jpg"},
    {101, 0, "99_ab_q.jpg"},
    {150, 0, "99_ab_q.jpg"},
    {151, 0, "99_ab_m.jpg"},
    {240, 0, "99_ab_m.jpg"},
    {241, 0, "99_ab_n.jpg"},
    {320, 0, "99_ab_n.jpg"},
    {321, 0, "99_ab.jpg"},
    {500, kAll, "99_ab.jpg"},
    {501, 0, "99_ab_z.jpg"},
    {640, 0, "99_ab_z.jpg"},
    {641, 0, "99_ab_c.jpg"},
    {800, kAll, "99_ab_c.jpg"},
    // Large: only a photo known to have it; else the 1600 image, else the 500 one.
    {801, kLarge, "99_ab_b.jpg"},
    {1024, kLarge | kSecretH, "99_ab_b.jpg"},
    {1024, kSecretH, "99_hh_h.jpg"},
    {1024, 0, "99_ab.jpg"},
    {801, kOriginal | kSecretK, "99_ab.jpg"},
    // 1600: its own secret, else large, else 500.
    {1025, kSecretH, "99_hh_h.jpg"},
    {1600, kSecretH | kLarge, "99_hh_h.jpg"},
    {1600, kLarge, "99_ab_b.jpg"},
    {1600, kSecretK | kOriginal, "99_ab.jpg"},
    // 2048: its own secret, else as 1600.
    {1601, kSecretK, "99_kk_k.jpg"},
    {2048, kSecretK | kSecretH, "99_kk_k.jpg"},
    {2048, kSecretH, "99_hh_h.jpg"},
    {2048, kLarge, "99_ab_b.jpg"},
    {2048, kOriginal, "99_ab.jpg"},
    // Beyond: the original needs both its secret and its format, else as 2048.
    {2049, kOriginal, "99_os_o.png"},
    {INT_MAX, kAll, "99_os_o.png"},
    {4000, kOriginalSecret | kSecretK, "99_kk_k.jpg"},
    {4000, kOriginalSecret | kSecretH, "99_hh_h.jpg"},
    {4000, kOriginalSecret | kLarge, "99_ab_b.jpg"},
    {4000, kOriginalSecret, "99_ab.jpg"},
    {4000, kOriginalFormat, "99_ab.jpg"},
};

// The static host belongs to no single photo, so a host left set by one test would break the kBase
// comparisons of the next. TearDown also runs after a failed ASSERT, which a reset at the end of a
// test body would miss.
class PhotoUrl : public ::testing::Test {
 protected:
  void TearDown() override { glintoPhoto_setStaticHost(nullptr); }
};

TEST_F(PhotoUrl, EverySizeRuleAndFallback) {
  for (const UrlCase &c : kCases) {
    Photo p = photo_with(c.known);
    EXPECT_EQ(url(p.get(), c.size), kBase + "5/1234/" + c.tail) << "size " << c.size << " known " << c.known;
  }
}

TEST_F(PhotoUrl, AVideoHasTheAddressOfItsStill) {
  Photo p = photo_with(kOriginal);
  glintoPhoto_setMediaType(p.get(), 2);
  EXPECT_EQ(url(p.get(), 500), kBase + "5/1234/99_ab.jpg");
  EXPECT_EQ(url(nullptr, 500), "(null)");
}

TEST_F(PhotoUrl, EmptySecretsCountAsUnknown) {
  Photo p = photo_with(0);
  glintoPhoto_setSecretH(p.get(), "");
  glintoPhoto_setOriginalSecret(p.get(), "");
  // With the format known, the original's secret alone decides the 3000 case, which falls through
  // 2048 and 1600 to the 500 image.
  glintoPhoto_setOriginalFormat(p.get(), "jpg");
  EXPECT_EQ(url(p.get(), 1600), kBase + "5/1234/99_ab.jpg");
  EXPECT_EQ(url(p.get(), 3000), kBase + "5/1234/99_ab.jpg");
}

TEST_F(PhotoUrl, TheStaticHostIsSettable) {
  Photo p = photo_with(0);
  // This host has no slash at its end and the next one has. Both addresses carry one slash before
  // the 5, so a missing slash is added and a present one is not doubled.
  ASSERT_EQ(glintoPhoto_setStaticHost("http://127.0.0.1:8443"), 0);
  EXPECT_EQ(url(p.get(), 640), "http://127.0.0.1:8443/5/1234/99_ab_z.jpg");
  ASSERT_EQ(glintoPhoto_setStaticHost("https://img.example/static/"), 0);
  EXPECT_EQ(url(p.get(), 640), "https://img.example/static/5/1234/99_ab_z.jpg");
  // What is not a web address is refused and changes nothing.
  for (const char *bad : {"ftp://img.example/", "img.example", "https://", "HTTPS//x", " https://x/"}) {
    EXPECT_EQ(glintoPhoto_setStaticHost(bad), -1) << bad;
    EXPECT_EQ(url(p.get(), 640), "https://img.example/static/5/1234/99_ab_z.jpg") << bad;
  }
  ASSERT_EQ(glintoPhoto_setStaticHost(""), 0);
  EXPECT_EQ(url(p.get(), 640), kBase + "5/1234/99_ab_z.jpg");
  // Another host is set first; otherwise the null call would follow a reset and its own effect
  // could not be seen.
  glintoPhoto_setStaticHost("http://127.0.0.1:1/");
  ASSERT_EQ(glintoPhoto_setStaticHost(nullptr), 0);
  EXPECT_EQ(url(p.get(), 640), kBase + "5/1234/99_ab_z.jpg");
}

// The local photo service lists each row's image addresses beside its dimensions; the
// addresses built from the parsed rows must be the same ones.
TEST_F(PhotoUrl, MatchesTheAddressesThePhotoServiceGives) {
  auto reply = glinto::test::json_fixture("photo_search.json");
  ASSERT_EQ(glintoPhoto_setStaticHost("https://live.static.glinto.test/"), 0);
  const json_t *rows = json_object_get(json_object_get(reply.get(), "photos"), "photo");
  ASSERT_GT(json_array_size(rows), 0u);
  size_t index;
  const json_t *row;
  int compared = 0;
  json_array_foreach(rows, index, row) {
    Photo p(parseGlintoPhotoJson(row));
    ASSERT_TRUE(p);
    // Each key is paired with the upper limit of its size rule. At 1024 the large address comes
    // out only if the parser recorded that the photo has that image.
    for (auto [key, size] : {std::pair{"url_t", 100}, {"url_m", 500}, {"url_l", 1024}}) {
      const char *expected = JSON_getString(row, key);
      if (!expected) continue;
      EXPECT_EQ(url(p.get(), size), expected) << glintoPhoto_getId(p.get()) << " " << key;
      compared++;
    }
  }
  // A row without a key is skipped above, so this floor keeps the test from passing with little or
  // nothing compared. Two rows with all three keys reach it.
  EXPECT_GE(compared, 6);
}

}  // namespace
