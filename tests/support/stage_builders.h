// Commands, flows and placed characters built in a line, for the programs that write stages to run
// (the fuzz targets' seeds): each holds just what is named, the rest as the record starts it.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "records/chara.h"
#include "records/command.h"
#include "records/flow.h"

namespace stage_builders {

// A command; by default one that does not wait for its end and takes no time.
inline cEdCmd Command(int kind, std::vector<std::int32_t> params, int parallel = 1, int tenths = 0) {
  cEdCmd c;
  c.nKind = static_cast<std::int8_t>(kind);
  c.Params = std::move(params);
  c.bParallel = static_cast<std::int8_t>(parallel);
  c.nTime = static_cast<std::int16_t>(tenths);
  return c;
}

// "ステータスの操作": character variable 1 + 1.
inline cEdCmd AddVar() {
  std::vector<std::int32_t> p(18, 0);
  p[2] = 1;
  p[5] = 1;
  p[7] = 1;
  return Command(22, p);
}

inline cEdFlow Flow(int trigger, int letter, std::vector<cEdCmd> cmds) {
  cEdFlow f;
  f.nTrigger = static_cast<std::int8_t>(trigger);
  f.nId = static_cast<std::int8_t>(letter);
  f.Cmds = std::move(cmds);
  return f;
}

// A character placed at a cell, carrying no item: the protagonist (operator 0) or a computer's (1),
// which is placed on the map.
inline cEdChara Character(int cx, int cy, int op, std::vector<cEdFlow> flows) {
  cEdChara c;
  c.nImage = 1;
  c.nOperator = static_cast<std::int8_t>(op);
  c.nOpt2 = static_cast<std::int8_t>(op);
  c.nMaxHp = 10;
  c.nCellX = static_cast<std::int16_t>(cx);
  c.nCellY = static_cast<std::int16_t>(cy);
  c.nTag3 = -1;
  c.Flows = std::move(flows);
  return c;
}

}  // namespace stage_builders
