// Character drawing: which animation frame shows, the picture row of the character's state, the
// cell and mark on the screen, the draw methods of the blink and zoom effects, the HP gauge and
// the defeat display; and the block sheet read 15 cells to a column.
#include <gtest/gtest.h>

#include <climits>

#include "draw/mode_palette.h"
#include "object_draw_fixture.h"
#include "play/scene_manager.h"
#include "records/block.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"

namespace {

constexpr std::uint32_t kCharaTag = 0x400000u;
constexpr std::uint32_t kMarkTag = 0x800000u;

cTimedAnime Timed(int value, int timed, int remain, int flow = 0, int duration = 100) {
  cTimedAnime t;
  t.anime.Seqs = {{AnimeFrame{value, duration, 0}, AnimeFrame{kAnimeEnd, 0, 0}}};
  t.bTimed = timed;
  t.nRemain = remain;
  t.nFlowId = flow;
  return t;
}

class CharaDraw : public ObjectDrawFixture {
 protected:
  void SetUp() override {
    ObjectDrawFixture::SetUp();
    // Character cell 16 of sheet 1, base row 2, facing right, at screen (100, 50).
    c.charDef.nImageKind = 1;
    c.nGraphic = 1;
    DefBaseRow(c.charDef) = 2;
    c.charDef.nAnimeSet = 0;
    c.nFacing = 1;
    c.dX = 320 + 100;
    c.dY = 320 + 50;
    c.nDispW = c.nDispH = c.nBaseDispW = c.nBaseDispH = 32;
    c.charDef.nMaxHp = 100;
    // Under Direct3D characters draw from the second image set: sheet 1 facing right is surface 23.
    Sheet(23, 480, 640, kCharaTag);
  }
  // A character effect of the given kind as database entry 1, running on the character.
  void RunEffect(int kind, int p2 = 0) {
    Database.m_CharaEffect.resize(2);
    Database.m_CharaEffect[1].nKind = kind;
    Database.m_CharaEffect[1].anParam[1] = p2;
    c.fx.nEffect = 1;
  }
  bool DrawnAt(int x, int y) {
    ClearBack();
    c.Draw(&BackBuffer, 0);
    return Back(x, y) != 0;
  }
  cChara c;
};

TEST_F(CharaDraw, TimedAnimationWithLeastTimeLeftShows) {
  EXPECT_EQ(c.StepAnime(1), 0);  // no animation at all
  c.lstTimedAnime = {Timed(7, 0, 0)};
  EXPECT_EQ(c.StepAnime(1), 7);  // an untimed entry shows while no timed one is there
  c.lstTimedAnime = {Timed(7, 0, 0), Timed(8, 1, 10), Timed(9, 1, 3), Timed(6, 1, 5)};
  EXPECT_EQ(c.StepAnime(1), 9);
  // Stepping counts the time down; a one-shot animation that reached its end goes.
  c.lstTimedAnime = {Timed(8, 1, 10), Timed(4, 1, 1, 0, 1)};
  EXPECT_EQ(c.StepAnime(0), 8);
  ASSERT_EQ(c.lstTimedAnime.size(), 1u);
  EXPECT_EQ(c.lstTimedAnime.front().nRemain, 9);
}

TEST_F(CharaDraw, TimedAnimationsOfAFlow) {
  c.lstTimedAnime = {Timed(1, 1, 0, 1), Timed(2, 1, 2, 1), Timed(3, 1, 0, 2)};
  c.EndTimedAnimes(1);
  ASSERT_EQ(c.lstTimedAnime.size(), 2u);  // the one of flow 1 without time left went
  EXPECT_EQ(c.lstTimedAnime.front().nFlowId, 1);
  EXPECT_EQ(c.lstTimedAnime.front().bSuspended, 1);
  EXPECT_EQ(c.lstTimedAnime.back().bSuspended, 0);
  EXPECT_EQ(c.StepAnime(1), 3);  // a suspended entry does not show
  c.ResumeTimedAnimes(1);
  EXPECT_EQ(c.lstTimedAnime.front().bSuspended, 0);
  c.RemoveTimedAnimes(7);
  EXPECT_EQ(c.lstTimedAnime.size(), 2u);
  c.RemoveTimedAnimes(1);
  ASSERT_EQ(c.lstTimedAnime.size(), 1u);
  EXPECT_EQ(c.lstTimedAnime.front().nFlowId, 2);
}

TEST_F(CharaDraw, BaseRowFollowsTheStateAndBlinkColour) {
  DefBaseRow(c.charDef) = 3;
  cDrawSrc src;
  EXPECT_EQ(c.GetBaseRow(src), 3);
  DefFlying(c.charDef) = 1;
  DefBlockChara(c.charDef) = 1;
  DefDamageMode(c.charDef) = 1;
  DefInvincibleColour(c.charDef) = 3;
  SystemData.bCompat287 = 0;
  EXPECT_EQ(c.GetBaseRow(src), 3 + 0 + 8 + 4);  // the default offsets: flying 0, block 8, damage 4
  EXPECT_EQ(src.bBlend, 0);
  SystemData.bCompat287 = 1;
  c.GetBaseRow(src);
  EXPECT_EQ(src.bBlend, 1);
  EXPECT_EQ(src.blend.dwDiffuse, AnimColorTable[3].dwColor);
  DefInvincibleColour(c.charDef) = 0;
  c.GetBaseRow(src);
  EXPECT_EQ(src.bBlend, 0);
}

TEST_F(CharaDraw, CellAndMarkAtTheScreenRectangle) {
  c.Draw(&BackBuffer, 0);
  EXPECT_EQ(Back(100, 50), Coords(32, 64, kCharaTag));  // cell 1, row 2
  EXPECT_EQ(Back(131, 81), Coords(63, 95, kCharaTag));
  EXPECT_EQ(Back(132, 50), 0u);

  // The mark sheet is read 15 cells to a column: mark 16 is column 1, row 1.
  Sheet(43, 256, 480, kMarkTag);
  DefShowMark(c.charDef) = 1;
  c.charDef.nMark = 16;
  ClearBack();
  c.Draw(&BackBuffer, 0);
  EXPECT_EQ(Back(100, 50), Coords(32, 32, kMarkTag));

  // A fixed screen position replaces the computed one.
  DefShowMark(c.charDef) = 0;
  c.bFixScreenX = 1;
  c.nFixScreenX = 10;
  ClearBack();
  c.Draw(&BackBuffer, 0);
  EXPECT_EQ(Back(10, 50), Coords(32, 64, kCharaTag));
  EXPECT_EQ(c.rcScreen[2], 41);
}

TEST_F(CharaDraw, BlinkHidesFirstThenAlternatesByTheInterval) {
  RunEffect(6, 2);
  const bool expected[] = {false, false, false, true, true, false, false, true, true};
  for (bool shown : expected) EXPECT_EQ(DrawnAt(110, 60), shown);
  // While transparent nothing is drawn, but the effect goes on.
  c.fx.nWork1 = 0;
  c.charDef.bTransparent = 1;
  EXPECT_FALSE(DrawnAt(110, 60));
  EXPECT_EQ(c.fx.nWork1, 1);
  // Paused, it draws as it is and does not advance.
  c.charDef.bTransparent = 0;
  c.fx.nWork2 = 1;
  ClearBack();
  c.Draw(&BackBuffer, 1);
  EXPECT_NE(Back(110, 60), 0u);
  EXPECT_EQ(c.fx.nWork1, 1);
}

TEST_F(CharaDraw, HalfTransparencyShowsFirst) {
  RunEffect(14, 2);
  const bool expected[] = {true, true, true, false, false, true, true};
  for (bool shown : expected) EXPECT_EQ(DrawnAt(110, 60), shown);
}

TEST_F(CharaDraw, ZoomGrowsAroundTheCentreByTheSameAmountAtEveryScale) {
  RunEffect(11);
  c.fx.dValue = 64;
  c.Draw(&BackBuffer, 0);
  Extent e = Drawn();
  EXPECT_EQ(e.left, 100 - 16);
  EXPECT_EQ(e.top, 50 - 16);
  EXPECT_EQ(e.right - e.left + 1, 64);
  EXPECT_EQ(e.bottom - e.top + 1, 64);

  // At scale 2 the resized cell goes through the work surface and grows by 32 as well.
  lpWorkB = &Work(70, 1024, 1024);
  DefScale(c.charDef) = 2;
  c.nDispW = c.nDispH = 64;
  ClearBack();
  c.Draw(&BackBuffer, 0);
  e = Drawn();
  EXPECT_EQ(e.left, 100 - 16);
  EXPECT_EQ(e.right - e.left + 1, 64 + 32);
  EXPECT_EQ(e.bottom - e.top + 1, 64 + 32);
}

TEST_F(CharaDraw, HpGaugeShowsTheLossAsAShrinkingTrail) {
  Sheet(49, 256, 208);  // rows 128 (back), 144 (bar), 176 (loss) ...
  SystemData.HudEntries[2].nWarnLevel = 0;
  SystemData.HudEntries[2].bWarnPercent = 0;
  c.nHP = 70;
  c.StartHpTrail(-30);
  c.ScreenRect();
  c.DrawHpBar(&BackBuffer);
  // x = 100 + 16 - 25, y = 50 - 3: a 35-pixel bar, then 15 pixels of trail.
  EXPECT_EQ(Back(91, 47), Coords(0, 144));
  EXPECT_EQ(Back(125, 48), Coords(34, 145));
  EXPECT_EQ(Back(126, 47), Coords(35, 176));
  EXPECT_EQ(Back(140, 47), Coords(49, 176));
  EXPECT_EQ(Back(140, 49), 0u);  // two pixels high
  EXPECT_DOUBLE_EQ(c.gaugeHP.dTrail, -14.75);
  for (int frame = 2; frame <= 60; ++frame) c.DrawHpBar(&BackBuffer);
  EXPECT_EQ(c.gaugeHP.dTrail, 0);
  for (int frame = 61; frame <= 120; ++frame) c.DrawHpBar(&BackBuffer);
  ClearBack();
  c.DrawHpBar(&BackBuffer);
  EXPECT_EQ(Back(91, 47), 0u);  // gone 120 frames after the change
}

TEST_F(CharaDraw, DefeatedCharacterDisappears) {
  const int savedRate = SceneManager.nFrameRate;
  SceneManager.nFrameRate = 60;
  c.nControl = 1;
  EXPECT_EQ(c.DrawDying(&BackBuffer, 0), 1);  // a computer-controlled one at once
  c.nControl = 0;
  for (int frame = 1; frame <= 60; ++frame) ASSERT_EQ(c.DrawDying(&BackBuffer, 0), 0) << frame;
  EXPECT_EQ(c.DrawDying(&BackBuffer, 1), 0);  // paused frames do not count
  EXPECT_EQ(c.DrawDying(&BackBuffer, 0), 1);
  SceneManager.nFrameRate = savedRate;
}

TEST_F(CharaDraw, BlockSheetIsReadFifteenCellsToAColumn) {
  cDrawSrc src;
  src.Set(0, 0, 16, 0, nullptr, 0);
  EXPECT_EQ(src.nX, 32);
  EXPECT_EQ(src.nY, 32);
  src.Set(0, 0, 44, 0, nullptr, 0);
  EXPECT_EQ(src.nX, 64);
  EXPECT_EQ(src.nY, 448);
  // A block showing a character picture takes its cell the way characters do.
  Sheet(24, 480, 640, kCharaTag);  // character sheet 2, second image set
  cEdBlock b;
  b.nImageKind = 1;
  b.nImage = 16;
  b.nImageSub = 2;
  b.DrawIcon(&BackBuffer, 200, 100);
  EXPECT_EQ(Back(200, 100), Coords(32, 64, kCharaTag));
}

}  // namespace
