// Commands, conditions and flows of characters for the play tests of flows, as the editor stores
// them: put together in memory, then the character definition that carries them is written by its
// record writer and read back by its reader, as a stage file holds it.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "records/chara.h"
#include "records/command.h"
#include "records/condition.h"
#include "records/flow.h"
#include "records/flow_fixtures.h"
#include "records/shot.h"
#include "stage/chara_def.h"

namespace flowrec {

enum eTrigger { kTrigAlways = 0, kTrigTouchedChara = 4, kTrigStageStart = 21, kTrigNone = 22 };

inline cEdCmd Command(int kind, std::vector<std::int32_t> params = {}, int parallel = 0, int tenths = 0) {
  return flowtest::CommandOfKind(kind, tenths, std::move(params), parallel);
}

// "ステータスの操作": character variable `var` of the running character += amount.
inline cEdCmd AddCharaVar(int var, int amount) {
  std::vector<std::int32_t> p(18, 0);
  p[2] = var;     // character variable number (status 0 of object 0, the character itself)
  p[5] = 1;       // "＋"
  p[7] = amount;  // a constant
  return Command(22, p);
}

// "ステータスの操作": stage variable `var` += amount.
inline cEdCmd AddStageVar(int var, int amount) {
  std::vector<std::int32_t> p(18, 0);
  p[0] = 1;  // a variable
  p[1] = 1;  // of the stage
  p[2] = var;
  p[5] = 1;
  p[7] = amount;
  return Command(22, p);
}

// "ターゲットの設定": target slot `slot` (0..3) := the selection ("自分" 1, "最も近いキャラ" 2 among
// the characters of `force` in the whole stage); no-wait, so that a flow before the stage runs it.
inline cEdCmd SetTarget(int slot, int selection, int force = 0) {
  std::vector<std::int32_t> p(16, 0);
  p[0] = slot;
  p[1] = selection;
  p[2] = force;
  p[4] = 1;  // "全範囲"
  return Command(21, p, 1);
}

// "ショット" of one 16 x 16 shot in direction `dir` (2 left, 3 right, 6 up, 7 down) at `speed`
// tenths of a pixel a frame, with neither a time nor a range of its own, through blocks, harmless;
// no-wait, so that the commands after it start in the same tick.
inline cEdCmd Shoot(int dir, int speed) {
  cEdCmd c = Command(11, {}, 1);
  c.pShot = NewEdShot();
  cEdShot& s = *c.pShot;
  s.nCount = 1;
  s.nShotKind = 0;
  s.nDirection = static_cast<std::int8_t>(dir);
  s.bAim = 0;
  s.nAngle = 0;
  s.nSize = 1;
  s.nSpeed = static_cast<std::int16_t>(speed);
  s.by38 = 0;  // no range
  s.by41 = 0;  // no time
  s.by44 = 1;  // through blocks
  s.nPower = 0;
  return c;
}

// Condition kind 4: status `status` of object `object` (0 itself, 1..4 its targets) >= value.
inline cEdCond StatusAtLeast(int object, int status, int value) {
  cEdCond c;
  c.nKind = 4;
  c.nSubject = static_cast<std::int8_t>(object);
  c.nStatus = static_cast<std::int8_t>(status);
  c.nValue = value;
  c.nOperator = 2;  // "以上"
  return c;
}

// Condition kind 2: stage variable `var` compared with value by the operator (0 "である", 2 "以上").
inline cEdCond StageVar(int var, int value, int op) {
  cEdCond c;
  c.nKind = 2;
  c.nVarIndex = static_cast<std::int16_t>(var);
  c.nValue = value;
  c.nOperator = static_cast<std::int8_t>(op);
  return c;
}

inline cEdFlow Flow(int trigger, std::vector<cEdCmd> cmds, std::vector<cEdCond> conds = {}) {
  cEdFlow f;
  f.nTrigger = static_cast<std::int8_t>(trigger);
  f.Cmds = std::move(cmds);
  f.Conds = std::move(conds);
  return f;
}

// The definition as its record reader reads it from a stage file.
inline cEdChara Reread(cEdChara c) {
  cEdChara read;
  EXPECT_TRUE(flowtest::ReadAt(819, flowtest::Body(c), read));
  EXPECT_EQ(read.Flows.size(), c.Flows.size());
  return read;
}

// A computer-controlled character placed at a cell, flying through the stage (so that it stays
// where it was placed), of the force given, with its maximum HP and character ID, carrying the
// flows; as its record reader reads it.
inline cEdChara Flier(int cx, int cy, int force, int hp, int cid, std::vector<cEdFlow> flows) {
  cEdChara c;
  c.nImage = 2;
  c.nMaxHp = hp;
  c.nCid = static_cast<std::int8_t>(cid);
  c.nCellX = static_cast<std::int16_t>(cx);
  c.nCellY = static_cast<std::int16_t>(cy);
  DefPlaced(c) = 1;
  DefCarriedItem(c) = -1;
  DefForce(c) = static_cast<std::int8_t>(force);
  DefFlying(c) = 1;
  c.Flows = std::move(flows);
  return Reread(std::move(c));
}

}  // namespace flowrec
