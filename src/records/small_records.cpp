/*
 * Declares what each of several short records stores and repairs loaded values. Each BuildFields
 * empties the field list and registers the members in file order, so the order of the Add calls is
 * the file layout and moving one breaks existing files. Where the layout changed, the version
 * picks the fields a file of that age holds. The Read overrides let the base class fill the
 * members first and only then mend or clamp them.
 */
#include "records/small_records.h"

#include "records/no_op_hook.h"

void cCmdEntry::BuildFields(int) {
  ClearFieldList();
  AddField4(&bEnabled);
  AddString(&strText);
}

void cIntPair::BuildFields(int) {
  ClearFieldList();
  AddField4(&nFirst);
  AddField4(&nSecond);
}

void cStageVarName::BuildFields(int) {
  ClearFieldList();
  AddString(&strName);
}

void cBgLayer::BuildFields(int version) {
  ClearFieldList();
  if (version >= 62) AddField4(&bVisible);
  AddField4(&bFill);
  AddField4(&nFillColor);
  AddField4(&nPass);
  // Up to version 60 two dropped words stand where the scroll doubles now are, so such a file
  // leaves dScrollX and dScrollY unread. Version 61 has the doubles and the dropped words; from 62
  // the offsets take the words' place.
  if (version <= 60) {
    AddField4(&m_nScratch[0]);
    AddField4(&m_nScratch[1]);
  } else {
    AddField8(&dScrollX);
    AddField8(&dScrollY);
  }
  if (version >= 61) {
    AddField4(&bAutoX);
    AddField4(&bAutoY);
  }
  if (version == 61) {
    AddField4(&m_nScratch[0]);
    AddField4(&m_nScratch[1]);
  } else if (version >= 62) {
    AddField8(&dOffsetX);
    AddField8(&dOffsetY);
  }
  AddString(&strFile);
}

void cBgLayer::SetDefaults() {
  Clear();
  bVisible = 1;
  nFillColor = 16;
  dScrollX = 0.1;
  dScrollY = 0.1;
}

void cSaveNamedEntry::BuildFields(int version) {
  ClearFieldList();
  AddString(&strKey);
  if (version >= 759) {
    AddString(&strKey2);
    AddField4(&nValue1);
    AddField4(&nValue2);
    AddField4(&nValue3);
  }
  AddField4(&nValue4);
}

void cSaveNamedEntry::Read(cDataFile* file) {
  cDataRecord::Read(file);
  // Older files carry a single key, so it serves as both names. This has to follow the base read,
  // which fills strKey.
  if (nLoadVersion < 759) {
    strKey2 = strKey;
    nValue1 = 0;
  }
  NoOpHook();
}

void cSaveNamedEntry::Write(cDataFile* file) {
  NoOpHook();
  cDataRecord::Write(file);
}

void cOptionData::BuildFields(int) {
  ClearFieldList();
  AddField4(&nPalette);
  AddField4(&bTitleBgm);
  AddField4(&nSeVolume);
  AddField4(&nRankingMode);
  AddString(&strRankingName);
}

void cOptionData::Read(cDataFile* file) {
  cDataRecord::Read(file);
  NoOpHook();
  // A stored volume of 25 becomes 10 and one of -3 becomes 0.
  ClampToRanges();
}

void cOptionData::Write(cDataFile* file) {
  NoOpHook();
  cDataRecord::Write(file);
}

void cOptionData::SetDefaults() {
  Clear();
  nPalette = 0;
  bTitleBgm = 1;
  nSeVolume = 7;
  nRankingMode = 0;
  strRankingName = "aaa";
}

namespace {
std::int32_t Within(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

void cOptionData::ClampToRanges() {
  nPalette = Within(nPalette, 0, 23);
  bTitleBgm = Within(bTitleBgm, 0, 1);
  nSeVolume = Within(nSeVolume, 0, 10);
  nRankingMode = Within(nRankingMode, 0, 3);
}
