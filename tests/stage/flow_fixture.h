// Flows for the tests of the flow runner, the triggers and the status commands: commands and flows
// put together in memory, then written and read back by the record writers and readers (so a test
// runs the records as a project file holds them), a play scene with one protagonist reading input
// record 0, and characters carrying the flows.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "play/scene_manager.h"
#include "records/database.h"
#include "records/flow_fixtures.h"
#include "records/frame_tables.h"
#include "records/save_data.h"
#include "records/system_data.h"
#include "shell/input.h"
#include "stage/chara_object.h"
#include "stage/flow_run.h"
#include "stage_fixture.h"

namespace flowfix {

enum { kKindWait = 1, kKindFlowOp = 16, kKindStatus = 22, kKindStatus2 = 23, kKindArrange = 38, kKindLoop = 39 };

inline cEdCmd Cmd(int kind, int tenths = 0, std::vector<std::int32_t> params = {}, int parallel = 0) {
  return flowtest::CommandOfKind(kind, tenths, std::move(params), parallel);
}

// "ステータスの操作": character variable `var` of the running character += amount, each tick it runs.
inline cEdCmd AddVar(int var, int amount, int tenths = 0, int parallel = 0) {
  std::vector<std::int32_t> p(18, 0);
  p[2] = var;     // character variable number
  p[5] = 1;       // "＋"
  p[7] = amount;  // constant operand
  return Cmd(kKindStatus, tenths, p, parallel);
}

// "フローの操作": operation, scope, flow ID, target.
inline cEdCmd FlowOp(int op, int scope, int id = 0, int target = 0, int parallel = 0) {
  return Cmd(kKindFlowOp, 0, {op, scope, id, target}, parallel);
}

inline cEdFlow Flow(int trigger, std::vector<cEdCmd> cmds, int letter = 0, int group = 0) {
  cEdFlow f;
  f.nTrigger = static_cast<std::int8_t>(trigger);
  f.nId = static_cast<std::int8_t>(letter);
  f.nGroup = static_cast<std::int8_t>(group);
  f.Cmds = std::move(cmds);
  return f;
}

// A key condition: the listed keys pressed (any duration) in mode 0.
inline cEdKeyCond Keys(std::vector<int> pressed, int mode = 0) {
  cEdKeyCond k;
  k.SetDefaults();
  for (int i : pressed) k.KeyStates[static_cast<std::size_t>(i)] = 1;
  k.bAnyDuration = 1;
  k.nMode = static_cast<std::int8_t>(mode);
  return k;
}

// The flow as a project file holds it: through the record writer and reader.
inline cEdFlow Reread(cEdFlow src) {
  cEdFlow f;
  EXPECT_TRUE(flowtest::ReadAt(819, flowtest::Body(src), f));
  return f;
}

}  // namespace flowfix

class FlowFixture : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    savedSave = SaveData;
    savedSystem = SystemData;
    savedInput = InputList;
    savedGameType = SceneManager.nGameType;
    savedFrames = AnimeFrameTable;
    Database.Reset();
    Database.m_AnimeSet.resize(1);
    Database.m_Anime.resize(8);
    SystemData.bFlowGateEarly = SystemData.bFlowNoGate = 0;
    SystemData.bCompat669 = SystemData.bCompat695 = SystemData.bCompat733 = SystemData.bCompat782 = 0;
    SystemData.bKeepPushAtCeiling = SystemData.bInfiniteLifeReadsZero = 0;
    SaveData.Reset();
    SceneManager.nGameType = 3;
    LoadedStage.SetHitLevel(11);  // one tick per frame: a tenth of a second is 6 ticks
    InputList.assign(1, cInput());
    scene->vecPlayer.resize(1);
    scene->vecPlayer[0].lpInput = &InputList[0];
    scene->vecStageVar.assign(16, 0);
    NewFlowFrame();  // as a stage's set-up does
  }
  void TearDown() override {
    EXPECT_EQ(plat::ClosePostCount(), 0) << "a guarded access went out of range";
    Database.Reset();
    AnimeFrameTable = savedFrames;
    SaveData = savedSave;
    SystemData = savedSystem;
    InputList = savedInput;
    SceneManager.nGameType = savedGameType;
    StageFixture::TearDown();
  }

  // A computer-controlled character carrying these flows, built as a placed character builds them.
  std::unique_ptr<cChara> MakeChara(std::vector<cEdFlow> flows) {
    cEdChara def;
    def.nMaxHp = 100;
    def.nMaxSp = 50;
    for (cEdFlow& f : flows) def.Flows.push_back(flowfix::Reread(std::move(f)));
    auto c = std::make_unique<cChara>();
    c->Setup(&def, 640, 640, 0);
    c->nControl = 1;
    c->BuildFlows(c->charDef.Flows, 0, -1);
    return c;
  }

  // One tick of the character's flows, as its frame step runs them.
  static void Tick(cChara& c) {
    NewFlowFrame();
    lpPlayScene->pCurObj = &c;
    c.StartScheduledAnimes();
    for (std::size_t i = 0; i < c.vecFlowRun.size(); ++i) {
      cFlowRun& r = c.vecFlowRun[i];
      if (!r.bRunning) continue;
      if (r.vecElem.empty()) {
        r.Stop(c);
        continue;
      }
      if (r.bPaused || r.bEnded) continue;
      if (r.Step()) r.Stop(c);
    }
    lpPlayScene->pCurObj = nullptr;
    lpPlayScene->pCurFlowRun = nullptr;
    lpPlayScene->pCurElem = nullptr;
    if (c.bFlowsToDelete) {
      for (std::size_t i = 0; i < c.vecFlowRun.size();)
        if (c.vecFlowRun[i].bDelete)
          c.RemoveFlow(static_cast<int>(i));
        else
          ++i;
      c.bFlowsToDelete = 0;
    }
    if (c.bLettersChanged) {
      for (int l = 0; l < kFlowLetters; ++l)
        if (c.vecLetterStopped[l]) c.vecLetterRunning[l] = c.vecLetterStopped[l] = 0;
      c.bLettersChanged = 0;
    }
  }

  // One frame of input for player 0: the direction and button words, recorded into the run lists.
  static void Input(std::uint16_t dir, std::uint16_t buttons = 0) {
    cInput& in = InputList[0];
    in.wDir = dir;
    in.wButton = buttons;
    in.RecordRuns();
  }

  cSaveData savedSave;
  cSystemData savedSystem;
  std::vector<cInput> savedInput;
  int savedGameType = 0;
  SequenceTable savedFrames;
};
