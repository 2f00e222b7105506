/*
 * Loads, repairs, copies and saves character definitions, and computes the offsets of
 * placement-group members. Read takes the stored fields, then the flags, conditions and flows,
 * carries older layouts forward, and only then calls Inherit and Validate. A position in
 * InheritFlags is a group number of CopyInheritGroup, so the upgrade steps and that switch have to
 * agree. Validate checks references against the global Database, so its result depends on what is
 * loaded at that moment.
 */
#include "records/chara.h"

#include <algorithm>

#include "records/database.h"
#include "records/record_lists.h"

const char* const CharaOperatorTable[3] = {"プレイヤー", "コンピューター", ""};
const char* const CharaPlayerNoTable[2] = {"1", ""};
const char* const CharaBlockContactTable[5] = {"OFF", "ON (ブロックをすり抜ける)", "ON (ブロックに当たる)",
                                               "ON (ブロックに当たると即死)", ""};
const char* const CharaShotContactTable[4] = {"OFF", "ON (ショットが当たる)", "ON (ショットがすり抜ける)", ""};
const char* const CharaSwitchTable[3] = {"OFF", "ON", ""};
// The leading "しない" entry puts a size one index higher here than in CharaSizeTable: "×16" is 3
// here and 2 there, so an index into one table does not fit the other.
const char* const CharaSizeWithNoneTable[11] = {"しない", "×4",  "×9",  "×16",  "×25", "×36",
                                                "×49",    "×64", "×81", "×100", ""};
const char* const CharaSizeTable[10] = {"×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100", ""};
const char* const CharaRangeShapeTable[6] = {"画面内全て",           "キャラを中心とした円形",
                                             "キャラの前方に円形",   "キャラを中心とした正方形",
                                             "キャラの前方に正方形", ""};
const char* const CharaHitRangeTable[5] = {"キャラ対キャラの当たり判定範囲（推奨）", "キャラ対ショットの当たり判定範囲",
                                           "ショット対キャラの当たり判定範囲", "32×32", ""};
const char* const CharaActiveRangeTable[5] = {"画面内", "X座標のみ画面内", "Y座標のみ画面内", "全範囲", ""};
const char* const CharaWakeTable[4] = {"範囲かグループが真なら成立", "一度範囲かグループが真になると、以後無条件で成立",
                                       "範囲とグループが偽なら成立", ""};

namespace {

// An upgrade that introduced a property group: the flags from `at` on move up by one and the new
// group's flag is set, so an old definition inherits the new property from its parent.
void InsertInheritFlag(std::vector<std::uint8_t>& flags, int at) {
  // Brings the list to the current 37 flags first, padding with 0, so the shift below stays inside
  // the vector. `at` must lie in 0..36.
  flags.resize(cEdChara::kInheritGroups, 0);
  // Runs from the top down so that each flag is read before it is overwritten. With `at` 27, flag
  // 35 moves to 36 and finally 27 to 28; the former flag 36 drops out.
  for (int i = cEdChara::kInheritGroups - 2; i >= at; --i)
    flags[static_cast<std::size_t>(i) + 1] = flags[static_cast<std::size_t>(i)];
  flags[static_cast<std::size_t>(at)] = 1;
}

// Decides which flows Validate removes. A flow with no commands still stays if it has a group,
// trigger, id or condition.
bool IsEmptyFlow(const cEdFlow& f) {
  return f.nGroup == 0 && f.nTrigger == 0 && f.nId == 0 && f.Conds.empty() && f.KeyConds.empty() && f.Cmds.empty();
}

}  // namespace

cEdChara::cEdChara() { SetDefaults(); }

// The cell, tag, flags, conditions and flows are reset one by one because BuildFields does not
// list them. The nonzero starting values come after Clear so that it cannot wipe them.
void cEdChara::SetDefaults() {
  nTag3 = 0;
  Clear();
  nCellX = nCellY = 0;
  InheritFlags.assign(kInheritGroups, 0);
  Conds.clear();
  Flows.clear();
  nOperator = 1;
  nOpt9 = 1;
  nZ = 3;
  nOpt5 = 1;
  nMaxHp = 10;
  nDefence = 0;
  nImageKind = 1;
  nImage = 0;
  nScale = 1;
  nStop = 10;
  bFixDir = 1;
  nOpt18 = 1;
}

// The digit in each AddField call is the member's size in bytes and must match its declared type.
// Fields that came later are listed only from their version on, and Read supplies a value for
// those an older file lacks. The unsigned cast makes a negative version count as newer than every
// threshold.
void cEdChara::BuildFields(int version) {
  const unsigned v = static_cast<unsigned>(version);
  ClearFieldList();
  AddField1(&nParentSrc);
  AddField2(&nParentIdx);
  AddField1(&nCondMode);
  AddField1(&bCondLatch);
  AddField1(&nOpt1);
  AddField1(&nOpt2);
  AddField2(&nGroupBaseX);
  AddField2(&nGroupStepX);
  AddField2(&nGroupBaseY);
  AddField2(&nGroupStepY);
  AddField1(&bGroupMirrorX);
  AddField1(&bGroupMirrorY);
  AddField2(&nImage);
  AddField1(&nImageKind);
  AddField2(&nImageSub);
  AddField2(&nAnimeSet);
  AddField1(&nZ);
  AddField1(&bTransparent);
  AddField2(&nCharaEffect);
  if (v >= 196) AddField1(&nOpt4);
  AddField1(&nOpt5);
  AddField2(&nDieEffect);
  if (v >= 196) AddField1(&nOpt6);
  AddField1(&nOpt7);
  AddField2(&nMark);
  AddField1(&nOperator);
  AddField1(&nOpt8);
  AddField1(&nOpt9);
  AddField1(&nCid);
  AddField1(&nOpt10);
  AddField1(&bFixDir);
  AddField1(&nInvincible);
  if (v >= 285) AddField1(&nOpt13);
  AddField1(&nOpt14);
  AddField1(&nScale);
  if (v >= 210) AddField1(&bScrollSync);
  AddField1(&nOpt16);
  AddField1(&nSight);
  AddField4(&nMaxHp);
  AddField4(&nMaxSp);
  AddField2(&nStop);
  if (v >= 201) AddField1(&nOpt17);
  AddField4(&nPower);
  AddField1(&nImpact);
  AddField2(&nEffect);
  if (v >= 168) AddField4(&nDefence);
  AddField1(&nImpactResist);
  AddField4(&nScore);
  AddField1(&nOpt18);
  AddField1(&bInGroup);
  AddField2(&nGroupNo);
  AddField1(&nOpt21);
  AddField1(&nWakeMode);
  AddString(&strText);
}

void cEdChara::Read(cDataFile* f) {
  cDataRecord::Read(f);
  if (f->Failed()) return;
  // These values lie outside the field list, so their order and sizes must match Write. A failed
  // read returns before Inherit and Validate, leaving the definition partly filled.
  if (!f->ReadBytes(&nCellX, 2) || !f->ReadBytes(&nCellY, 2) || !f->ReadBytes(&nTag3, 4)) return;
  if (!ReadValueList(f, InheritFlags)) return;
  if (!ReadCondVector(f, Conds)) return;
  if (!ReadFlowList(f, Flows)) return;
  if (!KeepTestFlows()) DropTestFlows(Flows);

  const unsigned v = static_cast<unsigned>(nLoadVersion);
  if (v < 819) {
    // The insert positions are those of each file age, so the steps must run from oldest to
    // newest. A flag set at 27 for nDefence moves to 28 with the insert at 24 and to 29 with the
    // one at 21, which is its group in CopyInheritGroup. In the same way nOpt17 goes from 24 to
    // 25.
    if (v < 168) {
      nDefence = 0;
      InsertInheritFlag(InheritFlags, 27);
    }
    if (v < 196) {
      nOpt4 = 0;
      nOpt6 = 0;
    }
    if (v < 201) {
      nOpt17 = 0;
      InsertInheritFlag(InheritFlags, 24);
    }
    // Affects only files from 201 to 205, since the step above has just set nOpt17 to 0 for older
    // ones. A stored 2 becomes 3, while 0 and 1 keep their meaning.
    if (v < 206 && nOpt17 >= 2) ++nOpt17;
    if (v < 210) {
      bScrollSync = 0;
      InsertInheritFlag(InheritFlags, 21);
    }
    // Picture numbers of kind 3 move up by one and stop at 119: 40 becomes 41, and 119 stays 119.
    if (v < 219 && nImageKind == 3) nImage = static_cast<std::int16_t>(std::min(nImage + 1, 119));
    if (v < 285) nOpt13 = 1;
  }
  // Inheritance needs the flags in their current numbering, so it follows the upgrades. Validate
  // comes last because values taken from a parent need the same checks as stored ones.
  Inherit();
  Validate();
}

// Saving repairs the definition in memory too: bad references are replaced and empty flows
// disappear before anything is written.
void cEdChara::Write(cDataFile* f) {
  Validate();
  cDataRecord::Write(f);
  f->WriteBytes(&nCellX, 2);
  f->WriteBytes(&nCellY, 2);
  f->WriteBytes(&nTag3, 4);
  WriteValueList(f, InheritFlags);
  WriteCondVector(f, Conds);
  WriteFlowList(f, Flows);
}

// The parent must really be a cEdChara, as the cast is unchecked. Fields that depend on each other
// share a group, such as a picture's number and its kind, so they cannot come from different
// definitions. Because files store flags by group number, a new group in the middle also needs an
// InsertInheritFlag step in Read. An unknown number copies nothing.
void cEdChara::CopyInheritGroup(int group, const cPaletteObject& parentBase) {
  const auto& p = static_cast<const cEdChara&>(parentBase);
  switch (group) {
    case 0: CopyTextGroup(p); break;
    case 1:
      nOperator = p.nOperator;
      nOpt8 = p.nOpt8;
      break;
    case 2: nOpt9 = p.nOpt9; break;
    case 3: nCid = p.nCid; break;
    case 4: CopyCondGroup(p); break;
    case 5: nOpt1 = p.nOpt1; break;
    case 6: nOpt2 = p.nOpt2; break;
    case 7:
      nGroupBaseX = p.nGroupBaseX;
      nGroupStepX = p.nGroupStepX;
      bGroupMirrorX = p.bGroupMirrorX;
      break;
    case 8:
      nGroupBaseY = p.nGroupBaseY;
      nGroupStepY = p.nGroupStepY;
      bGroupMirrorY = p.bGroupMirrorY;
      break;
    case 9:
      nImage = p.nImage;
      nImageKind = p.nImageKind;
      nImageSub = p.nImageSub;
      break;
    case 10: nAnimeSet = p.nAnimeSet; break;
    case 11: nZ = p.nZ; break;
    case 12: bTransparent = p.bTransparent; break;
    case 13:
      nCharaEffect = p.nCharaEffect;
      nOpt4 = p.nOpt4;
      nOpt5 = p.nOpt5;
      break;
    case 14:
      nDieEffect = p.nDieEffect;
      nOpt6 = p.nOpt6;
      break;
    case 15:
      nOpt7 = p.nOpt7;
      nMark = p.nMark;
      break;
    case 16: bFixDir = p.bFixDir; break;
    case 17: nOpt10 = p.nOpt10; break;
    case 18:
      nInvincible = p.nInvincible;
      nOpt13 = p.nOpt13;
      break;
    case 19: nOpt14 = p.nOpt14; break;
    case 20: nScale = p.nScale; break;
    case 21: bScrollSync = p.bScrollSync; break;
    case 22:
      nOpt16 = p.nOpt16;
      nSight = p.nSight;
      break;
    case 23: nMaxHp = p.nMaxHp; break;
    case 24: nMaxSp = p.nMaxSp; break;
    case 25: nOpt17 = p.nOpt17; break;
    case 26: nPower = p.nPower; break;
    case 27: nImpact = p.nImpact; break;
    case 28: nEffect = p.nEffect; break;
    case 29: nDefence = p.nDefence; break;
    case 30: nImpactResist = p.nImpactResist; break;
    case 31: nStop = p.nStop; break;
    case 32:
      nOpt21 = p.nOpt21;
      nWakeMode = p.nWakeMode;
      break;
    case 33:
      bInGroup = p.bInGroup;
      nGroupNo = p.nGroupNo;
      break;
    case 34: nScore = p.nScore; break;
    case 35: nOpt18 = p.nOpt18; break;
    case 36: Flows = p.Flows; break;
    default: break;
  }
}

void cEdChara::Validate() {
  ValidateParent();
  const cDatabase& db = Database;
  // Falls back to 1 because 0 would mark the definition as empty. Other picture kinds do not index
  // this list and are left alone.
  if (nImageKind == 4 && !IndexBelow(nImage, db.m_BmpCharaExc.size())) nImage = 1;
  if (nScale <= 0) nScale = 1;
  if (!IndexBelow(nAnimeSet, db.m_AnimeSet.size())) nAnimeSet = 0;
  if (!IndexBelow(nCharaEffect, db.m_CharaEffect.size())) nCharaEffect = 0;
  if (!IndexBelow(nDieEffect, db.m_CharaEffect.size())) nDieEffect = 0;
  if (!IndexBelow(nEffect, db.m_Effect.size())) nEffect = 0;
  if (nOperator == 0) {
    nOpt14 = 0;
    nOpt2 = 0;
  }
  // Flows are normalised before the test for emptiness, so the test sees their final state. The
  // remaining flows keep their order.
  for (auto& fl : Flows) fl.Normalize();
  Flows.erase(std::remove_if(Flows.begin(), Flows.end(), IsEmptyFlow), Flows.end());
}

void cEdChara::FixPaletteRefs() {
  for (auto& fl : Flows) fl.FixPaletteRefs();
}

// Works in double, so large members and steps cannot overflow. With base 8 and step 16, member 3
// gets 3 * 16 + 8 = 56. Mirroring negates the whole sum, base included, giving -56 on side 1.
double cEdChara::GroupOffsetX(int n, int side) const {
  double d = static_cast<double>(n) * nGroupStepX + nGroupBaseX;
  return side == 1 && bGroupMirrorX ? -d : d;
}

double cEdChara::GroupOffsetY(int n, int side) const {
  double d = static_cast<double>(n) * nGroupStepY + nGroupBaseY;
  return side == 1 && bGroupMirrorY ? -d : d;
}
