#include <gtest/gtest.h>

#include "platform/dialog.h"

namespace plat {
namespace {

TEST(DialogPlace, KeptInsideTheWorkArea) {
  struct Case {
    int x, y, w, h, wantX, wantY;
  };
  const Case cases[] = {
      {340, 270, 220, 130, 340, 270},     // a window at (100, 50) puts the name dialog at (340, 270)
      {1800, 1000, 220, 130, 1700, 946},  // past the right and bottom edges: pulled back in
      {-50, -20, 220, 130, 0, 0},
      {10, 10, 4000, 3000, 0, 0},  // larger than the area: its top-left shows
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    PlaceInWorkArea(x, y, c.w, c.h, 0, 0, 1920, 1076);
    EXPECT_EQ(x, c.wantX) << c.x;
    EXPECT_EQ(y, c.wantY) << c.y;
  }
}

}  // namespace
}  // namespace plat
