/*
 * Loads, checks, completes and saves a stage. Read starts from the defaults, takes the plain
 * settings through the field list, then the lists in a fixed order, fills in what the file's
 * version lacks and ends in Normalize, which derives the collision values and settles references
 * between lists. Writing normalizes first and then follows the same order, so a change to one side
 * needs the same change on the other. A ScopedPaletteSource names the stage at work while its
 * definitions are handled. A failed read returns early and leaves the stage partly filled, so the
 * file's failure state has to be checked before the stage is used.
 */
#include "records/stage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "records/database.h"
#include "records/palette.h"
#include "records/palette_context.h"
#include "records/record_lists.h"
#include "shell/game_threads.h"


const char* const BoxColorTable[9] = {"赤", "緑", "青", "黄", "赤紫", "青紫", "黒", "虹", ""};

const char* const StageResizeXTable[3] = {"右方向へ拡張（または右を削除）", "左方向へ拡張（または左を削除）", ""};
const char* const StageResizeYTable[3] = {"下方向へ拡張（または下を削除）", "上方向へ拡張（または上を削除）", ""};
const char* const ShotHitRateTable[7] = {"最大 (当たり判定レベルと同じ)",
                                         "1 (対応速度=60)",
                                         "2 (対応速度=最大120)",
                                         "3 (対応速度=最大180)",
                                         "4 (対応速度=最大240)",
                                         "5 (対応速度=最大300)",
                                         ""};
const char* const BoxPlaceTable[3] = {"中", "下", ""};
const char* const BoxDisplayTable[4] = {"表示しない", "表示する", "枠のみ表示", ""};
const char* const ScrollModeTable[3] = {"主人公の位置に合わせてスクロール", "オートスクロール", ""};
const char* const StageDirectionTable[3] = {"水平方向", "垂直方向", ""};

// Entry v - 1 labels level v. Levels 11 to 19 print as 1 to 9 with the limit 600, so level 13 is
// entry 12 and reads as level 3. The printed limit is ten times the dSpeedLimit that SetHitLevel
// derives, so the two must change together. The table is filled during static initialization, so
// static objects of other source files must not rely on it.
const std::vector<std::string> HitLevelTable = [] {
  std::vector<std::string> t;
  char buf[64];
  for (int level = 1; level <= 10; ++level) {
    std::snprintf(buf, sizeof(buf), "レベル%d (速度制限=%d)", level, 60 * level);
    t.push_back(buf);
  }
  for (int level = 1; level <= 9; ++level) {
    std::snprintf(buf, sizeof(buf), "レベル%d (速度制限=600)", level);
    t.push_back(buf);
  }
  t.push_back("");
  return t;
}();

namespace {

constexpr int kDefaultHitLevel = 10;
// The least bytes of a definition body: field count, string count, cell, flag and condition counts.
constexpr std::int64_t kMinDefinitionBytes = 8 + 4 + 4 + 4;

void Pair(std::int32_t* p, int a, int b) {
  p[0] = a;
  p[1] = b;
}
void Quad(std::int32_t* p, int a, int b, int c, int d) {
  Pair(p, a, b);
  Pair(p + 2, c, d);
}

// int32 n, then n elements, each appended and read in turn; stopping (as a failed read) when asked to
// cancel.
template <class T>
bool ReadStageList(cDataFile* f, std::vector<T>& list, bool prefixed, std::int64_t minBytes) {
  std::int32_t n = 0;
  if (!f->ReadInt32(n)) return false;
  // The count comes from the file, so it is checked before it serves as a size. A prefixed
  // definition counts as at least 20 + 4 = 24 bytes.
  if (!f->CanHold(n, minBytes + (prefixed ? 4 : 0))) {
    f->Fail();
    return false;
  }
  // Assigning a new vector, unlike clear(), also gives up the old storage.
  list = std::vector<T>();
  const T proto;
  // Declared outside the loop so that it lasts through every element's Read and ends on whichever
  // return is taken.
  std::optional<cPaletteListInRead> reading;
  MarkListInRead(reading, list, static_cast<std::size_t>(n), proto);
  for (std::int32_t i = 0; i < n; ++i) {
    // Looked at once per element, so a cancel takes effect after the element being read. Relaxed
    // order is enough for a flag that only asks to stop.
    if (bStageReadCancel.load(std::memory_order_relaxed)) {
      f->Fail();
      return false;
    }
    if (prefixed) {
      std::int32_t ignored = 0;
      if (!f->ReadInt32(ignored)) return false;
    }
    T* e = AppendForRead(f, list, static_cast<std::size_t>(n), proto);
    if (!e) return false;
    e->Read(f);
    if (f->Failed()) return false;
  }
  return true;
}

template <class T>
void WriteStageList(cDataFile* f, std::vector<T>& list, bool prefixed) {
  f->WriteInt32(static_cast<std::int32_t>(list.size()));
  for (auto& e : list) {
    // Holds the place of the word that ReadStageList skips for prefixed lists; its value is not
    // used on reading.
    if (prefixed) f->WriteInt32(0);
    e.Write(f);
  }
}

}  // namespace

void cStageSub::BuildFields(int version) {
  ClearFieldList();
  // The cast makes a negative version count as a new one. Below 125 the list has five fields
  // instead of eight.
  const bool full = static_cast<unsigned>(version) >= 125;
  AddField4(&bLeft);
  if (full) {
    AddField4(&bRight);
    AddField4(&bTop);
    AddField4(&bBottom);
  }
  AddField4(&nLeft);
  AddField4(&nRight);
  AddField4(&nTop);
  AddField4(&nBottom);
}

void cStageSub::Set(int left, int right, int top, int bottom, int mLeft, int mRight, int mTop, int mBottom) {
  bLeft = left;
  bRight = right;
  bTop = top;
  bBottom = bottom;
  nLeft = mLeft;
  nRight = mRight;
  nTop = mTop;
  nBottom = mBottom;
}

cStage::cStage() { SetDefaults(); }

void cStage::BuildFields(int version) {
  // As unsigned, a negative version passes every test below and gets the full layout.
  const unsigned v = static_cast<unsigned>(version);
  ClearFieldList();
  AddString(&strText);
  auto each = [this](std::int32_t* p, int n) {
    for (int i = 0; i < n; ++i) AddField4(p + i);
  };
  AddField4(&nWidth);
  AddField4(&nEditor2);
  AddField4(&nEditor3);
  AddField4(&nHeight);
  AddField4(&bScrollMinX);
  AddField4(&bScrollMaxX);
  AddField4(&bScrollMinY);
  AddField4(&bScrollMaxY);
  AddField4(&nScrollMinX);
  AddField4(&nScrollMaxX);
  AddField4(&nScrollMinY);
  AddField4(&nScrollMaxY);
  AddField4(&nFrameRate);
  AddField4(&bTimeLimit);
  AddField4(&nTimeLimit);
  AddField4(&nTimeWarning);
  AddField4(&nScrollModeX);
  AddField4(&nScrollModeY);
  AddField4(&nAutoSpeedX);
  AddField4(&nAutoSpeedY);
  AddField8(&dGravity);
  AddField4(&nHitLevel);
  AddField4(&nPlaySetting23);
  AddField4(&nBgm);
  if (v >= 166) AddField4(&nBgmSetting);
  if (v >= 199) AddField4(&bKeepBgm);
  AddField4(&bDrawLayers);
  AddField4(&bTakeCarryOver);
  AddField4(&bGiveCarryOver);
  if (v >= 183) AddField4(&nPlaySetting30);
  if (v >= 184) AddField4(&nClearSetting31);
  AddField4(&bStartBanner1);
  if (v >= 225) AddField4(&bStartBanner2);
  AddField4(&bClearBanner);
  AddField4(&bGameOverBanner);

  if (v >= 200) each(anPlayerBox1, 4);
  each(anPlayerBox2A, 2);
  if (v >= 155) each(anPlayerBox2B, 2);
  each(anPlayerBox34, 4);
  if (v >= 200) each(anPlayerPlace1, 2);
  if (v >= 155) each(anPlayerPlace2, 2);
  // Box 1 arrived at version 200 but sits at index 0, ahead of the older three, so the array is
  // registered in two parts. The colours below work the same way.
  if (v >= 200) AddField4(&anBoxDisplay[0]);
  each(anBoxDisplay + 1, 3);
  if (v >= 200) AddField4(&anBoxColor[0]);
  each(anBoxColor + 1, 3);
  if (v >= 200) each(anCharaBox1, 4);
  each(anCharaBox2A, 2);
  if (v >= 155) each(anCharaBox2B, 2);
  each(anCharaBox3, 2);
  if (v >= 200) each(anCharaPlace1, 2);
  if (v >= 155) each(anCharaPlace2, 2);
  each(anItemBox, 2);
  each(anExtraBox, 8);
  AddField4(&nEditor84);

  AddField4(&nScrollExtraX);
  AddField4(&nScrollExtraY);

  // These values are recomputed by SetHitLevel after every successful read, yet they must stay in
  // the list because the file has room for them here.
  AddField4(&nHitStep);
  AddField8(&dHitStep);
  AddField8(&dHitStepSq);
  AddField8(&dSpeedLimit);
  AddField8(&dGravityStep);
  AddField8(&dSpeedStep);
  AddField4(&nHitStep8);

  AddField4(&nPlaySetting94);
  each(anInvincible, 4);
}

void cStage::SetDefaults() {
  Clear();
  // Not in the field list, so it is set by hand.
  nHitSpeed6 = 0;
  vecPlacedBlock.clear();
  vecPlacedChara.clear();
  vecPlacedItem.clear();
  // Each palette starts with one default definition, the entry 0 that Read also restores after
  // loading.
  vecPaletteBlock.assign(1, cEdBlock());
  vecPaletteChara.assign(1, cEdChara());
  vecPaletteItem.assign(1, cEdItem());
  vecVarName.clear();

  nFrameRate = 60;
  bTimeLimit = 0;
  nTimeLimit = 200;
  nTimeWarning = 20;
  dGravity = 0.4;
  nHitLevel = kDefaultHitLevel;
  nPlaySetting23 = 0;
  bDrawLayers = 1;
  nPlaySetting30 = 1;
  nClearSetting31 = 0;
  bStartBanner1 = 0;
  bStartBanner2 = 1;
  bClearBanner = 1;
  bGameOverBanner = 1;
  nPlaySetting94 = 1;
  Quad(anInvincible, 30, 0, 30, 0);

  cBgLayer layer;
  layer.bFill = 1;
  vecBgLayer.assign(1, layer);
  vecResultSwitch.assign(kResultSwitches, 1);

  for (int i = 0; i < 3; ++i) Ranges[i].Set(0, 0, 0, 0, 0, 0, 0, 0);
  // The first three ranges are off on all sides. This one erases at the edge of the view itself,
  // the next one 10 cells beyond it.
  Ranges[3].Set(1, 1, 1, 1, 0, 0, 0, 0);
  Ranges[4].Set(1, 1, 1, 1, 10, 10, 10, 10);

  Quad(anPlayerBox1, 16, 24, 16, 16);
  Pair(anPlayerBox2A, 16, 24);
  Pair(anPlayerBox2B, 16, 16);
  Quad(anPlayerBox34, 12, 8, 16, 16);
  Pair(anPlayerPlace1, 1, 0);
  Pair(anPlayerPlace2, 1, 0);
  Quad(anCharaBox1, 16, 24, 16, 16);
  Pair(anCharaBox2A, 12, 24);
  Pair(anCharaBox2B, 12, 16);
  Pair(anCharaBox3, 30, 30);
  Pair(anCharaPlace1, 1, 0);
  Pair(anCharaPlace2, 1, 0);
  Pair(anItemBox, 28, 28);
  for (auto& b : anExtraBox) b = 16;
  nEditor84 = 1;
}

void cStage::SetHitLevel(int level) {
  // Level 0 would divide by zero below, and a huge one would make a frame of endless ticks; a
  // file that holds either gets the default level.
  if (level < 1 || level > kMaxHitLevel) level = kDefaultHitLevel;
  nHitLevel = level;
  // Levels 11 to 19 run the ticks of levels 1 to 9 but keep the speed limit of level 10. Level 5
  // gives n = 5, limit 30 and speed step 6; level 15 gives n = 5, limit 60 and speed step 12.
  // Level 20 is an ordinary level again, with n = 20 and limit 120.
  const bool fine = level >= 11 && level <= 19;
  const int n = fine ? level - 10 : level;
  nHitStep = n;
  nHitSpeed6 = 6 * n;
  dHitStep = n;
  dHitStepSq = static_cast<double>(n) * n;
  nHitStep8 = 8 * n;
  dSpeedLimit = fine ? 60.0 : 6.0 * n;
  dSpeedStep = dSpeedLimit / n;
  // Gravity is an acceleration, so splitting a frame into n ticks divides it by n twice: 0.4 at
  // level 5 gives 0.4 / 25 = 0.016. It is taken from dGravity at this moment, so a later change of
  // dGravity needs another SetHitLevel call.
  dGravityStep = dGravity / (static_cast<double>(n) * n);
}

// Negative scroll limits are accepted because Normalize itself produces them for small maps. A
// minimum is not compared with its maximum here.
bool cStage::SizesInRange() const {
  auto within = [](std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; };
  return within(nWidth, 0, kMaxStageCells) && within(nHeight, 0, kMaxStageCells) &&
         within(nScrollMinX, -kMaxStageCells, kMaxStageCells) && within(nScrollMaxX, -kMaxStageCells, kMaxStageCells) &&
         within(nScrollMinY, -kMaxStageCells, kMaxStageCells) && within(nScrollMaxY, -kMaxStageCells, kMaxStageCells) &&
         within(nScrollExtraX, -kMaxScrollExtra, kMaxScrollExtra) &&
         within(nScrollExtraY, -kMaxScrollExtra, kMaxScrollExtra);
}

void cStage::Normalize() {
  ScopedPaletteSource stage(this);
  // Only ever lowered, so the limit is an int whenever it is stored; a size that is not one a map
  // can have still gives no overflow here.
  auto lower = [](std::int32_t& v, std::int64_t limit) {
    if (v > limit) v = static_cast<std::int32_t>(std::max<std::int64_t>(limit, INT32_MIN));
  };
  // A map 100 cells wide caps the minimum at 80 and the maximum at 99; one 10 cells wide caps the
  // minimum at -10.
  lower(nScrollMinX, std::int64_t{nWidth} - 20);
  lower(nScrollMaxX, std::int64_t{nWidth} - 1);
  lower(nScrollMinY, std::int64_t{nHeight} - 15);
  lower(nScrollMaxY, std::int64_t{nHeight} - 1);
  // Each stage derives its own values (the player reads every stage file into the loaded stage,
  // so this is the loaded stage's own level whenever it matters).
  SetHitLevel(nHitLevel);
  // The music database has to be loaded by now, or the stage loses its music number.
  if (!IndexBelow(nBgm, Database.m_Bgm.size())) nBgm = 0;
  // The palettes are extended before the validation loops so that added entries are validated too.
  ExtendPalette(vecPaletteBlock);
  ExtendPalette(vecPaletteChara);
  ExtendPalette(vecPaletteItem);
  for (auto& e : vecPaletteBlock) e.Validate();
  for (auto& e : vecPaletteChara) e.Validate();
  for (auto& e : vecPaletteItem) e.Normalize();
  for (auto& e : vecPlacedBlock) e.Validate();
  for (auto& e : vecPlacedChara) e.Validate();
  for (auto& e : vecPlacedItem) e.Normalize();
  // Blocks name items, and commands name definitions, of lists read after them.
  for (auto* list : {&vecPaletteBlock, &vecPlacedBlock})
    for (auto& e : *list) e.FixPaletteRefs();
  for (auto* list : {&vecPaletteChara, &vecPlacedChara})
    for (auto& e : *list) e.FixPaletteRefs();
  for (auto* list : {&vecPaletteItem, &vecPlacedItem})
    for (auto& e : *list) e.FixPaletteRefs();
}

void cStage::Read(cDataFile* f) {
  // Whatever the file lacks comes from the defaults, never from the stage read before.
  SetDefaults();
  ScopedPaletteSource stage(this);
  cDataRecord::Read(f);
  if (f->Failed()) return;
  // A map no stage can have (a damaged file) is refused before anything is made from its sizes.
  if (!SizesInRange()) {
    f->Fail();
    return;
  }
  // The field list holds only single values and strings, so the switches, ranges and lists are
  // read by hand from here on, in the order WriteForReplay writes them.
  if (!ReadValueList(f, vecResultSwitch)) return;
  for (auto& r : Ranges) {
    r.Read(f);
    if (f->Failed()) return;
  }
  if (!ReadStageList(f, vecPaletteBlock, false, kMinDefinitionBytes)) return;
  if (!ReadStageList(f, vecPaletteChara, false, kMinDefinitionBytes)) return;
  if (!ReadStageList(f, vecPaletteItem, false, kMinDefinitionBytes)) return;
  // Entry 0 of the stage palette is always the default definition.
  ResetPaletteHead(vecPaletteBlock);
  ResetPaletteHead(vecPaletteChara);
  ResetPaletteHead(vecPaletteItem);
  if (!ReadStageList(f, vecPlacedBlock, true, kMinDefinitionBytes)) return;
  if (!ReadStageList(f, vecPlacedChara, true, kMinDefinitionBytes)) return;
  if (!ReadStageList(f, vecPlacedItem, true, kMinDefinitionBytes)) return;
  if (!ReadStageList(f, vecBgLayer, false, kMinRecordBytes)) return;
  if (!ReadStageList(f, vecVarName, false, kMinRecordBytes)) return;

  const unsigned v = static_cast<unsigned>(nLoadVersion);
  // The writer puts STAGE_END_CODE here. A file that ends before this word returns without the
  // fill-ins and without Normalize.
  if (v >= 173) {
    std::int32_t endCode = 0;
    if (!f->ReadInt32(endCode)) return;
  }
  // Fills in what older versions lack. Several values differ from SetDefaults on purpose of the
  // layout: bStartBanner2 is 1 in a new stage but 0 for a file before 225, so the defaults alone
  // would not do.
  if (v < 819) {
    if (v < 155) {
      // The second box pair takes the size of the first: a stored 16 by 24 gives 16 by 24 here,
      // not the default 16 by 16.
      Pair(anPlayerBox2B, anPlayerBox2A[0], anPlayerBox2A[1]);
      Pair(anCharaBox2B, anCharaBox2A[0], anCharaBox2A[1]);
      Pair(anPlayerPlace2, 0, 0);
      Pair(anCharaPlace2, 0, 0);
    }
    if (v < 166) nBgmSetting = 1;
    if (v < 181) {
      // The stored list may be shorter than five, so it is resized before entries 3 and 4 are
      // written. Both are cleared even if the file held them.
      vecResultSwitch.resize(kResultSwitches, 0);
      vecResultSwitch[3] = 0;
      vecResultSwitch[4] = 0;
    }
    if (v < 183) nPlaySetting30 = 1;
    if (v < 184) nClearSetting31 = 0;
    if (v < 199) bKeepBgm = 0;
    if (v < 200) {
      Quad(anPlayerBox1, 16, 24, 16, 16);
      Pair(anPlayerPlace1, 1, 0);
      anBoxDisplay[0] = 0;
      anBoxColor[0] = 5;
      Quad(anCharaBox1, 16, 30, 16, 30);
      Pair(anCharaPlace1, 1, 1);
    }
    if (v < 225) bStartBanner2 = 0;
    // Brings the list to exactly 1000 names, adding empty records or cutting the surplus.
    if (v < 754) vecVarName.resize(kStageVariables);
  }
  // Comes last because it works on the values filled in above.
  Normalize();
}

void cStage::Write(cDataFile* f) { WriteForReplay(f, *this); }

void cStage::WriteForReplay(cDataFile* f, cStage& settings) {
  // Writing therefore changes the stage in memory: scroll limits may drop and definitions may be
  // corrected.
  Normalize();
  // With a separate settings stage, its Normalize makes that stage the palette source for the time
  // of the call. The scope for this stage is opened afterwards, for the definitions written below.
  if (&settings != this) settings.Normalize();
  ScopedPaletteSource stage(this);
  // The qualified call writes just the field list. A plain settings.Write(f) would reach
  // cStage::Write, which calls this function again without end.
  settings.cDataRecord::Write(f);
  WriteValueList(f, settings.vecResultSwitch);
  for (auto& r : settings.Ranges) r.Write(f);
  WriteStageList(f, vecPaletteBlock, false);
  WriteStageList(f, vecPaletteChara, false);
  WriteStageList(f, vecPaletteItem, false);
  WriteStageList(f, vecPlacedBlock, true);
  WriteStageList(f, vecPlacedChara, true);
  WriteStageList(f, vecPlacedItem, true);
  WriteStageList(f, settings.vecBgLayer, false);
  WriteStageList(f, settings.vecVarName, false);
  f->WriteInt32(STAGE_END_CODE);
}

int cStage::FindProtagonist() const {
  for (std::size_t i = 0; i < vecPlacedChara.size(); ++i) {
    const cEdChara& c = vecPlacedChara[i];
    // Both conditions must hold and the lowest index wins. If entry 0 has nImage 0, entry 1 has
    // nOperator 1 and entry 2 has nImage 3 with nOperator 0, the result is 2.
    if (c.nImage != 0 && c.nOperator == 0) return static_cast<int>(i);
  }
  return -1;
}

void cStage::CopySettingsFrom(cStage& from) {
  // The vectors and ranges are outside the field list, so each is copied on its own below. A new
  // list of settings needs its own line here as well as in Read and WriteForReplay.
  Assign(from);
  vecBgLayer = from.vecBgLayer;
  vecVarName = from.vecVarName;
  for (int i = 0; i < kStageRanges; ++i) Ranges[i] = from.Ranges[i];
  vecResultSwitch = from.vecResultSwitch;
}
