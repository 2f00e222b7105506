// The root of every object that lives on a stage: characters, the protagonist, items and shots. It
// holds the box in stage pixels, speeds and accelerations, hit-box and display geometry with a
// scale, the screen rectangle, the animation player, the facing, the physics mode and the per-tick
// activity flags, and the operations every object runs each tick.
#pragma once
#include <cstdint>
#include <list>

#include "stage/anime_player.h"
#include "stage/rect_d.h"

class cActionElem;
class cChara;
class cScroll;
class cStageSub;

// Side codes of ClampStageX: 0 inside, 1 beyond the scroll window, 2 beyond the authored stage,
// 3 stopped at the outer edge. ClampStageY: 1/4 above/below the window, 2/5 above/below the stage,
// 3/6 stopped at the top/bottom outer edge.
constexpr int kNoLifeLimit = 2147483647;

// Computed once at start-up: the play scene's drawing uses the first, diagonal motion the second.
extern const double g_dSqrt2;
extern const double g_dSqrt2Half;

class cGameObj {
 public:
  cGameObj() = default;
  cGameObj(const cGameObj& o) { cGameObj::CopyFrom(o); }
  cGameObj& operator=(const cGameObj& o) {
    if (this != &o) cGameObj::CopyFrom(o);
    return *this;
  }
  virtual ~cGameObj();

  // The virtual operations in slot order (after the destructor).
  virtual void CopyFrom(const cGameObj& o);
  virtual void SetScale(int newScale, int oldScale);
  virtual void OnScale(int /*newScale*/) {}
  virtual void AdjustYForScale(int /*newScale*/, int /*oldScale*/) {}
  virtual void UpdateBoxX() {}
  virtual void UpdateBoxY() {}
  virtual void SetScreenCenter(int /*cx*/, int /*cy*/) {}
  virtual void SetScreenCenterStop(int /*cx*/, int /*cy*/, cActionElem* /*elem*/) {}
  virtual void SetScreenCenterX(int /*cx*/) {}
  virtual void SetScreenCenterXStop(int /*cx*/, cActionElem* /*elem*/) {}
  virtual void SetScreenCenterY(int /*cy*/) {}
  virtual void SetScreenCenterYStop(int /*cy*/, cActionElem* /*elem*/) {}

  // The set-up all subclasses share; the position is set afterwards.
  void Init(int id, int control, int playerNo, int force, int graphic, AnimeTable table, int firstSeq, int dispOffX,
            int dispOffY, int hitW, int hitH, int dispW, int dispH, int facing, int physicsMode, std::int16_t seriesNo);
  // 0 falls and is stopped by blocks; 1 flies through blocks; 2 flies, stopped by blocks; 3 flies,
  // destroyed by blocks. Other modes change nothing.
  void SetPhysicsMode(int mode);
  void AdjustForScale(int newScale, int oldScale);
  // Keeps the horizontal centre of the box when the scale changes.
  void AdjustXForScale(int newScale, int oldScale);
  // Clamp modes: 0 into the scroll window, 1 into the stage (reporting the window), 2 into the outer
  // area (reporting the stage and the window); any other mode only updates the box. Side codes above.
  int ClampStageX(int mode);
  int ClampStageY(int mode);
  // Limits the speed, moves by it and clamps: 0..3 (x) and 0..6 (y).
  int StepX(int clampMode);
  int StepY(int clampMode);
  void ApplyGravity();
  // Moves value towards 0 by dDecel, never past it (nothing when enabled is 0).
  void Decelerate(double& value, int enabled) const;
  int FacingSign() const { return nFacing ? 1 : -1; }
  // rcScreen from the position and the scroll.
  void ScreenRect();
  int IsOnScreen() const;
  int IsOnScreenEx(int ignoreX, int ignoreY) const;
  // The whole box inside the outer area (outer set) or the authored stage.
  int IsInsideArea(int outer) const;
  // The object has left the range of one of the stage's range records; never while on screen.
  int IsOutOfRange(const cStageSub& range) const;
  // A block at one of the box's four corners stops the object's force.
  int TouchesBlock() const;
  int TouchesBlockEx(int /*unused*/) const { return TouchesBlock(); }
  // The box against a rectangle given by its edges (edges included).
  int OverlapsRect(double left, double top, double right, double bottom) const {
    return dX <= right && dRight >= left && dY <= bottom && dBottom >= top;
  }
  cRectD Box() const { return {dX, dY, dRight, dBottom}; }
  // Whether the interval a distance condition covers around this object's span reaches the
  // subject's span [subjectStart + offset, subjectEnd - offset].
  int SpanOverlaps(int ownStart, int ownLength, int subjectStart, int subjectEnd, int subjectOffset, int back,
                   int front, int both, int vertical, const cGameObj& subject);
  // The character of the list nearest to this object's display centre (target searches).
  cChara* FindNearestToCentre(const std::list<cChara*>& list) const;

  std::int32_t nId = 0;
  std::int32_t nLifeSteps = 0;
  std::int32_t nFacing = 0;    // 1 right, 0 left
  std::int16_t nSeriesNo = 0;  // index within the group or volley that made it
  std::int32_t nGraphic = 0;
  cAnimePlayer anime;
  std::int32_t rcScreen[4] = {};  // left, top, right, bottom on the screen
  std::int32_t nDispOffX = 0;     // how far the display starts left of and above the box
  std::int32_t nDispOffY = 0;
  std::int32_t nDispW = 0;
  std::int32_t nDispH = 0;
  std::int32_t nBaseDispOffX = 0;  // the same four at scale 1
  std::int32_t nBaseDispOffY = 0;
  std::int32_t nBaseDispW = 0;
  std::int32_t nBaseDispH = 0;
  std::int32_t nControl = 0;  // 0 a player, 1 the computer
  std::int32_t nPlayerNo = 0;
  std::int32_t nForce = 0;
  double dX = 0;
  double dY = 0;
  double dRight = 0;
  double dBottom = 0;
  std::int32_t nCellLeft = 0;
  std::int32_t nCellTop = 0;
  std::int32_t nCellRight = 0;
  std::int32_t nCellBottom = 0;
  double dSpeedX = 0;  // pixels per tick
  double dSpeedY = 0;
  double dAccelX = 0;
  double dAccelY = 0;
  double dDecel = 0;  // friction per call of Decelerate
  std::int32_t bDecelX = 0;
  std::int32_t bDecelY = 0;
  std::int32_t bScrollLock = 0;  // keeps its screen position under the automatic scroll
  std::int32_t nHitW = 0;
  std::int32_t nHitH = 0;
  std::int32_t nBaseHitW = 0;
  std::int32_t nBaseHitH = 0;
  std::int32_t bFloat = 0;    // not pulled by gravity
  std::int8_t nBlockHit = 0;  // while floating: 0 through blocks, 1 stopped, 2 destroyed
  std::int32_t bActive = 0;
  std::int32_t bOnScreen = 0;
  std::int8_t bCondMet = 0;
};

// The play scene's scroll windows, as the objects read them (zeroed windows when no play scene is
// there, so an object can be set up and moved outside play).
const cScroll& ObjScrollX();
const cScroll& ObjScrollY();

// Copies the screen rectangle and the eight display values of one object into another.
void CopyScreenGeometry(cGameObj& dst, const cGameObj& src);
