// The six formations of a shot or summon group: where each object of a row starts and how fast it
// flies off.
#include <cmath>

#include "records/system_data.h"
#include "stage/chara_object.h"
#include "stage/motion_helpers.h"
#include "stage/shot_def.h"
#include "stage/shot_group.h"
#include "stage/stage_host.h"

namespace {

// Truncates towards zero, so -3.7 becomes -3 and not -4.
int T(double v) { return static_cast<int>(v); }

// Places n objects from the first position on, one row step apart. False when the group is to stop.
bool SpawnRow(std::list<cShot>& shots, cChara& shooter, cActionElem& elem, cEdShot& def, ShotLaunch& launch, int n,
              int firstX, int firstY, int stepX, int stepY) {
  // Base and row step go into launch as well as into the loop, so SpawnFromLaunch receives them
  // together with each position.
  launch.nBaseX = firstX;
  launch.nBaseY = firstY;
  launch.nRowStepX = stepX;
  launch.nRowStepY = stepY;
  for (int i = 0; i < n; ++i) {
    launch.nX = firstX + i * stepX;
    launch.nY = firstY + i * stepY;
    // A refusal ends the whole row, and the result lets a caller with several rows stop too.
    if (!SpawnFromLaunch(shots, launch, shooter, elem, def)) return false;
  }
  return true;
}

// The angle from the centre of a w x h object at (x, y) to the aim target, truncated.
int AimFrom(int x, int y, cChara& shooter, cEdShot& def, ShotLaunch& launch) {
  // x and y are a top left corner, so half the object's size is added before aiming.
  return T(CalcAimAngle(x + (launch.nW >> 1), y + (launch.nH >> 1), shooter, def, launch));
}

// The angle a rotated row or spread turns to: aimed from the shooter's centre (moved by the row
// offset), or the direction's, plus the row's angle.
int RotationAngle(cChara& shooter, cEdShot& def, ShotLaunch& launch) {
  // Without aiming, the result is the formation's own angle added to that of the launch direction;
  // the shooter's position plays no part.
  if (!def.bAim) return launch.nAngle + DirectionAngle(launch.nDir);
  // rcScreen is relative to the screen, so the scroll position is added to get a stage position,
  // the system the launch points use.
  const double cx = static_cast<int>(ObjScrollX().dPos) + shooter.rcScreen[0] + (shooter.nDispW >> 1) + launch.nOffX;
  const double cy = static_cast<int>(ObjScrollY().dPos) + shooter.rcScreen[1] + (shooter.nDispH >> 1) + launch.nOffY;
  return T(CalcAimAngle(cx, cy, shooter, def, launch)) + launch.nAngle;
}

// The object the formations "落雷" and "包囲" line up with, or null.
cGameObj* ReferenceObject(cChara& shooter, const cEdShot& def) {
  // Callers must expect null: an unlisted choice gives it, and so does the protagonist while there
  // is no play scene or its player list is empty.
  switch (def.nRefObject) {
    case kShotRefTarget: return ShooterTarget(shooter, def.nAimTarget);
    case kShotRefProtagonist: return lpPlayScene && !lpPlayScene->vecPlayer.empty() ? &lpPlayScene->Player() : nullptr;
    case kShotRefSelf: return &shooter;
    default: return nullptr;
  }
}

}  // namespace

// Position is the only link between an index and its formation, so reordering the entries changes
// which function an index selects.
const ShotPattern ShotPatternTable[kShotKindCount] = {ShotPatStraightA, ShotPatStraightB, ShotPatSpread,
                                                      ShotPatThunder,   ShotPatBurst,     ShotPatSurround};

// Lays n objects in a line across the direction of flight. With bRotate the line itself turns with
// the angle; otherwise it keeps the direction's orientation and only the velocity turns.
void ShotPatStraightA(std::list<cShot>& shots, cChara& shooter, cActionElem& elem, cEdShot& def, ShotLaunch& launch) {
  const int n = def.nCount;
  const int w = launch.nW, h = launch.nH;
  // S is the gap between neighbours and s is half of it. For direction 6 with parameter 1, w = 32
  // and n = 3, the first object is at px - 2 * (8 + 16) = px - 48 and the step is 48, giving px -
  // 48, px and px + 48.
  const int S = def.nShotParam[0] * 16, s = def.nShotParam[0] * 8;
  const double k = g_dInvSqrt2;
  const int d = launch.nDir;
  const bool turned = launch.nAngle != 0 || def.bAim;

  int firstX, firstY, stepX, stepY;
  if (turned && def.bRotate) {
    const int a = RotationAngle(shooter, def, launch);
    int x, y;
    RotatedLaunchPoint(shooter, a, w, h, x, y);
    x += launch.nOffX;
    y += launch.nOffY;
    // Turning moved the launch point away from the shooter's centre, so an aimed row takes its
    // angle again from the new point. This second angle sets both the line and the velocity.
    const int c = def.bAim ? AimFrom(x, y, shooter, def, launch) + launch.nAngle : a;
    const double rad = c * 0.017453292519943295;
    const double sn = std::sin(rad), cs = std::cos(rad);
    // Both branches describe the same line at right angles to the flight, but start from opposite
    // ends. The signs therefore decide which end is spawned first, not where the row lies.
    if ((sn < 0) == (cs < 0)) {
      firstX = T(x - sn * (s + (w >> 1)) * (n - 1));
      firstY = T(y + cs * (s + (h >> 1)) * (n - 1));
      stepX = T(sn * (S + w));
      stepY = T(cs * (-S - h));
    } else {
      firstX = T(x + sn * (s + (w >> 1)) * (n - 1));
      firstY = T(y - cs * (s + (h >> 1)) * (n - 1));
      stepX = T(sn * (-S - w));
      stepY = T(cs * (S + h));
    }
    // Angle 0 flies left and 90 flies up, as y grows downwards; hence both minus signs.
    launch.dVx = -cs * launch.dSpeed;
    launch.dVy = -sn * launch.dSpeed;
  } else {
    int px, py;
    SideLaunchPoint(shooter, d, w, h, px, py);
    px += launch.nOffX;
    py += launch.nOffY;
    switch (d) {
      case 6:
      case 7:
        firstX = px - (n - 1) * (s + (w >> 1));
        firstY = py;
        stepX = S + w;
        stepY = 0;
        break;
      // Up-left and down-right share one line, running from lower left to upper right; the other
      // two diagonals below use the line from upper left to lower right.
      case 8:
      case 11:
        firstX = T(px - k * (n - 1) * (s + (w >> 1)));
        firstY = T(py + k * (n - 1) * (s + (h >> 1)));
        stepX = S + w;
        stepY = -(S + h);
        break;
      case 9:
      case 10:
        firstX = T(px - k * (n - 1) * (s + (w >> 1)));
        firstY = T(py - k * (n - 1) * (s + (h >> 1)));
        stepX = S + w;
        stepY = S + h;
        break;
      default:  // 2, 3
        firstX = px;
        firstY = py - (n - 1) * (s + (h >> 1));
        stepX = 0;
        stepY = S + h;
        break;
    }
    if (turned) {
      // The aim is taken once, from the first object's position, and not again for each object, so
      // the row isn't made to converge on the target.
      const int c = def.bAim ? AimFrom(firstX, firstY, shooter, def, launch) : DirectionAngle(d);
      AngleVelocity(c + launch.nAngle, launch.dSpeed, launch.dVx, launch.dVy);
    } else {
      DirectionVelocity(d, launch.dSpeed, launch.dVx, launch.dVy);
    }
  }
  SpawnRow(shots, shooter, elem, def, launch, n, firstX, firstY, stepX, stepY);
}

// Stacks n objects in a column beside the shooter, on the side the direction points to.
void ShotPatStraightB(std::list<cShot>& shots, cChara& shooter, cActionElem& elem, cEdShot& def, ShotLaunch& launch) {
  const int n = def.nCount;
  const int w = launch.nW, h = launch.nH;
  const int S = def.nShotParam[0] * 16;
  const int isx = T(ObjScrollX().dPos), isy = T(ObjScrollY().dPos);
  // The object's last pixel column falls on the shooter's left edge: with the edge at 100 and w =
  // 32 it starts at 69 and ends at 100.
  const int leftX = isx + shooter.rcScreen[0] - w + 1;
  const int rightX = isx + shooter.rcScreen[2] + 1;
  const int d = launch.nDir;
  int x;
  // clang-format off
  switch (d) {
    case 2: case 8: case 9: x = leftX; break;
    case 3: case 10: case 11: x = rightX; break;
    // Straight up and down name no side, so the facing chooses it.
    default: x = shooter.nFacing == 1 ? rightX : leftX; break;
  }
  // clang-format on
  x += launch.nOffX;
  // The lowest object's bottom pixel row matches the shooter's: bottom 300 and h = 32 give y =
  // 269, and 269 + 31 = 300.
  const int y = isy + shooter.rcScreen[3] - h + 1 + launch.nOffY;
  if (launch.nAngle != 0 || def.bAim) {
    const int c = def.bAim ? AimFrom(x, y, shooter, def, launch) : DirectionAngle(d);
    AngleVelocity(c + launch.nAngle, launch.dSpeed, launch.dVx, launch.dVy);
  } else {
    DirectionVelocity(d, launch.dSpeed, launch.dVx, launch.dVy);
  }
  // A column standing on the shooter's feet, growing upwards.
  SpawnRow(shots, shooter, elem, def, launch, n, x, y, 0, -(S + h));
}

// Launches all objects from one point and fans out their angles, p1 degrees apart, around the
// direction or the aim. bRotate moves only the common starting point around the shooter.
void ShotPatSpread(std::list<cShot>& shots, cChara& shooter, cActionElem& elem, cEdShot& def, ShotLaunch& launch) {
  const int n = def.nCount;
  const int w = launch.nW, h = launch.nH;
  const int p1 = def.nShotParam[0];
  int x, y;
  if (def.bRotate && (launch.nAngle != 0 || def.bAim))
    RotatedLaunchPoint(shooter, RotationAngle(shooter, def, launch), w, h, x, y);
  else
    SideLaunchPoint(shooter, launch.nDir, w, h, x, y);
  x += launch.nOffX;
  y += launch.nOffY;
  const int c = def.bAim ? AimFrom(x, y, shooter, def, launch) : DirectionAngle(launch.nDir);
  // An even count has no middle object, so the fan shifts by half a step to stay symmetrical.
  // Around 90 with p1 = 10, three objects get 80, 90, 100 and four get 75, 85, 95, 105.
  const double first = n % 2 ? c + launch.nAngle - p1 * (n >> 1) : c + launch.nAngle - p1 * ((n >> 1) - 0.5);
  launch.nBaseX = launch.nX = x;
  launch.nBaseY = launch.nY = y;
  launch.nRowStepX = launch.nRowStepY = 0;
  for (int i = 0; i < n; ++i) {
    AngleVelocity(first + i * p1, launch.dSpeed, launch.dVx, launch.dVy);
    if (!SpawnFromLaunch(shots, launch, shooter, elem, def)) return;
  }
}

// Starts objects at the screen edge so that their path runs through the reference object, in n
// rows of several columns. Without a reference nothing is launched.
void ShotPatThunder(std::list<cShot>& shots, cChara& shooter, cActionElem& elem, cEdShot& def, ShotLaunch& launch) {
  const cGameObj* ref = ReferenceObject(shooter, def);
  if (!ref) return;
  const int n = def.nCount;
  const int columns = def.nShotParam[1];
  const int w = launch.nW, h = launch.nH;
  const int U = def.nShotParam[0] * 16;
  const int c = def.nShotParam[2] * 16;
  // f is half the distance between the outermost columns, used to centre them on the reference.
  // With c = 32, three columns give f = 32 and four give 32 + 16 = 48.
  const int e = ((columns - 1) >> 1) * c;
  const int f = columns % 2 ? e : e + def.nShotParam[2] * 8;
  // Under bCompat555 the row gap parameter has no effect and rows are spaced by the object size
  // alone.
  const int G = SystemData.bCompat555 ? 0 : U;
  const double k = g_dInvSqrt2;
  const double sx = ObjScrollX().dPos, sy = ObjScrollY().dPos;
  const int isx = T(sx), isy = T(sy);
  const int L = ref->rcScreen[0], Tp = ref->rcScreen[1];
  const int W = ref->nDispW, H = ref->nDispH;
  const int cx = L + (W >> 1), cy = Tp + (H >> 1);
  const int d = launch.nDir;

  int x = 0, y = 0, rowX = 0, rowY = 0, colX = 0, colY = 0;
  switch (d) {
    case 2:
    case 3:
      // Flying left starts at the right edge of the screen and flying right at the left edge; G
      // widens the spacing between rows, not between columns.
      x = d == 2 ? T(sx + 640 - w) : isx;
      y = isy + (H >> 1) + Tp - (h >> 1) - f;
      rowX = d == 2 ? -w - G : w + G;
      colY = c;
      break;
    case 6:
    case 7:
      x = isx + (W >> 1) + L - (w >> 1) - f;
      y = d == 6 ? T(sy + 480 - h) : isy;
      rowY = d == 6 ? -h - G : h + G;
      colX = c;
      break;
    case 8: {
      // a and b are the distances from the reference's centre to the right and bottom edges; the
      // nearer edge is where the diagonal leaves the screen. For a centre at (400, 300), a = 240
      // and b = 180, so the object's lower right corner goes to (580, 480), on the diagonal
      // through the centre.
      const int a = 640 - cx, b = 480 - cy;
      if (a < b) {
        x = T(sx + 640 - w);
        y = T(sy + cy + a - h);
      } else {
        x = T(sx + cx + b - w);
        y = T(sy + 480 - h);
      }
      rowX = T(k * (-w - G));
      rowY = T(k * (-h - G));
      break;
    }
    case 9: {
      const int a = 640 - cx, b = cy;
      if (a < b) {
        x = T(sx + 640 - w);
        y = T(sy + cy - a);
      } else {
        x = T(sx + cx + b - w);
        y = T(sy);
      }
      rowX = T(k * (-w - G));
      rowY = T(k * (h + G));
      break;
    }
    case 10: {
      const int a = cx, b = 480 - cy;
      if (a < b) {
        x = T(sx);
        y = T(sy + cy + a - h);
      } else {
        x = T(sx + a - b);
        y = T(sy + 480 - h);
      }
      rowX = T(k * (w + G));
      rowY = T(k * (-h - G));
      break;
    }
    case 11: {
      const int a = cx, b = cy;
      if (a < b) {
        x = T(sx);
        y = T(sy + cy - a);
      } else {
        x = T(sx + a - b);
        y = T(sy);
      }
      rowX = T(k * (w + G));
      rowY = T(k * (h + G));
      break;
    }
    default: break;
  }
  // On diagonals the columns spread at right angles to the flight, so both axes need a step and a
  // centring shift, each scaled by k. A single column keeps the zero steps set at the start.
  if (d >= 8 && d <= 11) {
    if (columns >= 2) {
      const int ck = T(c * k), fk = T(k * f);
      if (d == 8 || d == 11) {
        colX = ck;
        colY = -ck;
        x -= fk;
        y += fk;
      } else {
        colX = ck;
        colY = ck;
        x -= fk;
        y -= fk;
      }
    }
  } else if (columns < 2) {
    colX = colY = 0;
  }
  x += launch.nOffX;
  y += launch.nOffY;

  if (launch.nAngle != 0)
    AngleVelocity(launch.nAngle + DirectionAngle(d), launch.dSpeed, launch.dVx, launch.dVy);
  else
    DirectionVelocity(d, launch.dSpeed, launch.dVx, launch.dVy);

  // Kept apart from the row step because SpawnRow overwrites the base and row step for every row.
  launch.nColStepX = colX;
  launch.nColStepY = colY;
  // Each row is a line of columns; the rows follow each other against the direction of travel.
  for (int r = 0; r < n; ++r)
    if (!SpawnRow(shots, shooter, elem, def, launch, columns, x + r * rowX, y + r * rowY, colX, colY)) return;
}

// Sends n objects from the shooter's centre in evenly spaced directions around a full circle. bAim
// isn't consulted.
void ShotPatBurst(std::list<cShot>& shots, cChara& shooter, cActionElem& elem, cEdShot& def, ShotLaunch& launch) {
  const int n = def.nCount;
  if (n <= 0) return;
  int x, y;
  CentreLaunchPoint(shooter, launch.nW, launch.nH, x, y);
  launch.nBaseX = launch.nX = x + launch.nOffX;
  launch.nBaseY = launch.nY = y + launch.nOffY;
  const int base = DirectionAngle(launch.nDir) + launch.nAngle;
  for (int i = 0; i < n; ++i) {
    // 360.0 keeps the division in floating point: 8 objects are 45 degrees apart, and 7 are about
    // 51.43 apart instead of 51.
    AngleVelocity(base + i * 360.0 / n, launch.dSpeed, launch.dVx, launch.dVy);
    if (!SpawnFromLaunch(shots, launch, shooter, elem, def)) return;
  }
}

// Places n objects on a circle around the reference object, with a radius of 16 pixels per
// parameter unit.
void ShotPatSurround(std::list<cShot>& shots, cChara& shooter, cActionElem& elem, cEdShot& def, ShotLaunch& launch) {
  const cGameObj* ref = ReferenceObject(shooter, def);
  const int n = def.nCount;
  if (!ref || n <= 0) return;
  const double sx = ObjScrollX().dPos, sy = ObjScrollY().dPos;
  const int w = launch.nW, h = launch.nH;
  // Half the object's size is taken off here, so adding a point of the circle puts the object's
  // centre, not its corner, on the circle.
  const int cx = T(ref->rcScreen[0] + (ref->nDispW >> 1) + sx - (w >> 1) + launch.nOffX);
  const int cy = T(ref->rcScreen[1] + (ref->nDispH >> 1) + sy - (h >> 1) + launch.nOffY);
  launch.nBaseX = cx;
  launch.nBaseY = cy;
  const double r = def.nShotParam[0] * 16.0;
  const int base = DirectionAngle(launch.nDir) + launch.nAngle;
  for (int i = 0; i < n; ++i) {
    // One angle serves for place and flight: at 0 the object stands right of the centre, and a
    // velocity of angle 0 points left, back towards it.
    const double theta = base + i * 360.0 / n;
    const double rad = theta * 0.017453292519943295;
    launch.nX = T(r * std::cos(rad) + 0.5) + cx;
    launch.nY = T(r * std::sin(rad) + 0.5) + cy;
    // Every object flies towards the centre.
    AngleVelocity(theta, launch.dSpeed, launch.dVx, launch.dVy);
    if (!SpawnFromLaunch(shots, launch, shooter, elem, def)) return;
  }
}
