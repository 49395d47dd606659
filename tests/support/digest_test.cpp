/*
 * Checks a digest type that computes MD5 (mode 1), SHA-1 (mode 2) and their HMAC forms (11 and 12)
 * against published values and against HMAC rebuilt from plain hashes. A digest is created, fed by
 * updates, read as hex or raw bytes and released; reading it finishes it, and from then on updates
 * are refused until a reset. The helpers at the top wrap that sequence for the tests. The last
 * tests also capture the log, to check which messages go with each failure.
 */
#include <gtest/gtest.h>

#include <glinto/support/digest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/log_capture.h"

namespace {

std::string rep(char byte, size_t count) { return std::string(count, byte); }

// Reads the digest as text, which also finishes it. The null call gives the size with the
// terminator: 33 for MD5, 41 for SHA-1, which is why text has 41 bytes. These checks are EXPECTs
// because gtest's fatal ones need a function that returns void.
std::string hex_of(Ndigest *digest) {
  char text[41] = {};
  int32_t size = Ndigest_hex(digest, nullptr);
  EXPECT_EQ(Ndigest_hex(digest, text), size);
  EXPECT_EQ(std::string(text).size() + 1, static_cast<size_t>(size));
  return text;
}

// Hashes a whole input in one go with its exact size, so zero bytes inside it count.
std::string plain_hex(int32_t mode, const std::string &input) {
  Ndigest *d = Ndigest_create(mode);
  EXPECT_EQ(Ndigest_update(d, input.data(), static_cast<int32_t>(input.size())), 0);
  std::string hex = hex_of(d);
  Ndigest_release(d);
  return hex;
}

// Repeating keeps long inputs small in the table: "1234567890" fed 8 times is an 80-byte message,
// and 40 bytes fed 25000 times are a million.
struct HashCase {
  int32_t mode;
  std::string input;
  size_t repeat;  // the input is fed this many times
  const char *hex;
};

// RFC 1321 appendix A.5 and FIPS 180-1 appendices A to C.
const HashCase kHashes[] = {
    {1, "", 1, "d41d8cd98f00b204e9800998ecf8427e"},
    {1, "a", 1, "0cc175b9c0f1b6a831c399e269772661"},
    {1, "abc", 1, "900150983cd24fb0d6963f7d28e17f72"},
    {1, "message digest", 1, "f96b697d7cb7938d525a2f31aaf161d0"},
    {1, "abcdefghijklmnopqrstuvwxyz", 1, "c3fcd3d76192e4007dfb496cca67e13b"},
    {1, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 1, "d174ab98d277d9f5a5611c2c9f419d9f"},
    {1, "1234567890", 8, "57edf4a22be3c955ac49da2e2107b67a"},
    {2, "abc", 1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {2, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    // A million 'a' in pieces that straddle block boundaries.
    {2, rep('a', 1000), 1000, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {2, rep('a', 40), 25000, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
};

TEST(Ndigest, PublishedHashVectors) {
  for (const auto &c : kHashes) {
    Ndigest *d = Ndigest_create(c.mode);
    ASSERT_NE(d, nullptr);
    // The pieces must hash like one message. With 40-byte pieces the second covers bytes 40 to 79
    // and so crosses the 64-byte block boundary.
    for (size_t i = 0; i < c.repeat; i++)
      ASSERT_EQ(Ndigest_update(d, c.input.data(), static_cast<int32_t>(c.input.size())), 0);
    const int32_t length = c.mode == 1 ? 16 : 20;
    EXPECT_EQ(Ndigest_hex(d, nullptr), 2 * length + 1);
    EXPECT_EQ(hex_of(d), c.hex) << c.input.substr(0, 20) << " x" << c.repeat;

    unsigned char raw[20];
    // Taken after the hex text, so this also shows that a finished digest can be read again in the
    // other form.
    ASSERT_EQ(Ndigest_digest(d, raw), length);
    std::string again;
    for (int32_t i = 0; i < length; i++) {
      char pair[3];
      // Builds the text without Ndigest_hex. The bytes must be unsigned: a negative char such as
      // 0xd4 would be widened and printed as ffffffd4.
      std::snprintf(pair, sizeof pair, "%02x", raw[i]);
      again += pair;
    }
    EXPECT_EQ(again, c.hex);
    EXPECT_EQ(Ndigest_release(d), 0);
  }
}

// Keys and data are strings with their own size, as many of them are not readable text; the size
// is passed on explicitly.
struct MacCase {
  int32_t mode;
  std::string key, data;
  const char *hex;
};

// The 25 bytes 0x01, 0x02 and so on up to 0x19, the key of the fourth case for each hash.
std::string key_0102_19() {
  std::string key;
  for (int i = 1; i <= 25; i++) key += static_cast<char>(i);
  return key;
}

// RFC 2202 sections 2 and 3, all seven cases of each.
const MacCase kMacs[] = {
    {11, rep('\x0b', 16), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
    {11, "Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
    {11, rep('\xaa', 16), rep('\xdd', 50), "56be34521d144c88dbb8c733f0e8b3f6"},
    {11, key_0102_19(), rep('\xcd', 50), "697eaf0aca3a3aea3a75164746ffaa79"},
    {11, rep('\x0c', 16), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},
    {11, rep('\xaa', 80), "Test Using Larger Than Block-Size Key - Hash Key First", "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
    {11, rep('\xaa', 80), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
     "6f630fad67cda0ee1fb1f562db3aa53e"},
    {12, rep('\x0b', 20), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
    {12, "Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
    {12, rep('\xaa', 20), rep('\xdd', 50), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
    {12, key_0102_19(), rep('\xcd', 50), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
    {12, rep('\x0c', 20), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
    {12, rep('\xaa', 80), "Test Using Larger Than Block-Size Key - Hash Key First",
     "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
    {12, rep('\xaa', 80), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
     "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
};

TEST(Ndigest, Rfc2202HmacVectors) {
  for (const auto &c : kMacs) {
    Ndigest *d = Ndigest_create_mac(c.mode, c.key.data(), static_cast<int32_t>(c.key.size()));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Ndigest_update(d, c.data.data(), static_cast<int32_t>(c.data.size())), 0);
    EXPECT_EQ(hex_of(d), c.hex) << c.mode << " " << c.data;
    Ndigest_release(d);
  }
}

// HMAC by its definition over plain digests: H(K ^ opad || H(K ^ ipad || message)).
std::string hmac_by_definition(int32_t plainMode, std::string key, const std::string &message) {
  // A key longer than the 64-byte block is replaced by its hash of 16 or 20 bytes. A key of
  // exactly 64 is used as it is.
  if (key.size() > 64) {
    Ndigest *k = Ndigest_create(plainMode);
    Ndigest_update(k, key.data(), static_cast<int32_t>(key.size()));
    unsigned char raw[20];
    // Both arguments are evaluated before assign copies anything, so raw is already filled when it
    // is read.
    key.assign(reinterpret_cast<char *>(raw), static_cast<size_t>(Ndigest_digest(k, raw)));
    Ndigest_release(k);
  }
  // Padding has to come after the shortening, so that a hashed key is filled up to a block as
  // well; the two copies below then both have 64 bytes.
  key.resize(64, '\0');
  std::string inner = key, outer = key;
  for (auto &b : inner) b = static_cast<char>(b ^ 0x36);
  for (auto &b : outer) b = static_cast<char>(b ^ 0x5c);
  Ndigest *in = Ndigest_create(plainMode);
  Ndigest_update(in, inner.data(), 64);
  Ndigest_update(in, message.data(), static_cast<int32_t>(message.size()));
  unsigned char raw[20];
  int32_t n = Ndigest_digest(in, raw);
  Ndigest_release(in);
  // The outer message is the 64-byte block followed by the inner hash, 80 bytes for MD5 and 84 for
  // SHA-1.
  outer.append(reinterpret_cast<char *>(raw), static_cast<size_t>(n));
  return plain_hex(plainMode, outer);
}

TEST(Ndigest, HmacKeySizesAroundTheBlock) {
  for (int32_t mode : {11, 12}) {
    // 63, 64 and 65 sit on both sides of the limit where a key starts to be hashed; 0 is passed as
    // a null key.
    for (size_t size : {0u, 1u, 63u, 64u, 65u, 200u}) {
      std::string key = rep('k', size), message = "red fox";
      Ndigest *d = Ndigest_create_mac(mode, size ? key.data() : nullptr, static_cast<int32_t>(size));
      ASSERT_NE(d, nullptr) << size;
      Ndigest_update(d, message.data(), -1);
      // Taking 10 from the mode gives the plain hash underneath: 11 becomes 1 and 12 becomes 2.
      EXPECT_EQ(hex_of(d), hmac_by_definition(mode - 10, key, message)) << mode << " key " << size;
      Ndigest_release(d);
    }
  }
  // A negative key length is the key's strlen.
  Ndigest *d = Ndigest_create_mac(12, "key", -1);
  Ndigest_update(d, "The quick brown fox jumps over the lazy dog", -1);
  EXPECT_EQ(hex_of(d), "de7c9b85b8b78aa6bc8a7a36f70a90701c9db4d9");
  Ndigest_release(d);
}

TEST(Ndigest, UpdateLengthRules) {
  const std::string abc = plain_hex(1, "abc");
  struct Case {
    const void *bytes;
    int32_t length;
  };
  // A length of -1 takes the text up to its terminator, and "abcdef" with 3 stops after "abc", so
  // all three rows give the same hash.
  const Case cases[] = {
      {"abc", -1},
      {"abc", 3},
      {"abcdef", 3},
  };
  for (const auto &c : cases) {
    Ndigest *d = Ndigest_create(1);
    EXPECT_EQ(Ndigest_update(d, c.bytes, c.length), 0);
    EXPECT_EQ(Ndigest_update(d, "xyz", 0), 0);    // no effect
    EXPECT_EQ(Ndigest_update(d, nullptr, 5), 0);  // no effect
    EXPECT_EQ(Ndigest_update(d, "", -1), 0);      // no effect
    EXPECT_EQ(hex_of(d), abc) << c.length;
    Ndigest_release(d);
  }
}

TEST(Ndigest, FinishedDigestKeepsItsValue) {
  Ndigest *d = Ndigest_create(2);
  Ndigest_update(d, "abc", -1);
  const std::string first = hex_of(d);
  EXPECT_EQ(hex_of(d), first);
  // hex_of has finished the digest, so more input is refused. The value checked below is still
  // that of "abc".
  EXPECT_EQ(Ndigest_update(d, "more", -1), -1);
  EXPECT_EQ(Ndigest_final(d), 0);
  EXPECT_EQ(hex_of(d), "a9993e364706816aba3e25717850c26c9cd0d89d");
  Ndigest_release(d);

  // An HMAC is finished once: its outer step must not run twice.
  Ndigest *mac = Ndigest_create_mac(11, "Jefe", -1);
  Ndigest_update(mac, "what do ya want for nothing?", -1);
  EXPECT_EQ(Ndigest_final(mac), 0);
  EXPECT_EQ(Ndigest_final(mac), 0);
  EXPECT_EQ(hex_of(mac), "750c783e6ab0b503eaa86e310a5db738");
  Ndigest_release(mac);
}

TEST(Ndigest, ResetRestarts) {
  // A plain digest may change hash; a finished one is usable again.
  Ndigest *d = Ndigest_create(1);
  Ndigest_update(d, "noise", -1);
  // Called for its effect: it finishes the digest, so the reset below starts from a finished one.
  hex_of(d);
  ASSERT_EQ(Ndigest_reset(d, 2), 0);
  Ndigest_update(d, "abc", -1);
  EXPECT_EQ(hex_of(d), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // An unknown mode leaves the running hash as it was.
  ASSERT_EQ(Ndigest_reset(d, 1), 0);
  Ndigest_update(d, "a", -1);
  // Had the failed reset cleared the state first, the result below would be the hash of "bc"
  // instead of "abc".
  EXPECT_EQ(Ndigest_reset(d, 3), -1);
  Ndigest_update(d, "bc", -1);
  EXPECT_EQ(hex_of(d), "900150983cd24fb0d6963f7d28e17f72");
  Ndigest_release(d);

  // An HMAC digest keeps its key across a reset, short or long.
  for (const auto &c : kMacs) {
    Ndigest *mac = Ndigest_create_mac(c.mode, c.key.data(), static_cast<int32_t>(c.key.size()));
    // This message is hashed and finished before the reset. If any of it stayed behind, or the key
    // were lost, the published value would not come out.
    Ndigest_update(mac, "earlier message", -1);
    hex_of(mac);
    ASSERT_EQ(Ndigest_reset(mac, c.mode), 0);
    Ndigest_update(mac, c.data.data(), static_cast<int32_t>(c.data.size()));
    EXPECT_EQ(hex_of(mac), c.hex) << c.mode << " " << c.data;
    Ndigest_release(mac);
  }
}

TEST(Ndigest, HmacModesWithoutKeyUseTheEmptyKey) {
  struct Case {
    int32_t mode;
    const char *hex;
  };
  const Case cases[] = {{11, "74e6f7298a9c2d168935f58c001bad88"}, {12, "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d"}};
  for (const auto &c : cases) {
    Ndigest *created = Ndigest_create(c.mode);
    EXPECT_EQ(hex_of(created), c.hex);
    // Starts from the other hash, SHA-1 for mode 11 and MD5 for mode 12, so the reset has to
    // change the hash as well as set up the empty key.
    Ndigest *reset = Ndigest_create(c.mode == 11 ? 2 : 1);
    ASSERT_EQ(Ndigest_reset(reset, c.mode), 0);
    EXPECT_EQ(hex_of(reset), c.hex);
    Ndigest *keyed = Ndigest_create_mac(c.mode, nullptr, 0);
    EXPECT_EQ(hex_of(keyed), c.hex);
    Ndigest_release(created);
    Ndigest_release(reset);
    Ndigest_release(keyed);
  }
}

TEST(Ndigest, NullDigestGivesNeutralResults) {
  EXPECT_EQ(Ndigest_reset(nullptr, 1), -1);
  EXPECT_EQ(Ndigest_update(nullptr, "abc", 3), -1);
  EXPECT_EQ(Ndigest_final(nullptr), -1);
  // The calls that return a size answer 0 for a null digest, while reset, update and final answer
  // -1.
  EXPECT_EQ(Ndigest_digest(nullptr, nullptr), 0);
  EXPECT_EQ(Ndigest_hex(nullptr, nullptr), 0);
  EXPECT_EQ(Ndigest_release(nullptr), 0);
}

// Holds the log capture in an optional, so that it starts in SetUp and ends in TearDown and each
// test sees its own lines.
class DigestLog : public ::testing::Test {
 protected:
  void SetUp() override { log_.emplace(); }
  void TearDown() override { log_.reset(); }

  // "tag|message" for each line logged so far.
  std::vector<std::string> logged() const {
    std::vector<std::string> lines;
    for (const auto &[tag, message] : log_->lines()) lines.push_back(tag + "|" + message);
    return lines;
  }

  std::optional<glinto::test::LogCapture> log_;
};

TEST_F(DigestLog, FailuresAreLoggedAndReturnNull) {
  const std::string reset = "corva:digest|can not reset Ndigest with unknown mode";
  const std::string created = "corva:digest|Failed to reset newly created Ndigest";
  const std::string hmac = "corva:digest|invalid HMAC mode";
  struct Case {
    int32_t mode;
    bool mac;
    std::vector<std::string> lines;
  };
  // Modes 1 and 2 are known but plain, so creating a MAC with them is refused with one line. The
  // unknown mode 7 gets as far as the reset, which fails and logs, and the creation adds its own
  // line.
  const Case cases[] = {
      {0, false, {reset, created}},
      {3, false, {reset, created}},
      {-1, false, {reset, created}},
      {1, true, {hmac}},
      {2, true, {hmac}},
      {7, true, {reset, created}},
  };
  for (const auto &c : cases) {
    // Drops the lines of the previous case, as the comparison below is with the whole log.
    log_->clear();
    Ndigest *d = c.mac ? Ndigest_create_mac(c.mode, "key", 3) : Ndigest_create(c.mode);
    EXPECT_EQ(d, nullptr) << c.mode;
    EXPECT_EQ(logged(), c.lines) << c.mode << (c.mac ? " mac" : "");
  }

  log_->clear();
  EXPECT_EQ(Ndigest_create_mac(12, nullptr, 4), nullptr);  // a length without key bytes
  EXPECT_EQ(logged().size(), 1u);

  log_->clear();
  Ndigest *d = Ndigest_create(1);
  // A reset on an existing digest logs just its own line; the second one above belongs to
  // creation.
  EXPECT_EQ(Ndigest_reset(d, 42), -1);
  EXPECT_EQ(logged(), std::vector<std::string>{reset});
  Ndigest_release(d);
}

TEST_F(DigestLog, LongHmacKeyStaysWithItsHash) {
  // A key longer than a block was shortened by the digest's own hash: the other
  // hash cannot reuse it, but the plain hashes can still run.
  const std::string key = rep('\xaa', 80);
  // 80 bytes exceed the 64-byte block, so what is kept is the key's 20-byte SHA-1 hash, from which
  // an HMAC-MD5 key can't be made.
  Ndigest *d = Ndigest_create_mac(12, key.data(), 80);
  EXPECT_EQ(Ndigest_reset(d, 11), -1);
  EXPECT_EQ(logged().size(), 1u);
  ASSERT_EQ(Ndigest_reset(d, 1), 0);
  Ndigest_update(d, "abc", -1);
  EXPECT_EQ(hex_of(d), "900150983cd24fb0d6963f7d28e17f72");
  // Neither the refused reset nor the plain MD5 run has discarded the key: going back to mode 12
  // gives the published value for this key and message.
  ASSERT_EQ(Ndigest_reset(d, 12), 0);
  Ndigest_update(d, "Test Using Larger Than Block-Size Key - Hash Key First", -1);
  EXPECT_EQ(hex_of(d), "aa4ae5e15272d00e95705637ce8a3b55ed402112");
  Ndigest_release(d);
}

}  // namespace
