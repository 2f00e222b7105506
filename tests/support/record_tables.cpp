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

const Record ModeEntryRecord{
    "cModeEntry",
    {I32("bRanking")},
    {},
    {ValueList("RankKinds", 1)},
};

const Record IniSettingRecord{
    "cIniSetting",
    {I32("bIsString"), I32("nValue")},
    {Str("strName"), Str("strValue")},
    {},
};

const Record CmdEntryRecord{
    "cCmdEntry",
    {I32("bEnabled")},
    {Str("strText")},
    {},
};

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

const Record CondListRecord{
    "cCondList",
    {I8("bEnabled"), I8("nMode")},
    {},
    {RecordList("Conds", CondRecord, 766)},
};

const Record KeyCondRecord{
    "cEdKeyCond",
    {I8("bMirror"), I16("nMinFrames"), I16("nMaxFrames"), I8("bAnyDuration"), I8("nMode")},
    {},
    {ValueList("KeyStates", 1)},
};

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

const Record SaveCharaRecord{
    "cSaveChara",
    {I32("nValue1"), I32("nValue2"), I32("nValue3"), I32("nValue4"), I32("nValue5")},
    {},
    {Body("Chara", CharaRecord)},
};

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

}  // namespace rv
