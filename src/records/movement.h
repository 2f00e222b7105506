// The movement part of a command: the motion settings of the movement commands, the warp and the
// shot and summon commands. Members are registered by file version; several are read differently
// by different movement kinds (the executors decide), the record only keeps them.
#pragma once
#include <cstdint>
#include <memory>

#include "records/data_record.h"

class cEdMove : public cDataRecord {
 public:
  cEdMove();
  void SetDefaults();
  void BuildFields(int version) override;
  void Read(cDataFile* f) override;

  // Comments give the member's place in the record (1..33), which the version rules refer to.
  std::int8_t nPosMode;        // 1: 0 by direction, 1 by target point; the warp has six modes
  std::int8_t nDirection;      // 2: direction code of the motion
  std::int16_t nAngle;         // 3: circle: start angle
  std::int16_t nAngleStep;     // 4: its per-factor part
  std::int8_t bMirrorAngle;    // 5: from 158
  std::int8_t bMoveX;          // 6
  std::int8_t bMoveY;          // 7
  std::int16_t nTargetXBl;     // 8: target x in cells
  std::int16_t nTargetYBl;     // 9: target y in cells
  std::int16_t nTargetXDot;    // 10: target x in pixels
  std::int16_t nTargetYDot;    // 11: target y in pixels
  std::int8_t nCoordMode;      // 12
  std::int8_t bStopAtTarget;   // 13
  std::int8_t bFixX;           // 14: the horizontal motion is zeroed
  std::int8_t bFixY;           // 15: the vertical motion is zeroed
  std::int8_t bMirrorTargetX;  // 16
  std::int8_t bMirrorTargetY;  // 17
  std::int8_t bFollowFacing;   // 18: reversed when the facing changed since the motion started
  std::int8_t bArriveExactly;  // 19
  std::int8_t bKeepFacing;     // 20: from 162
  std::int8_t nSpeedMode;      // 21: 0 time and speed, 1 time and distance, 2 speed and distance
  std::int16_t nSpeed;         // 22: x 0.1
  std::int16_t nSpeedStep;     // 23: per unit of the per-character factor
  std::int16_t nDistance;      // 24
  std::int16_t nDistanceStep;  // 25
  std::int8_t nDistanceUnit;   // 26: 0 hbl (16 dots), 1 dot; from 159
  std::int16_t nRadius;        // 27: circle radius in hbl, homing rate
  std::int16_t nRadiusStep;    // 28
  std::int8_t bInertia;        // 29: the second speed applies
  std::int16_t nInertiaLimit;  // 30: x 0.1
  double dTurnFactor;          // 31
  std::int8_t bAnimeLength;    // 32: the command lasts as long as its animation; from 162
  std::int8_t nTargetSlot;     // 33: target 1..4 followed; from 767
};

std::shared_ptr<cEdMove> NewEdMove();
// Deep copy: an empty source empties the target; the target never shares the source's record.
void CloneEdMove(std::shared_ptr<cEdMove>& target, const std::shared_ptr<cEdMove>& source);
