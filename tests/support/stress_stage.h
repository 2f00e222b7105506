// A busy stage built through the record classes: a 400 x 60 map of about 12,400 blocks, 150 items,
// a protagonist at the start that cannot be hurt, and any number of computer characters near the
// start whose "常時" flows walk, pace, fly or fire aimed spreads of 3 and 5 shots. Options make every
// character awake (and fighting off the screen too), split them into two forces that walk and fire
// at each other (each one defeated leaves a walker of its side behind), or add block characters
// (moving platforms, every fourth one walking) with walkers, or the protagonist, dropped onto them
// to ride.
// The benchmark of a play frame and the test of the block-character results play it.
#pragma once
#include <cstdint>
#include <vector>

#include "records/chara.h"
#include "records/command.h"
#include "records/item.h"
#include "records/stage.h"

struct StressStageOptions {
  int nCharas = 150;        // computer characters near the start
  bool bAllAwake = false;   // every character ignores its activity range
  bool bTwoForces = false;  // half of force 1 on the left facing right, half of force 2 facing them
  int nPlatforms = 0;       // block characters, each with a walker placed above it
};

namespace stress_stage {

constexpr int kWidth = 400;
constexpr int kHeight = 60;
constexpr int kGroundRow = 44;  // the first solid row of the ground
constexpr int kTargetBlocks = 12402;
constexpr int kFirstPlatformCol = 80;  // past the characters near the start
constexpr int kPlatformStep = 4;       // cells between platforms, which are three wide
constexpr int kPlatformEntry = 1;
constexpr int kGhostEntry = 2;

inline cEdBlock Block(int cx, int cy, int image) {
  cEdBlock b;
  b.nImage = static_cast<std::int16_t>(image);
  b.nImageKind = 0;
  b.nHitKind = 1;
  b.nCellX = static_cast<std::int16_t>(cx);
  b.nCellY = static_cast<std::int16_t>(cy);
  return b;
}

// "直線移動" (2 left, 3 right, 6 up, 7 down) at tenths of a pixel per frame for tenths of a second.
inline cEdCmd Move(int direction, int speed, int tenths) {
  cEdCmd c;
  c.nKind = 2;
  c.pMove = NewEdMove();
  c.pMove->nPosMode = 0;
  c.pMove->nDirection = static_cast<std::int8_t>(direction);
  c.pMove->nSpeedMode = 0;
  c.pMove->nSpeed = static_cast<std::int16_t>(speed);
  c.nTime = static_cast<std::int16_t>(tenths);
  return c;
}

inline cEdCmd Wait(int tenths) {
  cEdCmd c;
  c.nKind = 1;
  c.nTime = static_cast<std::int16_t>(tenths);
  return c;
}

// "ショット" of the spread formation: n shots `step` degrees apart, aimed at the first target (the
// protagonist) or straight ahead, 3 pixels per frame, for 3 seconds.
inline cEdCmd Spread(int n, int step, bool aimed) {
  cEdCmd c;
  c.nKind = kCmdShot;
  c.pShot = NewEdShot();
  cEdShot& s = *c.pShot;
  s.nCount = static_cast<std::int8_t>(n);
  s.nShotKind = 2;
  s.nShotParam[0] = static_cast<std::int16_t>(step);
  s.nDirection = 0;
  s.bAim = aimed ? 1 : 0;
  s.nAimTarget = 0;
  s.nGraphic = static_cast<std::int16_t>(1 + n % 8);
  s.bInheritForce = 1;
  s.nSize = 1;
  s.nSpeed = 30;
  s.by41 = 1;
  s.nTime = 30;
  s.nPower = 1;
  return c;
}

inline cEdFlow Always(std::vector<cEdCmd> cmds) {
  cEdFlow f;
  f.nTrigger = 0;
  f.Cmds = std::move(cmds);
  return f;
}

// "キャラ召喚" of entry `index` of the stage palette, one character beside the summoner, of the
// summoner's force when `ownForce`, living for `tenths` tenths of a second.
inline cEdCmd Summon(int index, bool ownForce, int tenths) {
  cEdCmd summon;
  summon.nKind = kCmdSummonChara;
  summon.nTime = 1;
  summon.pShot = NewEdShot();
  cEdShot& s = *summon.pShot;
  s.nCount = 1;
  s.nShotKind = 0;
  s.nDirection = 0;
  s.by41 = 1;
  s.nTime = static_cast<std::int16_t>(tenths);
  s.nSummonPalette = 1;
  s.nSummonIndex = static_cast<std::int16_t>(index);
  s.by60 = ownForce ? 1 : 0;
  return summon;
}

inline cEdChara Chara(int cx, int cy, int image, int force, int facing, bool flying) {
  cEdChara e;
  e.nImage = static_cast<std::int16_t>(image);
  e.nImageKind = 1;
  e.nOperator = 1;
  e.nOpt9 = static_cast<std::int8_t>(force);
  e.nOpt18 = static_cast<std::int8_t>(facing);
  e.nOpt10 = flying ? 1 : 0;
  e.nOpt2 = 1;   // placed on the map
  e.nOpt1 = 0;   // no clones
  e.nTag3 = -1;  // carries no item
  e.nMaxHp = 10;
  e.nPower = 1;
  e.nScore = 10;
  e.nCellX = static_cast<std::int16_t>(cx);
  e.nCellY = static_cast<std::int16_t>(cy);
  return e;
}

// The map: ground with pits, a ceiling, platforms and pillars, then steps on the ground up to the
// block count.
inline void Map(std::vector<cEdBlock>& blocks) {
  for (int x = 0; x < kWidth; ++x) {
    const bool pit = x > 130 && x % 37 == 0;
    for (int y = kGroundRow; y < kHeight; ++y)
      if (!pit || y >= kHeight - 2) blocks.push_back(Block(x, y, 16 + (y > kGroundRow)));
    for (int y = 0; y < 12; ++y) blocks.push_back(Block(x, y, 46));
    if (x > 130 && x % 9 < 4) {
      blocks.push_back(Block(x, 38, 26));
      blocks.push_back(Block(x, 31, 26));
    }
    if (x > 130 && x % 23 == 0)
      for (int y = 12; y < 24; ++y) blocks.push_back(Block(x, y, 46));
  }
  for (int x = kWidth - 1; static_cast<int>(blocks.size()) < kTargetBlocks && x > 130; --x)
    for (int y = kGroundRow - 1; y > kGroundRow - 6 && static_cast<int>(blocks.size()) < kTargetBlocks; --y)
      if (x % 37 != 0 && (x + y) % 3 != 0) blocks.push_back(Block(x, y, 26));
}

}  // namespace stress_stage

inline cStage StressStage(const StressStageOptions& opt) {
  using namespace stress_stage;
  cStage stage;
  stage.SetDefaults();
  stage.nWidth = kWidth;
  stage.nHeight = kHeight;
  stage.nScrollExtraX = kWidth * 32;
  stage.nScrollExtraY = kHeight * 32;
  stage.bTimeLimit = 0;
  stage.nBgm = 0;
  stage.vecBgLayer[0].nFillColor = 16 + 16 * 7 + 12;
  // Awake characters far from the view keep their shots and fight there too.
  if (opt.bAllAwake) {
    stage.Ranges[4].Set(0, 0, 0, 0, 0, 0, 0, 0);
    stage.nPlaySetting94 = 0;
  }
  Map(stage.vecPlacedBlock);

  // The protagonist: shots hit it but take nothing, and it has lives enough for any body contact.
  cEdChara hero = Chara(3, kGroundRow - 1, 1, 0, 1, false);
  hero.nOperator = 0;
  hero.nOpt2 = 0;
  hero.nInvincible = 1;
  hero.nMaxHp = 999999;
  hero.nPower = 10;
  // With two platforms or more, the protagonist is the rider of the second one (it goes up and down).
  if (opt.nPlatforms > 1) {
    hero.nCellX = kFirstPlatformCol + kPlatformStep;
    hero.nCellY = 31;
  }
  stage.vecPlacedChara.push_back(hero);

  // Stage palette entries that commands summon: 1 a platform, 2 a walker left by a defeat.
  stage.vecPaletteChara.resize(3);
  cEdChara ghost = Chara(0, 0, 8, 1, 0, false);
  ghost.nOpt2 = 0;
  ghost.Flows = {Always({Move(2, 10, 10), Move(3, 10, 10)})};
  ghost.nOpt21 = 3;
  stage.vecPaletteChara[kGhostEntry] = ghost;

  for (int i = 0; i < opt.nCharas; ++i) {
    const int kind = i % 4;
    int force = 1, facing = 0, col = 6 + (i * 7) % 60;
    if (opt.bTwoForces) {
      // Force 1 from column 6 on faces right, force 2 from column 40 on faces left; each has every
      // kind.
      const bool left = i / 4 % 2 == 0;
      force = left ? 1 : 2;
      facing = left ? 1 : 0;
      col = (left ? 6 : 40) + (i / 2 * 7) % 30;
    }
    const bool flying = kind == 2;
    const int row = flying ? 26 + i % 12 : kGroundRow - 1;
    cEdChara e = Chara(col, row, 3 + kind, force, facing, flying);
    const int ahead = facing ? 3 : 2, back = facing ? 2 : 3;
    switch (kind) {
      case 0: e.Flows = {Always({Move(ahead, 10, 40), Move(back, 10, 40)})}; break;
      case 1: e.Flows = {Always({Move(2, 15, 10), Move(3, 15, 10)})}; break;
      case 2: e.Flows = {Always({Move(6, 10, 12), Move(7, 10, 12)})}; break;
      default:
        e.Flows = {Always({Spread(3, 15, !opt.bTwoForces), Wait(10), Spread(5, 12, !opt.bTwoForces), Wait(10)})};
        break;
    }
    if (opt.bTwoForces) {
      // Defeated in the thick of it, it leaves a walker of its side that lives two seconds.
      cEdFlow death;
      death.nTrigger = 3;
      death.Cmds = {Summon(kGhostEntry, true, 20)};
      e.Flows.push_back(death);
      e.nMaxHp = 3;
    }
    if (opt.bAllAwake) e.nOpt21 = 3;
    stage.vecPlacedChara.push_back(e);
  }

  // Platforms: block characters three times the normal size, flying to and fro at one height or up
  // and down, every fourth one walking on the ground and pushing what stands in its way; a walker
  // that paces a little is dropped above each.
  for (int i = 0; i < opt.nPlatforms; ++i) {
    const int col = kFirstPlatformCol + kPlatformStep * i;
    const bool walks = i % 4 == 3;
    const bool sideways = i % 2 == 0;
    cEdChara p = Chara(col, walks ? kGroundRow - 1 : sideways ? 36 : 34, 7, 7, 0, !walks);
    p.nOpt14 = 1;
    p.nScale = 3;
    p.nPower = 0;
    if (walks)
      p.Flows = {Always({Move(2, 8, 25), Move(3, 8, 25)})};
    else if (sideways)  // neighbours close in on each other and part again
      p.Flows = {Always({Move(i % 4 ? 2 : 3, 12, 20), Move(i % 4 ? 3 : 2, 12, 20)})};
    else
      p.Flows = {Always({Move(6, 10, 15), Move(7, 10, 15)})};
    if (opt.bAllAwake) p.nOpt21 = 3;
    stage.vecPlacedChara.push_back(p);
    if (i % 4 == 0) {
      // A twin that stays where both start: a rider over the two stands on whichever comes first.
      p.Flows.clear();
      stage.vecPlacedChara.push_back(p);
    }
    if (i == 1) continue;
    cEdChara rider = Chara(col, walks ? kGroundRow - 6 : sideways ? 33 : 31, 4, 3, 1, false);
    rider.nPower = 0;
    rider.Flows = {Always({Move(3, 4, 8), Move(2, 4, 8)})};
    if (opt.bAllAwake) rider.nOpt21 = 3;
    stage.vecPlacedChara.push_back(rider);
  }

  if (opt.nPlatforms > 0) {
    // A flier that summons a platform beside itself every four seconds, for three seconds each, and
    // a walker that drops onto the first of them.
    const int col = kFirstPlatformCol + kPlatformStep * opt.nPlatforms + 2;
    cEdChara summoned = Chara(0, 0, 7, 7, 0, true);
    summoned.nOpt2 = 0;
    summoned.nOpt14 = 1;
    summoned.nScale = 3;
    summoned.nPower = 0;
    summoned.Flows = {Always({Move(7, 5, 10), Move(6, 5, 10)})};
    if (opt.bAllAwake) summoned.nOpt21 = 3;
    stage.vecPaletteChara[kPlatformEntry] = summoned;
    cEdChara summoner = Chara(col, 30, 6, 7, 1, true);
    summoner.nPower = 0;
    summoner.Flows = {Always({Summon(kPlatformEntry, false, 30), Wait(40)})};
    if (opt.bAllAwake) summoner.nOpt21 = 3;
    stage.vecPlacedChara.push_back(summoner);
    cEdChara rider = Chara(col + 3, 26, 4, 3, 1, false);
    rider.nPower = 0;
    if (opt.bAllAwake) rider.nOpt21 = 3;
    stage.vecPlacedChara.push_back(rider);
  }

  for (int i = 0; i < 150; ++i) {
    cEdItem item;
    item.nGraphic = static_cast<std::int16_t>(1 + i % 8);
    item.nSound = 1;
    item.nCellX = static_cast<std::int16_t>(12 + i * 2);
    item.nCellY = static_cast<std::int16_t>(i % 3 == 0 ? 30 : kGroundRow - 1);
    stage.vecPlacedItem.push_back(item);
  }
  return stage;
}
