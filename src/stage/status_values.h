// The numeric statuses of characters and the system values as the status conditions and the status
// commands name them: 0..14 of a character ("キャラ変数" .. "倒したら獲得するスコア") and 0..4 of
// the system ("時間" .. "残り人数"), each read with its range.
#pragma once
#include <cstdint>

class cChara;

constexpr int kStatusCount = 15;
constexpr int kSystemValueCount = 5;
constexpr int kObjectSystem = 5;

enum eCharaStatus {
  kStatusVar = 0,
  kStatusHp = 1,
  kStatusSp = 2,
  kStatusMaxHp = 3,
  kStatusMaxSp = 4,
  kStatusCid = 5,
  kStatusZ = 6,
  kStatusMark = 7,
  kStatusSight = 8,
  kStatusPower = 9,
  kStatusImpact = 10,
  kStatusDefence = 11,
  kStatusImpactResist = 12,
  kStatusStop = 13,
  kStatusScore = 14,
};

enum eSystemValue { kSysTime = 0, kSysScrollX = 1, kSysScrollY = 2, kSysScore = 3, kSysLives = 4 };

struct StatusRange {
  std::int32_t nMin;
  std::int32_t nMax;
};

constexpr std::int32_t kValueLimit = 999999;

// The object a status names: 0 the character itself, 1..4 its target slots (null when empty); any
// other value the character itself.
cChara* StatusObject(cChara& chara, int object);
// Status `status` of a character (`var` numbers the character variable of status 0). Reading the
// stop-ease also refreshes the character's friction from it. False for a status outside 0..14.
bool ReadCharaStatus(cChara& chara, int status, int var, std::int32_t& value);
// The range a status keeps in comparisons (all 15 statuses).
StatusRange CharaStatusRange(int status);
// System value `index`; false outside 0..4.
bool ReadSystemValue(int index, std::int32_t& value);
StatusRange SystemValueRange(int index);
// Common variable (kind 0) or stage variable (kind 1) n; null for another kind or without a play scene.
std::int32_t* GameVariable(int kind, int n);
