// The view that follows the protagonist inside the scroll window the stage's author set, as the play
// frame leaves it for drawing.
#include <gtest/gtest.h>

#include "play_fixture.h"

namespace {

class ViewFollow : public PlayFixture {};

// A window narrower than the screen: the view stops at its near limit while the protagonist stands
// left of it, and at its far limit (the window's end at the screen's edge) once it stands further on.
TEST_F(ViewFollow, AWindowNarrowerThanTheScreenStopsTheViewAtItsFarLimit) {
  LoadedStage.bScrollMaxX = 1;
  LoadedStage.nScrollMaxX = 9;  // cells 0..9: 320 pixels
  LoadedStage.bScrollMaxY = 1;
  LoadedStage.nScrollMaxY = 4;  // rows 0..4: 160 pixels
  const struct {
    int cx, cy;
    double x, y;
  } cases[] = {
      {12, 10, 640 - 640, 480 - 480},  // right of and below the near limits: the far ones
      {2, 2, 320, 320},                // at the stage's corner: the near limits
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.cx << "," << k.cy);
    PlaceProtagonist(LoadedStage, k.cx, k.cy);
    scene->SetStage(0, 1);
    scene->nState = kPlayPlaying;
    ASSERT_EQ(scene->ScrollX.nLimitMax, 320 + 10 * 32);
    // The view drawn after a frame of play, in which the protagonist's moves led it.
    Frame();
    EXPECT_DOUBLE_EQ(scene->ScrollX.dPos, k.x);
    EXPECT_DOUBLE_EQ(scene->ScrollY.dPos, k.y);
  }
}

}  // namespace
