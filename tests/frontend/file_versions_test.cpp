// System.dat, the save record and the replay body of every version, written from the hand-made
// descriptions of their tables, read by the real readers and written again.
#include <gtest/gtest.h>

#include <set>

#include "records/chara.h"
#include "records/condition.h"
#include "records/database.h"
#include "records/flow.h"
#include "records/key_condition.h"
#include "records/palette_context.h"
#include "records/replay_record.h"
#include "records/save_chara.h"
#include "records/save_data.h"
#include "records/small_records.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "support/record_checks.h"
#include "support/record_members.h"
#include "support/record_tables.h"
#include "support/version_test.h"

namespace {

using rv::Members;

// The first list holds the numeric members and the second the texts, each paired with the name
// under which its value is looked up in the written and parsed files. The lists inside the system
// data, such as HudEntries and TitleMenu, are not here: the test compares their entries one by one
// with the smaller tables below.
const Members<cSystemData> kSystemMembers{
    {
        RV_NUM(cSystemData, bExtraLife),
        RV_NUM(cSystemData, nExtraLifeStep),
        RV_NUM(cSystemData, bPauseDrawLayers),
        RV_NUM(cSystemData, bFontFixedPitch),
        RV_NUM(cSystemData, nFontNo),
        RV_NUM(cSystemData, nFontSwitch2),
        RV_NUM(cSystemData, bCompat113),
        RV_NUM(cSystemData, bReplay),
        RV_NUM(cSystemData, bPictureTitle),
        RV_NUM(cSystemData, bCarryLives),
        RV_NUM(cSystemData, bMissMenu),
        RV_NUM(cSystemData, bMapShowLives),
        RV_NUM(cSystemData, nChallengeStages),
        RV_NUM(cSystemData, bChallengeAllOpen),
        RV_NUM(cSystemData, bMapShowBest),
        RV_NUM(cSystemData, bStoryShowTotal),
        RV_NUM(cSystemData, bRestoreVarsStory),
        RV_NUM(cSystemData, bRetryAfterClearStory),
        RV_NUM(cSystemData, bChallengeShowBest),
        RV_NUM(cSystemData, bChallengeShowTotal),
        RV_NUM(cSystemData, bRestoreVarsChallenge),
        RV_NUM(cSystemData, bRetryAfterClearChallenge),
        RV_NUM(cSystemData, bRestoreVarsFree),
        RV_NUM(cSystemData, bRestoreVarsDirect),
        RV_NUM(cSystemData, bTransparentRgb),
        RV_NUM(cSystemData, byTransR),
        RV_NUM(cSystemData, byTransG),
        RV_NUM(cSystemData, byTransB),
        RV_NUM(cSystemData, bCompat214),
        RV_NUM(cSystemData, bScaleByHitBox),
        RV_NUM(cSystemData, bCompat272),
        RV_NUM(cSystemData, bCompat287),
        RV_NUM(cSystemData, nColourCycleStep),
        RV_NUM(cSystemData, bPaletteCycle),
        RV_NUM(cSystemData, bMapAfterClearStory),
        RV_NUM(cSystemData, bFlowNoGate),
        RV_NUM(cSystemData, bCompat555),
        RV_NUM(cSystemData, bCompat637),
        RV_NUM(cSystemData, bCompat669),
        RV_NUM(cSystemData, bCompat677),
        RV_NUM(cSystemData, bCompat695),
        RV_NUM(cSystemData, bCompat696),
        RV_NUM(cSystemData, bCompat697),
        RV_NUM(cSystemData, bCompat721),
        RV_NUM(cSystemData, bCompat728),
        RV_NUM(cSystemData, bCompat733),
        RV_NUM(cSystemData, bFlowGateEarly),
        RV_NUM(cSystemData, bCompat749),
        RV_NUM(cSystemData, bCodeLegacyReduce),
        RV_NUM(cSystemData, bCompat763a),
        RV_NUM(cSystemData, bCompat763b),
        RV_NUM(cSystemData, bCompat768),
        RV_NUM(cSystemData, bCompat773),
        RV_NUM(cSystemData, bKeepPushAtCeiling),
        RV_NUM(cSystemData, bCompat782),
        RV_NUM(cSystemData, bCompat783),
        RV_NUM(cSystemData, bCompat793),
        RV_NUM(cSystemData, bCompat805),
        RV_NUM(cSystemData, bCompat808),
        RV_NUM(cSystemData, bCompat818a),
        RV_NUM(cSystemData, bCompat818b),
        RV_NUM(cSystemData, bInfiniteLifeReadsZero),
        RV_NUM(cSystemData, nD3DDepth),
        RV_NUM(cSystemData, nDDDepth),
    },
    {RV_TXT(cSystemData, strTitle)},
};
const Members<cHudEntry> kHudMembers{
    {RV_NUM(cHudEntry, bShow), RV_NUM(cHudEntry, bIcon), RV_NUM(cHudEntry, nDigits), RV_NUM(cHudEntry, bGaugeNumber),
     RV_NUM(cHudEntry, nWarnLevel), RV_NUM(cHudEntry, bWarnPercent)},
    {RV_TXT(cHudEntry, strLabel)},
};
// The empty second list means that this record has no text to compare.
const Members<cModeEntry> kModeMembers{{RV_NUM(cModeEntry, bRanking)}, {}};
const Members<cIniSetting> kIniMembers{
    {RV_NUM(cIniSetting, bIsString), RV_NUM(cIniSetting, nValue)},
    {RV_TXT(cIniSetting, strName), RV_TXT(cIniSetting, strValue)},
};
const Members<cCmdEntry> kCmdEntryMembers{{RV_NUM(cCmdEntry, bEnabled)}, {RV_TXT(cCmdEntry, strText)}};

// The save time is one name with several numbers, so its getter is written out: it steps i fields
// on from wYear. That works only while the fields of stSaveTime have the same type and lie one
// after another from wYear on. The protagonists, best list and challenge list are compared
// separately, entry by entry.
const Members<cSaveData> kSaveMembers{
    {
        RV_NUM(cSaveData, bCarryStored),
        RV_NUM(cSaveData, nMapX),
        RV_NUM(cSaveData, nMapY),
        RV_NUM(cSaveData, lpPlayLink),
        RV_NUM(cSaveData, nWorldClears),
        RV_NUM(cSaveData, bLinkKeyed),
        RV_NUM(cSaveData, nLinkKey1),
        RV_NUM(cSaveData, nLinkKey2),
        RV_NUM(cSaveData, nStageNo),
        RV_NUM(cSaveData, nSeriesNo),
        RV_NUM(cSaveData, nStartLives),
        RV_NUM(cSaveData, nLives),
        RV_NUM(cSaveData, nScore),
        RV_NUM(cSaveData, nRankValue0),
        RV_NUM(cSaveData, nTotalScore),
        RV_NUM(cSaveData, nRankValue1),
        RV_NUM(cSaveData, nRankValue2),
        RV_NUM(cSaveData, nRankValue3),
        RV_NUM(cSaveData, nRankValue4),
        RV_NUM(cSaveData, bSeries),
        RV_NUM(cSaveData, nBgmNo),
        RV_NUM(cSaveData, nBgmOption),
        RV_NUM(cSaveData, nMapFacing),
        RV_NUM(cSaveData, bMapReturn),
        RV_NUM(cSaveData, nMapBackX),
        RV_NUM(cSaveData, nMapBackY),
        RV_NUM(cSaveData, nChallengeOpen),
        RV_NUM(cSaveData, nSlot),
        RV_NUM(cSaveData, bAutoSave),
        RV_NUM(cSaveData, bRankShown),
        RV_NUM(cSaveData, nRankKind),
        RV_NUM(cSaveData, bStartPosSet),
        RV_NUM(cSaveData, nStartPosX),
        RV_NUM(cSaveData, nStartPosY),
        RV_NUM(cSaveData, nStartDir),
        {"stSaveTime", [](cSaveData& o, int i) { return static_cast<double>((&o.stSaveTime.wYear)[i]); }},
    },
    {RV_TXT(cSaveData, strStageFile), RV_TXT(cSaveData, strRankBase), RV_TXT(cSaveData, strRankName)},
};
const Members<cSaveChara> kSaveCharaMembers{
    {RV_NUM(cSaveChara, nValue1), RV_NUM(cSaveChara, nValue2), RV_NUM(cSaveChara, nValue3), RV_NUM(cSaveChara, nValue4),
     RV_NUM(cSaveChara, nValue5)},
    {},
};
const Members<cSaveNamedEntry> kNamedMembers{
    {RV_NUM(cSaveNamedEntry, nValue1), RV_NUM(cSaveNamedEntry, nValue2), RV_NUM(cSaveNamedEntry, nValue3),
     RV_NUM(cSaveNamedEntry, nValue4)},
    {RV_TXT(cSaveNamedEntry, strKey), RV_TXT(cSaveNamedEntry, strKey2)},
};
// Only the seed is a plain number of the replay. The value and run lists are compared element by
// element in the tests.
const Members<cReplay> kReplayMembers{{RV_NUM(cReplay, nSeed)}, {}};


// The system data is the program's: a test that loads its own gives the old one back.
class FileVersions : public rv::VersionTest {
 protected:
  // The copy is made when the fixture object is constructed, before SetUp and the test body, and
  // googletest builds a new fixture for each test.
  cSystemData savedSystem = SystemData;
  void TearDown() override {
    // TearDown also runs after a failed ASSERT, so the system data comes back even when a test
    // stops halfway.
    SystemData = savedSystem;
    rv::VersionTest::TearDown();
  }
};

// Lists whose entries the upgrade steps of older versions move are compared from the version on
// that no longer moves them.
TEST_F(FileVersions, SystemDataOfEveryVersion) {
  // The lambda runs for each version tried, with the object as loaded, the values put into the
  // input file (written) and the values found in the file saved from that object (parsed).
  // Comparing with both catches an error in the reader as well as one in the writer.
  EveryVersion<cSystemData>(rv::SystemDataFile, {}, {}, [](int v, cSystemData& sd, auto& written, auto& parsed) {
    rv::ExpectRecord(rv::SystemDataFile, sd, kSystemMembers, "", v, written, parsed);
    for (std::size_t i = 0; i < 2; ++i) {
      // Files before 587 give display items 2 and 3 their warning level; 0 and 1 keep theirs.
      rv::ExpectRecord(rv::HudEntryRecord, sd.HudEntries[i], kHudMembers, rv::At("HudEntries", i), v, written, parsed);
      // A file of version 185 skips this comparison and one of version 186 makes it; the limits
      // 169 and 286 below work in the same way for their lists.
      if (v >= 186)
        rv::ExpectRecord(rv::ModeEntryRecord, sd.ModeEntries[i], kModeMembers, rv::At("ModeEntries", i), v, written,
                         parsed);
      rv::ExpectRecord(rv::CmdEntryRecord, sd.TitleMenu[i], kCmdEntryMembers, rv::At("TitleMenu", i), v, written,
                       parsed);
      if (v >= 169)
        rv::ExpectRecord(rv::CmdEntryRecord, sd.StoryMenu[i], kCmdEntryMembers, rv::At("StoryMenu", i), v, written,
                         parsed);
      rv::ExpectRecord(rv::CmdEntryRecord, sd.OptionMenu[i], kCmdEntryMembers, rv::At("OptionMenu", i), v, written,
                       parsed);
      if (v >= 286)
        rv::ExpectRecord(rv::IniSettingRecord, sd.IniSettings[i], kIniMembers, rv::At("IniSettings", i), v, written,
                         parsed);
    }
  });
}

TEST_F(FileVersions, SystemDataOf184KeepsItsExtraLifeStepAndChallengeStages) {
  rv::Filling fill;
  // Chosen values make the outcome exact: 250 and 12 must come back unchanged, so an upgrade step
  // that replaced either with a default would show up here.
  fill.fixed = {{"nExtraLifeStep", 250}, {"nChallengeStages", 12}};
  rv::Values written;
  dir.Write("System.dat", rv::FileAt(rv::SystemDataFile, 184, fill, written));
  cSystemData sd;
  // A failed load has to stop the test, because the checks that follow would then only be looking
  // at the values of a fresh cSystemData.
  ASSERT_EQ(sd.Load("System.dat"), 1);
  EXPECT_EQ(sd.bExtraLife, 1);
  EXPECT_EQ(sd.nExtraLifeStep, 250);
  EXPECT_EQ(sd.nChallengeStages, 12);
}

// The save record with one stored protagonist whose definition holds a flow with a condition and
// a key step. Values that readers normalise are fixed inside their ranges.
rv::Filling SaveFilling() {
  rv::Filling fill;
  // A bare name such as nKind fixes that field in whichever record it occurs, while a name with a
  // path, as in the lengths below, reaches a single place.
  fill.fixed = {{"nMapX", 4},         {"nMapY", 6},       {"nChallengeOpen", 1}, {"nKind", 1},   {"nTrigger", 0},
                {"nParentSrc", 0},    {"nParentIdx", 0},  {"nImageKind", 2},     {"nScale", 3},  {"nAnimeSet", 21},
                {"nCharaEffect", 22}, {"nDieEffect", 23}, {"nEffect", 24},       {"nOpt17", -1}, {"nRankKind", 2},
                {"nMapFacing", 3},    {"nSlot", 5}};
  // Lists not named here keep the filling's usual length, which is why the test finds two flows.
  // The path on the last entry shortens only the protagonist's own Conds to 1; the Conds inside
  // each flow still have two entries.
  fill.lengths = {{"CharaList", 1}, {"Cmds", 0}, {"CharaList[0].Chara.Conds", 1}};
  return fill;
}

TEST_F(FileVersions, SaveRecordOfEveryVersion) {
  // Two challenge stages match the two ChallengeList entries compared at the end, and they leave
  // the fixed nChallengeOpen of 1 within range.
  SystemData.nChallengeStages = 2;
  EveryVersion<cSaveData>(rv::SaveDataFile, SaveFilling(), {}, [](int v, cSaveData& sd, auto& written, auto& parsed) {
    rv::ExpectRecord(rv::SaveDataFile, sd, kSaveMembers, "", v, written, parsed);
    // The sizes are asserted before anything is indexed, since a list that came back short would
    // otherwise be read past its end. Such a failure leaves the lambda for this version only.
    ASSERT_EQ(sd.CharaList.size(), 1u);
    rv::ExpectRecord(rv::SaveCharaRecord, sd.CharaList[0], kSaveCharaMembers, "CharaList[0]", v, written, parsed);
    cEdChara& chara = sd.CharaList[0].Chara;
    rv::ExpectRecord(rv::CharaRecord, chara, rv::kCharaMembers, "CharaList[0].Chara", v, written, parsed);
    ASSERT_EQ(chara.Flows.size(), 2u);
    ASSERT_EQ(chara.Conds.size(), 1u);
    rv::ExpectRecord(rv::CondRecord, chara.Conds[0], rv::kCondMembers, "CharaList[0].Chara.Conds[0]", v, written,
                     parsed);
    for (std::size_t f = 0; f < 2; ++f) {
      const std::string fp = rv::At("CharaList[0].Chara.Flows", f);
      // The memo is left out of the comparison because the file carries a text for it that the
      // reader drops. The check on the next line covers it instead.
      rv::ExpectRecord(rv::FlowRecord, chara.Flows[f], rv::kFlowMembers, fp, v, written, parsed, {"strMemo"});
      EXPECT_EQ(chara.Flows[f].strMemo, "") << "the memo is never kept";
      // Both flows are walked with two conditions and two key conditions each, and the path is
      // built up on the way: the second condition of the first flow is looked up as
      // CharaList[0].Chara.Flows[0].Conds[1].
      for (std::size_t i = 0; i < 2; ++i) {
        rv::ExpectRecord(rv::CondRecord, chara.Flows[f].Conds[i], rv::kCondMembers, rv::At(fp + ".Conds", i), v,
                         written, parsed);
        rv::ExpectRecord(rv::KeyCondRecord, chara.Flows[f].KeyConds[i], rv::kKeyMembers, rv::At(fp + ".KeyConds", i), v,
                         written, parsed);
      }
    }
    for (std::size_t i = 0; i < 2; ++i) {
      // Files before 759 give the second key the first one's text.
      rv::ExpectRecord(rv::SaveNamedEntryRecord, sd.BestList[i], kNamedMembers, rv::At("BestList", i), v, written,
                       parsed);
      if (v < 759) {
        EXPECT_EQ(sd.BestList[i].strKey2, sd.BestList[i].strKey);
      }
      rv::ExpectRecord(rv::IntPairRecord, sd.ChallengeList[i], rv::kPairMembers, rv::At("ChallengeList", i), v, written,
                       parsed);
    }
  });
}

TEST_F(FileVersions, ReplayBodyOfEveryVersion) {
  rv::Filling fill;
  // Three entries in every list is what lets the loop below index all four lists from 0 to 2.
  fill.listLength = 3;
  EveryVersion<cReplay>(rv::ReplayRecord, fill, {}, [](int v, cReplay& r, auto& written, auto& parsed) {
    rv::ExpectRecord(rv::ReplayRecord, r, kReplayMembers, "", v, written, parsed);
    for (std::size_t i = 0; i < 3; ++i) {
      // The lookup with at throws when the name is missing, so a list absent from the description
      // fails the test instead of being compared with a made-up zero.
      EXPECT_EQ(r.ValuesA[i], written.numbers.at(rv::At("ValuesA", i)));
      EXPECT_EQ(r.ValuesB[i], written.numbers.at(rv::At("ValuesB", i)));
      EXPECT_EQ(r.RunsA[i], written.numbers.at(rv::At("RunsA", i)));
      EXPECT_EQ(r.RunsB[i], written.numbers.at(rv::At("RunsB", i)));
      // This list is also checked in the file written back, which shows that the runs survive
      // saving and not just loading.
      EXPECT_EQ(parsed.numbers.at(rv::At("RunsB", i)), r.RunsB[i]);
    }
  });
}

// A whole replay file of each version loaded as the title's "リプレイ" loads it, and saved again
// as F1 saves it. The stage (checked field by field with the stage files) places a protagonist.
TEST_F(FileVersions, ReplayFileOfEveryVersion) {
  // The replay file carries a save record as well as a stage, so the number of challenge stages
  // and the filling are the same as in the save record test.
  SystemData.nChallengeStages = 2;
  rv::Filling fill = SaveFilling();
  // These entries are added beside those of SaveFilling, and no name occurs in both. The last
  // three carry a full path, so they fix only the protagonist placed in the stage and leave the
  // one stored in the save record alone.
  fill.fixed.insert({{"nWidth", 100},
                     {"nHeight", 90},
                     {"nScrollMinX", 3},
                     {"nScrollMaxX", 50},
                     {"nScrollMinY", 2},
                     {"nScrollMaxY", 40},
                     {"nHitLevel", 10},
                     {"nBgm", 7},
                     {"nItemSrc", 2},
                     {"nItemIdx", 1},
                     {"nGraphicMode", 2},
                     {"nSound", 28},
                     {"Stage.vecPlacedChara[0].nOperator", 0},
                     {"Stage.vecPlacedChara[0].nOpt2", 0},
                     {"Stage.vecPlacedChara[0].nOpt14", 0}});
  // The one placed protagonist is what the stage needs to be playable; the other lists are emptied
  // to keep the file small and its contents predictable.
  fill.lengths.insert({{"vecPaletteBlock", 0},
                       {"vecPaletteChara", 0},
                       {"vecPaletteItem", 0},
                       {"vecPlacedChara", 1},
                       {"vecPlacedItem", 0},
                       {"vecPlacedBlock", 0}});
  // Loading a replay writes into the global save record, and the TearDown above puts back only the
  // system data, so this test keeps its own copy.
  const cSaveData savedSave = SaveData;
  for (int v : rv::VersionsToTry(rv::ReplayFile)) {
    SCOPED_TRACE("version " + std::to_string(v));
    rv::Values written;
    dir.Write("in.rpl4_819", rv::FileAt(rv::ReplayFile, v, fill, written));
    // Every version starts from a fresh save record with a known score. Otherwise the snapshot
    // loaded for one version would still be there for the next, and the check for files without a
    // snapshot would prove nothing.
    SaveData = cSaveData();
    SaveData.nScore = 4321;
    // One call fills the replay, the stage and, where the file has one, the save record. The file
    // just written is the only source of the width of 100 checked below.
    ASSERT_EQ(ReplayCurrent.LoadReplayFile("in.rpl4_819", LoadedStage, StageStartCopy, SaveData), 1);
    EXPECT_EQ(ReplayCurrent.nVersion, v);
    // The result goes to a second file name, so what is parsed next can only come from this save
    // and not from the input file.
    ASSERT_EQ(ReplayCurrent.SaveReplayFile("out.rpl4_819", LoadedStage, StageStartCopy, SaveData), 1);
    const rv::Values parsed = rv::ParseWritten(rv::ReplayFile, dir.Read("out.rpl4_819"));
    EXPECT_EQ(LoadedStage.nWidth, 100);
    // The time limit is not fixed in the filling, so it is compared with whatever value was
    // generated for this version.
    EXPECT_EQ(parsed.numbers.at("Stage.nTimeLimit"), written.numbers.at("Stage.nTimeLimit"));
    rv::ExpectRecord(rv::ReplayRecord, ReplayCurrent, kReplayMembers, "Replay", v, written, parsed);
    EXPECT_EQ(ReplayCurrent.RunsB[1], written.numbers.at("Replay.RunsB[1]"));
    // Version 173 is the first whose files hold a save snapshot. From there on the loaded record
    // must match the file, under names that begin with Save; in version 172 and below the score
    // set before loading must still be 4321.
    if (v >= 173) {
      rv::ExpectRecord(rv::SaveDataFile, SaveData, kSaveMembers, "Save", v, written, parsed);
    } else {
      EXPECT_EQ(SaveData.nScore, 4321) << "no snapshot: the save record keeps what it held";
    }
  }
  // The replay and both stages are globals too, so they are emptied here to keep the last
  // version's data from reaching the tests that run afterwards.
  SaveData = savedSave;
  ReplayCurrent = cReplay();
  ReplayCurrent.Reset();
  LoadedStage = cStage();
  StageStartCopy = cStage();
}

}  // namespace
