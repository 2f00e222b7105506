// One row of a parameter label table: the parameter's name (empty for a parameter the kind does not
// have) with its range and default. The shot and effect parameter tables are arrays of these.
#pragma once
#include <cstdint>
#include <string>

class cLabelRow {
 public:
  cLabelRow() = default;
  // A null label is the empty label.
  cLabelRow(const char* label, int min, int max, int def)
      : strLabel(label ? label : ""),
        nMin(static_cast<std::int16_t>(min)),
        nMax(static_cast<std::int16_t>(max)),
        nDefault(static_cast<std::int16_t>(def)) {}

  std::string strLabel;
  std::int16_t nMin = 0;
  std::int16_t nMax = 0;
  std::int16_t nDefault = 0;
};
