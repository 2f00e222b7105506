/*
 * Copies, loads, saves and repairs commands, which form a tree because a command can carry flows
 * that hold further commands. Read fills the fields, the optional parts, the flows and the
 * parameters in that order, then upgrades old data and normalises its own level. Normalising sizes
 * the parameters from the kind tables and checks references against the global Database. Palette
 * references are left to FixPaletteRefs, a separate pass over the whole tree.
 */
#include "records/command.h"

#include "records/database.h"
#include "records/flow.h"
#include "records/palette_object.h"
#include "records/record_lists.h"
#include "shell/guarded_access.h"

// A command's stored kind is the row number here, and the eCmdKind values name the same rows, so
// rows cannot be reordered without changing the meaning of files. The count is the length
// NormalizeOwn gives Params: lowering it cuts stored values, raising it adds zeros.
constexpr cCmdKindRow CmdKindTable[kCmdKindCount] = {
    {"", 0},
    {"ウエイト", 0},
    {"直線移動", 0},
    {"地上折り返し移動", 0},
    {"円移動", 0},
    {"突撃移動", 0},
    {"誘導移動", 0},
    {"画面外回避移動", 0},
    {"移動の無効化", 0},
    {"向き変更", 1},
    {"ジャンプ", 5},
    {"ショット", 0},
    {"ソード", 0},
    {"ブロック召喚", 0},
    {"キャラ召喚", 0},
    {"アイテム召喚", 0},
    {"フローの操作", 4},
    {"ステージクリア", 9},
    {"ゲームウエイト", 1},
    {"メッセージ", 18},
    {"ワープ", 0},
    {"ターゲットの設定", 16},
    {"ステータスの操作", 18},
    {"ステータスの操作2", 3},
    {"消滅", 3},
    {"アイテムの取得", 2},
    {"グラフィックの変更", 3},
    {"基本アニメセットの変更", 1},
    {"アニメの実行", 1},
    {"エフェクトの実行", 8},
    {"キャラエフェクトの実行", 3},
    {"画面エフェクトの実行", 3},
    {"ピクチャーの表示", 15},
    {"画面の色を変更", 8},
    {"背景の変更", 2},
    {"効果音の再生", 1},
    {"BGMの再生", 2},
    {"コードの実行", 0},
    {"アレンジ", 5},
    {"ループ", 2},
};

// Item command 1 changes the flow; the rest are the flow commands from stage clear on.
constexpr std::array<cCmdKindRow, kItemCmdCount> ItemCmdTable = [] {
  std::array<cCmdKindRow, kItemCmdCount> rows{};
  rows[0] = {"", 0};
  rows[1] = {"フローの変更", 2};
  // Row 2 takes flow row 17 and row 24 takes row 39, the last one. The table is built at compile
  // time, so an offset reaching past the end would stop the build.
  for (int k = 2; k < kItemCmdCount; ++k) rows[k] = CmdKindTable[k + kItemCmdOffset];
  return rows;
}();

cEdCmd::cEdCmd() { SetDefaults(); }

// Written out because a default copy would leave both commands pointing at the same movement, shot
// and condition. A new member has to be added here and in the assignment operator.
cEdCmd::cEdCmd(const cEdCmd& other)
    : cDataRecord(other),
      bItem(other.bItem),
      nKind(other.nKind),
      Params(other.Params),
      strText(other.strText),
      nTime(other.nTime),
      nTimeFactor(other.nTimeFactor),
      bParallel(other.bParallel),
      nSound(other.nSound),
      bSoundFilter(other.bSoundFilter),
      nAnime(other.nAnime),
      Flows(other.Flows) {
  CloneEdMove(pMove, other.pMove);
  CloneEdShot(pShot, other.pShot);
  CloneCondList(pCond, other.pCond);
}

cEdCmd& cEdCmd::operator=(const cEdCmd& other) {
  if (this == &other) return *this;
  cDataRecord::operator=(other);
  bItem = other.bItem;
  nKind = other.nKind;
  Params = other.Params;
  strText = other.strText;
  nTime = other.nTime;
  nTimeFactor = other.nTimeFactor;
  bParallel = other.bParallel;
  nSound = other.nSound;
  bSoundFilter = other.bSoundFilter;
  nAnime = other.nAnime;
  // Copy the flows through a temporary: `other` may be one of our own flows' commands.
  std::vector<cEdFlow> flows(other.Flows);
  CloneEdMove(pMove, other.pMove);
  CloneEdShot(pShot, other.pShot);
  CloneCondList(pCond, other.pCond);
  // The swap leaves the old flows in the local vector, which frees them on return. If `other`
  // lives inside them, it therefore survives until its last use.
  Flows.swap(flows);
  return *this;
}

cEdCmd::~cEdCmd() = default;

void cEdCmd::SetDefaults() {
  Clear();
  Params.clear();
  pMove.reset();
  pShot.reset();
  pCond.reset();
  Flows.clear();
  bSoundFilter = 1;
}

// The plain fields are the same for every version. Differences between file ages are handled in
// Read, which expects a condition part only from 764 on, and in Upgrade.
void cEdCmd::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField1(&bItem);
  AddField1(&nKind);
  AddString(&strText);
  AddField2(&nTime);
  AddField2(&nTimeFactor);
  AddField1(&bParallel);
  AddField2(&nSound);
  AddField1(&bSoundFilter);
  AddField2(&nAnime);
}

namespace {

// int32 marker, then the part's body when the marker is nonzero.
template <class Part, class Maker>
bool ReadPart(cDataFile* f, std::shared_ptr<Part>& part, Maker make) {
  std::int32_t marker = 0;
  if (!f->ReadInt32(marker)) return false;
  // Drops any earlier part first, so a zero marker really leaves the command without one. Any
  // nonzero marker counts as present, while WritePart writes 1.
  part.reset();
  if (marker != 0) {
    // A part is as large as a record of a list, and its smallest body as small.
    if (!f->HoldListBytes(static_cast<std::int64_t>(sizeof(Part)))) return false;
    part = make();
    part->Read(f);
  }
  return !f->Failed();
}

template <class Part>
void WritePart(cDataFile* f, const std::shared_ptr<Part>& part) {
  if (part) {
    f->WriteInt32(1);
    part->Write(f);
  } else {
    f->WriteInt32(0);
  }
}

}  // namespace

void cEdCmd::Read(cDataFile* f) {
  // Has to be a named local: it holds the nesting level until Read returns, covering the flows and
  // commands read below it. A temporary would give the level back at once.
  const cNestingLevel level(f, kMaxCmdNesting);
  if (!level.Entered()) return;
  cDataRecord::Read(f);
  if (f->Failed()) return;
  const int version = nLoadVersion;
  if (!ReadPart(f, pMove, NewEdMove)) return;
  if (!ReadPart(f, pShot, NewEdShot)) return;
  // Older files have no marker for this part, and trying to read one would shift everything after
  // it. Upgrade then gives their flow-control commands a disabled condition.
  pCond.reset();
  if (version >= 764 && !ReadPart(f, pCond, NewCondList)) return;
  if (!ReadFlowList(f, Flows)) return;
  if (!ReadValueList(f, Params)) return;
  // Must run after the parts and parameters are read, since the rules change both, and before
  // normalising, which uses the current kind numbers. In a file below 734 the graphic change is
  // kind 25; normalised first, it would get row 25's two parameters instead of the three of row
  // 26.
  if (version < 819) Upgrade(version);
  if (!KeepTestFlows()) DropTestFlows(Flows);
  // The flows read above were normalised as they were read.
  NormalizeOwn();
}

void cEdCmd::Write(cDataFile* f) {
  // The flows are normalised as they are written.
  NormalizeOwn();
  cDataRecord::Write(f);
  WritePart(f, pMove);
  WritePart(f, pShot);
  WritePart(f, pCond);
  WriteFlowList(f, Flows);
  WriteValueList(f, Params);
}

// Item commands yield 17 to 39 or -1, so kinds up to 16, such as sword and summons, arise only
// from flow commands. A flow command's kind is returned unchecked, and callers must cope with
// unknown values.
int cEdCmd::FlowKind() const {
  if (!bItem) return nKind;
  if (nKind >= 2 && nKind < kItemCmdCount) return nKind + kItemCmdOffset;
  return -1;
}

std::int32_t& CmdParam(cEdCmd& cmd, int p) { return VecAt(cmd.Params, p); }

void RepairIndexTo(std::int32_t& index, std::size_t count, int repair) {
  // With 5 entries, index 7 becomes 1 under repair 1 and 0 under repair 0. With a single entry
  // both give 0.
  if (count == 0 || IndexBelow(index, count)) return;
  index = (repair == 1 && count > 1) ? 1 : 0;
}

namespace {

// Goes through a 32-bit copy because RepairIndexTo takes a reference to that type. Casting back
// loses nothing: the result is the old value, 0 or 1.
void RepairShort(std::int16_t& index, std::size_t count, int repair) {
  std::int32_t v = index;
  RepairIndexTo(v, count, repair);
  index = static_cast<std::int16_t>(v);
}

void RepairInt8(std::int8_t& index, std::size_t count, int repair) {
  std::int32_t v = index;
  RepairIndexTo(v, count, repair);
  index = static_cast<std::int8_t>(v);
}

}  // namespace

void cEdCmd::Normalize() {
  NormalizeOwn();
  for (auto& fl : Flows) fl.Normalize();
}

void cEdCmd::NormalizeOwn() {
  const cDatabase& db = Database;
  RepairShort(nAnime, db.m_Anime.size(), 0);
  RepairShort(nSound, db.m_Sound.size(), 0);

  const int rows = bItem ? kItemCmdCount : kCmdKindCount;
  // An unknown kind has no row, so its parameters stay exactly as they were read.
  if (nKind >= 0 && nKind < rows) {
    const int count = bItem ? ItemCmdTable[nKind].nParams : CmdKindTable[nKind].nParams;
    Params.resize(static_cast<std::size_t>(count), 0);
  }

  // Parameters are only read when the kind has them (its row gives the count just set).
  auto param0 = [this]() -> std::int32_t* { return Params.empty() ? nullptr : &Params[0]; };
  switch (FlowKind()) {
    case kCmdGraphic:
      // Parameter 1 is an index into the character bitmaps only when parameter 0 is 4, the same
      // kind number cEdChara uses for them.
      if (Params.size() >= 2 && Params[0] == 4) RepairIndexTo(Params[1], db.m_BmpCharaExc.size(), 1);
      break;
    case kCmdAnimeSet:
      if (auto* p = param0()) RepairIndexTo(*p, db.m_AnimeSet.size(), 0);
      break;
    case kCmdAnime:
      if (auto* p = param0()) RepairIndexTo(*p, db.m_Anime.size(), 1);
      break;
    case kCmdEffect:
      if (auto* p = param0()) RepairIndexTo(*p, db.m_Effect.size(), 1);
      break;
    case kCmdCharaEffect:
      if (auto* p = param0()) RepairIndexTo(*p, db.m_CharaEffect.size(), 1);
      break;
    case kCmdScrEffect:
      if (auto* p = param0()) RepairIndexTo(*p, db.m_ScrEffect.size(), 1);
      break;
    case kCmdPicture:
      if (auto* p = param0()) RepairIndexTo(*p, db.m_Picture.size(), 1);
      break;
    case kCmdSound:
      if (auto* p = param0()) RepairIndexTo(*p, db.m_Sound.size(), 1);
      break;
    case kCmdBgm:
      if (auto* p = param0()) RepairIndexTo(*p, db.m_Bgm.size(), 1);
      break;
    case kCmdSword:
      if (!bItem && pShot && !db.m_SwordType.empty()) {
        // The index is repaired before it is used below, and the check for an empty list
        // guarantees an entry 0 to fall back on.
        RepairInt8(pShot->nGuidance, db.m_SwordType.size(), 0);
        // Summed wide: a file may hold any number of parts with any durations.
        std::int64_t total = 0;
        for (const auto& part : db.m_SwordType[static_cast<std::size_t>(pShot->nGuidance)].Parts)
          total += part.anValue[9];
        // The sword's time is derived from its parts, replacing whatever was stored. Durations of
        // 30 and 45 give 75, or 7.5 seconds; a sum of 12000 is held at 9999, which fits the 16-bit
        // field.
        if (total < 0) total = 0;
        if (total > 9999) total = 9999;
        nTime = static_cast<std::int16_t>(total);
      }
      break;
    default: break;
  }
}

void cEdCmd::FixPaletteRefs() {
  cPaletteContext& ctx = PaletteContext();
  const int kind = FlowKind();
  if (!bItem && (kind == kCmdShot || kind == kCmdSword)) {
    // Only the common and stage palettes are checked. A bad item reference is cleared completely,
    // palette and index, instead of being moved to another entry.
    if (pShot && (pShot->nItemPalette == kPaletteCommon || pShot->nItemPalette == kPaletteStage) &&
        !IndexBelow(pShot->nItemIndex, ctx.PaletteCount(pShot->nItemPalette, kPaletteItem))) {
      pShot->nItemPalette = 0;
      pShot->nItemIndex = 0;
    }
  } else if (!bItem && (kind == kCmdSummonBlock || kind == kCmdSummonChara || kind == kCmdSummonItem)) {
    if (pShot) {
      const int list = kind == kCmdSummonBlock ? kPaletteBlock : kind == kCmdSummonChara ? kPaletteChara : kPaletteItem;
      // The summon palette choice counts from 0 (common), one below the parent sources.
      RepairShort(pShot->nSummonIndex, ctx.PaletteCount(pShot->nSummonPalette + 1, list), 1);
    }
  } else if (kind == kCmdGetItem) {
    // Parameter 0 chooses the palette, with the same shift by one as for summons, and parameter 1
    // the item in it. The size test matters because this pass does not set the parameter count
    // itself.
    if (Params.size() >= 2) RepairIndexTo(Params[1], ctx.PaletteCount(Params[0] + 1, kPaletteItem), 1);
  }
  for (auto& fl : Flows) fl.FixPaletteRefs();
}

bool ReadCmdList(cDataFile* f, std::vector<cEdCmd>& cmds) { return ReadRecordList(f, cmds); }

void WriteCmdList(cDataFile* f, std::vector<cEdCmd>& cmds) { WriteRecordList(f, cmds); }
