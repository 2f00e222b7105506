// Firing shot groups and placing summon groups: the direction codes, the launch points around the
// shooter, the six formations, the spawner of one placement and the shot lists of the play scene.
#pragma once
#include <list>

#include "records/shot.h"
#include "stage/shot_object.h"

class cActionElem;
class cChara;
class cGameObj;

// A direction choice of a shot part ("前", "後", ..., "入力方向" = 0..12) as a direction code
// 2, 3, 6..11, by the shooter's facing (1 right).
int ResolveShotDirection(int choice, int facing);
// Angle of a direction code in degrees (0 left, 90 up, 180 right, 270 down).
int DirectionAngle(int code);
// Velocity of a direction code at speed v.
void DirectionVelocity(int code, double v, double& vx, double& vy);
// Velocity of speed v at an angle in degrees: (-cos, -sin) x v.
void AngleVelocity(double degrees, double v, double& vx, double& vy);

// Where an object of w x h starts beside the sprite of `from` (in stage pixels, top-left): on the
// side of a direction code, on the sprite's centre, or around it at an angle.
void SideLaunchPoint(const cGameObj& from, int code, int w, int h, int& x, int& y);
void CentreLaunchPoint(const cGameObj& from, int w, int h, int& x, int& y);
void RotatedLaunchPoint(const cGameObj& from, double angle, int w, int h, int& x, int& y);

// The angle in degrees from a point (stage pixels) towards the shooter's target of the aim target
// number; with the view scrolling automatically and the target moving with it, the angle that meets
// it, and the launch speed is replaced by that of the meeting velocity.
double CalcAimAngle(double x, double y, cChara& shooter, cEdShot& def, ShotLaunch& launch);

// The rows of a shot group (command "ショット").
void FireShotGroup(std::list<cShot>& shots, cChara& shooter, cActionElem& elem, cEdShot& def);
// One group of summoned characters, items or blocks ("キャラ召喚", "アイテム召喚", "ブロック召喚").
void FireCharaGroup(cChara& shooter, cActionElem& elem, cEdShot& def);
void FireItemGroup(cChara& shooter, cActionElem& elem, cEdShot& def);
void FireBlockGroup(cChara& shooter, cActionElem& elem, cEdShot& def);

using ShotPattern = void (*)(std::list<cShot>& shots, cChara& shooter, cActionElem& elem, cEdShot& def,
                             ShotLaunch& launch);
// The six formations "直進A", "直進B", "拡散", "落雷", "爆発", "包囲".
void ShotPatStraightA(std::list<cShot>& shots, cChara& shooter, cActionElem& elem, cEdShot& def, ShotLaunch& launch);
void ShotPatStraightB(std::list<cShot>& shots, cChara& shooter, cActionElem& elem, cEdShot& def, ShotLaunch& launch);
void ShotPatSpread(std::list<cShot>& shots, cChara& shooter, cActionElem& elem, cEdShot& def, ShotLaunch& launch);
void ShotPatThunder(std::list<cShot>& shots, cChara& shooter, cActionElem& elem, cEdShot& def, ShotLaunch& launch);
void ShotPatBurst(std::list<cShot>& shots, cChara& shooter, cActionElem& elem, cEdShot& def, ShotLaunch& launch);
void ShotPatSurround(std::list<cShot>& shots, cChara& shooter, cActionElem& elem, cEdShot& def, ShotLaunch& launch);
extern const ShotPattern ShotPatternTable[kShotKindCount];

// Creates the object of one placement by the element's command kind: a shot, or a block, character
// or item handed to the play scene. False when no more can be made by the group being placed: the
// limits on live objects, or on the summons of one frame, have been met (the rest of the group is
// not made).
bool SpawnFromLaunch(std::list<cShot>& shots, ShotLaunch& launch, cChara& shooter, cActionElem& elem, cEdShot& def);
// Appends a copy of the shot to the list and enters it in the list of its force; the stored shot.
cShot* AddShot(std::list<cShot>& shots, const cShot& shot);
// The two halves of AddShot, for a shot set up where it is kept: a new shot appended to the list,
// and its entry in the list of its force once it has one.
cShot* StoreShot(std::list<cShot>& shots);
void FileShotForce(cShot& shot);

// The shooter's target slot, or null (also for a character that has no slots yet).
cChara* ShooterTarget(cChara& shooter, int slot);
