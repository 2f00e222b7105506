/*
 * Lists a condition's fields in file order for the version asked for, lets cDataRecord move the
 * bytes, then lifts values from older files to the current numbering. The upgrade steps run oldest
 * first, each on what the earlier ones left. A condition list stores its two flags as a record
 * body and its conditions after that.
 */
#include "records/condition.h"

#include "records/record_lists.h"

cEdCond::cEdCond() { Clear(); }

void cEdCond::BuildFields(int version) {
  ClearFieldList();
  if (version >= 110) {
    AddField1(&nKind);
    AddField4(&nValue);
    AddField4(&nRandMin);
    AddField4(&nRandMax);
    AddField1(&nSubject);
    AddField1(&nStatus);
    AddField1(&nLeftType);
    AddField1(&nLeftVarKind);
    AddField2(&nVarIndex);
    AddField1(&nRightType);
    AddField1(&nRightSubject);
    AddField1(&nRightStatus);
    AddField1(&nRightVarKind);
    AddField2(&nRightVarIndex);
    AddField1(&nOperator);
    AddField1(&bPercent);
    AddField1(&nShape);
  } else {
    AddField1(&nKind);
    AddField4(&nValue);
    AddField2(&m_sDropped1);
    AddField2(&m_sDropped2);
    AddField1(&nOperator);
    if (version >= 43) AddField1(&bPercent);
    AddField1(&nShape);
  }
}

void cEdCond::Read(cDataFile* f) {
  cDataRecord::Read(f);
  if (f->Failed()) return;
  const int v = nLoadVersion;
  if (v >= 819) return;
  // Kinds move first because the later tests use the new numbers: a kind 5 from version 150
  // becomes 7 here and then gets the kind 7 values below.
  if (v < 160 && nKind >= 5) nKind = static_cast<std::int8_t>(nKind + 2);
  if (v < 161 && nKind == 6 && nStatus == 2) nOperator = nOperator == 0 ? 1 : (nOperator == 1 ? 0 : nOperator);
  auto shiftStatus = [this](int bound) {
    if (nKind != 4) return;
    if (nLeftType == 0 && nSubject != 5 && nStatus >= bound) ++nStatus;
    if (nRightType == 2 && nRightSubject != 5 && nRightStatus >= bound) ++nRightStatus;
  };
  // The order matters: status 9 from version 150 passes bound 10 unchanged and bound 5 makes it
  // 10; the other way round it would end as 11.
  if (v < 168) shiftStatus(10);
  if (v < 203) shiftStatus(5);
  if (v < 210 && nKind == 5 && nSubject != 5 && nStatus >= 6) ++nStatus;
  if (v < 657 && nKind == 7) nSubject = 0;
  if (v < 745 && nKind == 7) nLeftType = 0;
  if (v < 746 && nKind == 7) {
    nRightType = 1;
    nRightSubject = 1;
  }
  // Subjects 0 and 1 keep their numbers; 2 becomes 5.
  if (v < 767 && (nKind == 4 || nKind == 5)) {
    if (nSubject >= 2) nSubject = static_cast<std::int8_t>(nSubject + 3);
    if (nRightSubject >= 2) nRightSubject = static_cast<std::int8_t>(nRightSubject + 3);
  }
}

bool ReadCondVector(cDataFile* f, std::vector<cEdCond>& conds) { return ReadRecordList(f, conds); }

void WriteCondVector(cDataFile* f, std::vector<cEdCond>& conds) { WriteRecordList(f, conds); }

cCondList::cCondList() { Clear(); }

void cCondList::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField1(&bEnabled);
  AddField1(&nMode);
}

void cCondList::Read(cDataFile* f) {
  cDataRecord::Read(f);
  if (f->Failed()) return;
  // Conds is no registered field, so the base read leaves it alone. Without this a reused list
  // would keep its old conditions when the file is older than 766.
  Conds.clear();
  if (nLoadVersion >= 766) ReadCondVector(f, Conds);
}

void cCondList::Write(cDataFile* f) {
  cDataRecord::Write(f);
  WriteCondVector(f, Conds);
}

std::shared_ptr<cCondList> NewCondList() { return std::make_shared<cCondList>(); }

void CloneCondList(std::shared_ptr<cCondList>& target, const std::shared_ptr<cCondList>& source) {
  if (!source) {
    target.reset();
    return;
  }
  if (target == source) return;
  target = std::make_shared<cCondList>(*source);
}
