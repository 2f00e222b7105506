// A play scene with a block map and a protagonist: the stage fixture's 40 x 30 cells (view at the
// top-left corner of the authored stage, 3 ticks per frame, gravity 0.4), every cell empty until a
// test places a block, and protagonist 0 set up from a plain definition.
#pragma once
#include "records/palette_context.h"
#include "records/system_data.h"
#include "shell/input.h"
#include "stage/chara_def.h"
#include "stage/stage_fixture.h"

class BlockMapFixture : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    savedSystem = SystemData;
    savedInput = InputList;
    oldPalettes = SetPaletteContext(&ProjectPalettes());
    LoadedStage.SetDefaults();
    LoadedStage.dGravity = 0.4;
    LoadedStage.SetHitLevel(13);
    InputList.assign(1, cInput());
    cScroll& sx = scene->ScrollX;
    sx.nPitchShift = 6;  // 60 cells in a row of 64
    sx.nPitch = 64;
    scene->vecBlockCell.assign(static_cast<std::size_t>(scene->ScrollY.nCells) * sx.nPitch, cBlockCell());
    for (cBlockCell& c : scene->vecBlockCell) {
      c.nImage = 0;
      c.nHitKind = 0;
    }
    scene->vecPlayer.resize(1);
  }
  void TearDown() override {
    SetPaletteContext(oldPalettes);
    SystemData = savedSystem;
    InputList = savedInput;
    StageFixture::TearDown();
  }
  // The cell at map cell (cx, cy) of the stage, margin included (pixel x = cx * 32).
  cBlockCell& Cell(int cx, int cy) { return scene->vecBlockCell.at((cy << scene->ScrollX.nPitchShift) + cx); }
  cBlockCell& Block(int cx, int cy, int hitKind) {
    cBlockCell& c = Cell(cx, cy);
    c.nImage = 1;
    c.nHitKind = static_cast<std::int8_t>(hitKind);
    return c;
  }
  // Protagonist 0, set up walking at (x, y) with the stage's boxes (16 x 24 on the ground).
  cPlayer& Hero(double x, double y, int flying = 0) {
    cEdChara def;
    DefControl(def) = 0;
    DefFlying(def) = static_cast<std::int8_t>(flying);
    def.nMaxHp = 10;
    cPlayer& p = scene->vecPlayer[0];
    p.Setup(0, &def, x, y, 0);
    Place(p, x, y);
    return p;
  }
  // Puts an object's box at (x, y) without any clamp.
  static void Place(cGameObj& o, double x, double y) {
    o.dX = x;
    o.dY = y;
    o.dRight = x + o.nHitW - 1;
    o.dBottom = y + o.nHitH - 1;
    o.nCellLeft = static_cast<int>(o.dX) >> 5;
    o.nCellRight = static_cast<int>(o.dRight) >> 5;
    o.nCellTop = static_cast<int>(o.dY) >> 5;
    o.nCellBottom = static_cast<int>(o.dBottom) >> 5;
    o.UpdateBoxX();
    o.UpdateBoxY();
  }
  cSystemData savedSystem;
  std::vector<cInput> savedInput;
  cPaletteContext* oldPalettes = nullptr;
};
