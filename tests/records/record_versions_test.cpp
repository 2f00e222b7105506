// Records of the project's files at every version, written from the hand-made descriptions of their
// tables, read by the real readers and written again: every member holds what the table puts where
// it is, and the current version's bytes carry it where the current table says.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <type_traits>

#include "records/block.h"
#include "records/chara.h"
#include "records/command.h"
#include "records/item.h"
#include "records/condition.h"
#include "records/anime_records.h"
#include "records/chara_image_record.h"
#include "records/data_file.h"
#include "records/database.h"
#include "records/effect_records.h"
#include "records/media_records.h"
#include "records/sword_type_record.h"
#include "records/flow.h"
#include "records/key_condition.h"
#include "records/movement.h"
#include "records/palette_context.h"
#include "records/shot.h"
#include "records/stage.h"
#include "records/world_map.h"
#include "records/small_records.h"
#include "support/record_checks.h"
#include "support/record_members.h"
#include "support/record_tables.h"
#include "support/version_test.h"

namespace {

using rv::kCharaMembers;
using rv::kCondMembers;
using rv::kFlowMembers;
using rv::kKeyMembers;
using rv::kPairMembers;
using rv::Members;

// A Members table ties the row names of a described table to the members of the real record:
// numbers in the first list, texts in the second. The written and parsed values are looked up by
// the same names, so a name here has to be the one the description uses, even where the member is
// called something else.
const Members<cOptionData> kOptionMembers{
    {RV_NUM(cOptionData, nPalette), RV_NUM(cOptionData, bTitleBgm), RV_NUM(cOptionData, nSeVolume),
     RV_NUM(cOptionData, nRankingMode)},
    {RV_TXT(cOptionData, strRankingName)},
};
// Holds only the list's own two numbers. The conditions inside are records of their own, compared
// one by one with kCondMembers under paths such as "Conds[0]".
const Members<cCondList> kCondListMembers{{RV_NUM(cCondList, bEnabled), RV_NUM(cCondList, nMode)}, {}};
// The block's own values only; its conditions are compared apart from it, under their own paths.
const Members<cEdBlock> kBlockMembers{
    {RV_NUM(cEdBlock, nParentSrc), RV_NUM(cEdBlock, nParentIdx), RV_NUM(cEdBlock, nCondMode),
     RV_NUM(cEdBlock, bCondLatch), RV_NUM(cEdBlock, nImage),     RV_NUM(cEdBlock, nImageKind),
     RV_NUM(cEdBlock, nImageSub),  RV_NUM(cEdBlock, nDrawLayer), RV_NUM(cEdBlock, bHidden),
     RV_NUM(cEdBlock, bMark),      RV_NUM(cEdBlock, nMark),      RV_NUM(cEdBlock, nHitKind),
     RV_NUM(cEdBlock, nHitExcept), RV_NUM(cEdBlock, nStandKind), RV_NUM(cEdBlock, nStandParam),
     RV_NUM(cEdBlock, nItemSrc),   RV_NUM(cEdBlock, nItemIdx),   RV_NUM(cEdBlock, bNoOverwrite),
     RV_NUM(cEdBlock, nCellX),     RV_NUM(cEdBlock, nCellY)},
    {RV_TXT(cEdBlock, strText)},
};
// The movement and shot tables name their members by row.
#define RV_ROW(T, row, m)                             \
  {                                                   \
    row, [](T& o, int i) { return rv::Elem(o.m, i); } \
  }
// Rows m01 to m33 stand for the 33 fields of the current movement table. The shot table uses the
// same style of names for other members: m28 is the radius step here and the guidance kind there,
// so a row name means something only together with its record.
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
// One row for each of the 64 shot fields. Members called by and a number carry their row's number,
// which makes a shifted row easy to spot. Rows m31, m46 and m57 need care in old versions, where
// the reader derives or copies them instead of finding them in the file.
const Members<cEdShot> kShotMembers{
    {RV_ROW(cEdShot, "m01", nCount),       RV_ROW(cEdShot, "m02", nShotKind),
     RV_ROW(cEdShot, "m03", nShotParam),   RV_ROW(cEdShot, "m04", nRefObject),
     RV_ROW(cEdShot, "m05", nDirection),   RV_ROW(cEdShot, "m06", bAim),
     RV_ROW(cEdShot, "m07", nAimTarget),   RV_ROW(cEdShot, "m08", nAngle),
     RV_ROW(cEdShot, "m09", nAngleStep),   RV_ROW(cEdShot, "m10", bMirrorAngle),
     RV_ROW(cEdShot, "m11", nSpread),      RV_ROW(cEdShot, "m12", bRotate),
     RV_ROW(cEdShot, "m13", nExtraShots),  RV_ROW(cEdShot, "m14", nRowXBase),
     RV_ROW(cEdShot, "m15", nRowXStep),    RV_ROW(cEdShot, "m16", nRowYBase),
     RV_ROW(cEdShot, "m17", nRowYStep),    RV_ROW(cEdShot, "m18", bMirrorX),
     RV_ROW(cEdShot, "m19", bMirrorY),     RV_ROW(cEdShot, "m20", nGraphic),
     RV_ROW(cEdShot, "m21", bHidden),      RV_ROW(cEdShot, "m22", bInheritForce),
     RV_ROW(cEdShot, "m23", nForce),       RV_ROW(cEdShot, "m24", nZ),
     RV_ROW(cEdShot, "m25", by25),         RV_ROW(cEdShot, "m26", nSize),
     RV_ROW(cEdShot, "m27", by27),         RV_ROW(cEdShot, "m28", nGuidance),
     RV_ROW(cEdShot, "m29", nGuideParam),  RV_ROW(cEdShot, "m30", nGuideTarget),
     RV_ROW(cEdShot, "m31", bHoming),      RV_ROW(cEdShot, "m32", nSpeed),
     RV_ROW(cEdShot, "m33", nSpeedStep),   RV_ROW(cEdShot, "m34", bAccel),
     RV_ROW(cEdShot, "m35", nAccel),       RV_ROW(cEdShot, "m36", nAccelStep),
     RV_ROW(cEdShot, "m37", nRange),       RV_ROW(cEdShot, "m38", by38),
     RV_ROW(cEdShot, "m39", nRangeStep),   RV_ROW(cEdShot, "m40", by40),
     RV_ROW(cEdShot, "m41", by41),         RV_ROW(cEdShot, "m42", nTime),
     RV_ROW(cEdShot, "m43", nTimeStep),    RV_ROW(cEdShot, "m44", by44),
     RV_ROW(cEdShot, "m45", by45),         RV_ROW(cEdShot, "m46", by46),
     RV_ROW(cEdShot, "m47", by47),         RV_ROW(cEdShot, "m48", nStrength),
     RV_ROW(cEdShot, "m49", nPower),       RV_ROW(cEdShot, "m50", nImpact),
     RV_ROW(cEdShot, "m51", by51),         RV_ROW(cEdShot, "m52", nEffect),
     RV_ROW(cEdShot, "m53", nItemPalette), RV_ROW(cEdShot, "m54", nItemIndex),
     RV_ROW(cEdShot, "m55", by55),         RV_ROW(cEdShot, "m56", by56),
     RV_ROW(cEdShot, "m57", by57),         RV_ROW(cEdShot, "m58", nSummonPalette),
     RV_ROW(cEdShot, "m59", nSummonIndex), RV_ROW(cEdShot, "m60", by60),
     RV_ROW(cEdShot, "m61", by61),         RV_ROW(cEdShot, "m62", by62),
     RV_ROW(cEdShot, "m63", by63),         RV_ROW(cEdShot, "m64", by64)},
    {},
};

// The command's own values. Its movement, shot, condition list and flows hang below it and are
// compared by ExpectCommand.
const Members<cEdCmd> kCmdMembers{
    {RV_NUM(cEdCmd, bItem), RV_NUM(cEdCmd, nKind), RV_NUM(cEdCmd, nTime), RV_NUM(cEdCmd, nTimeFactor),
     RV_NUM(cEdCmd, bParallel), RV_NUM(cEdCmd, nSound), RV_NUM(cEdCmd, bSoundFilter), RV_NUM(cEdCmd, nAnime)},
    {RV_TXT(cEdCmd, strText)},
};
// The item's own values; its commands are compared with kCmdMembers under "Cmds[0]".
const Members<cEdItem> kItemMembers{
    {RV_NUM(cEdItem, nParentSrc), RV_NUM(cEdItem, nParentIdx), RV_NUM(cEdItem, nCondMode), RV_NUM(cEdItem, bCondLatch),
     RV_NUM(cEdItem, nValueA), RV_NUM(cEdItem, nValueB), RV_NUM(cEdItem, nGraphic), RV_NUM(cEdItem, nGraphicMode),
     RV_NUM(cEdItem, nGraphicValue), RV_NUM(cEdItem, byC), RV_NUM(cEdItem, bHidden), RV_NUM(cEdItem, bMarkShown),
     RV_NUM(cEdItem, nMark), RV_NUM(cEdItem, bPickupEffect), RV_NUM(cEdItem, nPickupRule), RV_NUM(cEdItem, nSize),
     RV_NUM(cEdItem, nSound), RV_NUM(cEdItem, nCellX), RV_NUM(cEdItem, nCellY)},
    {RV_TXT(cEdItem, strText)},
};

// A "直線移動" (flow command 2: no parameters, no upgrade step) with every part, a nested flow
// without commands, and inside the ranges its normalisation keeps; its shot part homes (guidance
// kind 5). Flows keep trigger 0, which no upgrade step moves.
rv::Filling CommandFilling() {
  // Keys of `fixed` and `lengths` are either bare names, which reach nested records too, or full
  // paths such as "Cmds[0].nKind", which single out one record. The tests that start from this
  // filling rely on that to give an outer record and its parts different values.
  rv::Filling fill;
  fill.start = 30;
  fill.fixed = {{"bItem", 0}, {"nKind", 2}, {"nSound", 26}, {"nAnime", 27}, {"m28", 5}, {"m52", 25}, {"nTrigger", 0}};
  fill.fixedTexts = {{"strText", "text"}};
  // A command holds flows and a flow holds commands, so the nesting has to be cut somewhere: one
  // flow, and no commands in it. A list given no length here gets two elements.
  fill.lengths = {{"Flows", 1}, {"Cmds", 0}, {"Params", 0}};
  return fill;
}

// The parts of a command read at version v.
void ExpectCommand(cEdCmd& c, const std::string& path, int v, const rv::Values& w, const rv::Values& p) {
  // The path is empty when the command is itself the record under test, and for example "Cmds[0]"
  // when it sits in another one. The written values `w` and the values `p` parsed from the
  // rewritten bytes are both looked up under it.
  rv::ExpectRecord(rv::CmdRecord, c, kCmdMembers, path, v, w, p);
  // Adds the dot only when there is something before it: an empty path gives "Move", while
  // "Cmds[0]" gives "Cmds[0].Move".
  const std::string at = path.empty() ? "" : path + ".";
  // Both parts are dereferenced just below, so a missing one has to end the check here.
  ASSERT_TRUE(c.pMove && c.pShot);
  rv::ExpectRecord(rv::MoveRecord, *c.pMove, kMoveMembers, at + "Move", v, w, p);
  // Row m31, the homing flag, is left out before 212: the reader then works it out from the
  // guidance kind, so the file's values say nothing about it. ShotParts checks the derived value.
  rv::ExpectRecord(rv::ShotRecord, *c.pShot, kShotMembers, at + "Shot", v, w, p,
                   v < 212 ? std::set<std::string>{"m31"} : std::set<std::string>{});
  // The condition list is a part of the command from 764 on; a command read from an older file has
  // none, and the pointer stays null.
  ASSERT_EQ(c.pCond != nullptr, v >= 764);
  if (c.pCond) rv::ExpectRecord(rv::CondListRecord, *c.pCond, kCondListMembers, at + "Cond", v, w, p);
  ASSERT_EQ(c.Flows.size(), 1u);
  // The flow's memo is skipped because the reader does not keep it, so it can never equal the text
  // that was written.
  rv::ExpectRecord(rv::FlowRecord, c.Flows[0], kFlowMembers, at + "Flows[0]", v, w, p, {"strMemo"});
}

// Written out by hand because many rows are single elements of an array: f36 to f39, for instance,
// are anPlayerBox1[0] to [3]. Each row is one number, so the getters ignore their index.
// Everything is turned into double, which lets whole numbers and fractions such as dGravity be
// compared in one way.
const Members<cStage> kStageMembers{
    {
        {"nWidth", [](cStage& o, int) { return static_cast<double>(o.nWidth); }},
        {"f02", [](cStage& o, int) { return static_cast<double>(o.nEditor2); }},
        {"f03", [](cStage& o, int) { return static_cast<double>(o.nEditor3); }},
        {"nHeight", [](cStage& o, int) { return static_cast<double>(o.nHeight); }},
        {"bScrollMinX", [](cStage& o, int) { return static_cast<double>(o.bScrollMinX); }},
        {"bScrollMaxX", [](cStage& o, int) { return static_cast<double>(o.bScrollMaxX); }},
        {"bScrollMinY", [](cStage& o, int) { return static_cast<double>(o.bScrollMinY); }},
        {"bScrollMaxY", [](cStage& o, int) { return static_cast<double>(o.bScrollMaxY); }},
        {"nScrollMinX", [](cStage& o, int) { return static_cast<double>(o.nScrollMinX); }},
        {"nScrollMaxX", [](cStage& o, int) { return static_cast<double>(o.nScrollMaxX); }},
        {"nScrollMinY", [](cStage& o, int) { return static_cast<double>(o.nScrollMinY); }},
        {"nScrollMaxY", [](cStage& o, int) { return static_cast<double>(o.nScrollMaxY); }},
        {"nFrameRate", [](cStage& o, int) { return static_cast<double>(o.nFrameRate); }},
        {"bTimeLimit", [](cStage& o, int) { return static_cast<double>(o.bTimeLimit); }},
        {"nTimeLimit", [](cStage& o, int) { return static_cast<double>(o.nTimeLimit); }},
        {"nTimeWarning", [](cStage& o, int) { return static_cast<double>(o.nTimeWarning); }},
        {"nScrollModeX", [](cStage& o, int) { return static_cast<double>(o.nScrollModeX); }},
        {"nScrollModeY", [](cStage& o, int) { return static_cast<double>(o.nScrollModeY); }},
        {"nAutoSpeedX", [](cStage& o, int) { return static_cast<double>(o.nAutoSpeedX); }},
        {"nAutoSpeedY", [](cStage& o, int) { return static_cast<double>(o.nAutoSpeedY); }},
        {"dGravity", [](cStage& o, int) { return static_cast<double>(o.dGravity); }},
        {"nHitLevel", [](cStage& o, int) { return static_cast<double>(o.nHitLevel); }},
        {"f23", [](cStage& o, int) { return static_cast<double>(o.nPlaySetting23); }},
        {"nBgm", [](cStage& o, int) { return static_cast<double>(o.nBgm); }},
        {"f25", [](cStage& o, int) { return static_cast<double>(o.nBgmSetting); }},
        {"bKeepBgm", [](cStage& o, int) { return static_cast<double>(o.bKeepBgm); }},
        {"bDrawLayers", [](cStage& o, int) { return static_cast<double>(o.bDrawLayers); }},
        {"bTakeCarryOver", [](cStage& o, int) { return static_cast<double>(o.bTakeCarryOver); }},
        {"bGiveCarryOver", [](cStage& o, int) { return static_cast<double>(o.bGiveCarryOver); }},
        {"f30", [](cStage& o, int) { return static_cast<double>(o.nPlaySetting30); }},
        {"f31", [](cStage& o, int) { return static_cast<double>(o.nClearSetting31); }},
        {"bStartBanner1", [](cStage& o, int) { return static_cast<double>(o.bStartBanner1); }},
        {"bStartBanner2", [](cStage& o, int) { return static_cast<double>(o.bStartBanner2); }},
        {"bClearBanner", [](cStage& o, int) { return static_cast<double>(o.bClearBanner); }},
        {"bGameOverBanner", [](cStage& o, int) { return static_cast<double>(o.bGameOverBanner); }},
        {"f36", [](cStage& o, int) { return static_cast<double>(o.anPlayerBox1[0]); }},
        {"f37", [](cStage& o, int) { return static_cast<double>(o.anPlayerBox1[1]); }},
        {"f38", [](cStage& o, int) { return static_cast<double>(o.anPlayerBox1[2]); }},
        {"f39", [](cStage& o, int) { return static_cast<double>(o.anPlayerBox1[3]); }},
        {"f40", [](cStage& o, int) { return static_cast<double>(o.anPlayerBox2A[0]); }},
        {"f41", [](cStage& o, int) { return static_cast<double>(o.anPlayerBox2A[1]); }},
        {"f42", [](cStage& o, int) { return static_cast<double>(o.anPlayerBox2B[0]); }},
        {"f43", [](cStage& o, int) { return static_cast<double>(o.anPlayerBox2B[1]); }},
        {"f44", [](cStage& o, int) { return static_cast<double>(o.anPlayerBox34[0]); }},
        {"f45", [](cStage& o, int) { return static_cast<double>(o.anPlayerBox34[1]); }},
        {"f46", [](cStage& o, int) { return static_cast<double>(o.anPlayerBox34[2]); }},
        {"f47", [](cStage& o, int) { return static_cast<double>(o.anPlayerBox34[3]); }},
        {"f48", [](cStage& o, int) { return static_cast<double>(o.anPlayerPlace1[0]); }},
        {"f49", [](cStage& o, int) { return static_cast<double>(o.anPlayerPlace1[1]); }},
        {"f50", [](cStage& o, int) { return static_cast<double>(o.anPlayerPlace2[0]); }},
        {"f51", [](cStage& o, int) { return static_cast<double>(o.anPlayerPlace2[1]); }},
        {"f52", [](cStage& o, int) { return static_cast<double>(o.anBoxDisplay[0]); }},
        {"f53", [](cStage& o, int) { return static_cast<double>(o.anBoxDisplay[1]); }},
        {"f54", [](cStage& o, int) { return static_cast<double>(o.anBoxDisplay[2]); }},
        {"f55", [](cStage& o, int) { return static_cast<double>(o.anBoxDisplay[3]); }},
        {"f56", [](cStage& o, int) { return static_cast<double>(o.anBoxColor[0]); }},
        {"f57", [](cStage& o, int) { return static_cast<double>(o.anBoxColor[1]); }},
        {"f58", [](cStage& o, int) { return static_cast<double>(o.anBoxColor[2]); }},
        {"f59", [](cStage& o, int) { return static_cast<double>(o.anBoxColor[3]); }},
        {"f60", [](cStage& o, int) { return static_cast<double>(o.anCharaBox1[0]); }},
        {"f61", [](cStage& o, int) { return static_cast<double>(o.anCharaBox1[1]); }},
        {"f62", [](cStage& o, int) { return static_cast<double>(o.anCharaBox1[2]); }},
        {"f63", [](cStage& o, int) { return static_cast<double>(o.anCharaBox1[3]); }},
        {"f64", [](cStage& o, int) { return static_cast<double>(o.anCharaBox2A[0]); }},
        {"f65", [](cStage& o, int) { return static_cast<double>(o.anCharaBox2A[1]); }},
        {"f66", [](cStage& o, int) { return static_cast<double>(o.anCharaBox2B[0]); }},
        {"f67", [](cStage& o, int) { return static_cast<double>(o.anCharaBox2B[1]); }},
        {"f68", [](cStage& o, int) { return static_cast<double>(o.anCharaBox3[0]); }},
        {"f69", [](cStage& o, int) { return static_cast<double>(o.anCharaBox3[1]); }},
        {"f70", [](cStage& o, int) { return static_cast<double>(o.anCharaPlace1[0]); }},
        {"f71", [](cStage& o, int) { return static_cast<double>(o.anCharaPlace1[1]); }},
        {"f72", [](cStage& o, int) { return static_cast<double>(o.anCharaPlace2[0]); }},
        {"f73", [](cStage& o, int) { return static_cast<double>(o.anCharaPlace2[1]); }},
        {"f74", [](cStage& o, int) { return static_cast<double>(o.anItemBox[0]); }},
        {"f75", [](cStage& o, int) { return static_cast<double>(o.anItemBox[1]); }},
        {"f76", [](cStage& o, int) { return static_cast<double>(o.anExtraBox[0]); }},
        {"f77", [](cStage& o, int) { return static_cast<double>(o.anExtraBox[1]); }},
        {"f78", [](cStage& o, int) { return static_cast<double>(o.anExtraBox[2]); }},
        {"f79", [](cStage& o, int) { return static_cast<double>(o.anExtraBox[3]); }},
        {"f80", [](cStage& o, int) { return static_cast<double>(o.anExtraBox[4]); }},
        {"f81", [](cStage& o, int) { return static_cast<double>(o.anExtraBox[5]); }},
        {"f82", [](cStage& o, int) { return static_cast<double>(o.anExtraBox[6]); }},
        {"f83", [](cStage& o, int) { return static_cast<double>(o.anExtraBox[7]); }},
        {"f84", [](cStage& o, int) { return static_cast<double>(o.nEditor84); }},
        {"nScrollExtraX", [](cStage& o, int) { return static_cast<double>(o.nScrollExtraX); }},
        {"nScrollExtraY", [](cStage& o, int) { return static_cast<double>(o.nScrollExtraY); }},
        {"nHitStep", [](cStage& o, int) { return static_cast<double>(o.nHitStep); }},
        {"dHitStep", [](cStage& o, int) { return static_cast<double>(o.dHitStep); }},
        {"dHitStepSq", [](cStage& o, int) { return static_cast<double>(o.dHitStepSq); }},
        {"dSpeedLimit", [](cStage& o, int) { return static_cast<double>(o.dSpeedLimit); }},
        {"dGravityStep", [](cStage& o, int) { return static_cast<double>(o.dGravityStep); }},
        {"dSpeedStep", [](cStage& o, int) { return static_cast<double>(o.dSpeedStep); }},
        {"nHitStep8", [](cStage& o, int) { return static_cast<double>(o.nHitStep8); }},
        {"f94", [](cStage& o, int) { return static_cast<double>(o.nPlaySetting94); }},
        {"f95", [](cStage& o, int) { return static_cast<double>(o.anInvincible[0]); }},
        {"f96", [](cStage& o, int) { return static_cast<double>(o.anInvincible[1]); }},
        {"f97", [](cStage& o, int) { return static_cast<double>(o.anInvincible[2]); }},
        {"f98", [](cStage& o, int) { return static_cast<double>(o.anInvincible[3]); }},
    },
    {RV_TXT(cStage, strText)},
};
// One scroll range: four switches and the four limits beside them. The same table serves each
// entry of the stage's Ranges array.
const Members<cStageSub> kRangeMembers{
    {RV_NUM(cStageSub, bLeft), RV_NUM(cStageSub, bRight), RV_NUM(cStageSub, bTop), RV_NUM(cStageSub, bBottom),
     RV_NUM(cStageSub, nLeft), RV_NUM(cStageSub, nRight), RV_NUM(cStageSub, nTop), RV_NUM(cStageSub, nBottom)},
    {},
};
// Whole-number, switch and fractional members stand together in the list of numbers; only the file
// name is a text.
const Members<cBgLayer> kLayerMembers{
    {RV_NUM(cBgLayer, bVisible), RV_NUM(cBgLayer, bFill), RV_NUM(cBgLayer, nFillColor), RV_NUM(cBgLayer, nPass),
     RV_NUM(cBgLayer, dScrollX), RV_NUM(cBgLayer, dScrollY), RV_NUM(cBgLayer, bAutoX), RV_NUM(cBgLayer, bAutoY),
     RV_NUM(cBgLayer, dOffsetX), RV_NUM(cBgLayer, dOffsetY)},
    {RV_TXT(cBgLayer, strFile)},
};
// A variable name has no numbers, so the first list is empty and the text goes into the second.
const Members<cStageVarName> kVarNameMembers{{}, {RV_TXT(cStageVarName, strName)}};

// The map's own values. Tiles, points and cells are lists of their own, checked separately in
// WorldMaps.
const Members<cWorldMap> kMapMembers{
    {RV_NUM(cWorldMap, nWidth), RV_NUM(cWorldMap, nHeight), RV_NUM(cWorldMap, nPitch), RV_NUM(cWorldMap, nPitch_Shift),
     RV_NUM(cWorldMap, nStartX), RV_NUM(cWorldMap, nStartY), RV_NUM(cWorldMap, nBackColor),
     RV_NUM(cWorldMap, bBackSwitch)},
    {RV_TXT(cWorldMap, strName), RV_TXT(cWorldMap, strBitmap)},
};
// Used only for files from 812 on, since older ones do not supply the tiles the map ends up with.
const Members<cMapTile> kTileMembers{
    {RV_NUM(cMapTile, nKind), RV_NUM(cMapTile, bWalkable), RV_NUM(cMapTile, nImage)},
    {RV_TXT(cMapTile, strName), RV_TXT(cMapTile, strNote)},
};
const Members<cMapPoint> kPointMembers{{RV_NUM(cMapPoint, nX), RV_NUM(cMapPoint, nY)}, {RV_TXT(cMapPoint, strName)}};
// Mixes both macros: where the description names a row only by its place, as with f02 or f11,
// RV_ROW joins that name to the member; the other rows carry the member's own name.
const Members<cMapStageLink> kLinkMembers{
    {RV_NUM(cMapStageLink, bSkip), RV_ROW(cMapStageLink, "f02", nIcon), RV_ROW(cMapStageLink, "f03", nStageNo),
     RV_ROW(cMapStageLink, "f04", bEnterByButton), RV_ROW(cMapStageLink, "f05", bRepeat),
     RV_ROW(cMapStageLink, "f06", nSetting6), RV_NUM(cMapStageLink, nNeedFlag), RV_NUM(cMapStageLink, nCondVar),
     RV_NUM(cMapStageLink, nCondValue), RV_NUM(cMapStageLink, nCondOp), RV_ROW(cMapStageLink, "f11", nNeedScore),
     RV_NUM(cMapStageLink, bKeyed), RV_NUM(cMapStageLink, nKey1), RV_NUM(cMapStageLink, nKey2)},
    {RV_TXT(cMapStageLink, strLabel), RV_TXT(cMapStageLink, strStageFile)},
};

// A frame has three numbers and no text, so the second list is empty.
const Members<cDbAnimeFrame> kFrameMembers{
    {RV_NUM(cDbAnimeFrame, nCell), RV_NUM(cDbAnimeFrame, nTime), RV_NUM(cDbAnimeFrame, bLockStart)}, {}};
// Serves animations in two places: those inside an animation set, and those of the separate
// animation list.
const Members<cDbAnime> kAnimeMembers{{RV_NUM(cDbAnime, sExtra1), RV_NUM(cDbAnime, bExtra2), RV_NUM(cDbAnime, sExtra3)},
                                      {RV_TXT(cDbAnime, strName)}};
const Members<cDbAnimeSet> kAnimeSetMembers{
    {RV_NUM(cDbAnimeSet, nCellOffset1), RV_NUM(cDbAnimeSet, nCellOffset2), RV_NUM(cDbAnimeSet, nCellOffset3)},
    {RV_TXT(cDbAnimeSet, strName)}};
const Members<cDbBmpCharaExc> kCharaImageMembers{
    {RV_NUM(cDbBmpCharaExc, nReserved), RV_NUM(cDbBmpCharaExc, bLargeCells), RV_NUM(cDbBmpCharaExc, nCellScale)},
    {RV_TXT(cDbBmpCharaExc, strName), RV_TXT(cDbBmpCharaExc, strFile)}};
// The ten rows v0 to v9 are the elements of one array. RV_ROW pastes its last argument after the
// object, so an element such as anValue[3] works there as well as a plain member.
const Members<cDbSwordPart> kSwordPartMembers{
    {RV_ROW(cDbSwordPart, "v0", anValue[0]), RV_ROW(cDbSwordPart, "v1", anValue[1]),
     RV_ROW(cDbSwordPart, "v2", anValue[2]), RV_ROW(cDbSwordPart, "v3", anValue[3]),
     RV_ROW(cDbSwordPart, "v4", anValue[4]), RV_ROW(cDbSwordPart, "v5", anValue[5]),
     RV_ROW(cDbSwordPart, "v6", anValue[6]), RV_ROW(cDbSwordPart, "v7", anValue[7]),
     RV_ROW(cDbSwordPart, "v8", anValue[8]), RV_ROW(cDbSwordPart, "v9", anValue[9])},
    {}};
const Members<cDbSwordType> kSwordMembers{
    {RV_NUM(cDbSwordType, nReserved)},
    {RV_TXT(cDbSwordType, strName), RV_TXT(cDbSwordType, strFile), RV_TXT(cDbSwordType, strFile2)}};
const Members<cDbEffect> kEffectMembers{
    {RV_NUM(cDbEffect, nReserved), RV_NUM(cDbEffect, nWidth), RV_NUM(cDbEffect, nHeight), RV_NUM(cDbEffect, bScalable)},
    {RV_TXT(cDbEffect, strName), RV_TXT(cDbEffect, strFile)}};
// The character and screen effect records have the same member names, so one template gives the
// table for both types.
template <class T>
const Members<T> kKindEffectMembers{{RV_NUM(T, nKind), RV_NUM(T, anParam)}, {RV_TXT(T, strName)}};
// Pictures and sounds share this table; music has a volume besides and therefore needs its own.
template <class T>
const Members<T> kMediaMembers{{RV_NUM(T, nReserved)}, {RV_TXT(T, strName), RV_TXT(T, strFile)}};
const Members<cDbBgm> kBgmMembers{{RV_NUM(cDbBgm, nReserved), RV_NUM(cDbBgm, nVolume)},
                                  {RV_TXT(cDbBgm, strName), RV_TXT(cDbBgm, strFile)}};

// The base supplies EveryVersion and the temporary directory. EveryVersion hands its callback the
// version, the record as read, the values put into the file (`w`) and those parsed from the record
// written again (`p`). The callback has to allow for members that the reader derives, replaces or
// drops at that version.
class RecordVersions : public rv::VersionTest {};

// Values inside the ranges the reader keeps.
TEST_F(RecordVersions, OptionFile) {
  // Values outside the reader's ranges would be changed on reading, and the comparison with what
  // was written would then fail for a reason that has nothing to do with versions.
  rv::Filling fill;
  fill.fixed = {{"nPalette", 5}, {"bTitleBgm", 0}, {"nSeVolume", 9}, {"nRankingMode", 3}};
  // The list in braces names versions to try besides those taken from the record's description.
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
  // The same filling serves the list, because the bare name "nKind" reaches the conditions inside
  // it.
  EveryVersion<cCondList>(rv::CondListRecord, fill, {}, [](int v, cCondList& l, auto& w, auto& p) {
    rv::ExpectRecord(rv::CondListRecord, l, kCondListMembers, "", v, w, p);
    // Only files from 766 on bring conditions into the list. The size is asserted first so that
    // the loop never indexes past the written ones; for older versions it has nothing to do.
    ASSERT_EQ(l.Conds.size(), v >= 766 ? 2u : 0u);
    for (std::size_t i = 0; i < l.Conds.size(); ++i)
      rv::ExpectRecord(rv::CondRecord, l.Conds[i], kCondMembers, rv::At("Conds", i), v, w, p);
  });
  EveryVersion<cEdKeyCond>(rv::KeyCondRecord, fill, {}, [](int v, cEdKeyCond& k, auto& w, auto& p) {
    rv::ExpectRecord(rv::KeyCondRecord, k, kKeyMembers, "", v, w, p);
    // Key states are plain numbers rather than records, so they have no member table: the length
    // is checked, then the second one is compared directly with the number written under its path.
    ASSERT_EQ(k.KeyStates.size(), 2u);
    EXPECT_EQ(k.KeyStates[1], w.numbers.at("KeyStates[1]"));
  });
}

TEST_F(RecordVersions, Flows) {
  // Starts from the command filling because the flow under test contains a command. The bare
  // "nKind" is then turned over to the conditions, which need kind 1, and the command gets its
  // kind 2 back through its full path.
  rv::Filling fill = CommandFilling();
  fill.fixed["nKind"] = 1;  // of the conditions
  fill.fixed["Cmds[0].nKind"] = 2;
  // Replaces all the lengths taken over from CommandFilling. The flow now has one command, and
  // that command has no flows, which ends the nesting one level down.
  fill.lengths = {{"Cmds", 1}, {"Cmds[0].Flows", 0}, {"Params", 0}};
  EveryVersion<cEdFlow>(rv::FlowRecord, fill, {}, [](int v, cEdFlow& f, auto& w, auto& p) {
    // The memo is skipped in the general comparison and checked on its own in the next line, since
    // it must come out empty whatever the file held.
    rv::ExpectRecord(rv::FlowRecord, f, kFlowMembers, "", v, w, p, {"strMemo"});
    EXPECT_EQ(f.strMemo, "") << "the memo is never kept";
    ASSERT_EQ(f.Cmds.size(), 1u);
    rv::ExpectRecord(rv::CmdRecord, f.Cmds[0], kCmdMembers, "Cmds[0]", v, w, p);
    // A flow has two conditions and two key conditions; both pairs are compared in full at every
    // version.
    for (std::size_t i = 0; i < 2; ++i) {
      rv::ExpectRecord(rv::CondRecord, f.Conds[i], kCondMembers, rv::At("Conds", i), v, w, p);
      rv::ExpectRecord(rv::KeyCondRecord, f.KeyConds[i], kKeyMembers, rv::At("KeyConds", i), v, w, p);
    }
  });
}

// A block with a picture (one without has no hit) from the item sheet (the shot sheet's cells
// move in files before 219) that gives the common palette's second item.
TEST_F(RecordVersions, Blocks) {
  // Parent source 0 leaves the block without a parent, so its values stay its own instead of being
  // inherited. The item reference must point at an entry that exists, or the reader would not keep
  // it.
  rv::Filling fill;
  fill.start = 30;
  fill.fixed = {{"nKind", 1},      {"nParentSrc", 0}, {"nParentIdx", 0},
                {"nImageKind", 2}, {"nItemSrc", 1},   {"nItemIdx", 1}};
  // 218 and 219 stand on either side of the step that moves picture cells. With the item sheet
  // chosen, the image number has to come through unchanged in both.
  EveryVersion<cEdBlock>(rv::BlockRecord, fill, {218, 219}, [](int v, cEdBlock& b, auto& w, auto& p) {
    rv::ExpectRecord(rv::BlockRecord, b, kBlockMembers, "", v, w, p);
    // The second condition is the one compared, which also shows that the first was read to its
    // proper length.
    rv::ExpectRecord(rv::CondRecord, b.Conds[1], kCondMembers, "Conds[1]", v, w, p);
  });
}

TEST_F(RecordVersions, MovementParts) {
  // No fixed values are needed: the ordinary filling already lies within what the movement reader
  // keeps, so each stored number must come back as written.
  EveryVersion<cEdMove>(rv::MoveRecord, {}, {}, [](int v, cEdMove& m, auto& w, auto& p) {
    rv::ExpectRecord(rv::MoveRecord, m, kMoveMembers, "", v, w, p);
  });
}

// Guidance kind 5 homes: files before 212 get the homing flag from it. The effect number stays
// inside the (empty) effect database.
TEST_F(RecordVersions, ShotParts) {
  // Guidance kind 5 is set through m28 because this table goes by row names; effect number 25 is
  // set through m52.
  rv::Filling fill;
  fill.start = 30;
  fill.fixed = {{"m28", 5}, {"m52", 25}};
  // 211 and 212 are the last version without a stored homing flag and the first one with it.
  EveryVersion<cEdShot>(rv::ShotRecord, fill, {211, 212}, [](int v, cEdShot& s, auto& w, auto& p) {
    rv::ExpectRecord(rv::ShotRecord, s, kShotMembers, "", v, w, p,
                     v < 212 ? std::set<std::string>{"m31"} : std::set<std::string>{});
    // Makes up for the row skipped above: without a stored flag, guidance kind 5 must give 1.
    if (v < 212) {
      EXPECT_EQ(s.bHoming, 1);
    }
    // Before 636 by46 repeats by45, so the expected value is taken from the record just read; from
    // 636 on it has a place in the file and must equal what was written there. At 635 the two
    // members agree, while at 636 each has its own number.
    EXPECT_EQ(s.by46, v < 636 ? s.by45 : w.numbers.at("m46"));
    // The same pattern with its own boundary: by57 repeats by56 up to 196 and is stored from 197
    // on.
    EXPECT_EQ(s.by57, v < 197 ? s.by56 : w.numbers.at("m57"));
  });
}

TEST_F(RecordVersions, Commands) {
  // The bare "nKind" is 2 for the command, so the two conditions of its condition list are set to
  // kind 1 by their full paths. Files before 764 have no such list, and there the two entries play
  // no part.
  rv::Filling fill = CommandFilling();
  fill.fixed["Cond.Conds[0].nKind"] = 1;
  fill.fixed["Cond.Conds[1].nKind"] = 1;
  // The command is the root of the file here, hence the empty path; its parts are found under
  // "Move", "Shot", "Cond" and "Flows[0]".
  EveryVersion<cEdCmd>(rv::CmdRecord, fill, {},
                       [](int v, cEdCmd& c, auto& w, auto& p) { ExpectCommand(c, "", v, w, p); });
}

// An item drawn from a picture (graphic mode 3 moves its cell in files before 219) with one
// command.
TEST_F(RecordVersions, Items) {
  rv::Filling fill = CommandFilling();
  fill.fixed.insert({{"nParentSrc", 0}, {"nParentIdx", 0}, {"nGraphicMode", 2}, {"nKind", 1}});
  // Given by path so that the command keeps kind 2, the kind CommandFilling is built around,
  // whatever the bare name stands for elsewhere in the item.
  fill.fixed["Cmds[0].nKind"] = 2;
  fill.fixed["Cmds[0].bItem"] = 0;
  // The bare "Cmds" now gives the item one command, and it would reach the commands of the nested
  // flow as well. The full path "Cmds[0].Flows[0].Cmds" two lines below sets that inner list to 0,
  // and so ends the nesting: item, command, flow, nothing.
  fill.lengths["Cmds"] = 1;
  fill.lengths["Cmds[0].Flows"] = 1;
  fill.lengths["Cmds[0].Flows[0].Cmds"] = 0;
  // 218 and 219 lie on either side of the cell move. Graphic mode 2 is not touched by it, so the
  // graphic number must be the written one in both.
  EveryVersion<cEdItem>(rv::ItemRecord, fill, {218, 219}, [](int v, cEdItem& item, auto& w, auto& p) {
    rv::ExpectRecord(rv::ItemRecord, item, kItemMembers, "", v, w, p);
    // Asserted before the command is indexed. Only the command's own values are compared here; its
    // movement, shot and flow parts are covered by the Commands test.
    ASSERT_EQ(item.Cmds.size(), 1u);
    rv::ExpectRecord(rv::CmdRecord, item.Cmds[0], kCmdMembers, "Cmds[0]", v, w, p);
  });
}

// A stage with one placed object of each kind and an empty palette (which the reader fills with
// two default definitions, so the block's item can be the stage palette's second), inside the
// ranges the reader keeps. The collision values are derived
// from the level whatever the file holds.
TEST_F(RecordVersions, Stages) {
  rv::Filling fill;
  // Most entries are bare names and so reach the stage and the objects placed on it alike; the
  // block's image kind is given by path because it differs from the bare "nImageKind". Item source
  // 2 with index 1 means the second entry of the stage's own palette. The scroll limits lie inside
  // the 100 by 90 stage, with each minimum below its maximum.
  fill.fixed = {{"nWidth", 100},
                {"nHeight", 90},
                {"nScrollMinX", 3},
                {"nScrollMaxX", 50},
                {"nScrollMinY", 2},
                {"nScrollMaxY", 40},
                {"nHitLevel", 10},
                {"nBgm", 7},
                {"nKind", 1},
                {"nTrigger", 0},
                {"vecPlacedBlock[0].nImageKind", 1},
                {"nParentSrc", 0},
                {"nParentIdx", 0},
                {"nImageKind", 2},
                {"nItemSrc", 2},
                {"nItemIdx", 1},
                {"nAnimeSet", 21},
                {"nCharaEffect", 22},
                {"nDieEffect", 23},
                {"nEffect", 24},
                {"nScale", 3},
                {"nOpt17", -1},
                {"nGraphicMode", 2},
                {"nSound", 28}};
  // Palettes are empty and each kind of placed object appears once. "Cmds" at 0 keeps flows free
  // of commands, which stops the nesting. Lists not named here, such as the background layers, get
  // two elements.
  fill.lengths = {{"vecPaletteBlock", 0},
                  {"vecPaletteChara", 0},
                  {"vecPaletteItem", 0},
                  {"vecPlacedBlock", 1},
                  {"vecPlacedChara", 1},
                  {"vecPlacedItem", 1},
                  {"Cmds", 0}};
  // These members are worked out from the hit level after reading, so the numbers the file holds
  // for them are not expected back.
  const std::set<std::string> derived = {"nHitStep",     "dHitStep",   "dHitStepSq", "dSpeedLimit",
                                         "dGravityStep", "dSpeedStep", "nHitStep8"};
  // For files before 155 the second box of two pairs is skipped as well. f42 and f43 are
  // anPlayerBox2B, f66 and f67 are anCharaBox2B.
  std::set<std::string> derivedOrCopied = derived;
  derivedOrCopied.insert({"f42", "f43", "f66", "f67"});
  // Stages are read into the loaded stage, whose palette the references are checked against.
  EveryVersion<cStage>(rv::StageFile, fill, {}, [&](int v, cStage&, auto& w, auto& p) {
    // The record passed to the callback is left unnamed and unused: what was read is in the global
    // LoadedStage. References into the stage's palette, like the block's item, can only be
    // resolved there.
    cStage& st = LoadedStage;
    rv::ExpectRecord(rv::StageFile, st, kStageMembers, "", v, w, p, v < 155 ? derivedOrCopied : derived);
    // One derived value pinned to a number: hit level 10 gives a step of 10, although the file
    // holds something else in that row.
    EXPECT_EQ(st.nHitStep, 10);
    if (v < 155) {
      // Files before 155 copy box A of the second pairs into box B.
      for (int i = 0; i < 2; ++i) {
        // The expected values come from the record itself: the first box was already compared with
        // the file above, so equality with it is enough to prove the copy.
        EXPECT_EQ(st.anPlayerBox2B[i], st.anPlayerBox2A[i]);
        EXPECT_EQ(st.anCharaBox2B[i], st.anCharaBox2A[i]);
      }
    }
    // Switches that files before 125 lack keep the new stage's (1 in ranges 3 and 4).
    cStage fresh;
    // Uses ExpectRecordFrom because ranges do not all start out alike: a switch the version lacks
    // is expected to equal the same range of a new stage, not one common default. The path is
    // "Range0", "Range1" and so on, without brackets.
    for (int i = 0; i < kStageRanges; ++i)
      rv::ExpectRecordFrom(rv::StageSubRecord, st.Ranges[i], fresh.Ranges[i], kRangeMembers,
                           "Range" + std::to_string(i), v, w, p);
    // Each list must have exactly its one object before element 0 is touched.
    ASSERT_EQ(st.vecPlacedBlock.size(), 1u);
    ASSERT_EQ(st.vecPlacedChara.size(), 1u);
    ASSERT_EQ(st.vecPlacedItem.size(), 1u);
    // The file's palette is empty, so both entries are the definitions the reader adds.
    EXPECT_EQ(st.vecPaletteChara.size(), 2u);
    // The placed objects use the same descriptions and member tables as records read on their own,
    // only under the path of their list in the stage.
    rv::ExpectRecord(rv::BlockRecord, st.vecPlacedBlock[0], kBlockMembers, "vecPlacedBlock[0]", v, w, p);
    rv::ExpectRecord(rv::CharaRecord, st.vecPlacedChara[0], kCharaMembers, "vecPlacedChara[0]", v, w, p);
    rv::ExpectRecord(rv::ItemRecord, st.vecPlacedItem[0], kItemMembers, "vecPlacedItem[0]", v, w, p);
    // Two layers is the length a list gets when the filling does not name it.
    ASSERT_EQ(st.vecBgLayer.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
      rv::ExpectRecord(rv::BgLayerRecord, st.vecBgLayer[i], kLayerMembers, rv::At("vecBgLayer", i), v, w, p);
    // Files before 754 always give a full set of 1000 names; later ones give as many as they
    // count, here two. Index 1 exists in either case, so the second name can be compared at every
    // version.
    ASSERT_EQ(st.vecVarName.size(), v < 754 ? 1000u : 2u);
    rv::ExpectRecord(rv::StageVarNameRecord, st.vecVarName[1], kVarNameMembers, "vecVarName[1]", v, w, p);
  });
}

// A 20 x 15 map (pitch 32) whose start and points lie on it. Files before 812 get ten fixed tile
// kinds in place of their own.
TEST_F(RecordVersions, WorldMaps) {
  // The pitch and its shift have to agree: 1 << 5 = 32, the power of two that holds a row of 20
  // cells. The start (3, 4) and the points at (7, 8) lie inside 20 by 15.
  rv::Filling fill;
  fill.fixed = {{"nWidth", 20}, {"nHeight", 15}, {"nPitch", 32}, {"nPitch_Shift", 5}, {"nStartX", 3},
                {"nStartY", 4}, {"nX", 7},       {"nY", 8},      {"vecCell", 1}};
  // Cells are stored by pitch, not by width: 15 rows of 32 make 480 cells, not the 300 that 20 by
  // 15 would give. The size check below expects the same 480 at every version.
  fill.lengths = {{"vecCell", 15 * 32}};
  // 811 and 812 are the last version with the fixed tiles and the first that keeps the file's own.
  EveryVersion<cWorldMap>(rv::WorldMapFile, fill, {811, 812}, [](int v, cWorldMap& map, auto& w, auto& p) {
    rv::ExpectRecord(rv::WorldMapFile, map, kMapMembers, "", v, w, p);
    ASSERT_EQ(map.vecTile.size(), v < 812 ? 10u : 2u);
    // Below 812 the tiles in the map are not those of the file, so there is nothing written to
    // compare them with and only their number is checked.
    if (v >= 812) {
      for (std::size_t i = 0; i < 2; ++i)
        rv::ExpectRecord(rv::MapTileRecord, map.vecTile[i], kTileMembers, rv::At("vecTile", i), v, w, p);
    }
    EXPECT_EQ(map.vecCell.size(), 15u * 32u);
    // Both point lists have the same layout. The name picks the member and also starts the path
    // under which its values were written, so the two cannot drift apart.
    for (const char* list : {"vecPoint", "vecPointSet"}) {
      std::vector<cMapPoint>& points = std::string(list) == "vecPoint" ? map.vecPoint : map.vecPointSet;
      ASSERT_EQ(points.size(), 2u);
      for (std::size_t i = 0; i < 2; ++i) {
        // Kept because the links below the point build on it, giving paths such as
        // "vecPoint[0].vecLink[1]".
        const std::string at = rv::At(list, i);
        rv::ExpectRecord(rv::MapPointRecord, points[i], kPointMembers, at, v, w, p);
        // Asserted for each point before its two links are indexed.
        ASSERT_EQ(points[i].vecLink.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k)
          rv::ExpectRecord(rv::MapStageLinkRecord, points[i].vecLink[k], kLinkMembers, rv::At(at + ".vecLink", k), v, w,
                           p);
      }
    }
  });
}

// The entries of one database list written again as the file that holds them.
template <class T>
rv::Values Rewritten(const rv::Record& file, std::vector<T>& entries) {
  // Stands in for the writing step of EveryVersion, which handles one record, while a database
  // file is a list of them. The count goes first and then the entries, as the file's description
  // expects. The bytes are copied out before the file is closed, and the result holds the values
  // found in them, keyed by path.
  cDataFile* f = CreateDataMemory();
  f->WriteInt32(static_cast<std::int32_t>(entries.size()));
  for (T& e : entries) e.Write(f);
  const std::string bytes = f->Written();
  CloseDataFile(f);
  return rv::ParseWritten(file, bytes);
}

// The ten database files of each version, loaded as start-up loads them. Kind 1 of the character
// and screen effects is not changed by any upgrade; `nReserved` is cleared in files before 153.
TEST_F(RecordVersions, DatabaseFiles) {
  // All ten are needed together, since they are loaded in one go. Their addresses also serve as
  // keys for the values written to each.
  const rv::Record* files[] = {&rv::AnimeSetFile, &rv::AnimeFile,       &rv::BmpCharaExcFile, &rv::SwordTypeFile,
                               &rv::EffectFile,   &rv::CharaEffectFile, &rv::ScrEffectFile,   &rv::PictureFile,
                               &rv::SoundFile,    &rv::BgmFile};
  std::set<int> versions;
  // Each file has its own versions of interest. The union is taken because all ten are written at
  // the same version, and the set drops those that several files name.
  for (const rv::Record* r : files)
    for (int v : rv::VersionsToTry(*r)) versions.insert(v);
  // Adds both sides of 128 and of 511 for the whole group; at 128 the rule for the length of
  // animation sets changes.
  versions.insert({127, 128, 510, 511});
  rv::Filling fill;
  // A bare name, so it applies to the entries of both effect files.
  fill.fixed = {{"nKind", 1}};
  for (int v : versions) {
    SCOPED_TRACE("version " + std::to_string(v));
    // The database is one global object. Clearing it makes sure that the lists checked in this
    // round come from this version's files and not from the round before.
    Database.Reset();
    // FileAt fills the entry for each file while making its bytes, so it has to run before the
    // comparisons below look up the expected values.
    std::map<const rv::Record*, rv::Values> written;
    for (const rv::Record* r : files)
      dir.Write(std::string("data/database/") + r->name, rv::FileAt(*r, v, fill, written[r]));
    // Returns 1 when every file was taken and 0 when one was refused. The lists are indexed from
    // here on, so a failed load ends the test.
    ASSERT_EQ(Database.LoadDatabase(), 1);
    // Before 153 the reader sets nReserved to 0, so the written number is not expected back;
    // `each` checks for the 0 instead.
    const std::set<std::string> reserved = v < 153 ? std::set<std::string>{"nReserved"} : std::set<std::string>{};
    // Checks one whole list: its length, its entries written again, and each member. `skip` is
    // taken by value, so adding the reserved names does not touch the caller's set. The parsed
    // values are returned because records nested in the entries are compared afterwards by the
    // caller.
    auto each = [&](const rv::Record& file, const rv::Record& entry, auto& list, const auto& members,
                    std::set<std::string> skip = {}) -> rv::Values {
      skip.insert(reserved.begin(), reserved.end());
      SCOPED_TRACE(file.name);
      EXPECT_EQ(list.size(), 2u);
      // An ASSERT returns without a value and cannot be used in a lambda that returns one. The
      // length is therefore tested a second time, and an empty result keeps the loop from indexing
      // a short list.
      if (list.size() != 2u) return {};
      const rv::Values parsed = Rewritten(file, list);
      for (std::size_t i = 0; i < 2; ++i) {
        rv::ExpectRecord(entry, list[i], members, rv::At("entries", i), v, written[&file], parsed, skip);
        if (v < 153) {
          // Decided for each entry type at compile time: a list whose entries have no nReserved
          // leaves the check out instead of failing to build.
          if constexpr (requires { list[i].nReserved; }) {
            EXPECT_EQ(list[i].nReserved, 0);
          }
        }
      }
      return parsed;
    };
    // The result is kept for the animations inside the sets, whose rewritten values are part of
    // the same file.
    const rv::Values sets = each(rv::AnimeSetFile, rv::AnimeSetRecord, Database.m_AnimeSet, kAnimeSetMembers);
    for (std::size_t i = 0; i < 2; ++i) {
      // Sets before 119 and 128 are made exactly four animations long.
      ASSERT_EQ(Database.m_AnimeSet[i].Animes.size(), v < 128 ? 4u : 2u);
      // Only the first two animations are compared, even when a set was made four long, because
      // the file was filled with two.
      for (std::size_t a = 0; a < 2; ++a) {
        const std::string at = rv::At(rv::At("entries", i) + ".Animes", a);
        // Uses the values of the set file, not those of the separate animation file, with paths
        // such as "entries[0].Animes[1]".
        rv::ExpectRecord(rv::AnimeRecord, Database.m_AnimeSet[i].Animes[a], kAnimeMembers, at, v,
                         written[&rv::AnimeSetFile], sets);
      }
    }
    const rv::Values animes = each(rv::AnimeFile, rv::AnimeRecord, Database.m_Anime, kAnimeMembers);
    // One frame stands for all: the second frame of the second animation is reached correctly only
    // if the entry and the frame before it were read to their proper length.
    rv::ExpectRecord(rv::AnimeFrameRecord, Database.m_Anime[1].Frames[1], kFrameMembers, "entries[1].Frames[1]", v,
                     written[&rv::AnimeFile], animes);
    each(rv::BmpCharaExcFile, rv::BmpCharaExcRecord, Database.m_BmpCharaExc, kCharaImageMembers);
    const rv::Values swords = each(rv::SwordTypeFile, rv::SwordTypeRecord, Database.m_SwordType, kSwordMembers);
    // Sword parts are nested like frames; one of them is compared, with the sword file's own
    // written and parsed values.
    rv::ExpectRecord(rv::SwordPartRecord, Database.m_SwordType[0].Parts[1], kSwordPartMembers, "entries[0].Parts[1]", v,
                     written[&rv::SwordTypeFile], swords);
    const rv::Values effects = each(rv::EffectFile, rv::EffectRecord, Database.m_Effect, kEffectMembers);
    // An effect's frames are pairs of numbers, so the shared pair description and its member table
    // are used for them.
    rv::ExpectRecord(rv::IntPairRecord, Database.m_Effect[1].Frames[0], kPairMembers, "entries[1].Frames[0]", v,
                     written[&rv::EffectFile], effects);
    // Entry 0 of both effect lists has no kind after loading, whatever the file says.
    each(rv::CharaEffectFile, rv::KindEffectRecord, Database.m_CharaEffect, kKindEffectMembers<cDbCharaEffect>,
         {"entries[0].nKind"});
    // The first entry's kind is skipped because loading sets it to 0 although the file says 1. The
    // second entry keeps its 1 and is compared as usual.
    each(rv::ScrEffectFile, rv::KindEffectRecord, Database.m_ScrEffect, kKindEffectMembers<cDbScrEffect>,
         {"entries[0].nKind"});
    // Pins down what was skipped above: the file held 1, and loading must have turned it into 0 in
    // both lists.
    EXPECT_EQ(Database.m_CharaEffect[0].nKind, 0);
    EXPECT_EQ(Database.m_ScrEffect[0].nKind, 0);
    each(rv::PictureFile, rv::PictureRecord, Database.m_Picture, kMediaMembers<cDbPicture>);
    each(rv::SoundFile, rv::SoundRecord, Database.m_Sound, kMediaMembers<cDbSound>);
    each(rv::BgmFile, rv::BgmRecord, Database.m_Bgm, kBgmMembers);
  }
  // Empties the global database, so the last version's entries do not reach the tests that run
  // afterwards.
  Database.Reset();
}

}  // namespace
