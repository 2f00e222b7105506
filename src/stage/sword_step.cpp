// A sword's tick: it stays at its owner's side through the frames of its sword type.
#include "records/database.h"
#include "shell/guarded_access.h"
#include "stage/chara_object.h"
#include "stage/msg_text.h"
#include "stage/scroll.h"
#include "stage/shot_object.h"
#include "stage/tick_values.h"

namespace {

// Values of a sword frame.
enum {
  kOffX = 0,
  kOffY = 1,
  kMirrorX = 2,
  kMirrorY = 3,
  kPlace = 4,
  kWidth = 7,
  kHeight = 8,
  kTime = 9,
};
enum { kInFront = 0, kBehind = 1, kAbove = 2, kBelow = 3 };

}  // namespace

int cShot::SwordStep() {
  cChara* owner = FindObjectById(nShooterId);
  if (!owner) return 1;
  const std::vector<cDbSwordPart>& parts = VecAt(Database.m_SwordType, shot.nGuidance).Parts;
  // A sword type without frames has nothing to swing.
  if (parts.empty()) return 1;
  owner->ScreenRect();
  nFacing = owner->nFacing;
  const std::int32_t* f = VecAt(parts, nSwordPart).anValue;
  const int size = shot.nSize;

  if (nGuideTick == 0) {
    nBaseDispW = nBaseHitW = rcHitArea.nBaseW = f[kWidth];
    nBaseDispH = nBaseHitH = rcHitArea.nBaseH = f[kHeight];
    nDispW = nHitW = rcHitArea.nW = size * f[kWidth];
    nDispH = nHitH = rcHitArea.nH = size * f[kHeight];
  }

  const int L = owner->rcScreen[0], T = owner->rcScreen[1], R = owner->rcScreen[2], B = owner->rcScreen[3];
  const int W = owner->nDispW, H = owner->nDispH;
  const double sx = ObjScrollX().dPos, sy = ObjScrollY().dPos;
  const bool right = owner->nFacing == 1;
  switch (f[kPlace]) {
    case kInFront:
      dX = right ? sx + R + 1 : sx + L - nDispW;
      dY = T + (H >> 1) + sy - (nDispH >> 1);
      break;
    case kBehind:
      nFacing = right ? 0 : 1;
      dX = right ? sx + L - nDispW : sx + R + 1;
      dY = T + (H >> 1) + sy - (nDispH >> 1);
      break;
    case kAbove:
      dX = L + (W >> 1) + sx - (nDispW >> 1);
      dY = T + sy - nDispH;
      break;
    case kBelow:
      dX = L + (W >> 1) + sx - (nDispW >> 1);
      dY = sy + B + 1;
      break;
    default: break;
  }
  // Offsets are given for a sword held to the left; mirrored ones turn round with the owner.
  if (right) {
    dX += f[kMirrorX] ? -size * f[kOffX] : size * f[kOffX];
    dY += f[kMirrorY] ? -size * f[kOffY] : size * f[kOffY];
  } else {
    dX += size * f[kOffX];
    dY += size * f[kOffY];
  }
  ClampX();
  ClampStageY(2);

  ++nGuideTick;
  if (nGuideTick <= f[kTime] * 6 * TicksPerFrame()) return 0;
  nGuideTick = 0;
  ++nSwordPart;
  return nSwordPart >= static_cast<int>(parts.size()) ? 1 : 0;
}
