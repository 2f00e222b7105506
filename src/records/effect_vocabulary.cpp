/*
 * Holds the parameter rows, names and speed notes of both effect families as flat tables, and
 * looks parameter rows up by kind and slot. The parameter tables start with five empty rows for
 * kind 0, while the names and notes start at kind 1, so the same kind sits at different positions
 * in them. Nothing checks the tables against each other or against the kind counts in the header:
 * a new kind needs its five rows, a name, a note and a raised count together.
 */
#include "records/effect_vocabulary.h"

namespace {

// Lookups return a reference to this row when they have nothing to offer, so it must live as long
// as the program. It holds the same values as an unused slot, so a caller cannot tell a bad kind
// from a slot its kind does not use.
const cLabelRow kNone(nullptr, 0, 0, 0);

// Fills a slot that a kind does not use. Each kind must come to exactly five rows, because one row
// too few would shift the rows of all later kinds.
#define NONE_ROW \
  { nullptr, 0, 0, 0 }
#define NO_PARAMS NONE_ROW, NONE_ROW, NONE_ROW, NONE_ROW, NONE_ROW

// Label of slot 0 for every kind from 1 up, in both tables. The unit is a tenth of a second, so a
// default of 5 runs for half a second.
const char* const kTime = "実行時間(1/10s)";

// Both prefixes and the line feed are written even for empty arguments, so a kind without remarks
// still has a non-empty note and cannot be mistaken for the empty string that closes the list.
// Neither argument may be null.
std::string Note(const char* d3d, const char* dd) {
  return std::string("Direct3D有効時：") + d3d + "\n" + "Direct3D無効時：" + dd;
}

}  // namespace

// clang-format off
const std::vector<cLabelRow> CharaFxParams = {
    NO_PARAMS,
    // 1 破裂
    {kTime, 1, 9999, 5}, {"開始位置(dot)", 0, 999, 0}, {"終了位置(dot)", 0, 999, 32}, NONE_ROW, NONE_ROW,
    // 2 分割（横）
    {kTime, 1, 9999, 5}, {"開始位置(dot)", 0, 999, 0}, {"終了位置(dot)", 0, 999, 32}, {"分割数", 2, 16, 4}, NONE_ROW,
    // 3 分割（縦）
    {kTime, 1, 9999, 5}, {"開始位置(dot)", 0, 999, 0}, {"終了位置(dot)", 0, 999, 32}, {"分割数", 2, 16, 4}, NONE_ROW,
    // 4 波（横）
    {kTime, 1, 9999, 5}, {"開始幅(dot)", 0, 999, 0}, {"終了幅(dot)", 0, 999, 32}, {"波の数", 2, 16, 2},
    {"波の粗さ(dot)", 1, 4, 2},
    // 5 波（縦）
    {kTime, 1, 9999, 5}, {"開始幅(dot)", 0, 999, 0}, {"終了幅(dot)", 0, 999, 32}, {"波の数", 2, 16, 2},
    {"波の粗さ(dot)", 1, 4, 2},
    // 6 点滅
    {kTime, 1, 9999, 10}, {"点滅間隔(1/60s)", 1, 9999, 2}, NONE_ROW, NONE_ROW, NONE_ROW,
    // 7 回転A
    {kTime, 1, 9999, 10}, {"開始角度", 0, 9999, 0}, {"終了角度", 0, 9999, 1440}, NONE_ROW, NONE_ROW,
    // 8 回転B
    {kTime, 1, 9999, 10}, {"開始角度", 0, 9999, 0}, {"終了角度", 0, 9999, 1440}, NONE_ROW, NONE_ROW,
    // 9 回転（奥）
    {kTime, 1, 9999, 10}, {"開始位置(dot)", 0, 9999, 0}, {"終了位置(dot)", 0, 9999, 256}, NONE_ROW, NONE_ROW,
    // 10 円
    {kTime, 1, 9999, 5}, {"開始半径(dot)", 0, 32, 32}, {"終了半径(dot)", 0, 32, 0}, {"円の粗さ(dot)", 1, 4, 2}, NONE_ROW,
    // 11 拡大
    {kTime, 1, 9999, 10}, {"開始幅(dot)", 0, 320, 32}, {"終了幅(dot)", 0, 320, 64}, NONE_ROW, NONE_ROW,
    // 12 レンズ
    {kTime, 1, 9999, 10}, {"開始距離", 0, 100, 100}, {"終了距離", 0, 100, 5}, {"ズレX(dot)", -16, 16, 0},
    {"ズレY(dot)", -16, 16, 0},
    // 13 色変化
    {kTime, 1, 9999, 10}, {"開始合成度", 1, 4, 1}, {"終了合成度", 1, 4, 1}, {"色", 16, 207, 16}, NONE_ROW,
    // 14 半透明
    {kTime, 1, 9999, 10}, {"点滅間隔(1/60s)", 1, 9999, 9999}, NONE_ROW, NONE_ROW, NONE_ROW,
    // 15 モザイク
    {kTime, 1, 9999, 10}, {"開始強度", 1, 16, 1}, {"終了強度", 1, 16, 8}, NONE_ROW, NONE_ROW,
    // 16 ぼかし
    {kTime, 1, 9999, 10}, {"開始強度", 1, 4, 1}, {"終了強度", 1, 4, 4}, NONE_ROW, NONE_ROW,
};
// clang-format on

// clang-format off
const std::vector<cLabelRow> ScrFxParams = {
    NO_PARAMS,
    // 1 移動
    {kTime, 1, 9999, 10}, {"開始座標X(dot)", -640, 640, 0}, {"開始座標Y(dot)", -480, 480, 0},
    {"終了座標X(dot)", -640, 640, 640}, {"終了座標Y(dot)", -480, 480, 0},
    // 2 振動（横）
    {kTime, 1, 9999, 10}, {"振動幅(dot)", 1, 640, 4}, {"振動回数", 1, 9999, 4}, NONE_ROW, NONE_ROW,
    // 3 振動（縦）
    {kTime, 1, 9999, 10}, {"振動幅(dot)", 1, 480, 4}, {"振動回数", 1, 9999, 4}, NONE_ROW, NONE_ROW,
    // 4 分割（横）
    {kTime, 1, 9999, 10}, {"開始位置(dot)", 0, 640, 0}, {"終了位置(dot)", 0, 640, 640}, {"分割数", 2, 240, 15}, NONE_ROW,
    // 5 分割（縦）
    {kTime, 1, 9999, 10}, {"開始位置(dot)", 0, 480, 0}, {"終了位置(dot)", 0, 480, 480}, {"分割数", 2, 320, 20}, NONE_ROW,
    // 6 波（横）
    {kTime, 1, 9999, 10}, {"開始幅(dot)", 0, 640, 0}, {"終了幅(dot)", 0, 640, 640}, {"波の数", 2, 240, 4},
    {"波の粗さ(dot)", 1, 48, 8},
    // 7 波（縦）
    {kTime, 1, 9999, 10}, {"開始幅(dot)", 0, 480, 0}, {"終了幅(dot)", 0, 480, 480}, {"波の数", 2, 320, 4},
    {"波の粗さ(dot)", 1, 64, 10},
    // 8 点滅
    {kTime, 1, 9999, 10}, {"点滅間隔(1/60s)", 1, 9999, 10}, NONE_ROW, NONE_ROW, NONE_ROW,
    // 9 回転
    {kTime, 1, 9999, 10}, {"開始角度", 0, 9999, 0}, {"終了角度", 0, 9999, 1440}, NONE_ROW, NONE_ROW,
    // 10 円
    {kTime, 1, 9999, 10}, {"開始半径(dot)", 0, 640, 640}, {"終了半径(dot)", 0, 640, 0}, {"円の粗さ(dot)", 1, 48, 8},
    NONE_ROW,
    // 11 拡大
    {kTime, 1, 9999, 10}, {"開始幅(dot)", 0, 6400, 640}, {"終了幅(dot)", 0, 6400, 1280}, NONE_ROW, NONE_ROW,
    // 12 レンズ
    {kTime, 1, 9999, 10}, {"開始距離", 0, 1500, 1500}, {"終了距離", 0, 1500, 5}, {"ズレX(dot)", -320, 320, 0},
    {"ズレY(dot)", -240, 240, 0},
    // 13 モザイク
    {kTime, 1, 9999, 10}, {"開始強度", 1, 240, 1}, {"終了強度", 1, 240, 60}, NONE_ROW, NONE_ROW,
};
// clang-format on

const std::vector<std::string> CharaFxNames = {
    "破裂", "分割（横）", "分割（縦）", "波（横）", "波（縦）", "点滅",     "回転A",  "回転B", "回転（奥）",
    "円",   "拡大",       "レンズ",     "色変化",   "半透明",   "モザイク", "ぼかし", "",
};

// Kind k is at index k - 1: kind 10, the circle, is at index 9, though its parameters start at row
// 50. The closing empty string is at index 13.
const std::vector<std::string> ScrFxNames = {
    "移動", "振動（横）", "振動（縦）", "分割（横）", "分割（縦）", "波（横）", "波（縦）",
    "点滅", "回転",       "円",         "拡大",       "レンズ",     "モザイク", "",
};

// Runs parallel to CharaFxNames, so an entry added or moved in one must be added or moved in the
// other. The rotations A and B, kinds 7 and 8, are at indexes 6 and 7.
const std::vector<std::string> CharaFxSpeedNotes = {
    Note("", ""),
    Note("", ""),
    Note("", ""),
    Note("やや遅い", "やや遅い"),
    Note("やや遅い", "やや遅い"),
    Note("速い", "速い"),
    Note("回転Aと回転Bは同じ", "巨大キャラには実行速度重視"),
    Note("回転Aと回転Bは同じ", "やや遅い。巨大キャラには描画精度重視"),
    Note("", ""),
    Note("やや遅い", "やや遅い"),
    Note("", ""),
    Note("遅過ぎ", "遅い"),
    Note("", "画面が8bit色→精度悪い、16bit色以上→やや遅い"),
    Note("", "画面が8bit色→精度悪い、16bit色以上→遅過ぎ"),
    Note("遅い", "画面が16bit色以上だと遅い"),
    Note("遅い", "画面が16bit色以上でのみ有効。遅い"),
    "",
};

// Same order as ScrFxNames: the blink, kind 8, is at index 7.
const std::vector<std::string> ScrFxSpeedNotes = {
    Note("", ""),
    Note("", ""),
    Note("", ""),
    Note("", ""),
    Note("", ""),
    Note("やや遅い", "やや遅い"),
    Note("やや遅い", "やや遅い"),
    Note("速い", "速い"),
    Note("", "遅い"),
    Note("やや遅い", "やや遅い"),
    Note("", "やや遅い"),
    Note("遅過ぎ", "遅過ぎ"),
    Note("遅過ぎ", "画面が16bit色以上だと遅過ぎ"),
    "",
};

namespace {
// The caller passes the kind count that belongs to the table; the table must hold kinds * 5 rows,
// 85 for characters and 70 for screens, for the index to stay inside it.
const cLabelRow& ParamRow(const std::vector<cLabelRow>& table, int kinds, int kind, int slot) {
  // The slot needs its own test, since a slot of 5 would still land inside the table but on the
  // next kind: kind 4, slot 5 gives row 25, the time of kind 5.
  if (kind < 0 || kind >= kinds || slot < 0 || slot >= kFxParamSlots) return kNone;
  return table[static_cast<std::size_t>(kind * kFxParamSlots + slot)];
}
}  // namespace

// Kind numbers are not shared between the families: 4 is a wave here but a split among the screen
// effects, and 15 exists only here.
const cLabelRow& CharaFxParam(int kind, int slot) { return ParamRow(CharaFxParams, kCharaFxKinds, kind, slot); }
// Kind 10, slot 3 gives row 53, the circle's roughness with default 8; kind 14 is already outside
// and gives the empty row.
const cLabelRow& ScrFxParam(int kind, int slot) { return ParamRow(ScrFxParams, kScrFxKinds, kind, slot); }
