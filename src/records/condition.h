// Conditions: one condition (`cEdCond`), the switchable condition list a command carries
// (`cCondList`) and the reader of a plain list of conditions. The meaning of each value is fixed by
// the evaluator at play time; this file keeps them with their widths and carries old files forward.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "records/data_record.h"

class cEdCond : public cDataRecord {
 public:
  cEdCond();
  void BuildFields(int version) override;
  void Read(cDataFile* f) override;

  std::int8_t nKind;         // 1..7, 0 = none
  std::int8_t nLeftType;     // kind 4: 0 status, 1 variable
  std::int8_t nLeftVarKind;  // kind 4, variable on the left: 0 common, 1 stage
  std::int8_t nSubject;      // kinds 4-6: 0 self, 1..4 targets, 5 system; kind 7: reference object
  std::int8_t nStatus;       // kind 4 left status, kind 5 tested value, kind 6 tested state
  std::int16_t nVarIndex;    // kinds 1-3 variable; kind 4 left variable; kind 5 compared value
  std::int8_t nRightType;    // kind 4: 0 constant, 1 random, 2 status, 3 variable
  std::int32_t nValue;       // kinds 1-4 constant; kind 7 distance in hbl
  std::int32_t nRandMin;
  std::int32_t nRandMax;
  std::int8_t nRightSubject;
  std::int8_t nRightStatus;
  std::int8_t nRightVarKind;
  std::int16_t nRightVarIndex;  // kind 7: extra distance in pixels
  std::int8_t nOperator;        // kinds 1-5 comparison 0..7; kind 6 true/false; kind 7 inside/outside
  std::int8_t bPercent;
  std::int8_t nShape;  // kind 7: area shape 0..6

 private:
  // Files before 110 hold two 2-byte values that no member keeps: each is a field of its own, so
  // those files count 7 fields (6 before 43, which lack the percent flag).
  std::int16_t m_sDropped1;
  std::int16_t m_sDropped2;
};

class cCondList : public cDataRecord {
 public:
  cCondList();
  void BuildFields(int version) override;
  void Read(cDataFile* f) override;
  void Write(cDataFile* f) override;

  std::int8_t bEnabled;  // 0: the command ignores its conditions
  std::int8_t nMode;     // 0 all must hold, 1 at least one
  std::vector<cEdCond> Conds;
};

// int32 n, then n conditions, each starting from a cleared condition.
bool ReadCondVector(cDataFile* f, std::vector<cEdCond>& conds);
void WriteCondVector(cDataFile* f, std::vector<cEdCond>& conds);

std::shared_ptr<cCondList> NewCondList();
// Deep copy: an empty source empties the target; the target never shares the source's list.
void CloneCondList(std::shared_ptr<cCondList>& target, const std::shared_ptr<cCondList>& source);
