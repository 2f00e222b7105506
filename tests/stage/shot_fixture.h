// Shots on the stage fixture: a protagonist, a computer-controlled shooter on the screen, a block
// map without blocks, and a shot command whose shot part the tests fill. The view stands at
// (320, 320) in stage pixels, 3 ticks per frame.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "records/command.h"
#include "records/database.h"
#include "records/system_data.h"
#include "stage/chara_def.h"
#include "stage/shot_def.h"
#include "stage/shot_group.h"
#include "stage_fixture.h"
#include "support/floating_chara.h"

class ShotFixture : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    savedSystem = SystemData;
    savedSwords = Database.m_SwordType;
    LoadedStage.SetDefaults();
    LoadedStage.dGravity = 0.4;
    LoadedStage.SetHitLevel(13);
    LoadedStage.anExtraBox[0] = LoadedStage.anExtraBox[1] = 12;  // player shots
    LoadedStage.anExtraBox[4] = 10;                              // other shots
    LoadedStage.anExtraBox[5] = 6;

    scene->ScrollX.nPitchShift = 6;
    scene->ScrollX.nPitch = 64;
    cBlockCell empty;
    empty.nHitKind = 0;
    scene->vecBlockCell.assign(64 * 50, empty);

    scene->vecPlayer.resize(1);
    player = &scene->vecPlayer[0];
    PrepareFloatingChara(*player, 0, 0, 0, 100, 100);
    player->nId = 0;

    scene->lstChara.emplace_back();
    shooter = &scene->lstChara.back();
    PrepareFloatingChara(*shooter, 1, 1, 1, 200, 200);
    shooter->nFacing = 1;

    cmd.nKind = kCmdShot;
    cmd.pShot = NewEdShot();
    def = cmd.pShot.get();
    def->nCount = 1;
    def->nDirection = 0;
    def->nSpeed = 30;  // 3 pixels per frame
    elem.pCmd = &cmd;
  }
  void TearDown() override {
    scene->lstShot.clear();
    SystemData = savedSystem;
    Database.m_SwordType = savedSwords;
    StageFixture::TearDown();
  }

  // Another computer character of a force.
  cStageChara& AddChara(int id, int force, int sx, int sy) {
    scene->lstChara.emplace_back();
    cStageChara& c = scene->lstChara.back();
    PrepareFloatingChara(c, id, 1, force, sx, sy);
    return c;
  }

  void Fire() { FireShotGroup(scene->lstShot, *shooter, elem, *def); }
  std::vector<cShot*> Shots() {
    std::vector<cShot*> v;
    for (cShot& s : scene->lstShot) v.push_back(&s);
    return v;
  }
  cShot& Only() {
    EXPECT_EQ(scene->lstShot.size(), 1u);
    return scene->lstShot.front();
  }
  // The travel angle of a velocity in degrees, 0..360 (0 left, 90 up).
  static double Heading(double vx, double vy) {
    double a = std::atan2(-vy, -vx) * 57.29577951308232;
    if (a < 0) a += 360;
    return a;
  }
  // How far apart two angles are, in degrees (0..180).
  static double AngleGap(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360);
    return d > 180 ? 360 - d : d;
  }
  // One tick of the play frame's shot pass for one shot: 1 when it ended.
  static int Tick(cShot& s) {
    if (s.Step()) return 1;
    s.ApplyGravity();
    s.MoveY();
    s.MoveX();
    return s.HitsBlock();
  }
  void SetBlock(int col, int row) {
    cBlockCell& c = scene->vecBlockCell[static_cast<std::size_t>((row << 6) + col)];
    c.nImage = 1;
    c.nHitKind = 1;
  }

  cSystemData savedSystem;
  std::vector<cDbSwordType> savedSwords;
  cPlayer* player = nullptr;
  cStageChara* shooter = nullptr;
  cEdCmd cmd;
  cEdShot* def = nullptr;
  cActionElem elem;
};
