/*
 * Changes one number of a command by the value of a variable and holds it within the range listed
 * for it. BuildParamInfoTable has to run first; without the table ApplyParamChange leaves the
 * command alone. ApplyParamChange compares the change record with the command's kind, finds the
 * number's place through Locate, reads it with GetParam, computes and limits the result, and
 * writes it with SetParam. The same parameter index picks a row of the table and an entry of
 * Locate's list, so the two must keep the same order for each kind.
 */
#include "stage/param_info.h"

#include <cmath>

#include "records/database.h"
#include "records/shot.h"
#include "shell/guarded_access.h"

// The outer index is the effective command kind, the inner one the parameter index. Kinds that
// BuildParamInfoTable gives no rows keep an empty list.
std::vector<std::vector<cParamInfo>> ParamInfoTable;

namespace {

constexpr std::int32_t kOpen = 2147483647;  // replaced by the formation or movement-type range

struct Desc {
  const char* label;
  std::int32_t min, max;
};

void Fill(int kind, std::initializer_list<Desc> rows) {
  // The table must already have its full size, since this access is not checked.
  auto& list = ParamInfoTable[static_cast<std::size_t>(kind)];
  list.resize(rows.size());
  std::size_t i = 0;
  for (const Desc& d : rows) list[i++].Set(d.label, d.min, d.max);
}

// Where a parameter lives in the command record.
enum class Store { None, Int, Move, Shot };

// The 29 changeable fields of a shot part, in descriptor order.
std::int32_t ShotGet(const cEdShot& s, int i) {
  switch (i) {
    case 0: return s.nGraphic;
    case 1: return s.nZ;
    // Three consecutive numbers share one array: 3 reads nShotParam[1]. The guidance parameters at
    // 15 to 17 work the same way.
    case 2:
    case 3:
    case 4: return s.nShotParam[i - 2];
    case 5: return s.nCount;
    case 6: return s.nExtraShots;
    case 7: return s.nAngle;
    case 8: return s.nAngleStep;
    case 9: return s.nSpread;
    case 10: return s.nRowXBase;
    case 11: return s.nRowXStep;
    case 12: return s.nRowYBase;
    case 13: return s.nRowYStep;
    case 14: return s.nForce;
    case 15:
    case 16:
    case 17: return s.nGuideParam[i - 15];
    case 18: return s.nSpeed;
    case 19: return s.nSpeedStep;
    case 20: return s.nAccel;
    case 21: return s.nAccelStep;
    case 22: return s.nRange;
    case 23: return s.nRangeStep;
    case 24: return s.nTime;
    case 25: return s.nTimeStep;
    case 26: return s.nStrength;
    case 27: return s.nPower;
    case 28: return s.nImpact;
    default: return 0;
  }
}

template <class T>
void Put(T& field, std::int32_t v) {
  field = static_cast<T>(v);  // truncated to the field's width
}

// The numbers must name the same fields as in ShotGet, because a change reads the old value there
// and writes the new one here. An unknown number writes nothing.
void ShotSet(cEdShot& s, int i, std::int32_t v) {
  // clang-format off
  switch (i) {
    case 0: Put(s.nGraphic, v); break;
    case 1: Put(s.nZ, v); break;
    case 2: case 3: case 4: Put(s.nShotParam[i - 2], v); break;
    case 5: Put(s.nCount, v); break;
    case 6: Put(s.nExtraShots, v); break;
    case 7: Put(s.nAngle, v); break;
    case 8: Put(s.nAngleStep, v); break;
    case 9: Put(s.nSpread, v); break;
    case 10: Put(s.nRowXBase, v); break;
    case 11: Put(s.nRowXStep, v); break;
    case 12: Put(s.nRowYBase, v); break;
    case 13: Put(s.nRowYStep, v); break;
    case 14: Put(s.nForce, v); break;
    case 15: case 16: case 17: Put(s.nGuideParam[i - 15], v); break;
    case 18: Put(s.nSpeed, v); break;
    case 19: Put(s.nSpeedStep, v); break;
    case 20: Put(s.nAccel, v); break;
    case 21: Put(s.nAccelStep, v); break;
    case 22: Put(s.nRange, v); break;
    case 23: Put(s.nRangeStep, v); break;
    case 24: Put(s.nTime, v); break;
    case 25: Put(s.nTimeStep, v); break;
    case 26: Put(s.nStrength, v); break;
    case 27: Put(s.nPower, v); break;
    case 28: Put(s.nImpact, v); break;
    default: break;
  }
  // clang-format on
}

// Returns the field's address, so that GetParam and SetParam share one mapping; an unknown id
// gives null, which both of them test.
std::int16_t* MoveField(cEdMove& m, int id) {
  switch (id) {
    case 0: return &m.nTargetXBl;
    case 1: return &m.nTargetXDot;
    case 2: return &m.nTargetYBl;
    case 3: return &m.nTargetYDot;
    case 4: return &m.nAngle;
    case 5: return &m.nAngleStep;
    case 6: return &m.nRadius;
    case 7: return &m.nRadiusStep;
    case 8: return &m.nDistance;
    case 9: return &m.nDistanceStep;
    default: return nullptr;
  }
}
// The order must follow the cases of MoveField: kMvAngle is 4 and leads to nAngle, kMvDist is 8
// and leads to nDistance.
enum { kMvXBl, kMvXDot, kMvYBl, kMvYDot, kMvAngle, kMvAngleStep, kMvRadius, kMvRadiusStep, kMvDist, kMvDistStep };

// Where parameter `index` of effective kind `kind` is stored: a place in the integer list, the
// movement part or the shot part (with the shot parameter number).
struct Place {
  // A Place left at None reads as 0 in GetParam and is ignored by SetParam.
  Store store = Store::None;
  int slot = 0;
};

// Kinds that take changes (have accessors). Kinds 3, 4 and 7 have accessors that do nothing.
bool HasAccessors(int kind) {
  switch (kind) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 17:
    case 19:
    case 20:
    case 21:
    case 22:
    case 24:
    case 26:
    case 29:
    case 32:
    case 33:
    case 34: return true;
    default: return false;
  }
}

// Turns a parameter index into a storage place. The entry's position in a list is the index and
// its value is the slot or field number: kind 20, index 2 gives kMvXBl, so nTargetXBl is changed,
// and row 2 of that kind in the table holds its range. An index outside the list gives an empty
// Place.
Place Locate(int kind, int i) {
  auto intAt = [i](std::initializer_list<int> slots) -> Place {
    if (i < 0 || static_cast<std::size_t>(i) >= slots.size()) return {};
    return {Store::Int, *(slots.begin() + i)};
  };
  auto moveAt = [i](std::initializer_list<int> ids) -> Place {
    if (i < 0 || static_cast<std::size_t>(i) >= ids.size()) return {};
    return {Store::Move, *(ids.begin() + i)};
  };
  auto shotAt = [i](std::initializer_list<int> ids) -> Place {
    if (i < 0 || static_cast<std::size_t>(i) >= ids.size()) return {};
    return {Store::Shot, *(ids.begin() + i)};
  };
  switch (kind) {
    case 2:
    case 5: return moveAt({kMvXBl, kMvXDot, kMvYBl, kMvYDot, kMvAngle, kMvAngleStep});
    case 6: return moveAt({kMvRadius, kMvRadiusStep, kMvXBl, kMvXDot, kMvYBl, kMvYDot});
    // Here the index is the shot field number itself, so no list is needed.
    case 11: return (i >= 0 && i < 29) ? Place{Store::Shot, i} : Place{};
    case 12: return shotAt({14, 1, 27, 28});
    case 13: return shotAt({2, 3, 4, 5, 10, 12});
    // Index 0, labelled as a lifetime in the table, is kept in field 22 (nRange), not in field 24
    // (nTime). The next kind does the same.
    case 14: return shotAt({22, 14, 2, 3, 4, 5, 10, 12});
    case 15: return shotAt({22, 2, 3, 4, 5, 10, 12});
    case 17: return intAt({1, 6, 7, 3, 4});
    // The slots follow the layout of the integer list and not the order of the rows: index 0, the
    // message ID, is in slot 13.
    case 19: return intAt({13, 1, 2, 3, 4});
    case 20: return moveAt({kMvDist, kMvDistStep, kMvXBl, kMvYBl, kMvXDot, kMvYDot});
    case 21: return intAt({2, 10, 13});
    case 22: return intAt({8, 9});
    case 24: return intAt({1});
    case 26: return intAt({1, 2});
    case 29: return intAt({2, 3, 4, 5, 6});
    case 32: return intAt({13, 2, 3, 4, 5, 7});
    case 33: return intAt({0, 1, 2, 3});
    case 34: return intAt({0});
    default: return {};
  }
}

// Getter and setter: a parameter the command record does not hold (unknown index, missing part or
// short list) reads as 0 and is not written.
std::int32_t GetParam(cEdCmd& cmd, const Place& p) {
  switch (p.store) {
    case Store::Int:
      return static_cast<std::size_t>(p.slot) < cmd.Params.size() ? cmd.Params[static_cast<std::size_t>(p.slot)] : 0;
    case Store::Move:
      if (cmd.pMove) {
        if (std::int16_t* f = MoveField(*cmd.pMove, p.slot)) return *f;
      }
      return 0;
    case Store::Shot: return cmd.pShot ? ShotGet(*cmd.pShot, p.slot) : 0;
    default: return 0;
  }
}

void SetParam(cEdCmd& cmd, const Place& p, std::int32_t v) {
  switch (p.store) {
    case Store::Int:
      if (static_cast<std::size_t>(p.slot) < cmd.Params.size()) cmd.Params[static_cast<std::size_t>(p.slot)] = v;
      break;
    case Store::Move:
      if (cmd.pMove) {
        // Movement fields are 16 bits wide, so the value is narrowed here; the limits of the
        // table, at most 7200 either way for these fields, fit.
        if (std::int16_t* f = MoveField(*cmd.pMove, p.slot)) Put(*f, v);
      }
      break;
    case Store::Shot:
      if (cmd.pShot) ShotSet(*cmd.pShot, p.slot, v);
      break;
    default: break;
  }
}

}  // namespace

void BuildParamInfoTable() {
  // Sized before the first row is stored, because Fill and the loop below index the table
  // directly.
  ParamInfoTable.resize(kParamInfoKinds);
  const Desc moveStraight[] = {{"目標X(bl)", -640, 640}, {"目標X(dot)", -640, 640},
                               {"目標Y(bl)", -640, 640}, {"目標Y(dot)", -640, 640},
                               {"角度", -7200, 7200},    {"分身値による増加角度", -7200, 7200}};
  // Both kinds take the same six parameters, as they share one list in Locate.
  for (int kind : {2, 5}) {
    auto& list = ParamInfoTable[static_cast<std::size_t>(kind)];
    list.resize(6);
    for (int i = 0; i < 6; ++i)
      list[static_cast<std::size_t>(i)].Set(moveStraight[i].label, moveStraight[i].min, moveStraight[i].max);
  }
  Fill(6, {{"誘導性能の悪さ", 0, 10},
           {"分身値による増加誘導性能の悪さ", 0, 10},
           {"目標X(bl)", -640, 640},
           {"目標X(dot)", -640, 640},
           {"目標Y(bl)", -640, 640},
           {"目標Y(dot)", -640, 640}});
  // One row for each of the 29 fields, in the order of ShotGet. A new field needs its row here,
  // its case in ShotGet and ShotSet, and a higher bound in Locate.
  Fill(11, {{"グラフィック", 1, 120},
            {"Z座標", 0, 7},
            {"フォーメーション固有1", 0, kOpen},
            {"フォーメーション固有2", 0, kOpen},
            {"フォーメーション固有3", 0, kOpen},
            {"発射数", 1, 127},
            {"発射数に対する分身数", 0, 20},
            {"角度のズレ", -7200, 7200},
            {"分身値による角度のズレ", -7200, 7200},
            {"分散角度", 0, 180},
            {"発射位置のズレX(dot)", -640, 640},
            {"分身値による発射位置のズレX(dot)", -640, 640},
            {"発射位置のズレY(dot)", -640, 640},
            {"分身値による発射位置のズレY(dot)", -640, 640},
            {"勢力", 0, 7},
            {"移動タイプ固有1", 0, kOpen},
            {"移動タイプ固有2", 0, kOpen},
            {"移動タイプ固有3", 0, kOpen},
            {"速度", -200, 200},
            {"分身値による増加速度", -200, 200},
            {"加速度", -200, 200},
            {"分身値による増加加速度", -200, 200},
            {"飛距離(hbl)", 0, 64},
            {"分身値による増加飛距離", -40, 40},
            {"存在時間(1/10s)", 1, 999},
            {"分身値よる増加存在時間", -99, 99},
            {"消滅値", 1, 9},
            {"威力", -999999, 999999},
            {"衝撃", -20, 20}});
  Fill(12, {{"勢力", 0, 7}, {"Z座標", 0, 7}, {"威力", -999999, 999999}, {"衝撃", -20, 20}});
  // The first three rows carry kOpen because their upper limit depends on the command's nShotKind;
  // ApplyParamChange looks it up when a change is applied.
  Fill(13, {{"フォーメーション固有1", 0, kOpen},
            {"フォーメーション固有2", 0, kOpen},
            {"フォーメーション固有3", 0, kOpen},
            {"数", 1, 127},
            {"召喚位置のズレX(dot)", -640, 640},
            {"召喚位置のズレY(dot)", -640, 640}});
  Fill(14, {{"存在時間(1/10s)", 1, 9999},
            {"勢力", 0, 7},
            {"フォーメーション固有1", 0, kOpen},
            {"フォーメーション固有2", 0, kOpen},
            {"フォーメーション固有3", 0, kOpen},
            {"数", 1, 127},
            {"召喚位置のズレX(dot)", -640, 640},
            {"召喚位置のズレY(dot)", -640, 640}});
  Fill(15, {{"存在時間(1/10s)", 1, 9999},
            {"フォーメーション固有1", 0, kOpen},
            {"フォーメーション固有2", 0, kOpen},
            {"フォーメーション固有3", 0, kOpen},
            {"数", 1, 127},
            {"召喚位置のズレX(dot)", -640, 640},
            {"召喚位置のズレY(dot)", -640, 640}});
  Fill(17, {{"次のステージの番号", 1, 99},
            {"次のステージの初期位置X(bl)", 0, 999},
            {"次のステージの初期位置Y(bl)", 0, 999},
            {"クリア後のワールドマップの位置X", 0, 999},
            {"クリア後のワールドマップの位置Y", 0, 999}});
  Fill(19, {{"メッセージID", 0, 999},
            {"座標X(bl)", 0, 20},
            {"座標Y(bl)", 0, 15},
            {"表示位置のズレX(dot)", -999, 999},
            {"表示位置のズレY(dot)", -999, 999}});
  Fill(20, {{"距離(hbl)", 0, 64},
            {"分身値による増加距離(hbl)", -40, 40},
            {"目標X(bl)", -640, 640},
            {"目標Y(bl)", -640, 640},
            {"目標Xのズレ(dot)", -640, 640},
            {"目標Yのズレ(dot)", -640, 640}});
  Fill(21, {{"対象勢力", 0, 7}, {"対象キャラID", 0, 99}, {"キャラ変数と比較する数値", -999999, 999999}});
  Fill(22, {{"乱数の最小値", -999999, 999999}, {"乱数の最大値", -999999, 999999}});
  Fill(24, {{"対象勢力", 0, 7}});
  Fill(26, {{"グラフィック", 1, 119}, {"ズレ", -999, 999}});
  Fill(29, {{"座標X(bl)", 0, 511},
            {"座標Y(bl)", 0, 511},
            {"表示位置のズレX(dot)", -999, 999},
            {"表示位置のズレY(dot)", -999, 999},
            {"表示倍率(%)", 1, 1000}});
  Fill(32, {{"ピクチャーID", 0, 999},
            {"座標X(bl)", 0, 511},
            {"座標Y(bl)", 0, 511},
            {"表示位置のズレX(dot)", -999, 999},
            {"表示位置のズレY(dot)", -999, 999},
            {"表示倍率(%)", 1, 1000}});
  Fill(33, {{"R", 0, 255}, {"G", 0, 255}, {"B", 0, 255}, {"%", 0, 100}});
  Fill(34, {{"背景番号", 1, 8}});
}

// Item commands are numbered from kItemCmdOffset on, and a change record holds the kind in this
// shifted form.
int EffectiveCmdKind(const cEdCmd& cmd) { return cmd.bItem ? cmd.nKind + kItemCmdOffset : cmd.nKind; }

// A change record holds the command kind in 0, the parameter index in 1, the operation in 2, the
// source of the operand in 3 and the variable's number in 4. A record that is too short is
// ignored.
void ApplyParamChange(cEdCmd& cmd, const std::vector<std::int32_t>& change, cParamOperands& operands) {
  if (change.size() < static_cast<std::size_t>(kChangeRecordSize)) return;
  const int k = EffectiveCmdKind(cmd);
  // A queue can hold changes meant for other kinds of command, so a mismatch is passed over
  // silently.
  if (change[0] != k) return;
  if (k < 0 || k >= kParamInfoKinds || !HasAccessors(k)) return;
  const int index = change[1];
  const Place place = Locate(k, index);
  const std::int64_t cur = GetParam(cmd, place);

  const int n = change[4];
  std::int64_t v = 0;
  // Common and stage variables are numbered from 1 and entry 0 is refused, while a character's
  // variables start at 0. The count is tested before the value is read; a stage count of 0
  // therefore keeps StageVar from being called when there is no scene.
  switch (change[3]) {
    case 0:
      if (n < 1 || n >= operands.CommonVarCount()) return;
      v = operands.CommonVar(n);
      break;
    case 1:
      if (n < 1 || n >= operands.StageVarCount()) return;
      v = operands.StageVar(n);
      break;
    case 2:
      if (n < 0 || n >= operands.CharaVarCount()) return;
      v = operands.CharaVar(n);
      break;
    default: return;  // the editor makes no other source
  }

  if (static_cast<std::size_t>(k) >= ParamInfoTable.size()) return;  // the table was never built
  // An index outside the kind's list is reported by the guarded access, which hands out the first
  // descriptor (or an empty one); the setter below then leaves the command as it was.
  const cParamInfo& info = VecAt(ParamInfoTable[static_cast<std::size_t>(k)], index);
  // Copies, so that the narrower ranges found below never alter the shared table.
  std::int64_t lo = info.nMin, hi = info.nMax;
  const cEdShot* shot = cmd.pShot.get();
  auto formationRange = [&](int pos) {
    // Without a shot part, or with a kind out of range, the limits of the table row stay in force.
    if (!shot || shot->nShotKind < 0 || shot->nShotKind >= kShotKindCount) return;
    // The rows lie flat, three to a shot kind: kind 4, position 1 is row 4 * 3 + 1 = 13.
    const cLabelRow& r = ShotKindParams[shot->nShotKind * 3 + pos];
    lo = r.nMin;
    hi = r.nMax;
  };
  // The three formation parameters start at a different index in each kind of command, and the
  // subtraction brings them to positions 0 to 2. These starts must agree with the lists in Locate.
  if (k == kCmdShot && index >= 2 && index <= 4) formationRange(index - 2);
  if (k == kCmdSummonBlock && index >= 0 && index <= 2) formationRange(index);
  if (k == kCmdSummonChara && index >= 2 && index <= 4) formationRange(index - 2);
  if (k == kCmdSummonItem && index >= 1 && index <= 3) formationRange(index - 1);
  if (k == kCmdShot && index >= 15 && index <= 17 && shot && shot->nGuidance >= 0 &&
      shot->nGuidance < kGuidanceKindCount) {
    // Also three rows to a kind: guidance 2 with index 16 is row 2 * 3 + 16 - 15 = 7.
    const cLabelRow& r = GuidanceParams[shot->nGuidance * 3 + index - 15];
    lo = r.nMin;
    hi = r.nMax;
  }

  // Worked in 64 bits: an int32 product or sum that would wrap saturates at the range instead.
  std::int64_t result = cur;
  // clang-format off
  switch (change[2]) {
    case 0: result = v; break;
    case 1: result = cur + v; break;
    case 2: result = cur - v; break;
    case 3: result = cur * v; break;
    // An operand of 0 leaves the current value, which is still limited below. Division drops the
    // fraction toward zero, so -7 / 2 is -3, and the remainder takes the sign of the current
    // value, so -7 % 3 is -1.
    case 4: if (v != 0) result = cur / v; break;
    case 5: if (v != 0) result = cur % v; break;
    // Takes v as a percentage and rounds halves away from zero: 50 at 150 percent gives 75, and 5
    // at 50 percent gives 2.5, stored as 3.
    case 6: result = static_cast<std::int64_t>(std::round(static_cast<double>(cur * v) * 0.01)); break;
    default: break;
  }
  // clang-format on
  if (result < lo) result = lo;
  // The limits apply to an unknown operation too, which otherwise keeps the current value. They
  // come before the cast to 32 bits, so a large product ends at the limit and does not wrap.
  if (result > hi) result = hi;

  // When slot 0 of the command is 4, the result must be a row of m_BmpCharaExc. With 5 rows, 0 to
  // 4 are kept and 7 becomes 1.
  if (k == kCmdGraphic && index == 0 && GetParam(cmd, Place{Store::Int, 0}) == 4) {
    const std::size_t rows = Database.m_BmpCharaExc.size();
    if (result < 0 || static_cast<std::uint64_t>(result) >= rows) result = 1;
  }
  SetParam(cmd, place, static_cast<std::int32_t>(result));
}
