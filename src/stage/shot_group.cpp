// Firing a shot group row by row and placing summon groups, the spawner of one placement, and the
// play scene's shot lists.
#include "stage/shot_group.h"

#include <algorithm>
#include <cmath>

#include "records/command.h"
#include "records/palette.h"
#include "records/stage.h"
#include "shell/guarded_access.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/flow_run.h"
#include "stage/motion_helpers.h"
#include "stage/object_limits.h"
#include "stage/rand_range.h"
#include "stage/shot_def.h"
#include "stage/stage_host.h"

namespace {

constexpr int kCmdKindShot = 11;
// Guidance kinds 3 and 6 are the two for which SpawnFromLaunch keeps pTarget and enters the shot
// in the target's links.
constexpr int kGuideAimTarget = 3;
constexpr int kGuideHomeTarget = 6;
constexpr int kBlockToggle = 2;

// The input direction recorded when the running flow started.
int FlowStartInput() { return lpPlayScene && lpPlayScene->pCurFlowRun ? lpPlayScene->pCurFlowRun->nStartInput : 0; }

// The angle of row i: the definition's angle plus i steps, mirrored for a shooter facing right and
// spread at random.
int RowAngle(const cEdShot& def, int facing, int i) {
  // The mirror is applied before the random spread, and the result is not brought back into
  // 0..359. With nAngle 30 and nAngleStep 10, row 2 gets 50, or 310 when mirrored for a shooter
  // facing right; a spread then varies that value.
  int a = def.nAngle + def.nAngleStep * i;
  if (def.bMirrorAngle && facing == 1) a = 360 - a;
  if (def.nSpread != 0) a += RandRange(-def.nSpread, def.nSpread);
  return a;
}

// Summons come from the common palette (0) or the stage's own (1).
template <class T>
std::vector<T>* SummonList(const cEdShot& def, std::vector<T>& common, std::vector<T>& stage) {
  if (def.nSummonPalette == 0) return &common;
  if (def.nSummonPalette == 1) return &stage;
  return nullptr;
}

template <class T>
bool InList(const std::vector<T>* list, int index) {
  // The null test comes first, and a negative index is refused before the cast, which would turn
  // it into a huge unsigned number.
  return list && index >= 0 && static_cast<std::size_t>(index) < list->size();
}

// What the three summon launchers share once the size is known: one row 0 of the formation.
void FireSummon(cChara& shooter, cActionElem& elem, cEdShot& def, int size) {
  if (!lpPlayScene) return;
  ShotLaunch launch;
  launch.nW = launch.nH = size;
  launch.nDir = ResolveShotDirection(def.nDirection, shooter.nFacing);
  // Speed, angle, range and time are fixed here, so the definition's own values for them have no
  // effect on the launch of a summon.
  launch.dSpeed = 1.0;
  launch.nAngle = 0;
  launch.nRange = 0;
  launch.nTime = 0;
  // SideLaunchPoint and its siblings measure from rcScreen, so the shooter's rectangle is
  // refreshed before the formation is called.
  shooter.ScreenRect();
  launch.nOffX = static_cast<int>(def.RowOffsetX(0, shooter.nFacing));
  launch.nOffY = static_cast<int>(def.RowOffsetY(0, shooter.nFacing));
  launch.nSeries = 0;
  // The kind indexes a table of function pointers, so a value outside it places nothing.
  if (def.nShotKind >= 0 && def.nShotKind < kShotKindCount)
    ShotPatternTable[def.nShotKind](lpPlayScene->lstShot, shooter, elem, def, launch);
}

}  // namespace

cChara* ShooterTarget(cChara& shooter, int slot) {
  if (shooter.vecTarget.empty()) return nullptr;
  return VecAt(shooter.vecTarget, slot);
}

// Choices 0, 1, 4 and 5 depend on the facing: 0 gives code 3 for a shooter facing right and 2
// otherwise. Choice 12 is worked out from the input stored at the start of the running flow, and
// the remaining values pass through as direction codes already.
int ResolveShotDirection(int choice, int facing) {
  const bool right = facing == 1;
  switch (choice) {
    case 0: return right ? 3 : 2;
    case 1: return right ? 2 : 3;
    case 4: return right ? 7 : 6;
    case 5: return right ? 6 : 7;
    case 12: return ResolveDirection(FlowStartInput(), 0, facing);
    default: return choice;
  }
}

// Code 2 has no case of its own: it shares the default of 0 degrees, left, with unknown codes.
int DirectionAngle(int code) {
  switch (code) {
    case 3: return 180;
    case 6: return 90;
    case 7: return 270;
    case 8: return 45;
    case 9: return 315;
    case 10: return 135;
    case 11: return 225;
    default: return 0;
  }
}

// Screen y grows downwards, so the upward codes give a negative vy. Diagonals scale both
// components by g_dInvSqrt2 to keep the overall speed at v: 10 becomes about 7.07 on each axis. An
// unknown code stands still, whereas DirectionAngle reads it as left.
void DirectionVelocity(int code, double v, double& vx, double& vy) {
  const double d = g_dInvSqrt2 * v;
  // clang-format off
  switch (code) {
    case 2: vx = -v; vy = 0; break;
    case 3: vx = v; vy = 0; break;
    case 6: vx = 0; vy = -v; break;
    case 7: vx = 0; vy = v; break;
    case 8: vx = -d; vy = -d; break;
    case 9: vx = -d; vy = d; break;
    case 10: vx = d; vy = -d; break;
    case 11: vx = d; vy = d; break;
    default: vx = vy = 0; break;
  }
  // clang-format on
}

void AngleVelocity(double degrees, double v, double& vx, double& vy) {
  // Degrees become radians, and both components are negated below so that 0 points left and 90
  // points up: 180 degrees at speed v gives (v, 0).
  const double r = degrees * 0.017453292519943295;
  vx = -std::cos(r) * v;
  vy = -std::sin(r) * v;
}

// Adding the scroll position turns the sprite's screen rectangle into stage pixels, so rcScreen
// must be current when this is called.
void SideLaunchPoint(const cGameObj& from, int code, int w, int h, int& x, int& y) {
  const int L = from.rcScreen[0], T = from.rcScreen[1], R = from.rcScreen[2], B = from.rcScreen[3];
  const int W = from.nDispW, H = from.nDispH;
  const double sx = ObjScrollX().dPos, sy = ObjScrollY().dPos;
  const int isx = static_cast<int>(sx), isy = static_cast<int>(sy);
  const double k = g_dInvSqrt2;
  const int sideY = isy + (H >> 1) + T - (h >> 1);
  const int midX = isx + (W >> 1) + L - (w >> 1);
  // The diagonal points start from the sprite's centre and go out by the half sizes times k, which
  // keeps them nearer than the corners of the box. With no scroll, L 100, W 32 and w 16, the left
  // one is 116 - 23 * 0.7071 - 8 = 91.7, cut to 91.
  const int diagLeftX = static_cast<int>((W >> 1) + isx + L + (1 - (W >> 1) - (w >> 1)) * k - (w >> 1));
  const int diagRightX = static_cast<int>((W >> 1) + isx + L + k * (R + (w >> 1) - (W >> 1) - L + 1) - (w >> 1));
  const int diagUpY = static_cast<int>(isy + T + (H >> 1) - ((h >> 1) + (H >> 1)) * k - (h >> 1));
  const int diagDownY = static_cast<int>(isy + T + (H >> 1) + k * (B + (h >> 1) - T - (H >> 1) + 1) - (h >> 1));
  // clang-format off
  switch (code) {
    case 2: x = isx + L - w + 1; y = sideY; break;
    // The right edge belongs to the sprite, so the object starts one pixel past it: R 131 with no
    // scroll gives 132.
    case 3: x = isx + R + 1; y = sideY; break;
    case 6: x = midX; y = isy + T - h; break;
    case 7: x = midX; y = isy + B + 1; break;
    case 8: x = diagLeftX; y = diagUpY; break;
    case 9: x = diagLeftX; y = diagDownY; break;
    case 10: x = diagRightX; y = diagUpY; break;
    case 11: x = diagRightX; y = diagDownY; break;
    // A code no direction choice gives: the sprite's centre.
    default: CentreLaunchPoint(from, w, h, x, y); break;
  }
  // clang-format on
}

void CentreLaunchPoint(const cGameObj& from, int w, int h, int& x, int& y) {
  const double sx = ObjScrollX().dPos, sy = ObjScrollY().dPos;
  // The fraction of the scroll stays in the sum until the final cut: 100 + 16 + 10.5 - 8 = 118.5
  // becomes 118.
  x = static_cast<int>(from.rcScreen[0] + (from.nDispW >> 1) + sx - (w >> 1));
  y = static_cast<int>(from.rcScreen[1] + (from.nDispH >> 1) + sy - (h >> 1));
}

void RotatedLaunchPoint(const cGameObj& from, double angle, int w, int h, int& x, int& y) {
  const int L = from.rcScreen[0], T = from.rcScreen[1], R = from.rcScreen[2], B = from.rcScreen[3];
  const int W = from.nDispW, H = from.nDispH;
  const double sx = ObjScrollX().dPos, sy = ObjScrollY().dPos;
  const double k = g_dInvSqrt2;
  // The offset (t, r) is a corner vector, so 225 degrees are added to make angle 0 come out on the
  // left and 90 above. Because k shortens both parts, equal extents of 24 give a distance of 24
  // from the centre at every angle.
  const double theta = (angle + 225) * 0.017453292519943295;
  const double r = k * (B + (h >> 1) - T - (H >> 1) + 1);
  const double t = k * ((w >> 1) + R - L - (W >> 1) + 1);
  x = static_cast<int>(L + (W >> 1) + sx + r * std::sin(theta) + t * std::cos(theta) - (w >> 1));
  y = static_cast<int>(T + (H >> 1) + sy + t * std::sin(theta) - r * std::cos(theta) - (h >> 1));
}

void FireShotGroup(std::list<cShot>& shots, cChara& shooter, cActionElem& elem, cEdShot& def) {
  const int facing = shooter.nFacing;
  ShotLaunch launch;
  launch.nW = launch.nH = def.nSize * 16;
  // The direction is resolved once, so all rows of the group start from the same one.
  launch.nDir = ResolveShotDirection(def.nDirection, facing);

  // Computer-controlled objects have no screen rectangle of this frame yet; the protagonist has.
  if (shooter.nControl == 1) shooter.ScreenRect();
  auto refresh = [&shooter](int slot) {
    cChara* t = ShooterTarget(shooter, slot);
    if (t && t->nControl == 1) t->ScreenRect();
  };
  refresh(def.nAimTarget);
  // The second refresh is skipped when both numbers name the same slot.
  if (def.nGuideTarget != def.nAimTarget) refresh(def.nGuideTarget);

  // The definition holds speeds in tenths: 25 becomes 2.5.
  launch.dSpeed = def.nSpeed * 0.1;
  launch.nAngle = RowAngle(def, facing, 0);
  launch.nRange = def.nRange;
  launch.nTime = def.nTime;

  // With an unknown kind the loop still runs and RowAngle still draws its random values, but
  // nothing is fired.
  const bool known = def.nShotKind >= 0 && def.nShotKind < kShotKindCount;
  // No extra shots means one row; a negative count below -1 or equal to it means none.
  const int rows = def.nExtraShots + 1;
  for (int r = 0; r < rows; ++r) {
    launch.nOffX = static_cast<int>(def.RowOffsetX(r, facing));
    launch.nOffY = static_cast<int>(def.RowOffsetY(r, facing));
    launch.nSeries = static_cast<std::int16_t>(r);
    if (known) ShotPatternTable[def.nShotKind](shots, shooter, elem, def, launch);
    // The formation receives launch by reference, so whatever it writes into speed, range or time
    // is the base for the next row's step. The angle is different: it is computed afresh from the
    // definition.
    launch.dSpeed += def.nSpeedStep * 0.1;
    // This also runs after the last row, so a group of three rows with a spread calls RandRange
    // four times.
    launch.nAngle = RowAngle(def, facing, r + 1);
    launch.nRange += def.nRangeStep;
    launch.nTime += def.nTimeStep;
  }
}

void FireCharaGroup(cChara& shooter, cActionElem& elem, cEdShot& def) {
  std::vector<cEdChara>* list = SummonList(def, CommonPalette.vecChara, LoadedStage.vecPaletteChara);
  // Checking the index here means an unusable summon is dropped before a formation runs, and the
  // VecAt in SpawnFromLaunch gets a valid index.
  if (!InList(list, def.nSummonIndex)) return;
  const cEdChara& chara = (*list)[static_cast<std::size_t>(def.nSummonIndex)];
  // Characters whose definition has another control value are not summoned at all.
  if (DefControl(chara) != 1) return;
  // The box is 32 pixels per unit of scale, so scale 2 launches as 64 x 64.
  FireSummon(shooter, elem, def, DefScale(chara) * 32);
}

void FireItemGroup(cChara& shooter, cActionElem& elem, cEdShot& def) {
  std::vector<cEdItem>* list = SummonList(def, CommonPalette.vecItem, LoadedStage.vecPaletteItem);
  if (!InList(list, def.nSummonIndex)) return;
  FireSummon(shooter, elem, def, (*list)[static_cast<std::size_t>(def.nSummonIndex)].nSize * 32);
}

void FireBlockGroup(cChara& shooter, cActionElem& elem, cEdShot& def) {
  std::vector<cEdBlock>* list = SummonList(def, CommonPalette.vecBlock, LoadedStage.vecPaletteBlock);
  if (!InList(list, def.nSummonIndex)) return;
  // A toggling group acts once on each cell it covers.
  if (ShotBlockMode(def) == kBlockToggle && lpPlayScene) lpPlayScene->vecToggledCells.clear();
  // The toggled cells must be cleared before this call, as the placements it makes belong to the
  // new group.
  FireSummon(shooter, elem, def, 32);
}

bool SpawnFromLaunch(std::list<cShot>& shots, ShotLaunch& launch, cChara& shooter, cActionElem& elem, cEdShot& def) {
  // True means the group may go on, not that something was made; an unknown command kind also ends
  // in true.
  if (!lpPlayScene || !elem.pCmd) return true;
  cStageHost& scene = *lpPlayScene;
  const int kind = elem.pCmd->FlowKind();
  // Summons of all three kinds pass this per-frame limit before their palette is looked at; shots
  // are limited by ShotRoom instead.
  if ((kind == kCmdSummonBlock || kind == kCmdSummonChara || kind == kCmdSummonItem) && !SummonRoom(scene.nPlayFrames))
    return false;
  switch (kind) {
    case kCmdKindShot: {
      if (!ShotRoom(shots)) return false;
      // Set up where it is kept, so that no temporary has to be made and unlinked; being new, it
      // is in nobody's links yet.
      cShot* stored = StoreShot(shots);
      // Setup must come before FileShotForce, because a shot that inherits its force gets the
      // shooter's nForce there.
      stored->Setup(scene.nNextShotId, &shooter, kCmdKindShot, def, launch);
      FileShotForce(*stored);
      ++scene.nNextShotId;
      // Setup fills pTarget whatever the guidance kind. For the other kinds it is cleared again,
      // so that no shot keeps a pointer to a character whose links do not name it.
      if (stored->shot.nGuidance == kGuideAimTarget || stored->shot.nGuidance == kGuideHomeTarget)
        LinkShot(stored->pTarget, stored, 0);
      else
        stored->pTarget = nullptr;
      // Kind 4 marks the shooter's link and kind 0 the target's; each has its own position in
      // nLinkAt, so one character can be both.
      LinkShot(stored->pShooter, stored, 4);
      break;
    }
    case kCmdSummonBlock: {
      std::vector<cEdBlock>* list = SummonList(def, CommonPalette.vecBlock, LoadedStage.vecPaletteBlock);
      if (list) scene.SummonBlock(launch.nX, launch.nY, def, VecAt(*list, def.nSummonIndex));
      break;
    }
    case kCmdSummonChara: {
      std::vector<cEdChara>* list = SummonList(def, CommonPalette.vecChara, LoadedStage.vecPaletteChara);
      if (!list) break;
      const cEdChara& chara = VecAt(*list, def.nSummonIndex);
      // The limit counts the weight of the character's flows as well as the live characters, and
      // is tested before anything is created.
      if (!CharaRoom(scene.lstChara.size(), FlowListWeight(chara.Flows))) return false;
      int facing = shooter.nFacing;
      if (ShotReverseFacing(def)) facing = facing ? 0 : 1;
      // The character's own force stands unless the choice is 1, the shooter's, or 2, the shot
      // definition's.
      int force = DefForce(chara);
      if (ShotSummonForceChoice(def) == 1)
        force = shooter.nForce;
      else if (ShotSummonForceChoice(def) == 2)
        force = def.nForce;
      scene.SummonChara(scene.lstChara, launch.nX, launch.nY, static_cast<std::int8_t>(force),
                        static_cast<std::int8_t>(facing), def, chara, scene.nNextCharaId, &shooter);
      break;
    }
    case kCmdSummonItem: {
      std::vector<cEdItem>* list = SummonList(def, CommonPalette.vecItem, LoadedStage.vecPaletteItem);
      if (!list) break;
      cEdItem& item = VecAt(*list, def.nSummonIndex);
      if (!ItemRoom(scene.lstItem.size(), CmdListWeight(item.Cmds))) return false;
      scene.SummonItem(scene.lstItem, launch.nX, launch.nY, def, item, scene.nNextItemId);
      break;
    }
    default: break;
  }
  return true;
}

cShot* StoreShot(std::list<cShot>& shots) {
  // List nodes do not move, so this pointer and the iterator kept in place stay valid until the
  // node itself is erased.
  cShot* stored = &shots.emplace_back();
  stored->place.pList = &shots;
  stored->place.itSelf = std::prev(shots.end());
  return stored;
}

void FileShotForce(cShot& shot) {
  if (!lpPlayScene || lpPlayScene->vecShotForceList.empty()) return;
  std::vector<std::list<cShot*>>& lists = lpPlayScene->vecShotForceList;
  std::list<cShot*>& list = VecAt(lists, shot.nForce);
  list.push_back(&shot);
  shot.place.bFiled = shot.place.bInForce = true;
  // The guarded accessor takes list 0 for a force beyond the lists.
  const bool known = shot.nForce >= 0 && static_cast<std::size_t>(shot.nForce) < lists.size();
  // The list really used is recorded, since LeaveShotForceList must erase itForce from that same
  // list even if nForce differs. With three lists, force 5 is filed and recorded under 0.
  shot.place.nForceList = known ? shot.nForce : 0;
  shot.place.itForce = std::prev(list.end());
}

cShot* AddShot(std::list<cShot>& shots, const cShot& shot) {
  cShot* stored = StoreShot(shots);
  *stored = shot;
  // Filing waits for the assignment, which brings the nForce that picks the list.
  FileShotForce(*stored);
  return stored;
}

bool LeaveShotForceList(cShot& shot) {
  cShotPlace& p = shot.place;
  // The result tells whether the shot was ever filed, not whether an entry went now. bFiled stays
  // set, so a second call returns true and changes nothing.
  if (!p.bFiled) return false;
  if (p.bInForce && lpPlayScene && static_cast<std::size_t>(p.nForceList) < lpPlayScene->vecShotForceList.size())
    lpPlayScene->vecShotForceList[static_cast<std::size_t>(p.nForceList)].erase(p.itForce);
  // Clearing the flag keeps the spent iterator from being erased twice.
  p.bInForce = false;
  return true;
}

std::list<cShot>::iterator ShotNode(std::list<cShot>& list, cShot& shot) {
  // A shot that knows its list is found at once; otherwise the list is walked by address, and
  // end() means it is not there.
  if (shot.place.pList == &list) return shot.place.itSelf;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (&*it == &shot) return it;
  return list.end();
}

std::list<cShot>::iterator EraseShotNode(std::list<cShot>& list, std::list<cShot>::iterator node) {
  // The force list holds a bare pointer to the shot, so its entry goes before the node does. The
  // search by address is for shots that were never filed through FileShotForce.
  if (!LeaveShotForceList(*node) && lpPlayScene && !lpPlayScene->vecShotForceList.empty()) {
    std::list<cShot*>& forceList = VecAt(lpPlayScene->vecShotForceList, node->nForce);
    auto it = std::find(forceList.begin(), forceList.end(), &*node);
    if (it != forceList.end()) forceList.erase(it);
  }
  // Erasing runs the shot's destructor, which takes it out of its target's and shooter's links.
  // The iterator returned is the next node, so a caller can go on looping from it.
  return list.erase(node);
}
