/*
 * Keeps the progress of one play-through, converts it to and from versioned files, and hands
 * protagonist parameters from a cleared stage to the next. BuildFields registers the plain fields;
 * Read and Write then handle the save time and six lists in one fixed order that both must share.
 * Normalize runs at the end of a load and the start of a write and fits the record to WorldMap and
 * SystemData, so those two have to be loaded first. StoreCarryOver fills the values and flags that
 * ApplyCarryOver and GetCarryOverExtra later consult.
 */
#include "records/save_data.h"

#include <algorithm>
#include <cstring>

#include "platform/cp932.h"
#include "platform/win_types.h"
#include "records/int_clamp.h"
#include "records/record_lists.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "shell/guarded_access.h"
#include "shell/number_text.h"
#include "shell/strings.h"


cSaveData::cSaveData() { Reset(); }

// The order of registration is the order in the file, so a new field needs a version condition at
// its place, and usually a matching default in Read. Moving a line would shift every value after
// it in existing saves.
void cSaveData::BuildFields(int v) {
  ClearFieldList();
  AddField4(&bCarryStored);
  AddField4(&nMapX);
  AddField4(&nMapY);
  AddField4(&lpPlayLink);
  AddField4(&nWorldClears);
  if (v >= 758) {
    AddField4(&bLinkKeyed);
    AddField4(&nLinkKey1);
    AddField4(&nLinkKey2);
  }
  AddField4(&nStageNo);
  AddField4(&nSeriesNo);
  AddField4(&nStartLives);
  AddField4(&nLives);
  AddField4(&nScore);
  AddField4(&nRankValue0);
  AddField4(&nTotalScore);
  AddField4(&nRankValue1);
  AddField4(&nRankValue2);
  if (v >= 182) {
    AddField4(&nRankValue3);
    AddField4(&nRankValue4);
  }
  AddField4(&bSeries);
  AddField4(&nBgmNo);
  if (v >= 166) AddField4(&nBgmOption);
  if (v >= 194) AddField4(&nMapFacing);
  if (v >= 190) AddField4(&bMapReturn);
  if (v >= 191) {
    AddField4(&nMapBackX);
    AddField4(&nMapBackY);
  }
  AddField4(&nChallengeOpen);
  AddField4(&nSlot);
  if (v >= 169) AddField4(&bAutoSave);
  AddField4(&bRankShown);
  AddField4(&nRankKind);
  if (v >= 678) {
    AddField4(&bStartPosSet);
    AddField4(&nStartPosX);
    AddField4(&nStartPosY);
  }
  if (v >= 679) AddField4(&nStartDir);
  AddString(&strStageFile);
  if (v >= 724) AddString(&strRankBase);
  AddString(&strRankName);
}

// Clear comes first so that the starting values set below survive it. The list lengths here are
// the ones Read restores: 25 carry flags, one character, 1000 stage flags and 1001 variables.
void cSaveData::Reset() {
  Clear();
  CarryFlags.assign(25, 0);
  CharaList.assign(1, cSaveChara());
  StageClear.assign(kStageClearFlags, 0);
  StageClear[0] = 1;
  Vars.assign(kGameVars, 0);
  BestList.clear();
  ChallengeList.clear();
  nChallengeOpen = 1;
  nSlot = -1;
  strRankName = "aaa";
}

bool cSaveData::ReadCharaList(std::vector<cSaveChara>& list, cDataFile* f) { return ReadRecordList(f, list); }
bool cSaveData::ReadBestList(std::vector<cSaveNamedEntry>& list, cDataFile* f) { return ReadRecordList(f, list); }
bool cSaveData::ReadChallengeList(std::vector<cIntPair>& list, cDataFile* f) { return ReadRecordList(f, list); }

// A failure part way returns at once, without the upgrades and range checks below, and leaves the
// record partly filled. A caller that must keep its old contents has to load into another record.
void cSaveData::Read(cDataFile* f) {
  const int v = nLoadVersion;
  cDataRecord::Read(f);
  if (f->Failed()) return;
  std::uint16_t words[8];
  if (!f->ReadBytes(words, sizeof(words))) return;
  stSaveTime = {words[0], words[1], words[2], words[3], words[4], words[5], words[6], words[7]};
  // The && chain stops at the first list that fails, and its order has to match Write. Before 501
  // the carry flags are not in the file, so that read is skipped, not counted as a failure.
  bool ok = (v < 501 || ReadValueList(f, CarryFlags)) && ReadCharaList(CharaList, f) && ReadBestList(BestList, f) &&
            ReadChallengeList(ChallengeList, f) && ReadValueList(f, StageClear) && ReadValueList(f, Vars);
  if (!ok) return;
  if (v < kDataVersion) {
    if (v < 166) nBgmOption = 1;
    if (v < 169) bAutoSave = 0;
    if (v < 182) nRankValue3 = nRankValue4 = 0;
    if (v < 190) bMapReturn = 0;
    if (v < 191) nMapBackX = nMapBackY = 0;
    if (v < 194) nMapFacing = 0;
    // With all 25 flags set, only bCarryStored and the switches in the system data decide what is
    // carried.
    if (v < 501) CarryFlags.assign(25, 1);
    if (v < 754) {
      Vars.resize(1000);
      StartVars.resize(1000);
    }
    if (v < 804) {
      // A file that stored no flags at all still gets the first stage as cleared.
      if (StageClear.empty()) StageClear.resize(1);
      StageClear[0] = 1;
    }
  }
  // Lists that are indexed by fixed numbers keep their lengths, and values that index tables stay
  // in range, whatever the file held.
  CarryFlags.resize(25);
  if (CharaList.empty()) CharaList.resize(1);
  StageClear.resize(kStageClearFlags);
  // Files before 754 had one variable fewer; their upgrade above leaves them at that length.
  Vars.resize(v < 754 ? kGameVars - 1 : kGameVars);
  // StepRankingView cycles through the five kinds 0 to 4, and the story slots run from 0 to 98,
  // with -1 as the value Reset gives when no slot is set.
  if (nRankKind < 0 || nRankKind > 4) nRankKind = 0;
  if (nSlot < -1 || nSlot > 98) nSlot = -1;
  if (nMapFacing < 0 || nMapFacing > 3) nMapFacing = 0;
  Normalize();
}

// Writing can change the live record too, since Normalize corrects it before anything is put out.
void cSaveData::Write(cDataFile* f) {
  Normalize();
  cDataRecord::Write(f);
  const std::uint16_t words[8] = {stSaveTime.wYear,   stSaveTime.wMonth,       stSaveTime.wDayOfWeek,
                                  stSaveTime.wDay,    stSaveTime.wHour,        stSaveTime.wMinute,
                                  stSaveTime.wSecond, stSaveTime.wMilliseconds};
  f->WriteBytes(words, sizeof(words));
  WriteValueList(f, CarryFlags);
  WriteRecordList(f, CharaList);
  WriteRecordList(f, BestList);
  WriteRecordList(f, ChallengeList);
  WriteValueList(f, StageClear);
  WriteValueList(f, Vars);
}

// A position outside the map goes back to the map's start. The challenge list is cut or filled
// with (0, 0) pairs to one entry per challenge stage, so lowering that count drops the results
// past it. With 3 stages an nChallengeOpen of 5 becomes 3; a negative stage count is taken as 0.
void cSaveData::Normalize() {
  if (nMapX < 0 || nMapX >= WorldMap.nWidth) nMapX = WorldMap.nStartX;
  if (nMapY < 0 || nMapY >= WorldMap.nHeight) nMapY = WorldMap.nStartY;
  int stages = std::max(0, SystemData.nChallengeStages);
  ChallengeList.resize(static_cast<std::size_t>(stages), cIntPair(0, 0));
  if (nChallengeOpen > stages) nChallengeOpen = stages;
}

void MakeRankingBaseName(std::string& s, int keyed, int key1, int key2) {
  if (!keyed) return;
  // Cuts the string at its first null byte, so that the test for a final dot sees the last
  // character of the visible name.
  s.resize(std::strlen(s.c_str()));
  bool dot = !s.empty() && s.back() == '.';
  if (dot) s.pop_back();
  std::string key;
  FormatSigned(key, key1, 3, 1, 0);
  AppendFormat(s, "_c%s_%d", key.c_str(), key2);
  if (dot) s += '.';
}

// Derives two names, both without an extension but with the dot kept: "cave.dat" gives "cave.",
// and "cave-1.dat" gives the same with bSeries set. A null name counts as empty, and a name with
// neither "-1" nor a dot ends up empty. Only strRankBase takes the key suffix, so keys 5 and 2
// make it "cave_c005_2." while strStageFile stays "cave.".
void cSaveData::SetStageFile(const char* name, int keyed, int key1, int key2) {
  std::string s = name ? name : "";
  // Names are held in path buffers: as long as those hold, and never cut between the two bytes of
  // a character.
  s.resize(plat::Cp932CutLength(s, plat::MAX_PATH - 1));
  bLinkKeyed = keyed;
  nLinkKey1 = key1;
  nLinkKey2 = key2;
  bSeries = 0;
  const int len = static_cast<int>(s.size());
  int at = -1;
  // Searches from the end, so the last "-1" counts. A byte search is enough: '-', '1' and '.' are
  // below 0x40 and cannot be the second byte of a cp932 character.
  for (int i = len; i >= 0; --i) {
    if (i + 1 < len && s[static_cast<std::size_t>(i)] == '-' && s[static_cast<std::size_t>(i) + 1] == '1') {
      at = i;
      break;
    }
  }
  if (at >= 0) {
    bSeries = 1;
    s[static_cast<std::size_t>(at)] = '.';
    s.resize(static_cast<std::size_t>(at) + 1);
  } else {
    std::size_t dot = s.rfind('.');
    s = dot == std::string::npos ? std::string() : s.substr(0, dot + 1);
  }
  strStageFile = s;
  strRankBase = strStageFile;
  if (bLinkKeyed) MakeRankingBaseName(strRankBase, bLinkKeyed, nLinkKey1, nLinkKey2);
}

// Keeps one entry per ranking base name, so the same stage reached with different link keys has
// separate best scores. An equal or lower score changes nothing, while a first score is entered
// even when it is 0.
void cSaveData::RecordStageScore(const std::string& file, const std::string& base, int keyed, int key1, int key2,
                                 int score) {
  for (auto& e : BestList) {
    if (e.strKey2 == base) {
      if (e.nValue4 >= score) return;
      // The total has to be updated before the entry is overwritten, because the old best score
      // goes into the sum.
      nTotalScore = SaturatedSum(nTotalScore, score, e.nValue4);
      e.nValue4 = score;
      return;
    }
  }
  cSaveNamedEntry e;
  e.strKey = file;
  e.strKey2 = base;
  e.nValue1 = keyed;
  e.nValue2 = key1;
  e.nValue3 = key2;
  e.nValue4 = score;
  BestList.push_back(e);
  nTotalScore = SaturatedSum(nTotalScore, score);
}

// Returns 0 for a stage without an entry, which a caller cannot tell from a stored best of 0.
int cSaveData::GetBestScore(const std::string& base) {
  for (auto& e : BestList)
    if (e.strKey2 == base) return e.nValue4;
  return 0;
}

// Counts only the entries whose file and keys still match a link on the world map. The others stay
// in BestList and count again once such a link exists.
void cSaveData::RecountTotalScore() {
  std::int64_t total = 0;
  for (auto& e : BestList)
    if (WorldMap.FindStageLink(e.strKey.c_str(), e.nValue1, e.nValue2, e.nValue3)) total = SaturatedSum(total, e.nValue4);
  nTotalScore = static_cast<std::int32_t>(total);
}

// These copies are not written by Write, so they last only as long as the record in memory.
void cSaveData::StoreStageStart() {
  StartVars = Vars;
  nStartCopyLives = nLives;
  nStartCopyValue0 = nRankValue0;
}

// Clearing a flag leaves the stored value in CharaList but stops it from being applied until
// StoreCarryOver sets the flag again. The shorter of the two lists sets the limit.
void cSaveData::ResetFlagged() {
  for (std::size_t i = 0; i < SystemData.MissResetFlags.size() && i < CarryFlags.size(); ++i)
    if (SystemData.MissResetFlags[i]) CarryFlags[i] = 0;
}

// Starts the map over as Reset does, with only the first stage flagged, but keeps variables, lives
// and best scores.
void cSaveData::WorldClear() {
  nWorldClears += 1;
  std::fill(StageClear.begin(), StageClear.end(), 0);
  if (!StageClear.empty()) StageClear[0] = 1;
  nMapX = WorldMap.nStartX;
  nMapY = WorldMap.nStartY;
}

// Moves the view by n enabled ranking kinds, wrapping between 4 and 0 and passing over disabled
// ones. With kinds 0 and 3 enabled, one step forward from 3 passes 4 and lands on 0; one step back
// from 0 passes 4 and lands on 3. An n of 0 moves only when the current kind is disabled.
void cSaveData::StepRankingView(int m, int n) {
  cModeEntry& entry = VecAt(SystemData.ModeEntries, m);
  auto enabled = [&](int k) {
    return static_cast<std::size_t>(k) < entry.RankKinds.size() && entry.RankKinds[static_cast<std::size_t>(k)] != 0;
  };
  bool any = false;
  for (int k = 0; k < 5; ++k) any = any || enabled(k);
  // Without this return the loops below would never end when no kind is enabled.
  if (!any) return;
  auto step = [&](int d) { nRankKind = nRankKind + d < 0 ? 4 : nRankKind + d > 4 ? 0 : nRankKind + d; };
  if (nRankKind < 0 || nRankKind > 4) nRankKind = 0;
  if (n > 0) {
    for (int i = 0; i < n; ++i) {
      step(1);
      while (!enabled(nRankKind)) step(1);
    }
  } else if (n == 0) {
    while (!enabled(nRankKind)) step(1);
  } else {
    for (int i = 0; i < -n; ++i) {
      step(-1);
      while (!enabled(nRankKind)) step(-1);
    }
  }
}

// Carry-over: parameter k of the protagonist is stored at a stage clear and applied when the next
// stage starts, each only where the system data enables it.
namespace {

bool CarryEnabled(int k) {
  return static_cast<std::size_t>(k) < SystemData.CarryOverFlags.size() &&
         SystemData.CarryOverFlags[static_cast<std::size_t>(k)] != 0;
}

// Whether parameter k was stored at the last stage clear and may still be applied.
bool CarryStored(int k, const std::vector<std::int32_t>& stored) {
  return CarryEnabled(k) && static_cast<std::size_t>(k) < stored.size() && stored[static_cast<std::size_t>(k)];
}

// Copies the definition values of parameter k between two character definitions.
void CopyCarried(int k, cEdChara& to, const cEdChara& from) {
  // Serves both directions: storing copies into the saved character, applying copies out of it.
  // Numbers 11, 12 and 22 to 24 have no case because their values are kept in nValue1 to nValue5,
  // and the callers handle them.
  switch (k) {
    case 0:
      to.nImage = from.nImage;
      to.nImageKind = from.nImageKind;
      to.nImageSub = from.nImageSub;
      break;
    case 1: to.nAnimeSet = from.nAnimeSet; break;
    case 2: to.nZ = from.nZ; break;
    case 3: to.bTransparent = from.bTransparent; break;
    case 4:
      to.nCharaEffect = from.nCharaEffect;
      to.nOpt4 = from.nOpt4;
      to.nOpt5 = from.nOpt5;
      break;
    case 5: to.bFixDir = from.bFixDir; break;
    case 6: to.nOpt10 = from.nOpt10; break;
    case 7: to.nInvincible = from.nInvincible; break;
    case 8: to.nScale = from.nScale; break;
    case 9: to.bScrollSync = from.bScrollSync; break;
    case 10:
      to.nOpt16 = from.nOpt16;
      to.nSight = from.nSight;
      break;
    case 13: to.nMaxHp = from.nMaxHp; break;
    case 14: to.nMaxSp = from.nMaxSp; break;
    case 15: to.nOpt17 = from.nOpt17; break;
    case 16: to.nPower = from.nPower; break;
    case 17: to.nImpact = from.nImpact; break;
    case 18: to.nDefence = from.nDefence; break;
    case 19: to.nImpactResist = from.nImpactResist; break;
    case 20: to.nStop = from.nStop; break;
    case 21: to.Flows = from.Flows; break;
    default: break;
  }
}

}  // namespace

void cSaveData::StoreCarryOver(int p, const cEdChara& def, int hp, int sp, std::int16_t fxNo, std::uint8_t fxParam1,
                               std::uint8_t fxParam2, int time, int lives, int bgm) {
  // Only the first protagonist's values are kept: the list holds one element and a further
  // protagonist has no place to carry anything to.
  if (p < 0 || static_cast<std::size_t>(p) >= CharaList.size()) return;
  // Set even when no parameter is enabled; the flag of each parameter then decides whether it is
  // applied.
  bCarryStored = 1;
  cSaveChara& slot = CharaList[static_cast<std::size_t>(p)];
  CarryFlags.resize(25);
  for (int k = 0; k < 25; ++k) {
    // A disabled parameter keeps its old value and flag. That has no effect while it is disabled,
    // since CarryStored checks the switch again.
    if (!CarryEnabled(k)) continue;
    switch (k) {
      case 4:
        // The effect comes from the running character, not from its definition, so it is taken
        // from the arguments. The casts keep the bits: a parameter of 200 becomes -56.
        slot.Chara.nCharaEffect = fxNo;
        slot.Chara.nOpt4 = static_cast<std::int8_t>(fxParam1);
        slot.Chara.nOpt5 = static_cast<std::int8_t>(fxParam2);
        break;
      case 11: slot.nValue1 = hp; break;
      case 12: slot.nValue2 = sp; break;
      case 22: slot.nValue3 = time; break;
      case 23: slot.nValue4 = lives; break;
      case 24: slot.nValue5 = bgm; break;
      default: CopyCarried(k, slot.Chara, def); break;
    }
    CarryFlags[static_cast<std::size_t>(k)] = 1;
  }
}

// Changes more than the definition: the time and music go into LoadedStage and the lives into this
// record, so it has to run before the stage start uses them. The flags stay set, so a second call
// applies the same values again.
void cSaveData::ApplyCarryOver(int p, cEdChara& def) {
  if (!bCarryStored || p < 0 || static_cast<std::size_t>(p) >= CharaList.size()) return;
  cSaveChara& slot = CharaList[static_cast<std::size_t>(p)];
  for (int k = 0; k < 25; ++k) {
    // HP and SP are not copied into the definition; GetCarryOverExtra hands them out.
    if (k == 11 || k == 12) continue;
    if (!CarryStored(k, CarryFlags)) continue;
    switch (k) {
      case 0:
        CopyCarried(0, def, slot.Chara);
        if (def.nImage == 0) def.nImage = 1;
        break;
      case 22: LoadedStage.nTimeLimit = slot.nValue3; break;
      case 23: nLives = slot.nValue4; break;
      case 24: LoadedStage.nBgm = slot.nValue5; break;
      default: CopyCarried(k, def, slot.Chara); break;
    }
  }
}

// Writes only the values that were carried, so the caller must fill both variables with its normal
// starting values first. Either pointer may be null.
void cSaveData::GetCarryOverExtra(int p, int* hp, int* sp) {
  if (!bCarryStored || p < 0 || static_cast<std::size_t>(p) >= CharaList.size()) return;
  cSaveChara& slot = CharaList[static_cast<std::size_t>(p)];
  if (CarryStored(11, CarryFlags) && hp) *hp = slot.nValue1;
  if (CarryStored(12, CarryFlags) && sp) *sp = slot.nValue2;
}
