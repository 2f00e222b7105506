// The shot: a stage object fired by a character (or a sword held by it), with its own copy of the
// shot definition, guidance state and the characters it has already hit.
#pragma once
#include <cstdint>
#include <list>
#include <vector>

#include "records/shot.h"
#include "stage/game_obj.h"

class cActionElem;
class cChara;
class cShot;
struct cShotLink;
struct ShotLaunch;

// Where a shot added to the play scene stands, so that it leaves its lists and links without a
// search however many shots there are: its node in the shot list, its entry in the list of its
// force, and the places of its entries in its target's links (kind 0) and its shooter's (kind 4).
// The places in the links are hints, checked before they are used. A copy of a shot stands
// nowhere.
struct cShotPlace {
  std::list<cShot>* pList = nullptr;  // the list whose node itSelf is
  std::list<cShot>::iterator itSelf;
  bool bFiled = false;    // entered in a force list when it was added
  bool bInForce = false;  // itForce is still its entry in force list nForceList
  int nForceList = 0;
  std::list<cShot*>::iterator itForce;
  std::int32_t nLinkAt[2] = {-1, -1};
};

class cShot : public cGameObj {
 public:
  cShot();
  // A copy and an assignment take the shot, not the place it stands in.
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
  cShotPlace place;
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
// The node of a shot in a list (end when it is not in it): at once for a shot AddShot put there.
std::list<cShot>::iterator ShotNode(std::list<cShot>& list, cShot& shot);
// Takes the shot out of the force list AddShot entered it in, at once. False for a shot that
// AddShot never entered in one: the caller searches the force lists for it.
bool LeaveShotForceList(cShot& shot);

// Enters {shot, kind} in a character's links (kind 0 its target's, 4 its shooter's).
void LinkShot(cChara* c, cShot* shot, int kind);
// Removes entry i of a character's links; the last entry takes its place.
void EraseShotLinkAt(std::vector<cShotLink>& links, std::size_t i);
