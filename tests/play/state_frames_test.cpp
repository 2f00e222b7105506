// What the start banner and the stage clear draw in the frames of their states, under Direct3D 32
// bits; "bmp\Word.bmp" holds its own coordinates in every pixel, so a pixel tells where it came from.
#include <gtest/gtest.h>

#include <cstring>

#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "play_fixture.h"
#include "records/replay_record.h"
#include "support/coord_sheets.h"

namespace state_frames {

constexpr int kWord = 51;

class StateFrames : public PlayFixture, protected CoordSheets {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    std::memcpy(savedPalette, SrcPalette, sizeof savedPalette);
    ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, nullptr, nullptr, 0, 0));
    SrcPalette[16] = PALETTEENTRY{0x10, 0x20, 0x30, 0};  // the field's colour without layers
    LoadedStage.vecBgLayer.clear();
    scene->bShowHud = 0;
    scene->bNoTimeLimit = 1;
    Sheet(kWord, 320, 192);
  }
  void TearDown() override {
    ReleaseSheets();
    DDRelease();
    ReplayCurrent = cReplay();
    ReplayCurrent.Reset();
    std::memcpy(SrcPalette, savedPalette, sizeof savedPalette);
    PlayFixture::TearDown();
  }
  static std::uint32_t Field() { return PalNumToRGB(16) & 0x00FFFFFFu; }
  PALETTEENTRY savedPalette[256];
};

TEST_F(StateFrames, TheStartBannerShowsTheStageNumberRightOfIt) {
  LoadedStage.bStartBanner1 = 1;
  SaveData.nSeriesNo = 3;
  scene->nState = kPlayReady;
  scene->nBannerTimer = 0;
  Frame();
  EXPECT_EQ(Back(256, 224), Coords(0, 0)) << "the banner";
  // Digit 3 of the strip at (0, 128), its left edge at x 384.
  EXPECT_EQ(Back(384, 224), Coords(96, 128));
  EXPECT_EQ(Back(415, 255), Coords(127, 159));
  EXPECT_EQ(Back(416, 224), Field()) << "one digit, nothing after it";
}

// A save key handled in the stage clear (its dialog asked for) does not cost the state its frame.
TEST_F(StateFrames, TheStageClearDrawsItsFrameAfterAHandledReplayKey) {
  SystemData.bReplay = 1;
  ReplayCurrent.Reset();
  ReplayCurrent.RecordFrame(1, 1);
  LoadedStage.nClearSetting31 = 0;  // confirmed by a button
  LoadedStage.bClearBanner = 1;
  scene->nState = kPlayClear;
  scene->nSubState = 1;
  scene->nBannerTimer = 100;
  keys.Press(plat::VK_F1);
  DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
  Frame();
  EXPECT_EQ(scene->nState, kPlayClear);
  EXPECT_EQ(Back(0, 0), Field()) << "the field is drawn";
  EXPECT_EQ(Back(256, 192), Coords(0, 64)) << "and the banner over it";
}

// Each banner of "bmp\Word.bmp" where its state puts it, its corners from their cells: the replay
// banner (128 x 32 from (0, 32)) and the second start banner (80 x 32 from (160, 0)) at y 224 from
// x 256 and 280, the game-over banner (144 x 32 from (0, 96)) at (248, 224), and the stage-clear
// banner (128 x 32 from (0, 64)) drawn plainly at (256, 192) once it has come in.
TEST_F(StateFrames, EachBannerStandsWhereItsStatePutsIt) {
  struct {
    const char* what;
    int state, gameType, x, y, w, sx, sy;
  } banners[] = {
      {"replay", kPlayReady, 4, 256, 224, 128, 0, 32},
      {"second start banner", kPlayReady, 3, 280, 224, 80, 160, 0},
      {"game over", kPlayGameOver, 3, 248, 224, 144, 0, 96},
      {"stage clear", kPlayClear, 3, 256, 192, 128, 0, 64},
  };
  for (const auto& b : banners) {
    SCOPED_TRACE(b.what);
    SceneManager.nGameType = b.gameType;
    LoadedStage.bStartBanner1 = 0;
    LoadedStage.bStartBanner2 = 1;
    LoadedStage.bGameOverBanner = 1;
    LoadedStage.bClearBanner = 1;
    LoadedStage.nClearSetting31 = 0;
    scene->nState = b.state;
    scene->nSubState = 1;
    scene->nBannerTimer = b.state == kPlayClear ? 100 : 0;
    scene->nBanner2Timer = 0;
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
    Frame();
    EXPECT_EQ(Back(b.x, b.y), Coords(b.sx, b.sy));
    EXPECT_EQ(Back(b.x + b.w - 1, b.y + 31), Coords(b.sx + b.w - 1, b.sy + 31));
    EXPECT_EQ(Back(b.x - 1, b.y), Field()) << "nothing left of it";
    EXPECT_EQ(Back(b.x + b.w, b.y + 31), Field()) << "nothing right of it";
  }
}

}  // namespace state_frames
