// Carrying commands of older files forward. One table, read top to bottom like the history of the
// format: each row applies to files older than its version, to one flow-command kind and its item
// twin, in the kind numbering of files of that age (the row at 734 renumbers the kinds).
#include <algorithm>

#include "records/command.h"

namespace {

// Parameter access inside the rules: an entry the stored vector does not have reads as 0 (the value
// normalisation gives it) and is not written, so a short vector from an odd file is never mistaken
// for another entry.
std::int32_t Get(const cEdCmd& c, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < c.Params.size() ? c.Params[static_cast<std::size_t>(i)] : 0;
}
void Set(cEdCmd& c, int i, std::int32_t v) {
  if (i >= 0 && static_cast<std::size_t>(i) < c.Params.size()) c.Params[static_cast<std::size_t>(i)] = v;
}
void Resize(cEdCmd& c, int n) { c.Params.resize(static_cast<std::size_t>(n), 0); }
// Shifts entries i.. up by one, dropping the last, and stores v at i; the size stays.
void Insert(cEdCmd& c, int i, std::int32_t v) {
  if (i < 0 || static_cast<std::size_t>(i) >= c.Params.size()) return;
  std::copy_backward(c.Params.begin() + i, c.Params.end() - 1, c.Params.end());
  c.Params[static_cast<std::size_t>(i)] = v;
}

// "ステータスの操作": status indices at and above `bound` moved up by one.
void ShiftStatus(cEdCmd& c, int bound) {
  if (Get(c, 0) == 0 && Get(c, 3) != 2 && Get(c, 4) >= bound) Set(c, 4, Get(c, 4) + 1);
  if (Get(c, 6) == 2 && Get(c, 12) != 2 && Get(c, 13) >= bound) Set(c, 13, Get(c, 13) + 1);
}

constexpr int kNone = -1;
constexpr int kAll = -2;

struct cCmdUpgradeRule {
  int nBelow;
  int nFlowKind;  // kind of a flow command (kNone: flow commands untouched, kAll: every kind)
  int nItemKind;  // kind of an item command
  void (*Apply)(cEdCmd& c);
};

// clang-format off
const cCmdUpgradeRule kRules[] = {
    {145, 17, 2, [](cEdCmd& c) { Resize(c, 9); }},                                 // ステージクリア
    {166, 35, 20, [](cEdCmd& c) { Resize(c, 2); Set(c, 1, 1); }},                  // BGMの再生
    {168, 22, 7, [](cEdCmd& c) { ShiftStatus(c, 10); }},                           // ステータスの操作
    {189, 21, 6, [](cEdCmd& c) { Resize(c, 16); Insert(c, 2, 0); }},               // ターゲットの設定
    {194, 31, 16, [](cEdCmd& c) { Resize(c, 15); Insert(c, 6, 1); }},              // ピクチャーの表示
    {195, 29, 14, [](cEdCmd& c) { Resize(c, 3); Insert(c, 1, 0); }},               // キャラエフェクトの実行
    {195, 30, 15, [](cEdCmd& c) { Resize(c, 3); Insert(c, 1, 0); }},               // 画面エフェクトの実行
    {203, 14, kNone, [](cEdCmd& c) { Resize(c, 0); }},                             // キャラ召喚
    {203, 15, kNone, [](cEdCmd& c) { Resize(c, 0); }},                             // アイテム召喚
    {203, 16, kNone, [](cEdCmd& c) { Resize(c, 4); }},                             // フローの操作
    {203, 22, 7, [](cEdCmd& c) { ShiftStatus(c, 5); }},                            // ステータスの操作
    {210, 23, 8, [](cEdCmd& c) { if (Get(c, 0) != 2 && Get(c, 1) >= 6) Set(c, 1, Get(c, 1) + 1); }},  // ステータスの操作2
    {219, 25, 10, [](cEdCmd& c) { if (Get(c, 0) == 3) Set(c, 1, std::min(Get(c, 1) + 1, 119)); }},   // グラフィックの変更
    {220, 11, kNone, [](cEdCmd& c) {                                               // ショット
       if (c.pShot) c.pShot->nGraphic = static_cast<std::int16_t>(std::min(c.pShot->nGraphic + 1, 119));
     }},
    {514, 5, kNone, [](cEdCmd& c) {                                                // 突撃移動
       if (!c.pMove) return;
       c.pMove->nAngle = 0;
       c.pMove->nAngleStep = 0;
       c.pMove->bMirrorAngle = 1;
     }},
    {545, 19, 4, [](cEdCmd& c) { Resize(c, 18); Set(c, 10, 1); }},                // メッセージ
    {545, 31, 16, [](cEdCmd& c) { Resize(c, 15); Set(c, 11, 0); }},               // ピクチャーの表示
    {546, 19, 4, [](cEdCmd& c) { Set(c, 10, 0); }},                                // メッセージ
    {547, 19, 4, [](cEdCmd& c) {                                                   // メッセージ
       Resize(c, 18);
       Set(c, 11, 0);
       Set(c, 12, 0);
       Set(c, 13, 0);
       Set(c, 14, 1);
       Set(c, 15, 0);
     }},
    {547, 31, 16, [](cEdCmd& c) { Resize(c, 15); Set(c, 12, 0); Set(c, 13, 0); }},  // ピクチャーの表示
    {556, 19, 4, [](cEdCmd& c) { Resize(c, 18); Set(c, 16, 1); }},                 // メッセージ
    {722, 17, 2, [](cEdCmd& c) { if (Get(c, 0) >= 2) Set(c, 0, Get(c, 0) + 1); }},  // ステージクリア
    {723, 19, 4, [](cEdCmd& c) { Resize(c, 18); Set(c, 17, 0); }},                 // メッセージ
    {723, 31, 16, [](cEdCmd& c) { Resize(c, 15); Set(c, 14, 0); }},                // ピクチャーの表示
    {726, 37, 22, [](cEdCmd& c) { Resize(c, 5); Set(c, 0, 11); }},                 // アレンジ
    {727, 37, 22, [](cEdCmd& c) {                                                  // アレンジ
       if (Get(c, 0) != 11) return;
       static const int kBounds[] = {2, 3, 4, 14, 15, 16, 17};
       for (int b : kBounds)
         if (Get(c, 1) >= b) Set(c, 1, Get(c, 1) + 1);
     }},
    {734, kAll, kAll, [](cEdCmd& c) {                                              // renumbering
       if (c.bItem ? c.nKind >= 9 : c.nKind >= 24) c.nKind = static_cast<std::int8_t>(c.nKind + 1);
       if ((c.bItem ? c.nKind == 23 : c.nKind == 38) && Get(c, 0) >= 24) Set(c, 0, Get(c, 0) + 1);
     }},
    {747, 21, 6, [](cEdCmd& c) { Resize(c, 16); Set(c, 10, 0); Set(c, 11, 1); Set(c, 14, 0); }},  // ターゲットの設定
    {760, 16, kNone, [](cEdCmd& c) { Resize(c, 4); Set(c, 3, 0); }},               // フローの操作
    {764, 16, kNone, [](cEdCmd& c) {                                               // フローの操作
       c.pCond = NewCondList();
       c.pCond->bEnabled = 0;
     }},
    {767, 9, kNone, [](cEdCmd& c) { if (Get(c, 0) >= 4) Set(c, 0, Get(c, 0) + 6); }},  // 向き変更
    {767, 20, 5, [](cEdCmd& c) {                                                   // ワープ
       if (c.pMove && c.pMove->nPosMode >= 2) c.pMove->nPosMode = static_cast<std::int8_t>(c.pMove->nPosMode + 3);
     }},
    {767, 21, 6, [](cEdCmd& c) { Resize(c, 16); Insert(c, 0, 0); }},               // ターゲットの設定
    {767, 22, 7, [](cEdCmd& c) {                                                   // ステータスの操作
       if (Get(c, 0) == 0 && Get(c, 3) >= 2) Set(c, 3, Get(c, 3) + 3);
       if (Get(c, 6) == 2 && Get(c, 12) >= 2) Set(c, 12, Get(c, 12) + 3);
     }},
    {767, 23, 8, [](cEdCmd& c) { if (Get(c, 0) >= 2) Set(c, 0, Get(c, 0) + 3); }},  // ステータスの操作2
};
// clang-format on

}  // namespace

void cEdCmd::Upgrade(int version) {
  for (const auto& r : kRules) {
    if (version >= r.nBelow) continue;
    const int want = bItem ? r.nItemKind : r.nFlowKind;
    if (want == kNone || (want != kAll && want != nKind)) continue;
    r.Apply(*this);
  }
}
