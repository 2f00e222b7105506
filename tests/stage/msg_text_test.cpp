// Message texts and pictures: the "#" escapes, placement, clamping, the rising icon, following the
// stage, ending with the anchor or the timer, refreshed surfaces, picture sizes and the search by
// object number.
#include <gtest/gtest.h>

#include <string>

#include "draw/global_objects.h"
#include "object_draw_fixture.h"
#include "records/save_data.h"
#include "stage/msg_text.h"

namespace {

class MsgText : public ObjectDrawFixture {
 protected:
  void SetUp() override {
    ObjectDrawFixture::SetUp();
    savedVars = SaveData.Vars;
    SaveData.Vars.assign(1001, 0);
    scene->vecStageVar.assign(1001, 0);
    savedPitch[0] = Fonts[1].nPitchX;
    savedPitch[1] = Fonts[1].nPitchY;
    // Texts are measured 16 pixels a character and a line.
    Fonts[1].nPitchX = 16;
    Fonts[1].nPitchY = 16;
  }
  void TearDown() override {
    scene->lstMsgText.clear();
    DDReleaseSurfaceList(Off_Msg);
    Off_Msg.clear();
    Off_MsgInfo.clear();
    Fonts[1].nPitchX = savedPitch[0];
    Fonts[1].nPitchY = savedPitch[1];
    SaveData.Vars = savedVars;
    ObjectDrawFixture::TearDown();
  }
  static std::string Expanded(const char* text) {
    std::string s = text;
    ExpandTextEscapes(s);
    return s;
  }
  // A 16 x 16 sign (kind 3) placed by a mode, with a show mode and timer.
  static cMsgText Sign(int posMode, int cellX, int cellY, int offsetX, int offsetY, int clamp, int fixed,
                       int anchor = 0) {
    cMsgText m;
    m.Setup(3, nullptr, 0, 0, 0, posMode, cellX, cellY, offsetX, offsetY, clamp, fixed, 2, 30, 0, anchor, 0, 0, 0, 0, 0,
            0, 0, 0);
    return m;
  }
  // Where a sign lands on the back buffer: the first pixel of the window picture's cell (0, 48).
  std::pair<int, int> SignAt(cMsgText& m, int frozen = 0) {
    ClearBack();
    EXPECT_EQ(m.Update(&BackBuffer, frozen), 0);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (Back(x, y) == Coords(0, 48)) return {x, y};
    return {-1, -1};
  }
  std::vector<std::int32_t> savedVars;
  int savedPitch[2] = {};
};

TEST_F(MsgText, EscapesShowVariables) {
  SaveData.Vars[12] = 7;
  EXPECT_EQ(Expanded("HP #C12_3."), "HP   7");
  EXPECT_EQ(Expanded("HP #C12_3Z."), "HP 007");
  EXPECT_EQ(Expanded("#c12_13Z"), "007");  // a later width digit replaces the first
  SaveData.Vars[12] = -7;
  EXPECT_EQ(Expanded("HP #C12_3."), "HP -  7");
  SaveData.Vars[12] = 5;
  EXPECT_EQ(Expanded("#C12_P."), "+5");
  SaveData.Vars[1] = 42;
  EXPECT_EQ(Expanded("#C1 points"), "42 points");
  EXPECT_EQ(Expanded("#C1.#C1"), "4242");
  SaveData.Vars[1000] = 3;
  EXPECT_EQ(Expanded("#C1000_1"), "3");
  scene->vecStageVar[3] = 12345;
  EXPECT_EQ(Expanded("#s3_2."), "12345");  // a width below the digit count changes nothing
  SaveData.Vars[3] = 8;
  EXPECT_EQ(Expanded("#CS3"), "8");  // a common variable when both kinds are named
  for (const char* unchanged : {"#C0.", "#C1001.", "#12.", "#C.", "##", "#"}) EXPECT_EQ(Expanded(unchanged), unchanged);
  // A lead byte takes the next byte with it, even a "#".
  EXPECT_EQ(Expanded("\x81#C1"), "\x81#C1");
}

TEST_F(MsgText, PlacedByModeAndClamped) {
  Sheet(45, 64, 64);  // the window picture; its sign cell is at (0, 48)
  cMsgText centre = Sign(0, 0, 0, 10, 0, 0, 1);
  EXPECT_EQ(SignAt(centre), std::make_pair(10 - 8 + 320, 240 - 8));
  cMsgText cell = Sign(7, 2, 3, 1, 2, 1, 1);
  cell.nTimer = 30 + 1;  // one frame of the timer passes in the update
  EXPECT_EQ(SignAt(cell), std::make_pair(65, 98));
  // With clamping a sign at y 5 is drawn at y 20; one past the right edge comes back inside.
  cMsgText high = Sign(7, 0, 0, 700, 5, 1, 1);
  high.nTimer = 31;
  EXPECT_EQ(SignAt(high), std::make_pair(640 - 16, 20));
  // The sign rises a pixel every 4 frames of its 30: 7 pixels higher after 28 frames.
  cMsgText rising = Sign(7, 0, 0, 100, 200, 0, 1);
  EXPECT_EQ(SignAt(rising).second, 200);
  for (int frame = 2; frame <= 27; ++frame) rising.Update(&BackBuffer, 0);
  EXPECT_EQ(SignAt(rising).second, 200 - 7);
}

TEST_F(MsgText, ScreenPositionsFollowTheStageUnlessFixed) {
  Sheet(45, 64, 64);
  cMsgText m = Sign(7, 0, 0, 100, 200, 0, 0);
  m.nShowMode = 1;
  m.nTimer = 30;
  const auto first = SignAt(m);
  scene->ScrollX.dPos += 10;
  scene->ScrollY.dPos -= 4;
  EXPECT_EQ(SignAt(m), std::make_pair(first.first - 10, first.second + 4));
  m.bFixed = 1;
  EXPECT_EQ(SignAt(m), std::make_pair(100, 200 + 0));
}

TEST_F(MsgText, EndsWithItsAnchorOrItsTimer) {
  scene->vecPlayer.resize(1);
  scene->vecPlayer[0].nId = 5;
  scene->lstChara.resize(2);
  scene->lstChara.front().nId = 5;
  scene->lstChara.back().nId = 9;
  EXPECT_EQ(FindObjectById(5), &scene->vecPlayer[0]);  // protagonists first
  EXPECT_EQ(FindObjectById(9), &scene->lstChara.back());
  EXPECT_EQ(FindObjectById(3), nullptr);

  cMsgText m;
  m.Setup(1, "AB", 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(m.nWidth, 2 * 16 + 2);
  EXPECT_EQ(m.nHeight, 16 + 2);
  ASSERT_EQ(Off_Msg.size(), 1u);
  EXPECT_EQ(m.lpSD, &Off_Msg.front());
  EXPECT_EQ(m.Update(&BackBuffer, 0), 0);
  scene->lstChara.pop_back();
  EXPECT_EQ(m.Update(&BackBuffer, 0), 1);  // its character is gone: it ends and frees its surface
  EXPECT_TRUE(Off_Msg.empty());

  // A timer of 1 frame: ends on the second update; frozen frames do not count unless asked.
  cMsgText t;
  t.Setup(0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(t.Update(&BackBuffer, 0), 0);
  EXPECT_EQ(t.Update(&BackBuffer, 1), 0);
  EXPECT_EQ(t.Update(&BackBuffer, 0), 1);
  t.nTimer = 0;
  t.bRunWhileFrozen = 1;
  EXPECT_EQ(t.Update(&BackBuffer, 1), 1);
}

TEST_F(MsgText, RefreshedTextKeepsOrRemakesItsSurface) {
  SaveData.Vars[4] = 1;
  cMsgText m;
  m.Setup(1, "#C4", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0);
  cMsgText other;
  other.Setup(1, "X", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_EQ(Off_Msg.size(), 2u);
  DDSURFACEDATA* before = m.lpSD;
  SaveData.Vars[4] = 2;
  m.Update(&BackBuffer, 0);
  EXPECT_EQ(m.strText, "2");
  EXPECT_EQ(m.lpSD, before);  // same size: rendered into the same surface
  SaveData.Vars[4] = 123;
  m.Update(&BackBuffer, 0);
  EXPECT_EQ(m.strText, "123");
  EXPECT_EQ(m.nWidth, 3 * 16 + 2);
  ASSERT_EQ(Off_Msg.size(), 2u);
  EXPECT_EQ(m.lpSD, &Off_Msg.front());  // re-created at its place in the list
  EXPECT_EQ(m.lpSD->nWidth, 3 * 16 + 2);
  EXPECT_EQ(other.lpSD, &Off_Msg.back());
}

// A message is one surface, and no surface is larger than the largest texture the device makes: a
// longer or taller text is cut there, and its surface shows the top left of the text as the surface
// of the whole text does.
TEST_F(MsgText, ATextBeyondTheLargestTextureIsCutToIt) {
  const PALETTEENTRY savedInk = SrcPalette[241];
  SrcPalette[241] = PALETTEENTRY{255, 255, 255, 0};  // white letters on the black back buffer
  ASSERT_TRUE(Fonts[1].Create("ＭＳ ゴシック", 0, 16, 16, 16, 241, nullptr, 0, 0, nullptr, 0));
  const char* text = "ABCDEFGHIJ\nKLM\nNOP\nQRS\nTUV\nWXY\nZ";  // 10 x 16 + 2 by 7 x 16 + 2 pixels
  cMsgText whole;
  whole.Setup(1, text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_EQ(whole.nWidth, 162);
  ASSERT_EQ(whole.nHeight, 114);
  lpDTCon->Caps.nMaxTextureWidth = 100;
  lpDTCon->Caps.nMaxTextureHeight = 70;
  cMsgText cut;
  cut.Setup(1, text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(cut.nWidth, 100);
  EXPECT_EQ(cut.nHeight, 70);
  ASSERT_NE(DDRasterOf(cut.lpSD), nullptr);
  EXPECT_EQ(DDRasterOf(cut.lpSD)->Width(), 100);
  EXPECT_EQ(DDRasterOf(cut.lpSD)->Height(), 70);
  int differ = 0, lastLineInk = 0;
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 100; ++x) {
      const std::uint32_t px = DDRasterOf(cut.lpSD)->Get(x, y);
      if (px != DDRasterOf(whole.lpSD)->Get(x, y)) ++differ;
      if (y >= 1 + 4 * 16 && px != 0) ++lastLineInk;  // the fifth line, "TUV", begins at row 65
    }
  EXPECT_EQ(differ, 0) << "pixels of the cut surface that the whole text's surface does not have";
  EXPECT_GT(lastLineInk, 0) << "the text reaches the cut edge";
  // Centred on the screen, the cut message takes the screen's centre as its own.
  ClearBack();
  cut.bOpening = 0;
  EXPECT_EQ(cut.Update(&BackBuffer, 0), 0);
  const Extent drawn = Drawn();
  EXPECT_GE(drawn.left, 320 - 50);
  EXPECT_GE(drawn.top, 240 - 35);
  EXPECT_LT(drawn.right, 320 + 50);
  EXPECT_LT(drawn.bottom, 240 + 35);
  EXPECT_GE(drawn.bottom, 240 - 35 + 65) << "the fifth line is drawn";
  Fonts[1].Release();
  SrcPalette[241] = savedInk;
}

TEST_F(MsgText, PictureSizeAndPlace) {
  cPictureObj p;
  p.Setup(1, 0, 0, 0, 0, 0, 33, 20, 1, 0, 150, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(p.nWidth, 50);  // 49.5 rounds away from zero
  EXPECT_EQ(p.nHeight, 30);
  EXPECT_EQ(p.bStretch, 1);
  p.Setup(1, 3, 1, 2, 3, 4, 33, 20, 1, 0, 100, 2, 1, 0, 0, 0, 0);
  EXPECT_EQ(p.bStretch, 0);
  DDSURFACEDATA& pic = Sheet(55, 33, 20);
  EXPECT_EQ(p.Draw(&BackBuffer, &pic, 0), 0);  // a timer of 1: drawn this frame, ended the next
  EXPECT_EQ(Back(32 + 3, 64 + 4), Coords(0, 0));
  EXPECT_EQ(Back(32 + 3 + 32, 64 + 4 + 19), Coords(32, 19));
  EXPECT_EQ(p.Draw(&BackBuffer, &pic, 0), 1);
}

}  // namespace
