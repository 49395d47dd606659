/*
 * Pins down the edge cases of the Nmem allocation helpers and the growable text buffer Nbuffer.
 * The buffer tests append through the raw, integer and format calls, then compare return values,
 * capacity and the terminated content. A buffer ends either in fini or in detach, which hands the
 * bytes to the caller to free with Nmem_free.
 */
#include <gtest/gtest.h>

#include <glinto/support/memory.h>

#include <climits>
#include <cstring>
#include <string>

#include "support/buffer.h"

TEST(Nmem, ZeroSizesAndNulls) {
  EXPECT_EQ(Nmem_malloc(0), nullptr);
  void *p = Nmem_malloc(16);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Nmem_realloc(p, 0), nullptr);
  std::memset(p, 1, 16);  // still ours after the zero-size realloc
  Nmem_free(p);
  Nmem_free(nullptr);
  EXPECT_EQ(Nmem_strdup(nullptr), nullptr);
  EXPECT_EQ(Nmem_calloc(0, 8), nullptr);
  EXPECT_EQ(Nmem_calloc(8, 0), nullptr);
  // The product is 2^32, which would wrap to 0 in a 32-bit size.
  EXPECT_EQ(Nmem_calloc(65536, 65536), nullptr);
  EXPECT_EQ(Nmem_isaligned(nullptr, 16), 1);
  EXPECT_EQ(Nmem_isaligned(reinterpret_cast<void *>(0x1003), 1), 1);
  EXPECT_EQ(Nmem_isaligned(reinterpret_cast<void *>(0x1008), 16), 0);
}

TEST(Nmem, AlignedBlocksHaveSizeBytesBehindTheAlignedAddress) {
  for (uint32_t alignment : {0u, 1u, 64u, 4096u}) {
    void *aligned = nullptr;
    // Two pointers come back: aligned is the address to use, block the one to free.
    void *block = Nmem_malloc_aligned(alignment, 100, &aligned);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Nmem_isaligned(aligned, alignment), 1) << alignment;
    std::memset(aligned, 0xAB, 100);  // ASan catches a short block
    Nmem_free(block);
  }
}

TEST(Nbuffer, GrowthSteps) {
  struct Step {
    int32_t append, capacity;
  };
  struct Case {
    int32_t init;
    std::initializer_list<Step> steps;
  };
  // Capacity includes the terminator. In the first row 10 + 53 = 63 is not below 64 - 1, so the
  // capacity doubles to 128; in the second, 100 bytes plus the terminator make 101.
  const Case cases[] = {
      {0, {{10, 64}, {53, 128}}},  // reaching 63 grows: the terminator would fill it
      {0, {{100, 101}}},           // a big first append takes exactly what it needs
      {16, {{15, 32}, {1, 32}}},   // length + n = 15 is not below capacity - 1
  };
  for (const auto &c : cases) {
    Nbuffer *b = Nbuffer_init(c.init);
    std::string expect;
    for (const auto &s : c.steps) {
      std::string bytes(static_cast<size_t>(s.append), 'x');
      ASSERT_EQ(Nbuffer_append(b, bytes.data(), s.append), s.append);
      expect += bytes;
      EXPECT_EQ(Nbuffer_capacity(b), s.capacity) << "init " << c.init;
      EXPECT_STREQ(Nbuffer_data(b), expect.c_str());
    }
    Nbuffer_fini(b);
  }
}

TEST(Nbuffer, AppendRules) {
  Nbuffer *b = Nbuffer_init(0);
  EXPECT_EQ(Nbuffer_append(b, nullptr, 5), 0);
  EXPECT_EQ(Nbuffer_append(b, "abc", 0), 0);
  // Appends that add nothing do not allocate either, so the data pointer is still null.
  EXPECT_EQ(Nbuffer_data(b), nullptr);
  EXPECT_EQ(Nbuffer_append(b, "abc", -1), 3);
  // INT_MIN has no positive counterpart in an int, so negating it before printing would overflow.
  // Its text is a sign and ten digits, 11 characters.
  EXPECT_EQ(Nbuffer_append_integer(b, INT_MIN), 11);
  EXPECT_EQ(Nbuffer_append_format(b, "[%05d]", 42), 7);
  EXPECT_STREQ(Nbuffer_data(b), "abc-2147483648[00042]");
  EXPECT_EQ(Nbuffer_append(nullptr, "x", 1), -1);
  EXPECT_EQ(Nbuffer_append_format(nullptr, "x"), -1);
  Nbuffer_fini(b);

  // Starts at 99 to show that detach writes the length even when there is nothing to hand over.
  int32_t length = 99;
  Nbuffer *empty = Nbuffer_init(0);
  EXPECT_EQ(Nbuffer_detach(empty, &length), nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(Nbuffer_detach(nullptr, &length), nullptr);
}

TEST(Nbuffer, FormatGrowsToFitLongText) {
  // Far too small for the 301 characters, so the formatted append has to grow the buffer and still
  // deliver the whole text.
  Nbuffer *b = Nbuffer_init(4);
  std::string long_text(300, 'q');
  EXPECT_EQ(Nbuffer_append_format(b, "%s!", long_text.c_str()), 301);
  EXPECT_EQ(Nbuffer_length(b), 301);
  EXPECT_EQ(std::string(Nbuffer_data(b)), long_text + "!");
  Nbuffer_fini(b);
}

TEST(Nbuffer, FailedGrowthKeepsContentAndRefusesAppends) {
  Nbuffer *b = Nbuffer_init(0);
  ASSERT_EQ(Nbuffer_append(b, "kept", -1), 4);
  b->status = 2;  // what an out-of-memory growth leaves behind
  EXPECT_EQ(Nbuffer_append(b, "more", -1), -1);
  EXPECT_EQ(Nbuffer_append_format(b, "%d", 1), -1);
  int32_t length = 0;
  // Detach still works in the failed state, so the content from before the failure can be
  // recovered.
  char *data = Nbuffer_detach(b, &length);
  EXPECT_EQ(length, 4);
  EXPECT_STREQ(data, "kept");
  Nmem_free(data);
}
