/*
 * Keeps the system data readable across file versions. Each BuildFields lists the fields that a
 * given version holds, and the Read methods then take the value lists that follow them. A
 * cSystemData starts from SetDefaults, so a read overwrites values already in place. Upgrade then
 * sets what the file's version lacked, KeepPromisedLengths gives the lists their fixed sizes, and
 * CheckBgm resets music numbers without a database entry. The version comes from the shared
 * nLoadVersion, which must be set before a read.
 */
#include "records/system_data.h"

#include "records/database.h"
#include "records/record_lists.h"
#include "shell/guarded_access.h"
#include "shell/log.h"


void cHudEntry::BuildFields(int version) {
  ClearFieldList();
  AddField4(&bShow);
  AddField4(&bIcon);
  AddField4(&nDigits);
  if (version >= 204) AddField4(&bGaugeNumber);
  if (version >= 587) {
    AddField4(&nWarnLevel);
    AddField4(&bWarnPercent);
  }
  AddString(&strLabel);
}

void cHudEntry::Read(cDataFile* file) {
  cDataRecord::Read(file);
  // Below 204 the field is not in the list, so its value is supplied here.
  if (nLoadVersion < 204) bGaugeNumber = 1;
}

void cModeEntry::BuildFields(int) {
  ClearFieldList();
  AddField4(&bRanking);
}

void cModeEntry::Read(cDataFile* file) {
  cDataRecord::Read(file);
  // The ranking kinds follow the record's own fields, so after a failed record there is no valid
  // place to read them from.
  if (!file->Failed()) ReadValueList(file, RankKinds);
}

void cModeEntry::Write(cDataFile* file) {
  cDataRecord::Write(file);
  WriteValueList(file, RankKinds);
}

void cIniSetting::BuildFields(int) {
  ClearFieldList();
  AddField4(&bIsString);
  AddField4(&nValue);
  AddString(&strName);
  AddString(&strValue);
}

// strValue keeps its earlier text; bIsString tells which of the two values counts.
void cIniSetting::SetInt(const std::string& name, int value) {
  strName = name;
  nValue = value;
  bIsString = 0;
}

void cIniSetting::SetString(const std::string& name, const std::string& text) {
  strName = name;
  strValue = text;
  bIsString = 1;
}

cSystemData::cSystemData() { SetDefaults(); }

// The order of the calls is the layout, and the version tests do not ascend: nFontNo (205) stands
// before nFontSwitch2 (170). A new field needs its own test, and moving an existing line would
// misread old files.
void cSystemData::BuildFields(int v) {
  ClearFieldList();
  if (v >= 185) AddField4(&bExtraLife);
  AddField4(&nExtraLifeStep);
  AddField4(&bPauseDrawLayers);
  AddField4(&bFontFixedPitch);
  if (v >= 205) AddField4(&nFontNo);
  if (v >= 170) AddField4(&nFontSwitch2);
  if (v >= 113) AddField4(&bCompat113);
  if (v >= 184) AddField4(&bReplay);
  if (v >= 157) AddField4(&bPictureTitle);
  AddField4(&bCarryLives);
  if (v >= 191) {
    AddField4(&bMissMenu);
    AddField4(&bMapShowLives);
  }
  AddField4(&nChallengeStages);
  AddField4(&bChallengeAllOpen);
  if (v >= 167) {
    AddField4(&bMapShowBest);
    AddField4(&bStoryShowTotal);
  }
  if (v >= 188) AddField4(&bRestoreVarsStory);
  if (v >= 224) AddField4(&bRetryAfterClearStory);
  if (v >= 167) {
    AddField4(&bChallengeShowBest);
    AddField4(&bChallengeShowTotal);
  }
  if (v >= 188) AddField4(&bRestoreVarsChallenge);
  if (v >= 224) AddField4(&bRetryAfterClearChallenge);
  if (v >= 188) AddField4(&bRestoreVarsFree);
  if (v >= 192) AddField4(&bRestoreVarsDirect);
  if (v >= 187) {
    AddField4(&bTransparentRgb);
    AddField1(&byTransR);
    AddField1(&byTransG);
    AddField1(&byTransB);
  }
  if (v >= 214) AddField4(&bCompat214);
  // Files of these versions hold one more int32 here. Reading it keeps the fields after it
  // aligned; a version 260 file has neither this one nor bScaleByHitBox.
  if (v >= 221 && v <= 259) AddField4(&m_nRetired);
  if (v >= 261) AddField4(&bScaleByHitBox);
  if (v >= 272) AddField4(&bCompat272);
  if (v >= 287) AddField4(&bCompat287);
  if (v >= 515) AddField4(&nColourCycleStep);
  if (v >= 289) AddField4(&bPaletteCycle);
  if (v >= 757) AddField4(&bMapAfterClearStory);
  if (v >= 525) AddField4(&bFlowNoGate);
  if (v >= 555) AddField4(&bCompat555);
  if (v >= 637) AddField4(&bCompat637);
  if (v >= 669) AddField4(&bCompat669);
  if (v >= 677) AddField4(&bCompat677);
  if (v >= 695) AddField4(&bCompat695);
  if (v >= 696) AddField4(&bCompat696);
  if (v >= 697) AddField4(&bCompat697);
  if (v >= 721) AddField4(&bCompat721);
  if (v >= 728) AddField4(&bCompat728);
  if (v >= 733) AddField4(&bCompat733);
  if (v >= 744) AddField4(&bFlowGateEarly);
  if (v >= 749) AddField4(&bCompat749);
  if (v >= 752) AddField4(&bCodeLegacyReduce);
  if (v >= 763) {
    AddField4(&bCompat763a);
    AddField4(&bCompat763b);
  }
  if (v >= 768) AddField4(&bCompat768);
  if (v >= 773) AddField4(&bCompat773);
  if (v >= 781) AddField4(&bKeepPushAtCeiling);
  if (v >= 782) AddField4(&bCompat782);
  if (v >= 783) AddField4(&bCompat783);
  if (v >= 793) AddField4(&bCompat793);
  if (v >= 805) AddField4(&bCompat805);
  if (v >= 808) AddField4(&bCompat808);
  if (v >= 818) {
    AddField4(&bCompat818a);
    AddField4(&bCompat818b);
  }
  if (v >= 819) AddField4(&bInfiniteLifeReadsZero);
  if (v >= 670) {
    AddField4(&nD3DDepth);
    AddField4(&nDDDepth);
  }
  AddString(&strTitle);
}

void cSystemData::Read(cDataFile* f) {
  const int v = nLoadVersion;
  cDataRecord::Read(f);
  // The chain stops at the first list that fails. A list newer than the file is passed over by its
  // version test: at version 500 MissResetFlags is not read and HudEntries comes next. The order
  // must match Write.
  bool ok = !f->Failed() && ReadValueList(f, CarryOverFlags) && (v < 501 || ReadValueList(f, MissResetFlags)) &&
            ReadRecordList(f, HudEntries) && ReadValueList(f, InitialLives) &&
            (v < 191 || ReadValueList(f, InfiniteLives)) && (v < 186 || ReadRecordList(f, ModeEntries, 12)) &&
            ReadStringList(f, Texts) && ReadStringList(f, SeFiles) && ReadValueList(f, BgmNo) &&
            (v < 202 || ReadValueList(f, BgmKeep)) && ReadRecordList(f, TitleMenu) && ReadRecordList(f, StoryMenu) &&
            ReadRecordList(f, OptionMenu) && (v < 674 || ReadStringList(f, RankRegModes)) &&
            ReadRecordList(f, IniSettings);
  // After a failure some members may already be overwritten, and neither the upgrade nor the
  // length repair runs.
  if (!ok) return;
  // Runs before the lengths are fixed, because it extends StoryMenu with a filler entry of its
  // own; lists it leaves at another length are evened out afterwards.
  if (v < kDataVersion) Upgrade(v);
  KeepPromisedLengths();
  if (nChallengeStages > kMaxChallengeStages) {
    ReportPrintf("チャレンジステージの数 %d が多すぎるため、%d にしました！", nChallengeStages, kMaxChallengeStages);
    nChallengeStages = kMaxChallengeStages;
  }
  // An empty music list turns every number into 0, so the music database has to be filled before
  // this read.
  CheckBgm(static_cast<int>(Database.m_Bgm.size()));
}

void cSystemData::Write(cDataFile* f) {
  // Changes the object being saved too, not just what goes into the file.
  CheckBgm(static_cast<int>(Database.m_Bgm.size()));
  cDataRecord::Write(f);
  WriteValueList(f, CarryOverFlags);
  WriteValueList(f, MissResetFlags);
  WriteRecordList(f, HudEntries);
  WriteValueList(f, InitialLives);
  WriteValueList(f, InfiniteLives);
  WriteRecordList(f, ModeEntries);
  WriteStringList(f, Texts);
  WriteStringList(f, SeFiles);
  WriteValueList(f, BgmNo);
  WriteValueList(f, BgmKeep);
  WriteRecordList(f, TitleMenu);
  WriteRecordList(f, StoryMenu);
  WriteRecordList(f, OptionMenu);
  WriteStringList(f, RankRegModes);
  WriteRecordList(f, IniSettings);
}

namespace {

// Inserting into a list of fixed length: entries from i on move one place up, the last is lost.
template <class T>
void InsertFixed(std::vector<T>& list, int i, const T& x) {
  if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return;
  // Walks down from the end so that each entry is copied before it is overwritten: inserting x at
  // 1 into a, b, c, d gives a, x, b, c.
  for (std::size_t k = list.size() - 1; k > static_cast<std::size_t>(i); --k) list[k] = list[k - 1];
  list[static_cast<std::size_t>(i)] = x;
}

template <class T>
void InsertMadeLong(std::vector<T>& list, std::size_t n, int i, const T& x) {
  // Growing first means the entry pushed out is padding, as long as the list was short. With 22
  // flags made 25 long, three inserts use up the three padding entries and keep all 22.
  list.resize(n);
  InsertFixed(list, i, x);
}

// Returns a copy, so the caller may pass an entry of the very list it inserts into; strValue is
// carried over from the old entry.
cIniSetting IntSetting(const cIniSetting& old, const char* name, int value) {
  cIniSetting s = old;
  s.bIsString = 0;
  s.strName = name;
  s.nValue = value;
  return s;
}

}  // namespace

// The steps run from the oldest version up, and each index counts on the inserts before it. For a
// file below 168, the flag put at 16 moves to 17 with the insert at 14 and to 18 with the insert
// at 9. A new step belongs at the end.
void cSystemData::Upgrade(int v) {
  auto resizeTexts = [&] { Texts.resize(kSystemTexts); };
  if (v < 113) bCompat113 = 0;
  if (v < 157) bPictureTitle = 0;
  if (v < 167) bMapShowBest = bStoryShowTotal = bChallengeShowBest = bChallengeShowTotal = 1;
  if (v < 168) InsertMadeLong(CarryOverFlags, kCarryParams, 16, std::uint8_t{1});
  if (v < 169) {
    StoryMenu.resize(4, cCmdEntry(1, ""));
    InsertFixed(StoryMenu, 1, cCmdEntry(1, "オートセーブ"));
    resizeTexts();
    // Three inserts at the same place end up in reverse: ON at 12, OFF at 13, this message at 14.
    // The 181 step moves them on to 14, 15 and 16, where SetDefaults has them.
    InsertFixed(Texts, 12, std::string("保存先が不明です！一度は「セーブ」して下さい！"));
    InsertFixed(Texts, 12, std::string("オートセーブＯＦＦ"));
    InsertFixed(Texts, 12, std::string("オートセーブＯＮ"));
  }
  if (v < 170) nFontSwitch2 = 0;
  if (v < 181) {
    // The list may still be shorter than four here, hence the size test; the kinds are made five
    // long before 3 and 4 are written.
    for (int k = 0; k < 4 && static_cast<std::size_t>(k) < ModeEntries.size(); ++k) {
      auto& kinds = ModeEntries[static_cast<std::size_t>(k)].RankKinds;
      kinds.resize(kRankKinds);
      kinds[3] = kinds[4] = 0;
    }
    resizeTexts();
    InsertFixed(Texts, 8, std::string("残りHP"));
    InsertFixed(Texts, 9, std::string("残りSP"));
  }
  if (v < 184) bReplay = 1;
  if (v < 185) bExtraLife = 1;
  if (v < 187) {
    bTransparentRgb = 0;
    byTransR = 0;
    byTransG = 177;
    byTransB = 0;
  }
  if (v < 188) bRestoreVarsStory = bRestoreVarsChallenge = bRestoreVarsFree = 1;
  if (v < 191) {
    // One entry per kind of play, so only replay gets 1.
    InfiniteLives = {0, 0, 0, 1};
    bMissMenu = 0;
    bMapShowLives = 0;
  }
  if (v < 192) bRestoreVarsDirect = 1;
  if (v < 193) {
    resizeTexts();
    InsertFixed(Texts, 22, std::string("リトライ"));
    InsertFixed(Texts, 23, std::string("マップへ戻る"));
  }
  if (v < 201) InsertMadeLong(CarryOverFlags, kCarryParams, 14, std::uint8_t{0});
  if (v < 202) BgmKeep.assign(4, 1);
  if (v < 205) nFontNo = 60;
  if (v < 210) InsertMadeLong(CarryOverFlags, kCarryParams, 9, std::uint8_t{0});
  if (v < 214) bCompat214 = 1;
  if (v < 224) bRetryAfterClearStory = bRetryAfterClearChallenge = 0;
  if (v < 261) bScaleByHitBox = 1;
  if (v < 272) bCompat272 = 0;
  if (v < 286) {
    IniSettings.resize(kIniSettings);
    InsertFixed(IniSettings, 0, IntSetting(IniSettings[0], "Direct3D", 1));
    // The insert at 0 has just moved the former entry 2 here, so the cap applies to the shifted
    // position. A stored 3 or more becomes 2.
    if (IniSettings[3].nValue >= 3) IniSettings[3].nValue = 2;
  }
  if (v < 287) bCompat287 = 0;
  // Depends on bTransparentRgb, which the 187 step has already set to 0 for files that lack it;
  // those get 1.
  if (v < 289) bPaletteCycle = bTransparentRgb == 0 ? 1 : 0;
  // Replaces the two flags that SetDefaults turns on, so older projects start with none set.
  if (v < 501) MissResetFlags.assign(kCarryParams, 0);
  if (v < 515) nColourCycleStep = 16;
  if (v < 525) bFlowNoGate = 1;
  if (v < 555) bCompat555 = 1;
  if (v < 567) {
    IniSettings.resize(kIniSettings);
    InsertFixed(IniSettings, 4, IntSetting(IniSettings[4], "DD_VideoStretch", 0));
  }
  if (v < 568) {
    IniSettings.resize(kIniSettings);
    // Together with the next insert this pushes DD_VideoStretch from 4 to 6, the order SetDefaults
    // uses.
    InsertFixed(IniSettings, 4, IntSetting(IniSettings[4], "D3D_FontCache", 0));
    InsertFixed(IniSettings, 5, IntSetting(IniSettings[5], "DD_FontCache", 1));
  }
  if (v < 587) {
    HudEntries.resize(5);
    for (int i : {2, 3}) {
      HudEntries[static_cast<std::size_t>(i)].nWarnLevel = 33;
      HudEntries[static_cast<std::size_t>(i)].bWarnPercent = 1;
    }
  }
  // Versions up to 616 get 1, while 617 to 636 get 0.
  if (v < 637) bCompat637 = v <= 616 ? 1 : 0;
  if (v < 669) bCompat669 = 1;
  if (v < 670) {
    nD3DDepth = 0;
    nDDDepth = 2;
  }
  if (v < 672) {
    IniSettings.resize(kIniSettings);
    // Overwrites the last entry instead of inserting, so nothing shifts.
    IniSettings[9] = IntSetting(IniSettings[9], "English", 0);
  }
  if (v < 677) bCompat677 = 1;
  if (v < 695) bCompat695 = 1;
  if (v < 696) bCompat696 = 1;
  if (v < 697) bCompat697 = 1;
  if (v < 721) bCompat721 = 1;
  if (v < 728) bCompat728 = 1;
  if (v < 733) bCompat733 = 1;
  if (v < 744) bFlowGateEarly = 1;
  if (v < 749) bCompat749 = 1;
  if (v < 752) bCodeLegacyReduce = 1;
  if (v < 756) {
    resizeTexts();
    // Moves the two texts of the 193 step from 22 and 23 to 23 and 24.
    InsertFixed(Texts, 22, std::string("マップへ戻る"));
  }
  if (v < 757) bMapAfterClearStory = 0;
  if (v < 763) bCompat763a = bCompat763b = 1;
  if (v < 768) bCompat768 = 1;
  if (v < 773) bCompat773 = 1;
  if (v < 781) bKeepPushAtCeiling = 1;
  if (v < 782) bCompat782 = 1;
  if (v < 783) bCompat783 = 1;
  if (v < 793) bCompat793 = 1;
  if (v < 805) bCompat805 = 1;
  if (v < 808) bCompat808 = 1;
  if (v < 818) bCompat818a = bCompat818b = 1;
  if (v < 819) bInfiniteLifeReadsZero = 1;
}

// Every list the program indexes by a fixed number has exactly that many entries after a read,
// whatever the file held, so no table lookup can run past its end.
void cSystemData::KeepPromisedLengths() {
  // Longer lists are cut and shorter ones are padded with zero or default entries.
  CarryOverFlags.resize(kCarryParams);
  MissResetFlags.resize(kCarryParams);
  HudEntries.resize(5);
  InitialLives.resize(kPlayKinds);
  InfiniteLives.resize(kPlayKinds);
  ModeEntries.resize(kPlayKinds);
  // Comes after the resize above so that entries just added also get their five kinds.
  for (auto& m : ModeEntries) m.RankKinds.resize(kRankKinds);
  Texts.resize(kSystemTexts);
  SeFiles.resize(kSystemSounds);
  BgmNo.resize(kMusicSlots);
  BgmKeep.resize(kMusicSlots);
  TitleMenu.resize(7);
  StoryMenu.resize(4);
  OptionMenu.resize(6);
  RankRegModes.resize(4);
  IniSettings.resize(kIniSettings);
}

void cSystemData::CheckBgm(int musicEntries) {
  // The unsigned comparison catches negative numbers as well as those past the end.
  for (auto& n : BgmNo)
    if (static_cast<std::uint32_t>(n) >= static_cast<std::uint32_t>(musicEntries)) n = 0;
}

bool cSystemData::IsWarnLevel(int item, int value, int maximum) {
  cHudEntry& e = VecAt(HudEntries, item);
  if (e.bWarnPercent) {
    // Without a maximum there is no share to compare: only a value below zero counts as low.
    if (maximum == 0) return value < 0;
    // Computed in floating point, so fractions count: 1 of 3 is 33.3 and not low at a level of 33,
    // where integer division would give 33 and call it low.
    return value * 100.0 / maximum <= e.nWarnLevel;
  }
  return value <= e.nWarnLevel;
}

int cSystemData::CountRankings(int playKind) {
  cModeEntry& m = VecAt(ModeEntries, playKind);
  // With ranking switched off the result is 0, even if kinds are still marked.
  if (!m.bRanking) return 0;
  int n = 0;
  for (auto k : m.RankKinds) n += k != 0;
  return n;
}
