// Character and screen effect states: templates in both directions, the value of each frame, and
// how forward, reversed, round-trip and repeated effects run and end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/chara_fx_state.h"
#include "stage/scr_fx_state.h"
#include "support/effect_db_fixture.h"

namespace {

class CharaFx : public EffectDbFixture {};
class ScrFx : public EffectDbFixture {};

// Frames until FadeStep reports the end (limit + 1 when it never does), with the direction seen in
// each frame before the step.
int FramesToEnd(cCharaFxState& fx, int limit, std::string* directions = nullptr) {
  for (int f = 1; f <= limit; ++f) {
    if (directions) *directions += fx.bReversed ? 'R' : 'F';
    if (FadeStep(fx)) return f;
  }
  return limit + 1;
}

TEST_F(CharaFx, ValuesAccumulateInDoublesAndEndPastTheEnd) {
  // 1 破裂: time 10, 0 -> 32; 2: the same with start = end (time only); 3: time 30 time only.
  CharaEffects({{1, 10, 0, 32}, {1, 10, 5, 5}, {1, 30, 7, 7}});
  cCharaFxState fx;
  fx.Start(1, 0, 0);
  EXPECT_DOUBLE_EQ(fx.dStep, 32.0 / 60);
  EXPECT_EQ(FramesToEnd(fx, 100), 60);
  EXPECT_GT(fx.dValue, 32.0) << "sixty steps of 32/60 land slightly above 32";
  fx.Start(2, 0, 0);
  EXPECT_EQ(FramesToEnd(fx, 100), 61) << "60 sixths are not above 10";
  fx.Start(3, 0, 0);
  EXPECT_EQ(FramesToEnd(fx, 300), 180) << "180 sixths are above 30";
}

TEST_F(CharaFx, ModesAndRepetition) {
  // Time 1: the value runs 0 -> 6 by 1 per frame and ends in the 7th frame (7 > 6).
  CharaEffects({{1, 1, 0, 6}});
  struct Case {
    int mode, repeat;
    int ends;                // frame of the end, 41 = never in 40 frames
    std::string directions;  // first 15 frames
    double firstValue;       // the value after the first frame
  } cases[] = {
      {0, 0, 7, "FFFFFFF", 1},          {1, 0, 7, "RRRRRRR", 5},          {2, 0, 14, "FFFFFFFRRRRRRR", 1},
      {0, 1, 41, "FFFFFFFFFFFFFFF", 1}, {1, 1, 41, "RRRRRRRRRRRRRRR", 5}, {2, 1, 41, "FFFFFFFRRRRRRRF", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " repeat " << c.repeat);
    cCharaFxState fx;
    fx.Start(1, c.mode, c.repeat);
    EXPECT_EQ(fx.nEffect, 1);
    cCharaFxState probe = fx;
    FadeStep(probe);
    EXPECT_DOUBLE_EQ(probe.dValue, c.firstValue);
    std::string seen;
    EXPECT_EQ(FramesToEnd(fx, 40, &seen), c.ends);
    EXPECT_EQ(seen.substr(0, c.directions.size()), c.directions);
  }
}

TEST_F(CharaFx, ARepeatStartsAgainFromTheTemplate) {
  // 4 波（横）: its wave phase (work value 1) starts at 0 on every pass.
  CharaEffects({{4, 1, 0, 6, 2, 2}});
  cCharaFxState fx;
  fx.Start(1, 0, 1);
  for (int f = 0; f < 6; ++f) {
    fx.nWork1 += 5;
    EXPECT_EQ(FadeStep(fx), 0);
  }
  EXPECT_EQ(fx.nWork1, 30);
  EXPECT_EQ(FadeStep(fx), 0) << "the end of a repeated effect is a new pass";
  EXPECT_EQ(fx.nWork1, 0);
  EXPECT_DOUBLE_EQ(fx.dValue, 0);
  EXPECT_EQ(fx.nCount, 0);
}

TEST_F(CharaFx, ReversedTemplatesExchangeStartAndEndExceptForTimeKinds) {
  // 6 点滅 and 14 半透明 count time; 11 拡大 runs between its positions.
  CharaEffects({{6, 10, 3}, {14, 10, 9999}, {11, 10, 32, 64}});
  const auto& fwd = CharaFxStates[0];
  const auto& rev = CharaFxStates[1];
  EXPECT_EQ(rev[1].nStart, 0);
  EXPECT_EQ(rev[1].nEnd, 10);
  EXPECT_EQ(rev[2].nEnd, 10);
  EXPECT_EQ(fwd[3].nStart, 32);
  EXPECT_EQ(rev[3].nStart, 64);
  EXPECT_EQ(rev[3].nEnd, 32);
  EXPECT_EQ(Database.m_CharaEffect[3].anParam[1], 32) << "the loaded entry is never changed";
  cCharaFxState fx;
  fx.Start(3, 1, 0);
  EXPECT_EQ(fx.lpEntry, &Database.m_CharaEffectWork[3]);
  EXPECT_DOUBLE_EQ(fx.dValue, 64);
  EXPECT_EQ(FadeStep(fx), 0);
  EXPECT_LT(fx.dValue, 64) << "a reversed zoom shrinks";
}

TEST_F(CharaFx, AnEntryOutsideTheDatabaseIsReported) {
  CharaEffects({{1, 10, 0, 32}});
  cCharaFxState fx;
  fx.Start(5, 0, 0);
  EXPECT_EQ(plat::ClosePostCount(), 1);
  fx.Start(static_cast<std::int16_t>(0x8001), 0, 0);
  EXPECT_EQ(plat::ClosePostCount(), 2) << "a number with bit 15 set names no entry";
}

TEST_F(ScrFx, ReversedTemplatesByKind) {
  // 1 移動 exchanges both points; 4 分割 p2 with p3; 2 振動 and 8 点滅 nothing.
  ScrEffects({{1, 10, 1, 2, 3, 4}, {4, 10, 0, 640, 15}, {2, 10, 4, 4}, {8, 10, 10}});
  const auto& fwd = ScrFxStates[0];
  const auto& rev = ScrFxStates[1];
  EXPECT_EQ(fwd[1].nWork3, 1);
  EXPECT_EQ(fwd[1].nWork4, 2);
  EXPECT_EQ(rev[1].nWork3, 3);
  EXPECT_EQ(rev[1].nWork4, 4);
  const auto& moved = Database.m_ScrEffectWork[1].anParam;
  EXPECT_EQ(std::vector<int>(moved, moved + 5), (std::vector<int>{10, 3, 4, 1, 2}));
  EXPECT_DOUBLE_EQ(rev[2].dValue, 640);
  EXPECT_DOUBLE_EQ(fwd[2].dValue, 0);
  EXPECT_EQ(Database.m_ScrEffectWork[3].anParam[1], 4);
  EXPECT_EQ(Database.m_ScrEffectWork[4].anParam[1], 10);
}

TEST_F(ScrFx, FadeStep2EndsWhenTheWholePartPassesTheEnd) {
  cScrFxState up;
  up.dValue = 32.5;
  EXPECT_EQ(FadeStep2(up, 0, 32, 0.4), 0) << "32.9 has not ended";
  EXPECT_EQ(FadeStep2(up, 0, 32, 0.4), 1);
  cScrFxState down;
  down.dValue = 0.5;
  EXPECT_EQ(FadeStep2(down, 10, 0, 1.0), 0) << "-0.5 is cut to 0, still at the end";
  EXPECT_EQ(FadeStep2(down, 10, 0, 1.0), 1);
  EXPECT_DOUBLE_EQ(down.dValue, -1.5);
}

TEST_F(ScrFx, StartEqualToEndOnlyMeasuresTime) {
  // 13 モザイク with start = end = 8 over 1 tenth of a second.
  ScrEffects({{13, 1, 8, 8}});
  cScrFxState fx;
  fx.Start(1, 0, 0);
  EXPECT_EQ(fx.bTimed, 1);
  int frame = 0;
  while (!FadeStep2(fx, 8, 8, 100.0) && frame < 20) ++frame;
  EXPECT_EQ(frame + 1, 7) << "6 sixths are not above 1";
  EXPECT_DOUBLE_EQ(fx.dValue, 8) << "the value itself stays";
}

TEST_F(ScrFx, RoundTripAndRepeatStartFromTheTemplates) {
  ScrEffects({{5, 1, 0, 6, 20}});
  cScrFxState fx;
  fx.Start(1, 2, 0);
  fx.nWork3 = 77;
  int frames = 0;
  std::string seen;
  while (frames < 40) {
    seen += fx.bReversed ? 'R' : 'F';
    ++frames;
    if (FadeStep2(fx, fx.lpEntry->anParam[1], fx.lpEntry->anParam[2], fx.dStep)) break;
  }
  EXPECT_EQ(seen, "FFFFFFFRRRRRRR");
  EXPECT_EQ(fx.nWork3, 0) << "the reversed pass took its template's work values";
  fx.Start(1, 0, 1);
  for (int f = 0; f < 30; ++f) ASSERT_EQ(FadeStep2(fx, 0, 6, fx.dStep), 0);
}

}  // namespace
