/*
 * Holds the settings of a shot command, reads and writes them by file version, and supplies the
 * tables and the direction rule that go with them. Read runs the registered fields through the
 * base class, fills in what older files lack and ends in Validate, which Write also calls before
 * storing. Validate checks against Database, so the effect list should be loaded before any shot
 * is. ResolveDirection stands apart from the record and depends on the global nReplayDataVersion.
 */
#include "records/shot.h"

#include "records/database.h"

cEdShot::cEdShot() { SetDefaults(); }

// Clear has to come first, or it would wipe the four values that start at 1.
void cEdShot::SetDefaults() {
  Clear();
  bMirrorAngle = 1;
  bMirrorX = 1;
  nForce = 1;
  nSize = 1;
}

// Registers the members in file order, with an array counting as one member. A version 700 file,
// for example, has member 4 but lacks 7, 30, 63 and 64. A new member needs a version condition
// here, and a line in Read if older files need a value other than the one the member already
// holds.
void cEdShot::BuildFields(int version) {
  ClearFieldList();
  AddField1(&nCount);
  AddField1(&nShotKind);
  AddField2(nShotParam, 3);
  if (version >= 671) AddField1(&nRefObject);
  AddField1(&nDirection);
  AddField1(&bAim);
  if (version >= 767) AddField1(&nAimTarget);
  AddField2(&nAngle);
  AddField2(&nAngleStep);
  if (version >= 158) AddField1(&bMirrorAngle);
  AddField2(&nSpread);
  AddField1(&bRotate);
  AddField1(&nExtraShots);
  AddField2(&nRowXBase);
  AddField2(&nRowXStep);
  AddField2(&nRowYBase);
  AddField2(&nRowYStep);
  AddField1(&bMirrorX);
  AddField1(&bMirrorY);
  AddField2(&nGraphic);
  AddField1(&bHidden);
  AddField1(&bInheritForce);
  AddField1(&nForce);
  AddField1(&nZ);
  AddField1(&by25);
  AddField1(&nSize);
  AddField1(&by27);
  AddField1(&nGuidance);
  AddField2(nGuideParam, 3);
  if (version >= 767) AddField1(&nGuideTarget);
  if (version >= 211) AddField1(&bHoming);
  AddField2(&nSpeed);
  AddField2(&nSpeedStep);
  if (version >= 213) {
    AddField1(&bAccel);
    AddField2(&nAccel);
    AddField2(&nAccelStep);
  }
  AddField2(&nRange);
  AddField1(&by38);
  AddField2(&nRangeStep);
  AddField1(&by40);
  AddField1(&by41);
  AddField2(&nTime);
  AddField2(&nTimeStep);
  AddField1(&by44);
  AddField1(&by45);
  if (version >= 636) AddField1(&by46);
  AddField1(&by47);
  AddField1(&nStrength);
  AddField4(&nPower);
  AddField2(&nImpact);
  AddField1(&by51);
  AddField2(&nEffect);
  AddField1(&nItemPalette);
  AddField2(&nItemIndex);
  AddField1(&by55);
  AddField1(&by56);
  if (version >= 197) AddField1(&by57);
  AddField1(&nSummonPalette);
  AddField2(&nSummonIndex);
  AddField1(&by60);
  AddField1(&by61);
  AddField1(&by62);
  if (version >= 762) {
    AddField1(&by63);
    AddField1(&by64);
  }
}

void cEdShot::Read(cDataFile* f) {
  cDataRecord::Read(f);
  if (f->Failed()) return;
  const int v = nLoadVersion;
  if (v < 819) {
    if (v < 158) bMirrorAngle = 0;
    // Older files have a single setting for what are now two members, so the new one takes the
    // value of its neighbour; by46 does the same below.
    if (v < 197) by57 = by56;
    // Kinds 4 to 7 are the ones whose parameters give a start and an end of the guidance.
    if (v < 212) bHoming = (nGuidance >= 4 && nGuidance <= 7) ? 1 : 0;
    if (v < 213) {
      bAccel = 0;
      nAccel = 0;
      nAccelStep = 0;
    }
    if (v < 636) by46 = by45;
    if (v <= 670) nRefObject = 0;
  }
  Validate();
}

void cEdShot::Write(cDataFile* f) {
  Validate();
  cDataRecord::Write(f);
}

// Because this runs on loading and on writing, an effect number that the present database does not
// reach is replaced by 0 for good once the shot is saved.
void cEdShot::Validate() {
  if (nSize <= 0) nSize = 1;
  // Unsigned: a negative number is out of range too. An empty effect list leaves the number alone.
  const std::size_t effects = Database.m_Effect.size();
  // An nEffect of -1 turns into 4294967295 here and so fails the same comparison as a number that
  // is too large.
  if (effects != 0 && static_cast<std::uint32_t>(static_cast<std::int32_t>(nEffect)) >= effects) nEffect = 0;
}

// Shot n of a row lies at base plus n steps, and facing 1 flips the sign when mirroring is on.
// With base 10 and step 5, shot 2 is at 20, or at -20 when mirrored.
double cEdShot::RowOffsetX(int n, int facing) const {
  double x = static_cast<double>(n) * nRowXStep + nRowXBase;
  return (facing == 1 && bMirrorX) ? -x : x;
}

double cEdShot::RowOffsetY(int n, int facing) const {
  double y = static_cast<double>(n) * nRowYStep + nRowYBase;
  return (facing == 1 && bMirrorY) ? -y : y;
}

std::shared_ptr<cEdShot> NewEdShot() { return std::make_shared<cEdShot>(); }

// Gives the target a copy of its own, so later changes to one shot do not reach the other. A null
// source empties the target, and a target that already shares the source's object is left sharing
// it.
void CloneEdShot(std::shared_ptr<cEdShot>& target, const std::shared_ptr<cEdShot>& source) {
  if (!source) {
    target.reset();
    return;
  }
  if (target == source) return;
  target = std::make_shared<cEdShot>(*source);
}

// Kind 3, parameter 1 is row 3 x 3 + 1 = 10, the number of columns. A null label marks a parameter
// the kind does not use; its row must stay, or the rows of later kinds would shift.
const cLabelRow ShotKindParams[kShotKindCount * 3] = {
    {"間隔(hbl)", 0, 40, 0}, {nullptr, 0, 0, 0},   {nullptr, 0, 0, 0},           // 直進A
    {"間隔(hbl)", 0, 40, 0}, {nullptr, 0, 0, 0},   {nullptr, 0, 0, 0},           // 直進B
    {"角度", 0, 180, 30},    {nullptr, 0, 0, 0},   {nullptr, 0, 0, 0},           // 拡散
    {"間隔(hbl)", 0, 40, 0}, {"列の数", 1, 50, 1}, {"列の間隔(hbl)", 0, 40, 0},  // 落雷
    {nullptr, 0, 0, 0},      {nullptr, 0, 0, 0},   {nullptr, 0, 0, 0},           // 爆発
    {"距離(hbl)", 0, 40, 6}, {nullptr, 0, 0, 0},   {nullptr, 0, 0, 0},           // 包囲
};

// clang-format off
const cLabelRow GuidanceParams[kGuidanceKindCount * 3] = {
    {nullptr, 0, 0, 0},            {nullptr, 0, 0, 0},            {nullptr, 0, 0, 0},
    {"軌道変更(hbl)", 0, 40, 0},   {nullptr, 0, 0, 0},            {nullptr, 0, 0, 0},
    {"軌道変更(hbl)", 0, 40, 0},   {"対象勢力", 0, 7, 0},         {nullptr, 0, 0, 0},
    {"軌道変更(hbl)", 0, 40, 0},   {nullptr, 0, 0, 0},            {nullptr, 0, 0, 0},
    {"誘導開始(hbl)", 0, 40, 0},   {"誘導終了(hbl)", 0, 999, 999}, {nullptr, 0, 0, 0},
    {"誘導開始(hbl)", 0, 40, 0},   {"誘導終了(hbl)", 0, 999, 999}, {"対象勢力", 0, 7, 0},
    {"誘導開始(hbl)", 0, 40, 0},   {"誘導終了(hbl)", 0, 999, 999}, {nullptr, 0, 0, 0},
    {"誘導開始(hbl)", 0, 40, 0},   {"誘導終了(hbl)", 0, 999, 999}, {"対象勢力", 0, 7, 0},
    {"波の最大(hbl)", 0, 100, 4},  {"波の速度", 0, 100, 4},       {"開始角度", 0, 359, 0},
    {"軌道変更(hbl)", 0, 40, 0},   {nullptr, 0, 0, 0},            {nullptr, 0, 0, 0},
};
// clang-format on

const char* const ShotKindNames[kShotKindCount + 1] = {"直進A", "直進B", "拡散", "落雷", "爆発", "包囲", ""};
// The order must follow the groups of three rows in GuidanceParams: name 7 belongs to rows 21 to
// 23. The compiler checks only that there are not too many entries.
const char* const GuidanceNames[kGuidanceKindCount + 1] = {"直進",
                                                           "主人公を狙う",
                                                           "近いキャラを狙う",
                                                           "ターゲットを狙う",
                                                           "主人公へ誘導",
                                                           "近いキャラへ誘導（対象死亡時、誘導を無効化）",
                                                           "ターゲットへ誘導",
                                                           "近いキャラへ誘導（対象死亡時、対象を変更）",
                                                           "ウェーブ",
                                                           "落下",
                                                           ""};

int nReplayDataVersion = kNoReplayVersion;

// Inputs 1 to 8 go through the table, and input 9 gives code 0 when the flag is set. Everything
// else, including 0 and input 9 without the flag, falls back to the facing: 3 when it is nonzero,
// otherwise 2.
int ResolveDirection(int input, int flag, int facing) {
  static const int kCodes[10] = {0, 2, 3, 6, 7, 8, 9, 10, 11, 0};
  // Replay files up to 779 were recorded with a rule of their own for input 9.
  if (nReplayDataVersion != kNoReplayVersion) {
    // Up to 777 the flag is forced on, for 778 and 779 it is forced off, and from 780 the caller's
    // flag counts. Input 9 with flag 0 and facing 0 thus gives 0 in a version 700 replay but 2 in
    // a version 778 one. A different result would make the recorded input play out differently.
    if (nReplayDataVersion <= 777)
      flag = 1;
    else if (nReplayDataVersion <= 779)
      flag = 0;
  }
  if (input >= 1 && input <= 8) return kCodes[input];
  if (input == 9 && flag) return kCodes[9];
  return facing ? 3 : 2;
}
