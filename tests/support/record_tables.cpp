/*
 * Lays out the records of the data, save, replay, stage, map and database files as constant
 * tables: numeric fields, then strings, then the lists and nested records after them. A row gives
 * a name and, where needed, the first version that holds it. For older files Gives names the value
 * expected, BySteps leaves it to the upgrade steps, and a row with neither expects what a fresh
 * record holds. Rows stand in byte order, not version order, so a new one belongs where the file
 * has the field. Larger records refer to smaller ones, so one change can reach several files.
 */
#include "support/record_tables.h"

namespace rv {

// ---- data\System.dat ----

const Record HudEntryRecord{
    "cHudEntry",
    {
        I32("bShow"),
        I32("bIcon"),
        I32("nDigits"),
        I32("bGaugeNumber", 204).Gives(1),
        I32("nWarnLevel", 587),
        I32("bWarnPercent", 587),
    },
    {Str("strLabel")},
    {},
};

// The entry needs no versions of its own, because the list of these entries in cSystemData is
// itself held only from version 186. The rank kinds are a list of one-byte values.
const Record ModeEntryRecord{
    "cModeEntry",
    {I32("bRanking")},
    {},
    {ValueList("RankKinds", 1)},
};

// Each entry stores both the number and the text, whatever bIsString says, so neither may be left
// out when an entry is written by hand.
const Record IniSettingRecord{
    "cIniSetting",
    {I32("bIsString"), I32("nValue")},
    {Str("strName"), Str("strValue")},
    {},
};

// The title, story and option menus of cSystemData share this layout, so a row added here changes
// all three lists.
const Record CmdEntryRecord{
    "cCmdEntry",
    {I32("bEnabled")},
    {Str("strText")},
    {},
};

// A file of version 204 lacks nFontNo and must read as 60, while one of version 205 must give back
// the number written. The unnamed word is in versions 221 to 259 and bScaleByHitBox starts at 261,
// so a file of version 260 has neither and the fields around them move together. The transparent
// colour of files below 187 is 0, 177, 0. The values of bPaletteCycle and bCompat637 in older
// files are not compared by Expected() and need a check of their own. A list with a version, such
// as InfiniteLives from 191, is absent from older files altogether.
const Record SystemDataFile{
    "cSystemData",
    {
        I32("bExtraLife", 185).Gives(1),
        I32("nExtraLifeStep"),
        I32("bPauseDrawLayers"),
        I32("bFontFixedPitch"),
        I32("nFontNo", 205).Gives(60),
        I32("nFontSwitch2", 170).Gives(0),
        I32("bCompat113", 113).Gives(0),
        I32("bReplay", 184).Gives(1),
        I32("bPictureTitle", 157).Gives(0),
        I32("bCarryLives"),
        I32("bMissMenu", 191).Gives(0),
        I32("bMapShowLives", 191).Gives(0),
        I32("nChallengeStages"),
        I32("bChallengeAllOpen"),
        I32("bMapShowBest", 167).Gives(1),
        I32("bStoryShowTotal", 167).Gives(1),
        I32("bRestoreVarsStory", 188).Gives(1),
        I32("bRetryAfterClearStory", 224).Gives(0),
        I32("bChallengeShowBest", 167).Gives(1),
        I32("bChallengeShowTotal", 167).Gives(1),
        I32("bRestoreVarsChallenge", 188).Gives(1),
        I32("bRetryAfterClearChallenge", 224).Gives(0),
        I32("bRestoreVarsFree", 188).Gives(1),
        I32("bRestoreVarsDirect", 192).Gives(1),
        I32("bTransparentRgb", 187).Gives(0),
        U8("byTransR", 187).Gives(0),
        U8("byTransG", 187).Gives(177),
        U8("byTransB", 187).Gives(0),
        I32("bCompat214", 214).Gives(1),
        I32("", 221).Until(259),  // retired: read and dropped
        I32("bScaleByHitBox", 261).Gives(1),
        I32("bCompat272", 272).Gives(0),
        I32("bCompat287", 287).Gives(0),
        I32("nColourCycleStep", 515).Gives(16),
        I32("bPaletteCycle", 289).BySteps(),
        I32("bMapAfterClearStory", 757).Gives(0),
        I32("bFlowNoGate", 525).Gives(1),
        I32("bCompat555", 555).Gives(1),
        I32("bCompat637", 637).BySteps(),
        I32("bCompat669", 669).Gives(1),
        I32("bCompat677", 677).Gives(1),
        I32("bCompat695", 695).Gives(1),
        I32("bCompat696", 696).Gives(1),
        I32("bCompat697", 697).Gives(1),
        I32("bCompat721", 721).Gives(1),
        I32("bCompat728", 728).Gives(1),
        I32("bCompat733", 733).Gives(1),
        I32("bFlowGateEarly", 744).Gives(1),
        I32("bCompat749", 749).Gives(1),
        I32("bCodeLegacyReduce", 752).Gives(1),
        I32("bCompat763a", 763).Gives(1),
        I32("bCompat763b", 763).Gives(1),
        I32("bCompat768", 768).Gives(1),
        I32("bCompat773", 773).Gives(1),
        I32("bKeepPushAtCeiling", 781).Gives(1),
        I32("bCompat782", 782).Gives(1),
        I32("bCompat783", 783).Gives(1),
        I32("bCompat793", 793).Gives(1),
        I32("bCompat805", 805).Gives(1),
        I32("bCompat808", 808).Gives(1),
        I32("bCompat818a", 818).Gives(1),
        I32("bCompat818b", 818).Gives(1),
        I32("bInfiniteLifeReadsZero", 819).Gives(1),
        I32("nD3DDepth", 670).Gives(0),
        I32("nDDDepth", 670).Gives(2),
    },
    {Str("strTitle")},
    {
        ValueList("CarryOverFlags", 1),
        ValueList("MissResetFlags", 1, 501),
        RecordList("HudEntries", HudEntryRecord),
        ValueList("InitialLives", 4),
        ValueList("InfiniteLives", 4, 191),
        RecordList("ModeEntries", ModeEntryRecord, 186),
        StringList("Texts"),
        StringList("SeFiles"),
        ValueList("BgmNo", 4),
        ValueList("BgmKeep", 1, 202),
        RecordList("TitleMenu", CmdEntryRecord),
        RecordList("StoryMenu", CmdEntryRecord),
        RecordList("OptionMenu", CmdEntryRecord),
        StringList("RankRegModes", 674),
        RecordList("IniSettings", IniSettingRecord),
    },
};

// ---- user_data\Option.dat ----

const Record OptionFile{
    "cOptionData",
    {I32("nPalette"), I32("bTitleBgm"), I32("nSeVolume"), I32("nRankingMode")},
    {Str("strRankingName")},
    {},
};

// ---- the save record ----

const Record IntPairRecord{
    "cIntPair",
    {I32("nFirst"), I32("nSecond")},
    {},
    {},
};

// An entry of version 758 is one number, nValue4, and one string; from 759 it is four numbers and
// two strings. For the older entry nValue1 is expected to be 0, but nValue2 and nValue3 what a
// fresh entry holds. Expected() leaves strKey2 out there, so a test has to compare it with strKey
// itself.
const Record SaveNamedEntryRecord{
    "cSaveNamedEntry",
    {
        I32("nValue1", 759).Gives(0),
        I32("nValue2", 759),
        I32("nValue3", 759),
        I32("nValue4"),
    },
    {Str("strKey"), Str("strKey2", 759).BySteps()},  // older files: strKey2 := strKey
    {},
};

// ---- conditions and flows ----

const Record CondRecord{
    "cEdCond",
    {
        I8("nKind"),
        I32("nValue"),
        I32("nRandMin", 110),
        I32("nRandMax", 110),
        I8("nSubject", 110),
        I8("nStatus", 110),
        I8("nLeftType", 110),
        I8("nLeftVarKind", 110),
        I16("nVarIndex", 110),
        I8("nRightType", 110),
        I8("nRightSubject", 110),
        I8("nRightStatus", 110),
        I8("nRightVarKind", 110),
        I16("nRightVarIndex", 110),
        I16("").Until(109),  // two words read and dropped
        I16("").Until(109),
        I8("nOperator"),
        I8("bPercent", 43),
        I8("nShape"),
    },
    {},
    {},
};

// The command record carries this part from version 764, but the conditions in it start at 766. In
// versions 764 and 765 the part therefore holds its two one-byte fields and no list at all, not
// even an empty one. Each condition has its own version steps: its fields take 12 bytes at version
// 109, with the two dropped words, and 28 at version 110.
const Record CondListRecord{
    "cCondList",
    {I8("bEnabled"), I8("nMode")},
    {},
    {RecordList("Conds", CondRecord, 766)},
};

// The fields are packed without padding: 1, 2, 2, 1 and 1 bytes, 7 in all. The key states follow
// as a list of one-byte values.
const Record KeyCondRecord{
    "cEdKeyCond",
    {I8("bMirror"), I16("nMinFrames"), I16("nMaxFrames"), I8("bAnyDuration"), I8("nMode")},
    {},
    {ValueList("KeyStates", 1)},
};

// Eight one-byte fields up to version 761, nine from 762 with bBind and ten from 767 with
// nBindSlot. CmdRecord is defined further down and names FlowRecord in its turn, which is how
// flows nest inside commands. It is not yet initialised at this point, so this table may refer to
// it but must not read its contents. For versions that store the memo Expected() takes the written
// text, so a test must write it empty or name strMemo in `skip`.
const Record FlowRecord{
    "cEdFlow",
    {
        I8("nGroup"),
        I8("nId"),
        I8("bTestOnly"),
        I8("nCondMode"),
        I8("bCondOnce"),
        I8("nTrigger"),
        I8("bBind", 762),
        I8("nBindSlot", 767),
        I8("nKeyGap"),
        I8("bKeyHold"),
    },
    {Str("strMemo", 676).BySteps()},  // always empty after reading
    {
        RecordList("Conds", CondRecord),
        RecordList("KeyConds", KeyCondRecord),
        RecordList("Cmds", CmdRecord),
    },
};

// ---- character definitions ----

const Record CharaRecord{
    "cEdChara",
    {
        I8("nParentSrc"),
        I16("nParentIdx"),
        I8("nCondMode"),
        I8("bCondLatch"),
        I8("nOpt1"),
        I8("nOpt2"),
        I16("nGroupBaseX"),
        I16("nGroupStepX"),
        I16("nGroupBaseY"),
        I16("nGroupStepY"),
        I8("bGroupMirrorX"),
        I8("bGroupMirrorY"),
        I16("nImage"),
        I8("nImageKind"),
        I16("nImageSub"),
        I16("nAnimeSet"),
        I8("nZ"),
        I8("bTransparent"),
        I16("nCharaEffect"),
        I8("nOpt4", 196).Gives(0),
        I8("nOpt5"),
        I16("nDieEffect"),
        I8("nOpt6", 196).Gives(0),
        I8("nOpt7"),
        I16("nMark"),
        I8("nOperator"),
        I8("nOpt8"),
        I8("nOpt9"),
        I8("nCid"),
        I8("nOpt10"),
        I8("bFixDir"),
        I8("nInvincible"),
        I8("nOpt13", 285).Gives(1),
        I8("nOpt14"),
        I8("nScale"),
        I8("bScrollSync", 210).Gives(0),
        I8("nOpt16"),
        I8("nSight"),
        I32("nMaxHp"),
        I32("nMaxSp"),
        I16("nStop"),
        I8("nOpt17", 201).Gives(0),
        I32("nPower"),
        I8("nImpact"),
        I16("nEffect"),
        I32("nDefence", 168).Gives(0),
        I8("nImpactResist"),
        I32("nScore"),
        I8("nOpt18"),
        I8("bInGroup"),
        I16("nGroupNo"),
        I8("nOpt21"),
        I8("nWakeMode"),
    },
    {Str("strText")},
    {
        Plain(I16("nCellX")),
        Plain(I16("nCellY")),
        Plain(I32("nTag3")),
        ValueList("InheritFlags", 1),
        RecordList("Conds", CondRecord),
        RecordList("Flows", FlowRecord),
    },
};

// The character is stored whole behind the five numbers, in the layout its own table gives for the
// version of the save record. In a record of version 195, for example, the embedded character
// lacks nOpt4 and nOpt6, and both are expected to be 0.
const Record SaveCharaRecord{
    "cSaveChara",
    {I32("nValue1"), I32("nValue2"), I32("nValue3"), I32("nValue4"), I32("nValue5")},
    {},
    {Body("Chara", CharaRecord)},
};

// Below version 724 there are two strings, and strRankName follows strStageFile directly; from 724
// strRankBase stands between them. Version 678 already has the start position but not nStartDir,
// which comes with 679, so that version is a case of its own. The save time is behind the strings,
// not among the numbers, and takes 16 bytes as one array of eight elements. Nearly all the leading
// fields are four bytes wide and of one type, so a swap shows only if each is written with a
// different value, which ExpectOwnValues() demands.
const Record SaveDataFile{
    "cSaveData",
    {
        I32("bCarryStored"),
        I32("nMapX"),
        I32("nMapY"),
        I32("lpPlayLink"),
        I32("nWorldClears"),
        I32("bLinkKeyed", 758),
        I32("nLinkKey1", 758),
        I32("nLinkKey2", 758),
        I32("nStageNo"),
        I32("nSeriesNo"),
        I32("nStartLives"),
        I32("nLives"),
        I32("nScore"),
        I32("nRankValue0"),
        I32("nTotalScore"),
        I32("nRankValue1"),
        I32("nRankValue2"),
        I32("nRankValue3", 182).Gives(0),
        I32("nRankValue4", 182).Gives(0),
        I32("bSeries"),
        I32("nBgmNo"),
        I32("nBgmOption", 166).Gives(1),
        I32("nMapFacing", 194).Gives(0),
        I32("bMapReturn", 190).Gives(0),
        I32("nMapBackX", 191).Gives(0),
        I32("nMapBackY", 191).Gives(0),
        I32("nChallengeOpen"),
        I32("nSlot"),
        I32("bAutoSave", 169).Gives(0),
        I32("bRankShown"),
        I32("nRankKind"),
        I32("bStartPosSet", 678),
        I32("nStartPosX", 678),
        I32("nStartPosY", 678),
        I32("nStartDir", 679),
    },
    {Str("strStageFile"), Str("strRankBase", 724), Str("strRankName")},
    {
        Plain(Array("stSaveTime", 2, 8)),  // SYSTEMTIME: eight 16-bit words
        ValueList("CarryFlags", 4, 501),
        RecordList("CharaList", SaveCharaRecord),
        RecordList("BestList", SaveNamedEntryRecord),
        RecordList("ChallengeList", IntPairRecord),
        ValueList("StageClear", 4),
        ValueList("Vars", 4),
    },
};

// ---- the replay body ----

const Record ReplayRecord{
    "cReplay",
    {I32("nSeed")},
    {},
    {
        ValueList("ValuesA", 2),
        ValueList("ValuesB", 2),
        ValueList("RunsA", 4),
        ValueList("RunsB", 4),
    },
};

// ---- block definitions ----

const Record BlockRecord{
    "cEdBlock",
    {
        I8("nParentSrc"),
        I16("nParentIdx"),
        I8("nCondMode"),
        I8("bCondLatch"),
        I16("nImage"),
        I8("nImageKind"),
        I16("nImageSub"),
        I8("nDrawLayer"),
        I8("bHidden"),
        I8("bMark"),
        I16("nMark"),
        I8("nHitKind"),
        I8("nHitExcept"),
        I8("nStandKind"),
        I32("nStandParam"),
        I8("nItemSrc"),
        I16("nItemIdx"),
        I8("bNoOverwrite"),
    },
    {Str("strText")},
    {
        Plain(I16("nCellX")),
        Plain(I16("nCellY")),
        ValueList("InheritFlags", 1),
        RecordList("Conds", CondRecord),
    },
};

// ---- movement and shot parts of commands (the tables name most members by row number) ----

const Record MoveRecord{
    "cEdMove",
    {
        I8("m01"),
        I8("m02"),
        I16("m03"),
        I16("m04"),
        I8("m05", 158).Gives(0),
        I8("m06"),
        I8("m07"),
        I16("m08"),
        I16("m09"),
        I16("m10"),
        I16("m11"),
        I8("m12"),
        I8("m13"),
        I8("m14"),
        I8("m15"),
        I8("m16"),
        I8("m17"),
        I8("m18"),
        I8("m19"),
        I8("m20", 162).Gives(0),
        I8("m21"),
        I16("m22"),
        I16("m23"),
        I16("m24"),
        I16("m25"),
        I8("m26", 159).Gives(0),
        I16("m27"),
        I16("m28"),
        I8("m29"),
        I16("m30"),
        F64("m31"),
        I8("m32", 162).Gives(0),
        I8("m33", 767),
    },
    {},
    {},
};

// An array takes one row but several elements: m03 is three 16-bit words, found under the paths
// m03[0] to m03[2]. A byte added in the middle moves all that follows: m08 starts 11 bytes into
// the fields at version 766 and 12 bytes at version 767, because m07 comes between. Of the later
// members, m34 to m36 are expected to be 0 in older files, while m07, m30, m63 and m64 keep what a
// fresh record holds. Expected() leaves m31, m46 and m57 out of older files, so their derived
// values need separate checks.
const Record ShotRecord{
    "cEdShot",
    {
        I8("m01"),
        I8("m02"),
        Array("m03", 2, 3),
        I8("m04", 671).Gives(0),
        I8("m05"),
        I8("m06"),
        I8("m07", 767),
        I16("m08"),
        I16("m09"),
        I8("m10", 158).Gives(0),
        I16("m11"),
        I8("m12"),
        I8("m13"),
        I16("m14"),
        I16("m15"),
        I16("m16"),
        I16("m17"),
        I8("m18"),
        I8("m19"),
        I16("m20"),
        I8("m21"),
        I8("m22"),
        I8("m23"),
        I8("m24"),
        I8("m25"),
        I8("m26"),
        I8("m27"),
        I8("m28"),
        Array("m29", 2, 3),
        I8("m30", 767),
        I8("m31", 211).BySteps(),  // below 212: 1 for guidance kinds 4..7, else 0
        I16("m32"),
        I16("m33"),
        I8("m34", 213).Gives(0),
        I16("m35", 213).Gives(0),
        I16("m36", 213).Gives(0),
        I16("m37"),
        I8("m38"),
        I16("m39"),
        I8("m40"),
        I8("m41"),
        I16("m42"),
        I16("m43"),
        I8("m44"),
        I8("m45"),
        I8("m46", 636).BySteps(),  // older files: a copy of member 45
        I8("m47"),
        I8("m48"),
        I32("m49"),
        I16("m50"),
        I8("m51"),
        I16("m52"),
        I8("m53"),
        I16("m54"),
        I8("m55"),
        I8("m56"),
        I8("m57", 197).BySteps(),  // older files: a copy of member 56
        I8("m58"),
        I16("m59"),
        I8("m60"),
        I8("m61"),
        I8("m62"),
        I8("m63", 762),
        I8("m64", 762),
    },
    {},
    {},
};

// ---- commands and items ----

const Record CmdRecord{
    "cEdCmd",
    {
        I8("bItem"),
        I8("nKind"),
        I16("nTime"),
        I16("nTimeFactor"),
        I8("bParallel"),
        I16("nSound"),
        I8("bSoundFilter"),
        I16("nAnime"),
    },
    {Str("strText")},
    {
        Part("Move", MoveRecord),
        Part("Shot", ShotRecord),
        Part("Cond", CondListRecord, 764),
        RecordList("Flows", FlowRecord),
        ValueList("Params", 4),
    },
};

// The 17 leading fields take 24 bytes in every version; differences between versions come only
// from the conditions and commands inside. An item holds its commands directly, where a character
// holds flows that hold commands. The cell position is stored after the text.
const Record ItemRecord{
    "cEdItem",
    {
        I8("nParentSrc"),
        I16("nParentIdx"),
        I8("nCondMode"),
        I8("bCondLatch"),
        I16("nValueA"),
        I16("nValueB"),
        I16("nGraphic"),
        I8("nGraphicMode"),
        I16("nGraphicValue"),
        I8("byC"),
        I8("bHidden"),
        I8("bMarkShown"),
        I16("nMark"),
        I8("bPickupEffect"),
        I8("nPickupRule"),
        I8("nSize"),
        I16("nSound"),
    },
    {Str("strText")},
    {
        Plain(I16("nCellX")),
        Plain(I16("nCellY")),
        ValueList("InheritFlags", 1),
        RecordList("Conds", CondRecord),
        RecordList("Cmds", CmdRecord),
    },
};

// ---- stages (rows the table does not name are called by their number) ----

const Record StageSubRecord{
    "cStageSub",
    {
        I32("bLeft"),
        I32("bRight", 125),
        I32("bTop", 125),
        I32("bBottom", 125),
        I32("nLeft"),
        I32("nRight"),
        I32("nTop"),
        I32("nBottom"),
    },
    {},
    {},
};

// The layout changes twice in a row. Up to version 60 the numbers are five int32 words, the last
// two of them dropped. Version 61 alone has the scroll values and two other dropped words, 44
// bytes in all. From 62 those two words are gone, while bVisible stands in front and the two
// offsets at the end, which makes 56 bytes. Versions 60, 61 and 62 are thus the ones that tell a
// wrong bound apart.
const Record BgLayerRecord{
    "cBgLayer",
    {
        I32("bVisible", 62),
        I32("bFill"),
        I32("nFillColor"),
        I32("nPass"),
        I32("").Until(60),  // two words read and dropped
        I32("").Until(60),
        F64("dScrollX", 61),
        F64("dScrollY", 61),
        I32("bAutoX", 61),
        I32("bAutoY", 61),
        I32("", 61).Until(61),  // two words read and dropped
        I32("", 61).Until(61),
        F64("dOffsetX", 62),
        F64("dOffsetY", 62),
    },
    {Str("strFile")},
    {},
};

// The name is the only content, but each entry is a record, so it is described with RecordList and
// not with StringList as the plain text lists are.
const Record StageVarNameRecord{"cStageVarName", {}, {Str("strName")}, {}};

// The five ranges lie one after the other without a count, and each has five int32 words below
// version 125 and eight from there, so their fields take 100 or 160 bytes together. The palette
// and placed lists share the block, character and item tables, so a change in one of those reaches
// both. Rows f42, f43, f66 and f67 are left out by Expected() for files below 155 and need a check
// that they equal f40, f41, f64 and f65. The end code is a constant, so Snapshot() asks for no
// member for it; files below 173 do not have it.
const Record StageFile{
    "cStage",
    {
        I32("nWidth"),
        I32("f02"),
        I32("f03"),
        I32("nHeight"),
        I32("bScrollMinX"),
        I32("bScrollMaxX"),
        I32("bScrollMinY"),
        I32("bScrollMaxY"),
        I32("nScrollMinX"),
        I32("nScrollMaxX"),
        I32("nScrollMinY"),
        I32("nScrollMaxY"),
        I32("nFrameRate"),
        I32("bTimeLimit"),
        I32("nTimeLimit"),
        I32("nTimeWarning"),
        I32("nScrollModeX"),
        I32("nScrollModeY"),
        I32("nAutoSpeedX"),
        I32("nAutoSpeedY"),
        F64("dGravity"),
        I32("nHitLevel"),
        I32("f23"),
        I32("nBgm"),
        I32("f25", 166).Gives(1),
        I32("bKeepBgm", 199).Gives(0),
        I32("bDrawLayers"),
        I32("bTakeCarryOver"),
        I32("bGiveCarryOver"),
        I32("f30", 183).Gives(1),
        I32("f31", 184).Gives(0),
        I32("bStartBanner1"),
        I32("bStartBanner2", 225).Gives(0),
        I32("bClearBanner"),
        I32("bGameOverBanner"),
        I32("f36", 200).Gives(16),
        I32("f37", 200).Gives(24),
        I32("f38", 200).Gives(16),
        I32("f39", 200).Gives(16),
        I32("f40"),
        I32("f41"),
        I32("f42", 155).BySteps(),  // older files: a copy of box 40
        I32("f43", 155).BySteps(),  // older files: a copy of box 41
        I32("f44"),
        I32("f45"),
        I32("f46"),
        I32("f47"),
        I32("f48", 200).Gives(1),
        I32("f49", 200).Gives(0),
        I32("f50", 155).Gives(0),
        I32("f51", 155).Gives(0),
        I32("f52", 200).Gives(0),
        I32("f53"),
        I32("f54"),
        I32("f55"),
        I32("f56", 200).Gives(5),
        I32("f57"),
        I32("f58"),
        I32("f59"),
        I32("f60", 200).Gives(16),
        I32("f61", 200).Gives(30),
        I32("f62", 200).Gives(16),
        I32("f63", 200).Gives(30),
        I32("f64"),
        I32("f65"),
        I32("f66", 155).BySteps(),  // older files: a copy of box 64
        I32("f67", 155).BySteps(),  // older files: a copy of box 65
        I32("f68"),
        I32("f69"),
        I32("f70", 200).Gives(1),
        I32("f71", 200).Gives(1),
        I32("f72", 155).Gives(0),
        I32("f73", 155).Gives(0),
        I32("f74"),
        I32("f75"),
        I32("f76"),
        I32("f77"),
        I32("f78"),
        I32("f79"),
        I32("f80"),
        I32("f81"),
        I32("f82"),
        I32("f83"),
        I32("f84"),
        I32("nScrollExtraX"),
        I32("nScrollExtraY"),
        I32("nHitStep"),
        F64("dHitStep"),
        F64("dHitStepSq"),
        F64("dSpeedLimit"),
        F64("dGravityStep"),
        F64("dSpeedStep"),
        I32("nHitStep8"),
        I32("f94"),
        I32("f95"),
        I32("f96"),
        I32("f97"),
        I32("f98"),
    },
    {Str("strText")},
    {
        ValueList("vecResultSwitch", 4),
        Body("Range0", StageSubRecord),
        Body("Range1", StageSubRecord),
        Body("Range2", StageSubRecord),
        Body("Range3", StageSubRecord),
        Body("Range4", StageSubRecord),
        RecordList("vecPaletteBlock", BlockRecord),
        RecordList("vecPaletteChara", CharaRecord),
        RecordList("vecPaletteItem", ItemRecord),
        PrefixedList("vecPlacedBlock", BlockRecord),
        PrefixedList("vecPlacedChara", CharaRecord),
        PrefixedList("vecPlacedItem", ItemRecord),
        RecordList("vecBgLayer", BgLayerRecord),
        RecordList("vecVarName", StageVarNameRecord),
        Plain(Const32("STAGE_END_CODE", 123456789, 173)),
    },
};

// ---- the world map (link settings the table does not name are called by their number) ----

const Record MapTileRecord{
    "cMapTile",
    {I32("nKind"), I32("bWalkable"), I32("nImage")},
    {Str("strName"), Str("strNote")},
    {},
};

// Ten int32 fields up to version 208, eleven from 209 with f11, and fourteen from 758 with bKeyed
// and its two keys. The save record gains its own three link fields at the same version. For older
// files f11 is expected to be 0, but the last three what a fresh link holds.
const Record MapStageLinkRecord{
    "cMapStageLink",
    {
        I32("bSkip"),
        I32("f02"),
        I32("f03"),
        I32("f04"),
        I32("f05"),
        I32("f06"),
        I32("nNeedFlag"),
        I32("nCondVar"),
        I32("nCondValue"),
        I32("nCondOp"),
        I32("f11", 209).Gives(0),
        I32("bKeyed", 758),
        I32("nKey1", 758),
        I32("nKey2", 758),
    },
    {Str("strLabel"), Str("strStageFile")},
    {},
};

// The world map has two lists of points, vecPoint and vecPointSet, and both use this table. A
// point has no versions of its own, but its size still varies with the links in it.
const Record MapPointRecord{
    "cMapPoint",
    {I32("nX"), I32("nY")},
    {Str("strName")},
    {RecordList("vecLink", MapStageLinkRecord)},
};

// None of the map's own rows has a version, so its leading fields and strings are alike in every
// file. The differences come from the links two levels down, inside the points. The cells are a
// bare list of four-byte values, unlike the tiles, which are records with two strings each.
const Record WorldMapFile{
    "cWorldMap",
    {
        I32("nWidth"),
        I32("nHeight"),
        I32("nPitch"),
        I32("nPitch_Shift"),
        I32("nStartX"),
        I32("nStartY"),
        I32("nBackColor"),
        I32("bBackSwitch"),
    },
    {Str("strName"), Str("strBitmap")},
    {
        RecordList("vecTile", MapTileRecord),
        ValueList("vecCell", 4),
        RecordList("vecPoint", MapPointRecord),
        RecordList("vecPointSet", MapPointRecord),
    },
};

// ---- the database files: an int32 count and the entries, each entry a record ----

const Record AnimeFrameRecord{
    "cDbAnimeFrame",
    {I32("nCell"), I32("nTime"), I32("bLockStart")},
    {},
    {},
};

// Below version 55 an animation has no numbers at all, only its name and frames. From 55 the three
// fields add 2, 1 and 2 bytes, and for older files they keep a fresh record's values.
const Record AnimeRecord{
    "cDbAnime",
    {I16("sExtra1", 55), I8("bExtra2", 55), I16("sExtra3", 55)},
    {Str("strName")},
    {RecordList("Frames", AnimeFrameRecord)},
};

// Animations are nested whole in the set, and each of them brings its frames, so a file of sets is
// three records deep. The third offset is in the file from version 119.
const Record AnimeSetRecord{
    "cDbAnimeSet",
    {I32("nCellOffset1"), I32("nCellOffset2"), I32("nCellOffset3", 119)},
    {Str("strName")},
    {RecordList("Animes", AnimeRecord)},
};

// Two steps close together matter here: nReserved is stored from version 152, and the two cell
// fields from 172. Files below 152 have no numbers, only the two strings.
const Record BmpCharaExcRecord{
    "cDbBmpCharaExc",
    {I32("nReserved", 152).BySteps(), I32("bLargeCells", 172), I32("nCellScale", 172)},  // nReserved: 0 below 153
    {Str("strName"), Str("strFile")},
    {},
};

// The members are numbered from 0 in file order. v2 and v3 came in the middle at version 138;
// before that v4 follows v1 directly, and the part has eight int32 words, 32 bytes, in place of
// ten.
const Record SwordPartRecord{
    "cDbSwordPart",
    {I32("v0"), I32("v1"), I32("v2", 138), I32("v3", 138), I32("v4"), I32("v5"), I32("v6"), I32("v7"), I32("v8"),
     I32("v9")},
    {},
    {},
};

// Three strings, where the other database entries here have one or two. The version step of the
// parts applies inside each entry, so files of versions 137 and 138 differ although this table
// shows no row for it.
const Record SwordTypeRecord{
    "cDbSwordType",
    {I32("nReserved", 151).BySteps()},
    {Str("strName"), Str("strFile"), Str("strFile2")},
    {RecordList("Parts", SwordPartRecord)},
};

// The frames use the plain number pair that the challenge list of the save record uses as well. A
// change to the pair's table would alter both files.
const Record EffectRecord{
    "cDbEffect",
    {I32("nReserved", 151).BySteps(), I32("nWidth"), I32("nHeight"), I32("bScalable")},
    {Str("strName"), Str("strFile")},
    {RecordList("Frames", IntPairRecord)},
};

// One layout serves two classes, and the name has both because it is what failure messages print.
// The five parameters are one array row, with paths anParam[0] to anParam[4], so the numbers take
// 24 bytes.
const Record KindEffectRecord{
    "cDbCharaEffect / cDbScrEffect",
    {I32("nKind"), Array("anParam", 4, 5)},
    {Str("strName")},
    {},
};

// Below version 151 the entry is its two strings alone. Expected() does not compare nReserved for
// such files, since the upgrade steps decide it.
const Record PictureRecord{"cDbPicture", {I32("nReserved", 151).BySteps()}, {Str("strName"), Str("strFile")}, {}};
// The same layout as a picture entry, but under its own name, so that a failure tells which kind
// of entry it came from.
const Record SoundRecord{"cDbSound", {I32("nReserved", 151).BySteps()}, {Str("strName"), Str("strFile")}, {}};
// The volume is in the file from version 814. No older value is given, so an entry read from
// version 813 is expected to keep the volume of a fresh one.
const Record BgmRecord{
    "cDbBgm",
    {I32("nReserved", 151).BySteps(), I32("nVolume", 814)},
    {Str("strName"), Str("strFile")},
    {},
};

// The last argument is set in this file just for descriptions that have neither fields nor strings
// of their own. The file begins with the list, and the entry record does the rest.
const Record AnimeSetFile{"AnimeSet.dat", {}, {}, {RecordList("entries", AnimeSetRecord)}, true};
// The entries are the same animation record that the sets nest, so a change to it has to be tested
// with both files.
const Record AnimeFile{"Anime.dat", {}, {}, {RecordList("entries", AnimeRecord)}, true};
const Record BmpCharaExcFile{"Bmp_CharaExc.dat", {}, {}, {RecordList("entries", BmpCharaExcRecord)}, true};
const Record SwordTypeFile{"SwordType.dat", {}, {}, {RecordList("entries", SwordTypeRecord)}, true};
const Record EffectFile{"Effect.dat", {}, {}, {RecordList("entries", EffectRecord)}, true};
// This file and the next differ in name only; their entries share one table.
const Record CharaEffectFile{"CharaEffect.dat", {}, {}, {RecordList("entries", KindEffectRecord)}, true};
const Record ScrEffectFile{"ScrEffect.dat", {}, {}, {RecordList("entries", KindEffectRecord)}, true};
const Record PictureFile{"Picture.dat", {}, {}, {RecordList("entries", PictureRecord)}, true};
const Record SoundFile{"Sound.dat", {}, {}, {RecordList("entries", SoundRecord)}, true};
// Across versions 150, 151 and 814 an entry goes from no number to one and then two, so these are
// the versions worth reading in a test.
const Record BgmFile{"Bgm.dat", {}, {}, {RecordList("entries", BgmRecord)}, true};

// ---- the replay file: after the version word, the stage as a stage file holds it (without a
// version word of its own), the replay body and, from version 173, the save record ----

const Record ReplayFile{
    "replay file", {}, {}, {Body("Stage", StageFile), Body("Replay", ReplayRecord), Body("Save", SaveDataFile, 173)},
    true,
};

}  // namespace rv
