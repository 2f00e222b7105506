// Message texts and pictures: the "#" escapes, placement, clamping, the rising icon, following the
// stage, ending with the anchor or the timer, refreshed surfaces, picture sizes and the search by
// object number.
#include <gtest/gtest.h>

#include <string>

#include "draw/global_objects.h"
#include "object_draw_fixture.h"
#include "platform/raster_device.h"
#include "platform/raster_quad.h"
#include "platform/surface_memory.h"
#include "records/save_data.h"
#include "shell/log.h"
#include "stage/msg_text.h"
#include "support/temp_dir.h"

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

// Messages beyond the largest texture. The message font draws real letters, white on the black back
// buffer; the ink colour, the font, the device's limits and the report are put back however a test
// ends.
class CutMsgText : public MsgText {
 protected:
  void SetUp() override {
    MsgText::SetUp();
    savedInk = SrcPalette[kInk];
    savedCaps = plat::GetRasterDevice().caps;
    SrcPalette[kInk] = PALETTEENTRY{255, 255, 255, 0};
    StartFreshReport();
    MakeFont();
  }
  void TearDown() override {
    Fonts[1].Release();
    SrcPalette[kInk] = savedInk;
    plat::GetRasterDevice().caps = savedCaps;
    MsgText::TearDown();
  }
  void MakeFont() { ASSERT_TRUE(Fonts[1].Create("ＭＳ ゴシック", 0, 16, 16, 16, kInk, nullptr, 0, 0, nullptr, 0)); }
  // The messages, their surfaces and the font go, and the device starts again under DirectDraw at
  // 32 bits.
  void UseDirectDraw() {
    scene->lstMsgText.clear();
    DDReleaseSurfaceList(Off_Msg);
    Off_Msg.clear();
    Off_MsgInfo.clear();
    Fonts[1].Release();
    DDRelease();
    ASSERT_TRUE(DDInit(0, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, nullptr, nullptr, 0, 0));
    MakeFont();
  }
  // The largest texture the device makes, as its capabilities say.
  static void LargestTexture(int w, int h) {
    plat::GetRasterDevice().caps.nMaxTextureWidth = w;
    plat::GetRasterDevice().caps.nMaxTextureHeight = h;
    if (lpDTCon) {
      lpDTCon->Caps.nMaxTextureWidth = w;
      lpDTCon->Caps.nMaxTextureHeight = h;
    }
  }
  // A message kind 1 shown until the stage ends, fixed, without the opening animation.
  static void Show(cMsgText& m, const char* text, int posMode, int offsetX, int offsetY, int clamp, int anchor) {
    m.Setup(1, text, 0, 0, 0, posMode, 0, 0, offsetX, offsetY, clamp, 1, 1, 0, 0, anchor, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  // The back buffer, cleared to black (at the pixels themselves: under DirectDraw a fill takes a
  // palette number), after one update of the message.
  std::vector<std::uint32_t> Drawn(cMsgText& m) {
    plat::RasterClear(*DDRasterOf(&BackBuffer), 0, 0, 640, 480, 0xFF000000u);
    EXPECT_EQ(m.Update(&BackBuffer, 0), 0);
    std::vector<std::uint32_t> screen;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) screen.push_back(Back(x, y));
    return screen;
  }
  static constexpr int kInk = 241;
  TempDir dir;
  PALETTEENTRY savedInk{};
  plat::RasterCaps savedCaps;
};

// Twelve lines that tell each other apart: "A", "BB", "CCC", ... (12 x 16 + 2 pixels each way).
std::string TwelveLines() {
  std::string text;
  for (int i = 0; i < 12; ++i) text += (i ? "\n" : "") + std::string(static_cast<std::size_t>(i + 1), static_cast<char>('A' + i));
  return text;
}

// A message's surface is no larger than the largest texture: a longer or taller text is cut there,
// and the report says so with the sizes. The message is still placed by the size of its whole
// text, so the part of the text that is on the screen stays where the whole text would show it:
// what the cut message draws is what the whole message draws inside the cut surface's rectangle
// at the whole text's place (from the table of positions), and nothing outside it. Under Direct3D
// and under DirectDraw, which takes the limit from the same device.
TEST_F(CutMsgText, ACutMessageShowsItsTextWhereTheWholeTextWouldBe) {
  const std::string text = TwelveLines();
  constexpr int kWhole = 12 * 16 + 2, kCutW = 100, kCutH = 70;
  const char* kReported = "メッセージ(194×194)の画像は最大テクスチャサイズを超えるため、100×70に切り詰めます。";
  for (const bool direct3d : {true, false}) {
    SCOPED_TRACE(direct3d ? "Direct3D" : "DirectDraw");
    if (!direct3d) UseDirectDraw();
    // The character the messages of modes 1 to 3 stand at: 32 x 32 at (300, 400) on the screen.
    scene->lstChara.resize(1);
    cChara& anchor = scene->lstChara.front();
    anchor.nId = 9;
    anchor.dX = scene->ScrollX.dPos + 300;
    anchor.dY = scene->ScrollY.dPos + 400;
    anchor.nDispW = anchor.nDispH = 32;
    struct Place {
      const char* what;
      int posMode, offsetX, offsetY, clamp;
      int x, y;  // the whole text's top left
    } places[] = {
        {"the screen's centre", 0, 10, -20, 0, 10 - kWhole / 2 + 320, -20 - kWhole / 2 + 240},
        {"above the character", 1, 0, 0, 0, 300 + 16 - kWhole / 2, 400 - kWhole},
        {"below the character", 2, 0, 0, 0, 300 + 16 - kWhole / 2, 400 + 32 + 1},
        {"at the character's centre", 3, 0, 0, 0, 300 + 16 - kWhole / 2, 400 + 16 - kWhole / 2},
        {"kept inside the screen", 7, 600, 400, 1, 640 - kWhole, 480 - kWhole},
    };
    for (const Place& p : places) {
      SCOPED_TRACE(p.what);
      LargestTexture(8192, 8192);
      cMsgText whole;
      Show(whole, text.c_str(), p.posMode, p.offsetX, p.offsetY, p.clamp, 9);
      ASSERT_NE(DDRasterOf(whole.lpSD), nullptr);
      ASSERT_EQ(DDRasterOf(whole.lpSD)->Height(), kWhole);
      LargestTexture(kCutW, kCutH);
      cMsgText cut;
      Show(cut, text.c_str(), p.posMode, p.offsetX, p.offsetY, p.clamp, 9);
      ASSERT_NE(DDRasterOf(cut.lpSD), nullptr);
      EXPECT_EQ(DDRasterOf(cut.lpSD)->Width(), kCutW);
      EXPECT_EQ(DDRasterOf(cut.lpSD)->Height(), kCutH);
      // The cut surface holds the top left of the text as the whole text's surface does.
      int differ = 0;
      for (int y = 0; y < kCutH; ++y)
        for (int x = 0; x < kCutW; ++x)
          if (DDRasterOf(cut.lpSD)->Get(x, y) != DDRasterOf(whole.lpSD)->Get(x, y)) ++differ;
      EXPECT_EQ(differ, 0) << "pixels of the cut surface that differ from the whole text's surface";

      const std::vector<std::uint32_t> expected = Drawn(whole), drawn = Drawn(cut);
      int ink = 0, wrong = 0;
      std::string first;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
          const bool inside = x >= p.x && x < p.x + kCutW && y >= p.y && y < p.y + kCutH;
          const std::size_t i = static_cast<std::size_t>(y * 640 + x);
          const std::uint32_t want = inside ? expected[i] : 0;
          if (inside && want != 0) ++ink;
          if (drawn[i] != want && wrong++ == 0)
            first = ::testing::PrintToString(std::make_pair(x, y)) + (want ? " shows no ink of the text" : " has ink");
        }
      EXPECT_GT(ink, 0) << "the cut part of the text is on the screen";
      EXPECT_EQ(wrong, 0) << "screen pixels that differ from the whole text's inside the cut rectangle at "
                          << p.x << ", " << p.y << " (the first: " << first << ")";
      DDReleaseSurfaceList(Off_Msg);
      Off_Msg.clear();
      Off_MsgInfo.clear();
    }
    const std::string report = ReadReport();
    std::size_t said = 0;
    for (std::size_t at = report.find(kReported); at != std::string::npos; at = report.find(kReported, at + 1)) ++said;
    EXPECT_EQ(said, 5u) << "one report line for each cut message; the report:\n" << report;
    StartFreshReport();
  }
}

// Under DirectDraw a message's surface goes to system memory when less than a fifth of the video
// memory is free: the device's surface memory, of which a held surface takes most here.
TEST_F(CutMsgText, UnderDirectDrawAMessageTakesSystemMemoryWhenLittleVideoMemoryIsLeft) {
  UseDirectDraw();
  cMsgText roomy;
  Show(roomy, "AB", 0, 0, 0, 0, 0);
  ASSERT_NE(roomy.lpSD, nullptr);
  EXPECT_EQ(roomy.lpSD->nSysMem, 0);
  plat::GetRasterDevice().caps.nSurfaceMemory = plat::SurfaceBytesInUse() + (std::uint64_t{100} << 20);
  const plat::RasterSurface held(1024, 90 * 256, plat::RasterFormat::A8R8G8B8);  // 90 MB of the 100 left
  cMsgText squeezed;
  Show(squeezed, "AB", 0, 0, 0, 0, 0);
  ASSERT_NE(squeezed.lpSD, nullptr);
  ASSERT_NE(DDRasterOf(squeezed.lpSD), nullptr);
  EXPECT_EQ(squeezed.lpSD->nSysMem, 1);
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
