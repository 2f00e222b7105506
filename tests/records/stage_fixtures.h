// Writes records as files of older versions laid them out, for the definition and stage tests: the
// record body registered at the old version, then the class's own tail.
#pragma once
#include <string>

#include "records/block.h"
#include "records/chara.h"
#include "records/item.h"
#include "records/stage.h"
#include "support/byte_builder.h"

// The record body (field count, fields, string count, strings) as a file of `version` holds it.
inline std::string BodyAt(cDataRecord& r, int version) {
  r.RegisterFields(version);
  ByteBuilder b;
  b.I32(r.GetFieldCount());
  for (int i = 0; i < r.GetFieldCount(); ++i) {
    cFieldDesc d = r.GetField(i);
    b.Raw(d.address, static_cast<std::size_t>(d.count) * d.width);
  }
  b.I32(r.GetStringCount());
  for (int i = 0; i < r.GetStringCount(); ++i) b.Str(*r.GetStringField(i).string);
  r.RegisterFields(819);
  return b.bytes;
}

inline std::string Flags(const std::vector<std::uint8_t>& flags) {
  ByteBuilder b;
  b.I32(static_cast<int>(flags.size()));
  for (auto f : flags) b.U8(f);
  return b.bytes;
}

// Definitions without conditions, flows or commands, at any version.
inline std::string BlockAt(cEdBlock& d, int version) {
  return BodyAt(d, version) + ByteBuilder().I16(d.nCellX).I16(d.nCellY).bytes + Flags(d.InheritFlags) +
         ByteBuilder().I32(0).bytes;
}
inline std::string CharaAt(cEdChara& d, int version) {
  return BodyAt(d, version) + ByteBuilder().I16(d.nCellX).I16(d.nCellY).I32(d.nTag3).bytes + Flags(d.InheritFlags) +
         ByteBuilder().I32(0).I32(0).bytes;
}
inline std::string ItemAt(cEdItem& d, int version) {
  return BodyAt(d, version) + ByteBuilder().I16(d.nCellX).I16(d.nCellY).bytes + Flags(d.InheritFlags) +
         ByteBuilder().I32(0).I32(0).bytes;
}

// A whole stage file at `version` (its definitions must have no conditions, flows or commands).
inline std::string StageFileAt(cStage& s, int version, bool endCode) {
  std::string out = ByteBuilder().I32(version).bytes + BodyAt(s, version);
  ByteBuilder sw;
  sw.I32(static_cast<int>(s.vecResultSwitch.size()));
  for (auto v : s.vecResultSwitch) sw.I32(v);
  out += sw.bytes;
  for (auto& r : s.Ranges) out += BodyAt(r, version);
  auto count = [](std::size_t n) { return ByteBuilder().I32(static_cast<int>(n)).bytes; };
  out += count(s.vecPaletteBlock.size());
  for (auto& d : s.vecPaletteBlock) out += BlockAt(d, version);
  out += count(s.vecPaletteChara.size());
  for (auto& d : s.vecPaletteChara) out += CharaAt(d, version);
  out += count(s.vecPaletteItem.size());
  for (auto& d : s.vecPaletteItem) out += ItemAt(d, version);
  const std::string zero = ByteBuilder().I32(0).bytes;
  out += count(s.vecPlacedBlock.size());
  for (auto& d : s.vecPlacedBlock) out += zero + BlockAt(d, version);
  out += count(s.vecPlacedChara.size());
  for (auto& d : s.vecPlacedChara) out += zero + CharaAt(d, version);
  out += count(s.vecPlacedItem.size());
  for (auto& d : s.vecPlacedItem) out += zero + ItemAt(d, version);
  out += count(s.vecBgLayer.size());
  for (auto& l : s.vecBgLayer) out += BodyAt(l, version);
  out += count(s.vecVarName.size());
  for (auto& n : s.vecVarName) out += BodyAt(n, version);
  if (endCode) out += ByteBuilder().I32(STAGE_END_CODE).bytes;
  return out;
}

// A placed protagonist: a picture, operated by the player.
inline cEdChara Protagonist(int x, int y) {
  cEdChara c;
  c.nImage = 5;
  c.nOperator = 0;
  c.nCellX = static_cast<std::int16_t>(x);
  c.nCellY = static_cast<std::int16_t>(y);
  return c;
}
