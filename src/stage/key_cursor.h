// The cursor of one key-sequence match: for each of the 19 keys of a key condition, which run of the
// input record's run list it stands in (0 = the newest) and how many frames of that run lie up to
// and including the cursor frame.
#pragma once
#include <cstdint>

constexpr int kKeyCount = 19;  // 10 direction entries, then 9 button entries
constexpr int kDirKeyCount = 10;

struct KeyCursor {
  std::int32_t nRun[kKeyCount] = {};
  std::int32_t nCount[kKeyCount] = {};
};
