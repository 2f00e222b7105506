/*
 * Lays out, resets, reads and writes the effect records. The base moves the registered fields,
 * while the frames of a cell animation follow the record body as a counted list of their own, so
 * reading and writing must keep that order. The two kinds of picture effect share one layout and
 * differ only in which parameter an old file needs filled in from the vocabulary.
 */
#include "records/effect_records.h"

#include "records/chara_image_record.h"
#include "records/effect_vocabulary.h"
#include "records/record_lists.h"

cDbEffect::cDbEffect() { Reset(); }

// The calls fix the file order, which is not the member order. Frames is not registered, so the
// base's Assign does not copy it.
void cDbEffect::BuildFields(int version) {
  ClearFieldList();
  AddString(&strName);
  AddString(&strFile);
  if (static_cast<unsigned>(version) >= 151) AddField4(&nReserved);
  AddField4(&nWidth);
  AddField4(&nHeight);
  AddField4(&bScalable);
}

void cDbEffect::Reset() {
  Clear();
  nWidth = 32;
  nHeight = 32;
  Frames.assign(1, cIntPair(0, 1));
}

bool ReadEffectFrames(std::vector<cIntPair>& frames, cDataFile* file) {
  // A new frame shows cell 0 for a tenth of a second.
  std::int32_t n = 0;
  if (!file->ReadInt32(n)) return false;
  if (!file->CanHold(n, kMinRecordBytes)) {
    file->Fail();
    return false;
  }
  // Old frames are dropped, not read over as database entries are; a failure further down leaves a
  // partial list.
  frames = std::vector<cIntPair>();
  const cIntPair proto(0, 1);
  for (std::int32_t i = 0; i < n; ++i) {
    cIntPair* f = AppendForRead(file, frames, static_cast<std::size_t>(n), proto);
    if (!f) return false;
    f->Read(file);
    if (file->Failed()) return false;
  }
  return true;
}

void cDbEffect::Read(cDataFile* file) {
  cDataRecord::Read(file);
  if (file->Failed()) return;
  if (!ReadEffectFrames(Frames, file)) return;
  if (static_cast<unsigned>(nLoadVersion) < kReservedClearedBelow) nReserved = 0;
}

void cDbEffect::Write(cDataFile* file) {
  cDataRecord::Write(file);
  WriteRecordList(file, Frames);
}

cDbKindEffect::cDbKindEffect() {
  Clear();
  nKind = 1;
}

void cDbKindEffect::BuildFields(int /*version*/) {
  ClearFieldList();
  AddString(&strName);
  AddField4(&nKind);
  AddField4(anParam, 5);
}

void cDbCharaEffect::Read(cDataFile* file) {
  cDataRecord::Read(file);
  if (static_cast<unsigned>(nLoadVersion) > kLastVersionWithoutRoughness) return;
  // Older files have no roughness for the waves and the circle: they get the vocabulary's default.
  switch (nKind) {
    // Kind 4, slot 4 is row 24 with default 2: a version 510 file gets 2, a 511 file keeps its own
    // value.
    case 4:
    case 5: anParam[4] = CharaFxParam(nKind, 4).nDefault; break;
    case 10: anParam[3] = CharaFxParam(nKind, 3).nDefault; break;
    default: break;
  }
}

void cDbScrEffect::Read(cDataFile* file) {
  cDataRecord::Read(file);
  if (static_cast<unsigned>(nLoadVersion) > kLastVersionWithoutRoughness) return;
  switch (nKind) {
    case 6:
    case 7: anParam[4] = ScrFxParam(nKind, 4).nDefault; break;
    case 10: anParam[3] = ScrFxParam(nKind, 3).nDefault; break;
    default: break;
  }
}
