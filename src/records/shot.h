// The shot part of a command: the settings of the shot and sword commands and of the three summon
// commands, registered by file version, with the parameter-range tables of the shot kinds and
// guidance kinds that parameter changes clamp to.
#pragma once
#include <cstdint>
#include <memory>

#include "records/data_record.h"
#include "records/label_row.h"

class cEdShot : public cDataRecord {
 public:
  cEdShot();
  void SetDefaults();
  void BuildFields(int version) override;
  void Read(cDataFile* f) override;
  void Write(cDataFile* f) override;
  // A size below 1 becomes 1; an effect number past the effect database becomes 0.
  void Validate();

  double RowOffsetX(int n, int facing) const;
  double RowOffsetY(int n, int facing) const;

  // Comments give the member's place in the record (1..64), which the version rules refer to.
  std::int8_t nCount;           // 1: shots in one line
  std::int8_t nShotKind;        // 2: 0..5
  std::int16_t nShotParam[3];   // 3: parameters of the shot kind
  std::int8_t nRefObject;       // 4: from 671
  std::int8_t nDirection;       // 5: 13-direction vocabulary
  std::int8_t bAim;             // 6
  std::int8_t nAimTarget;       // 7: from 767
  std::int16_t nAngle;          // 8
  std::int16_t nAngleStep;      // 9
  std::int8_t bMirrorAngle;     // 10: from 158
  std::int16_t nSpread;         // 11
  std::int8_t bRotate;          // 12
  std::int8_t nExtraShots;      // 13: the group fires this many plus one
  std::int16_t nRowXBase;       // 14
  std::int16_t nRowXStep;       // 15
  std::int16_t nRowYBase;       // 16
  std::int16_t nRowYStep;       // 17
  std::int8_t bMirrorX;         // 18
  std::int8_t bMirrorY;         // 19
  std::int16_t nGraphic;        // 20
  std::int8_t bHidden;          // 21
  std::int8_t bInheritForce;    // 22
  std::int8_t nForce;           // 23
  std::int8_t nZ;               // 24
  std::int8_t by25;             // 25
  std::int8_t nSize;            // 26: hbl, at least 1
  std::int8_t by27;             // 27
  std::int8_t nGuidance;        // 28: 0..9; the sword type in a sword command
  std::int16_t nGuideParam[3];  // 29
  std::int8_t nGuideTarget;     // 30: from 767
  std::int8_t bHoming;          // 31: from 211
  std::int16_t nSpeed;          // 32: x 0.1
  std::int16_t nSpeedStep;      // 33
  std::int8_t bAccel;           // 34: from 213
  std::int16_t nAccel;          // 35: from 213
  std::int16_t nAccelStep;      // 36: from 213
  std::int16_t nRange;          // 37: increased by member 39 per further shot
  std::int8_t by38;             // 38
  std::int16_t nRangeStep;      // 39
  std::int8_t by40;             // 40
  std::int8_t by41;             // 41
  std::int16_t nTime;           // 42: increased by member 43 per further shot
  std::int16_t nTimeStep;       // 43
  std::int8_t by44;             // 44
  std::int8_t by45;             // 45
  std::int8_t by46;             // 46: from 636
  std::int8_t by47;             // 47
  std::int8_t nStrength;        // 48
  std::int32_t nPower;          // 49
  std::int16_t nImpact;         // 50
  std::int8_t by51;             // 51
  std::int16_t nEffect;         // 52: effect database entry
  std::int8_t nItemPalette;     // 53: 0 none, 1 common, 2 stage
  std::int16_t nItemIndex;      // 54
  std::int8_t by55;             // 55
  std::int8_t by56;             // 56
  std::int8_t by57;             // 57: from 197
  std::int8_t nSummonPalette;   // 58: 0 common, 1 stage
  std::int16_t nSummonIndex;    // 59
  std::int8_t by60;             // 60
  std::int8_t by61;             // 61
  std::int8_t by62;             // 62
  std::int8_t by63;             // 63: from 762
  std::int8_t by64;             // 64: from 762
};

std::shared_ptr<cEdShot> NewEdShot();
void CloneEdShot(std::shared_ptr<cEdShot>& target, const std::shared_ptr<cEdShot>& source);

// Range tables read at run time: row (kind x 3 + parameter).
constexpr int kShotKindCount = 6;
constexpr int kGuidanceKindCount = 10;
extern const cLabelRow ShotKindParams[kShotKindCount * 3];
extern const cLabelRow GuidanceParams[kGuidanceKindCount * 3];
extern const char* const ShotKindNames[kShotKindCount + 1];
extern const char* const GuidanceNames[kGuidanceKindCount + 1];

// Version of the replay file being played, or kNoReplayVersion while no replay runs (set at each
// stage start).
constexpr int kNoReplayVersion = -1;
extern int nReplayDataVersion;
// Turns an input direction 0..9 into a direction code for "入力方向".
int ResolveDirection(int input, int flag, int facing);
