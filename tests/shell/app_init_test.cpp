// Pieces of start-up that stand on their own: the face of the game fonts.
#include <gtest/gtest.h>

#include <string>

#include "records/label_tables.h"
#include "shell/app_init.h"

namespace {

TEST(GameFontFace, NumbersOutsideTheTableTakeTheDefaultFace) {
  EXPECT_EQ(std::string(GameFontFace(59)), "ＭＳ ゴシック");
  EXPECT_EQ(std::string(GameFontFace(-1)), "ＭＳ ゴシック");
  EXPECT_EQ(std::string(GameFontFace(kFontNameCount)), "ＭＳ ゴシック");
  EXPECT_EQ(std::string(GameFontFace(100000)), "ＭＳ ゴシック");
  EXPECT_EQ(std::string(GameFontFace(0)), FontNameTable[0]);
  EXPECT_EQ(std::string(GameFontFace(kFontNameCount - 1)), FontNameTable[kFontNameCount - 1]);
}

}  // namespace
