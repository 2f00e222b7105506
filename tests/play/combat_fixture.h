// A play scene with known scroll windows, one protagonist and an empty block map, with helpers that
// place characters and shots straight into the scene's lists.
#pragma once
#include <gtest/gtest.h>

#include "platform/messages.h"
#include "play/play_scene.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "stage/chara_def.h"
#include "support/test_scroll.h"

// A character whose clamps keep its box and cells in step, and which records its frame steps.
class ProbeChara : public cChara {
 public:
  int ClampX() override { return ClampStageX(2); }
  int ClampY() override { return ClampStageY(2); }
  int FrameStep(int mode) override {
    steps.push_back(mode);
    return 0;
  }
  std::vector<int> steps;
};

class CombatFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ResetClosePostCount();
    savedStage = LoadedStage;
    savedSave = SaveData;
    savedSystem = SystemData;
    scene = new cPlayScene();
    lpPlayScene = scene;
    SetTestScroll(scene->ScrollX, 0, 640, 40);
    SetTestScroll(scene->ScrollY, 1, 480, 30);
    scene->ScrollX.nPitchShift = 6;
    scene->ScrollX.nPitch = 64;
    cBlockCell empty;
    empty.nHitKind = 0;
    scene->vecBlockCell.assign(static_cast<std::size_t>(scene->ScrollY.nCells) * 64, empty);
    LoadedStage.SetDefaults();
    LoadedStage.dGravity = 0.4;
    LoadedStage.SetHitLevel(13);  // 3 ticks per frame
    scene->vecPlayer.resize(1);
    cPlayer& p = scene->vecPlayer[0];
    p.nId = 0;
    p.nControl = 0;
    p.vecTarget.assign(kTargetSlots, nullptr);
    p.charDef.nMaxHp = 100;
    p.nHP = 100;
    SaveData.nScore = 0;
    scene->nState = kPlayPlaying;
  }
  void TearDown() override {
    EXPECT_EQ(plat::ClosePostCount(), 0) << "a guarded access went out of range";
    lpPlayScene = nullptr;
    delete scene;
    LoadedStage = savedStage;
    SaveData = savedSave;
    SystemData = savedSystem;
  }
  // Box, areas and cells of a character at (x, y), w x h.
  static void Place(cChara& c, double x, double y, int w, int h) {
    c.nHitW = c.nBaseHitW = w;
    c.nHitH = c.nBaseHitH = h;
    c.dX = x;
    c.dY = y;
    c.ClampStageX(2);
    c.ClampStageY(2);
    c.areaHit.rc = c.areaAtk.rc = c.Box();
    c.rcPrevBox = c.Box();
  }
  static void Prepare(cChara& c, int id, int force, int control) {
    c.nId = id;
    c.nControl = control;
    DefControl(c.charDef) = static_cast<std::int8_t>(control);
    DefForce(c.charDef) = static_cast<std::int8_t>(force);
    c.nForce = force;
    c.vecTarget.assign(kTargetSlots, nullptr);
    c.bActive = 1;
    c.bOnScreen = 1;
    c.charDef.nMaxHp = 100;
    c.nHP = 100;
    c.charDef.nPower = 0;
    c.charDef.nImpact = 0;
    c.charDef.nDefence = 0;
    DefDamageMode(c.charDef) = 0;
    DefBlockChara(c.charDef) = 0;
  }
  // A computer character in the character list and its force list.
  cStageChara& AddChara(int id, int force, double x, double y, int w = 32, int h = 32, int control = 1) {
    scene->lstChara.emplace_back();
    cStageChara& c = scene->lstChara.back();
    Prepare(c, id, force, control);
    Place(c, x, y, w, h);
    scene->vecForceList[force].push_back(&c);
    return c;
  }
  cStageChara& AddBlockChara(int id, double x, double y, int w, int h) {
    cStageChara& c = AddChara(id, 7, x, y, w, h);
    DefBlockChara(c.charDef) = 1;
    scene->IndexBlockChara(c);
    return c;
  }
  // The protagonist of force 0 in its force list.
  cPlayer& AddPlayer(double x, double y, int w = 32, int h = 32) {
    cPlayer& p = scene->vecPlayer[0];
    Prepare(p, 0, 0, 0);
    Place(p, x, y, w, h);
    scene->vecForceList[0].push_back(&p);
    return p;
  }
  // A 16 x 16 shot (or sword) of a force with this power.
  cShot& AddShot(int force, double x, double y, int power, cChara* shooter = nullptr, int isShot = 1) {
    scene->lstShot.emplace_back();
    cShot& s = scene->lstShot.back();
    s.nForce = force;
    s.bShot = isShot;
    s.shot.nPower = power;
    s.shot.nImpact = 0;
    s.shot.nItemPalette = 0;
    s.shot.nEffect = 0;
    s.shot.by45 = s.shot.by46 = s.shot.by47 = 0;
    s.nHitW = s.nHitH = 16;
    s.dX = x;
    s.dY = y;
    s.dRight = x + 15;
    s.dBottom = y + 15;
    s.rcHitArea.rc = s.Box();
    s.bActive = s.bOnScreen = 1;
    s.pShooter = shooter;
    scene->vecShotForceList[force].push_back(&s);
    return s;
  }
  bool ShotAlive(const cShot* s) const {
    for (const cShot& x : scene->lstShot)
      if (&x == s) return true;
    return false;
  }
  bool InForceList(const cShot* s) const {
    for (const auto& l : scene->vecShotForceList)
      for (const cShot* x : l)
        if (x == s) return true;
    return false;
  }
  // A solid map cell at map cell (cx, cy) of the authored stage.
  void SetWall(int cx, int cy) {
    scene->vecBlockCell.at(static_cast<std::size_t>(((cy + 10) << 6) + cx + 10)).nHitKind = 1;
  }

  cPlayScene* scene = nullptr;
  cStage savedStage;
  cSaveData savedSave;
  cSystemData savedSystem;
};
