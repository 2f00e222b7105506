/*
 * Checks the string helpers at their edges: embedded NULs, the 5119-byte cap, ranges outside the
 * text, and insertion at or past the end.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "shell/str_helpers.h"

namespace {

TEST(StrHelpers, SyncLenCutsAtTheFirstNul) {
  std::string s("abc\0def", 7);
  EXPECT_EQ(StrSyncLen(s), 3);
  EXPECT_EQ(s, "abc");
  std::string buf(16, '\0');
  buf[0] = 'x';
  EXPECT_EQ(StrSyncLen(buf), 1);
  std::string big(6000, 'a');
  EXPECT_EQ(StrSyncLen(big), 5119);
}

TEST(StrHelpers, MidTable) {
  // A negative start still uses up length: -2 with 4 covers -2 to 1, leaving "ab". Length -1 runs
  // to the end; -2 gives nothing.
  struct {
    int start, length;
    const char* out;
  } cases[] = {
      {0, 3, "abc"}, {2, 2, "cd"}, {-2, 4, "ab"},   {-5, 4, ""},       {6, 1, ""},         {9, 3, ""},  {1, 0, ""},
      {4, 99, "ef"}, {4, 3, "ef"}, {2, -1, "cdef"}, {0, -1, "abcdef"}, {-2, -1, "abcdef"}, {6, -1, ""}, {3, -2, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(StrMid("abcdef", c.start, c.length), c.out);
  }
}

TEST(StrHelpers, AppendBufInsertsAndRefusesPositionsPastTheEnd) {
  std::string s = "ab";
  StrAppendBuf(s, 1, "\r\nxyz", 2);
  EXPECT_EQ(s, "a\r\nb");
  // A position equal to the size appends.
  StrAppendBuf(s, s.size(), "!", 1);
  EXPECT_EQ(s, "a\r\nb!");
  EXPECT_THROW(StrAppendBuf(s, 9, "x", 1), std::out_of_range);
}

}  // namespace
