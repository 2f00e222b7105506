// Records of the project's files at every version, written from the hand-made descriptions of their
// tables, read by the real readers and written again: every member holds what the table puts where
// it is, and the current version's bytes carry it where the current table says.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "records/block.h"
#include "records/chara.h"
#include "records/command.h"
#include "records/item.h"
#include "records/condition.h"
#include "records/database.h"
#include "records/flow.h"
#include "records/key_condition.h"
#include "records/movement.h"
#include "records/shot.h"
#include "records/small_records.h"
#include "support/record_checks.h"
#include "support/record_tables.h"
#include "support/temp_dir.h"

namespace {

using rv::Members;

const Members<cOptionData> kOptionMembers{
    {RV_NUM(cOptionData, nPalette), RV_NUM(cOptionData, bTitleBgm), RV_NUM(cOptionData, nSeVolume),
     RV_NUM(cOptionData, nRankingMode)},
    {RV_TXT(cOptionData, strRankingName)},
};
const Members<cEdCond> kCondMembers{
    {RV_NUM(cEdCond, nKind), RV_NUM(cEdCond, nValue), RV_NUM(cEdCond, nRandMin), RV_NUM(cEdCond, nRandMax),
     RV_NUM(cEdCond, nSubject), RV_NUM(cEdCond, nStatus), RV_NUM(cEdCond, nLeftType), RV_NUM(cEdCond, nLeftVarKind),
     RV_NUM(cEdCond, nVarIndex), RV_NUM(cEdCond, nRightType), RV_NUM(cEdCond, nRightSubject),
     RV_NUM(cEdCond, nRightStatus), RV_NUM(cEdCond, nRightVarKind), RV_NUM(cEdCond, nRightVarIndex),
     RV_NUM(cEdCond, nOperator), RV_NUM(cEdCond, bPercent), RV_NUM(cEdCond, nShape)},
    {},
};
const Members<cCondList> kCondListMembers{{RV_NUM(cCondList, bEnabled), RV_NUM(cCondList, nMode)}, {}};
const Members<cEdKeyCond> kKeyMembers{
    {RV_NUM(cEdKeyCond, bMirror), RV_NUM(cEdKeyCond, nMinFrames), RV_NUM(cEdKeyCond, nMaxFrames),
     RV_NUM(cEdKeyCond, bAnyDuration), RV_NUM(cEdKeyCond, nMode)},
    {},
};
const Members<cEdFlow> kFlowMembers{
    {RV_NUM(cEdFlow, nGroup), RV_NUM(cEdFlow, nId), RV_NUM(cEdFlow, bTestOnly), RV_NUM(cEdFlow, nCondMode),
     RV_NUM(cEdFlow, bCondOnce), RV_NUM(cEdFlow, nTrigger), RV_NUM(cEdFlow, bBind), RV_NUM(cEdFlow, nBindSlot),
     RV_NUM(cEdFlow, nKeyGap), RV_NUM(cEdFlow, bKeyHold)},
    {RV_TXT(cEdFlow, strMemo)},
};
const Members<cEdBlock> kBlockMembers{
    {RV_NUM(cEdBlock, nParentSrc), RV_NUM(cEdBlock, nParentIdx), RV_NUM(cEdBlock, nCondMode),
     RV_NUM(cEdBlock, bCondLatch), RV_NUM(cEdBlock, nImage), RV_NUM(cEdBlock, nImageKind),
     RV_NUM(cEdBlock, nImageSub), RV_NUM(cEdBlock, nDrawLayer), RV_NUM(cEdBlock, bHidden), RV_NUM(cEdBlock, bMark),
     RV_NUM(cEdBlock, nMark), RV_NUM(cEdBlock, nHitKind), RV_NUM(cEdBlock, nHitExcept),
     RV_NUM(cEdBlock, nStandKind), RV_NUM(cEdBlock, nStandParam), RV_NUM(cEdBlock, nItemSrc),
     RV_NUM(cEdBlock, nItemIdx), RV_NUM(cEdBlock, bNoOverwrite), RV_NUM(cEdBlock, nCellX), RV_NUM(cEdBlock, nCellY)},
    {RV_TXT(cEdBlock, strText)},
};
// The movement and shot tables name their members by row.
#define RV_ROW(T, row, m) {row, [](T& o, int i) { return rv::Elem(o.m, i); }}
const Members<cEdMove> kMoveMembers{
    {RV_ROW(cEdMove, "m01", nPosMode),       RV_ROW(cEdMove, "m02", nDirection),
     RV_ROW(cEdMove, "m03", nAngle),         RV_ROW(cEdMove, "m04", nAngleStep),
     RV_ROW(cEdMove, "m05", bMirrorAngle),   RV_ROW(cEdMove, "m06", bMoveX),
     RV_ROW(cEdMove, "m07", bMoveY),         RV_ROW(cEdMove, "m08", nTargetXBl),
     RV_ROW(cEdMove, "m09", nTargetYBl),     RV_ROW(cEdMove, "m10", nTargetXDot),
     RV_ROW(cEdMove, "m11", nTargetYDot),    RV_ROW(cEdMove, "m12", nCoordMode),
     RV_ROW(cEdMove, "m13", bStopAtTarget),  RV_ROW(cEdMove, "m14", bFixX),
     RV_ROW(cEdMove, "m15", bFixY),          RV_ROW(cEdMove, "m16", bMirrorTargetX),
     RV_ROW(cEdMove, "m17", bMirrorTargetY), RV_ROW(cEdMove, "m18", bFollowFacing),
     RV_ROW(cEdMove, "m19", bArriveExactly), RV_ROW(cEdMove, "m20", bKeepFacing),
     RV_ROW(cEdMove, "m21", nSpeedMode),     RV_ROW(cEdMove, "m22", nSpeed),
     RV_ROW(cEdMove, "m23", nSpeedStep),     RV_ROW(cEdMove, "m24", nDistance),
     RV_ROW(cEdMove, "m25", nDistanceStep),  RV_ROW(cEdMove, "m26", nDistanceUnit),
     RV_ROW(cEdMove, "m27", nRadius),        RV_ROW(cEdMove, "m28", nRadiusStep),
     RV_ROW(cEdMove, "m29", bInertia),       RV_ROW(cEdMove, "m30", nInertiaLimit),
     RV_ROW(cEdMove, "m31", dTurnFactor),    RV_ROW(cEdMove, "m32", bAnimeLength),
     RV_ROW(cEdMove, "m33", nTargetSlot)},
    {},
};
const Members<cEdShot> kShotMembers{
    {RV_ROW(cEdShot, "m01", nCount),        RV_ROW(cEdShot, "m02", nShotKind),   RV_ROW(cEdShot, "m03", nShotParam),
     RV_ROW(cEdShot, "m04", nRefObject),    RV_ROW(cEdShot, "m05", nDirection),  RV_ROW(cEdShot, "m06", bAim),
     RV_ROW(cEdShot, "m07", nAimTarget),    RV_ROW(cEdShot, "m08", nAngle),      RV_ROW(cEdShot, "m09", nAngleStep),
     RV_ROW(cEdShot, "m10", bMirrorAngle),  RV_ROW(cEdShot, "m11", nSpread),     RV_ROW(cEdShot, "m12", bRotate),
     RV_ROW(cEdShot, "m13", nExtraShots),   RV_ROW(cEdShot, "m14", nRowXBase),   RV_ROW(cEdShot, "m15", nRowXStep),
     RV_ROW(cEdShot, "m16", nRowYBase),     RV_ROW(cEdShot, "m17", nRowYStep),   RV_ROW(cEdShot, "m18", bMirrorX),
     RV_ROW(cEdShot, "m19", bMirrorY),      RV_ROW(cEdShot, "m20", nGraphic),    RV_ROW(cEdShot, "m21", bHidden),
     RV_ROW(cEdShot, "m22", bInheritForce), RV_ROW(cEdShot, "m23", nForce),      RV_ROW(cEdShot, "m24", nZ),
     RV_ROW(cEdShot, "m25", by25),          RV_ROW(cEdShot, "m26", nSize),       RV_ROW(cEdShot, "m27", by27),
     RV_ROW(cEdShot, "m28", nGuidance),     RV_ROW(cEdShot, "m29", nGuideParam), RV_ROW(cEdShot, "m30", nGuideTarget),
     RV_ROW(cEdShot, "m31", bHoming),       RV_ROW(cEdShot, "m32", nSpeed),      RV_ROW(cEdShot, "m33", nSpeedStep),
     RV_ROW(cEdShot, "m34", bAccel),        RV_ROW(cEdShot, "m35", nAccel),      RV_ROW(cEdShot, "m36", nAccelStep),
     RV_ROW(cEdShot, "m37", nRange),        RV_ROW(cEdShot, "m38", by38),        RV_ROW(cEdShot, "m39", nRangeStep),
     RV_ROW(cEdShot, "m40", by40),          RV_ROW(cEdShot, "m41", by41),        RV_ROW(cEdShot, "m42", nTime),
     RV_ROW(cEdShot, "m43", nTimeStep),     RV_ROW(cEdShot, "m44", by44),        RV_ROW(cEdShot, "m45", by45),
     RV_ROW(cEdShot, "m46", by46),          RV_ROW(cEdShot, "m47", by47),        RV_ROW(cEdShot, "m48", nStrength),
     RV_ROW(cEdShot, "m49", nPower),        RV_ROW(cEdShot, "m50", nImpact),     RV_ROW(cEdShot, "m51", by51),
     RV_ROW(cEdShot, "m52", nEffect),       RV_ROW(cEdShot, "m53", nItemPalette), RV_ROW(cEdShot, "m54", nItemIndex),
     RV_ROW(cEdShot, "m55", by55),          RV_ROW(cEdShot, "m56", by56),        RV_ROW(cEdShot, "m57", by57),
     RV_ROW(cEdShot, "m58", nSummonPalette), RV_ROW(cEdShot, "m59", nSummonIndex), RV_ROW(cEdShot, "m60", by60),
     RV_ROW(cEdShot, "m61", by61),          RV_ROW(cEdShot, "m62", by62),        RV_ROW(cEdShot, "m63", by63),
     RV_ROW(cEdShot, "m64", by64)},
    {},
};

const Members<cEdCmd> kCmdMembers{
    {RV_NUM(cEdCmd, bItem), RV_NUM(cEdCmd, nKind), RV_NUM(cEdCmd, nTime), RV_NUM(cEdCmd, nTimeFactor),
     RV_NUM(cEdCmd, bParallel), RV_NUM(cEdCmd, nSound), RV_NUM(cEdCmd, bSoundFilter), RV_NUM(cEdCmd, nAnime)},
    {RV_TXT(cEdCmd, strText)},
};
const Members<cEdItem> kItemMembers{
    {RV_NUM(cEdItem, nParentSrc), RV_NUM(cEdItem, nParentIdx), RV_NUM(cEdItem, nCondMode),
     RV_NUM(cEdItem, bCondLatch), RV_NUM(cEdItem, nValueA), RV_NUM(cEdItem, nValueB), RV_NUM(cEdItem, nGraphic),
     RV_NUM(cEdItem, nGraphicMode), RV_NUM(cEdItem, nGraphicValue), RV_NUM(cEdItem, byC), RV_NUM(cEdItem, bHidden),
     RV_NUM(cEdItem, bMarkShown), RV_NUM(cEdItem, nMark), RV_NUM(cEdItem, bPickupEffect),
     RV_NUM(cEdItem, nPickupRule), RV_NUM(cEdItem, nSize), RV_NUM(cEdItem, nSound), RV_NUM(cEdItem, nCellX),
     RV_NUM(cEdItem, nCellY)},
    {RV_TXT(cEdItem, strText)},
};

// A "直線移動" (flow command 2: no parameters, no upgrade step) with every part, a nested flow
// without commands, and inside the ranges its normalisation keeps; its shot part homes (guidance
// kind 5).
rv::Filling CommandFilling() {
  rv::Filling fill;
  fill.fixed = {{"bItem", 0}, {"nKind", 2}, {"nSound", 0}, {"nAnime", 0}, {"m28", 5}, {"m52", 0}, {"nTrigger", 0},
                {"bTestOnly", 0}};
  fill.fixedTexts = {{"strText", "text"}};
  fill.lengths = {{"Flows", 1}, {"Cmds", 0}, {"Params", 0}};
  return fill;
}

// The parts of a command read at version v.
void ExpectCommand(cEdCmd& c, const std::string& path, int v, const rv::Values& w, const rv::Values& p) {
  rv::ExpectRecord(rv::CmdRecord, c, kCmdMembers, path, v, w, p);
  const std::string at = path.empty() ? "" : path + ".";
  ASSERT_TRUE(c.pMove && c.pShot);
  rv::ExpectRecord(rv::MoveRecord, *c.pMove, kMoveMembers, at + "Move", v, w, p);
  rv::ExpectRecord(rv::ShotRecord, *c.pShot, kShotMembers, at + "Shot", v, w, p,
                   v < 212 ? std::set<std::string>{"m31"} : std::set<std::string>{});
  ASSERT_EQ(c.pCond != nullptr, v >= 764);
  if (c.pCond) rv::ExpectRecord(rv::CondListRecord, *c.pCond, kCondListMembers, at + "Cond", v, w, p);
  ASSERT_EQ(c.Flows.size(), 1u);
  rv::ExpectRecord(rv::FlowRecord, c.Flows[0], kFlowMembers, at + "Flows[0]", v, w, p, {"strMemo"});
}

class RecordVersions : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override { Database.Reset(); }

  // Each version: the described file is loaded into a fresh T, which is saved again; `check` then
  // compares what it holds with what was written and what the current version's bytes hold.
  template <class T>
  void EveryVersion(const rv::Record& r, const rv::Filling& fill, std::vector<int> extra,
                    const std::function<void(int v, T&, const rv::Values& written, const rv::Values& parsed)>& check) {
    std::vector<int> versions = rv::VersionsToTry(r);
    versions.insert(versions.end(), extra.begin(), extra.end());
    for (int v : versions) {
      SCOPED_TRACE(std::string(r.name) + " version " + std::to_string(v));
      rv::Values written;
      dir.Write("in.dat", rv::FileAt(r, v, fill, written));
      T obj;
      ASSERT_EQ(obj.Load("in.dat"), 1);
      ASSERT_EQ(obj.Save("out.dat"), 1);
      const rv::Values parsed = rv::ParseWritten(r, dir.Read("out.dat"));
      check(v, obj, written, parsed);
    }
  }
};

// Values inside the ranges the reader keeps.
TEST_F(RecordVersions, OptionFile) {
  rv::Filling fill;
  fill.fixed = {{"nPalette", 5}, {"bTitleBgm", 0}, {"nSeVolume", 9}, {"nRankingMode", 3}};
  EveryVersion<cOptionData>(rv::OptionFile, fill, {100, 500}, [](int v, cOptionData& o, auto& w, auto& p) {
    rv::ExpectRecord(rv::OptionFile, o, kOptionMembers, "", v, w, p);
  });
}

// Condition kind 1 and trigger 0 pass every upgrade step unchanged.
TEST_F(RecordVersions, Conditions) {
  rv::Filling fill;
  fill.fixed = {{"nKind", 1}};
  EveryVersion<cEdCond>(rv::CondRecord, fill, {}, [](int v, cEdCond& c, auto& w, auto& p) {
    rv::ExpectRecord(rv::CondRecord, c, kCondMembers, "", v, w, p);
  });
  EveryVersion<cCondList>(rv::CondListRecord, fill, {}, [](int v, cCondList& l, auto& w, auto& p) {
    rv::ExpectRecord(rv::CondListRecord, l, kCondListMembers, "", v, w, p);
    ASSERT_EQ(l.Conds.size(), v >= 766 ? 2u : 0u);
    for (std::size_t i = 0; i < l.Conds.size(); ++i)
      rv::ExpectRecord(rv::CondRecord, l.Conds[i], kCondMembers, rv::At("Conds", i), v, w, p);
  });
  EveryVersion<cEdKeyCond>(rv::KeyCondRecord, fill, {}, [](int v, cEdKeyCond& k, auto& w, auto& p) {
    rv::ExpectRecord(rv::KeyCondRecord, k, kKeyMembers, "", v, w, p);
    ASSERT_EQ(k.KeyStates.size(), 2u);
    EXPECT_EQ(k.KeyStates[1], w.numbers.at("KeyStates[1]"));
  });
}

TEST_F(RecordVersions, Flows) {
  rv::Filling fill = CommandFilling();
  fill.fixed["nKind"] = 1;  // of the conditions
  fill.fixed["Cmds[0].nKind"] = 2;
  fill.lengths = {{"Cmds", 1}, {"Cmds[0].Flows", 0}, {"Params", 0}};
  EveryVersion<cEdFlow>(rv::FlowRecord, fill, {}, [](int v, cEdFlow& f, auto& w, auto& p) {
    rv::ExpectRecord(rv::FlowRecord, f, kFlowMembers, "", v, w, p, {"strMemo"});
    EXPECT_EQ(f.strMemo, "") << "the memo is never kept";
    ASSERT_EQ(f.Cmds.size(), 1u);
    rv::ExpectRecord(rv::CmdRecord, f.Cmds[0], kCmdMembers, "Cmds[0]", v, w, p);
    for (std::size_t i = 0; i < 2; ++i) {
      rv::ExpectRecord(rv::CondRecord, f.Conds[i], kCondMembers, rv::At("Conds", i), v, w, p);
      rv::ExpectRecord(rv::KeyCondRecord, f.KeyConds[i], kKeyMembers, rv::At("KeyConds", i), v, w, p);
    }
  });
}

// A block with a picture (one without has no hit) from the block sheet (the shot sheet's cells
// move in files before 219).
TEST_F(RecordVersions, Blocks) {
  rv::Filling fill;
  fill.fixed = {{"nKind", 1}, {"nParentSrc", 0}, {"nParentIdx", 0}, {"nImageKind", 0}, {"nItemSrc", 0}};
  EveryVersion<cEdBlock>(rv::BlockRecord, fill, {218, 219}, [](int v, cEdBlock& b, auto& w, auto& p) {
    rv::ExpectRecord(rv::BlockRecord, b, kBlockMembers, "", v, w, p);
    rv::ExpectRecord(rv::CondRecord, b.Conds[1], kCondMembers, "Conds[1]", v, w, p);
  });
}

TEST_F(RecordVersions, MovementParts) {
  EveryVersion<cEdMove>(rv::MoveRecord, {}, {}, [](int v, cEdMove& m, auto& w, auto& p) {
    rv::ExpectRecord(rv::MoveRecord, m, kMoveMembers, "", v, w, p);
  });
}

// Guidance kind 5 homes: files before 212 get the homing flag from it. The effect number stays
// inside the (empty) effect database.
TEST_F(RecordVersions, ShotParts) {
  rv::Filling fill;
  fill.fixed = {{"m28", 5}, {"m52", 0}};
  EveryVersion<cEdShot>(rv::ShotRecord, fill, {211, 212}, [](int v, cEdShot& s, auto& w, auto& p) {
    rv::ExpectRecord(rv::ShotRecord, s, kShotMembers, "", v, w, p, v < 212 ? std::set<std::string>{"m31"}
                                                                          : std::set<std::string>{});
    if (v < 212) {
      EXPECT_EQ(s.bHoming, 1);
    }
    EXPECT_EQ(s.by46, v < 636 ? s.by45 : w.numbers.at("m46"));
    EXPECT_EQ(s.by57, v < 197 ? s.by56 : w.numbers.at("m57"));
  });
}

TEST_F(RecordVersions, Commands) {
  rv::Filling fill = CommandFilling();
  fill.fixed["Cond.Conds[0].nKind"] = 1;
  fill.fixed["Cond.Conds[1].nKind"] = 1;
  EveryVersion<cEdCmd>(rv::CmdRecord, fill, {}, [](int v, cEdCmd& c, auto& w, auto& p) {
    ExpectCommand(c, "", v, w, p);
  });
}

// An item drawn from a picture (graphic mode 3 moves its cell in files before 219) with one
// command.
TEST_F(RecordVersions, Items) {
  rv::Filling fill = CommandFilling();
  fill.fixed.insert({{"nParentSrc", 0}, {"nParentIdx", 0}, {"nGraphicMode", 2}, {"nKind", 1}});
  fill.fixed["Cmds[0].nKind"] = 2;
  fill.fixed["Cmds[0].bItem"] = 0;
  fill.lengths["Cmds"] = 1;
  fill.lengths["Cmds[0].Flows"] = 1;
  fill.lengths["Cmds[0].Flows[0].Cmds"] = 0;
  EveryVersion<cEdItem>(rv::ItemRecord, fill, {218, 219}, [](int v, cEdItem& item, auto& w, auto& p) {
    rv::ExpectRecord(rv::ItemRecord, item, kItemMembers, "", v, w, p);
    ASSERT_EQ(item.Cmds.size(), 1u);
    rv::ExpectRecord(rv::CmdRecord, item.Cmds[0], kCmdMembers, "Cmds[0]", v, w, p);
  });
}

}  // namespace
