// The shot: a stage object fired by a character (or a sword held by it), with its own copy of the
// shot definition, guidance state and the characters it has already hit.
#pragma once
#include <cstdint>
#include <list>

#include "records/shot.h"
#include "stage/game_obj.h"

class cActionElem;
class cChara;
struct ShotLaunch;

class cShot : public cGameObj {
 public:
  cShot();
  cShot(const cShot& o);
  cShot& operator=(const cShot& o);
  ~cShot() override;

  void OnScale(int newScale) override;
  void AdjustYForScale(int newScale, int oldScale) override;
  void UpdateBoxX() override;
  void UpdateBoxY() override;

  // Removes this shot from its target's and shooter's links and clears both pointers.
  void Unlink();
  void Setup(int id, cChara* shooter, int kind, cEdShot& def, const ShotLaunch& launch);
  // One tick of guidance, acceleration, range and time: 1 when the shot ends.
  int Step();
  int SwordStep();
  void Steer(cGameObj* target);
  void SetAccel(double& ax, double& ay, double vx, double vy);
  int MoveX();
  int MoveY();
  int ClampX();
  // A block stops the shot.
  int HitsBlock();
  void Draw(struct DDSURFACEDATA* dst, int frozen);

  std::int32_t nShooterId = 0;
  std::int32_t bShot = 0;  // 1 a shot, 0 a sword
  std::int32_t nRangeTicks = 0;
  std::int32_t nTimeTicks = 0;
  std::int32_t nGuideTick = 0;  // a sword: ticks in the current sword frame
  std::int32_t nSwordPart = 0;
  double dAccel = 0;
  double dGuideSpeed = 0;
  double dOwnVx = 0;  // own velocity, added to the scroll-following speed
  double dOwnVy = 0;
  std::int32_t bAccel = 0;
  std::int32_t nGuideStart = 0;
  std::int32_t nGuideEnd = 0;
  std::int32_t bGuideDone = 0;
  double dWavePhase = 0;
  double dWaveSin = 0;
  double dWaveCos = 0;
  cHitArea rcHitArea;
  std::list<cChara*> HitList;  // characters already hit
  cEdShot shot;                // the shot's own definition
  cChara* pTarget = nullptr;
  cChara* pShooter = nullptr;
  std::int32_t nHitFlag = 0;  // erase flag set during the combat pass
  std::int32_t nHitTrig = 0;
  std::int8_t nHitArg = 0;
};

// The working record of one placement of a shot group or summon.
struct ShotLaunch {
  std::int16_t nSeries = 0;
  double dSpeed = 0;  // tenths of a pixel per frame (1.0 for summons)
  std::int32_t nAngle = 0;
  std::int32_t nRange = 0;  // hbl
  std::int32_t nTime = 0;   // tenths of a second
  double dVx = 0;
  double dVy = 0;
  std::int32_t nX = 0;
  std::int32_t nY = 0;
  std::int32_t nBaseX = 0;
  std::int32_t nBaseY = 0;
  std::int32_t nRowStepX = 0;
  std::int32_t nRowStepY = 0;
  std::int32_t nColStepX = 0;
  std::int32_t nColStepY = 0;
  std::int32_t nW = 0;
  std::int32_t nH = 0;
  std::int32_t nOffX = 0;
  std::int32_t nOffY = 0;
  std::int32_t nDir = 0;
};

// Removes a shot from its force list and the shot list and destroys it; the node that followed.
std::list<cShot>::iterator EraseShotNode(std::list<cShot>& list, std::list<cShot>::iterator node);
