// Condition kinds 5 "ステータス条件2" (status flags), 6 "ステータス条件3" (states) and 7 "距離条件"
// (whether an object lies inside an area around the character).
#include "stage/chara_conditions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "records/data_file.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/stage_host.h"
#include "stage/status_ops.h"
#include "stage/status_values.h"

namespace {

// Evaluates conditions about a character and gives 1 or 0. The flag and state tests find their
// object through StatusObject, then compare a definition byte or work out a yes-or-no state. The
// distance test refreshes screen rectangles first, because the one-axis shapes measure in screen
// pixels. CondSize and CondExtents turn the record into extents, CondSpan builds the covered
// interval from them, and SpanOverlaps checks it against the subject. The circle skips that path
// and compares the centres of the hit boxes.
enum eState { kStateFacingLeft = 0, kStateFacingRight = 1, kStateStanding = 2, kStateOnScreen = 3, kStateExists = 4 };
enum eShape {
  kShapeSide = 0,
  kShapeFront = 1,
  kShapeBack = 2,
  kShapeVertical = 3,
  kShapeFrontY = 4,
  kShapeBackY = 5,
  kShapeCircle = 6
};

// The sizes an editor writes are small; a broken value must not overflow the pixel arithmetic.
constexpr std::int64_t kSizeLimit = 1 << 24;

}  // namespace

void CondSpan(int start, int length, int back, int front, int both, int& lo, int& hi) {
  const int h = length >> 1;
  const int c = start + h;
  lo = hi = c;
  // Without this case a size of 0 would shrink the interval to the centre point instead of
  // covering the body.
  if (both && back == 0 && front == 0) {
    lo = c - h;
    hi = c + h;
    return;
  }
  // A nonzero extent is measured from the edge, while a zero one leaves that side at the centre.
  // Start 100, length 32 and front 48 give 116..180.
  if (back != 0) lo = c - h;
  if (front != 0) hi = c + h;
  lo -= back;
  hi += front;
}

int CondSize(const cEdCond& c) {
  // Widened before multiplying so the clamp sees the true sum; nValue 3 and nRightVarIndex 5 give
  // 53.
  const std::int64_t s = static_cast<std::int64_t>(c.nValue) * 16 + c.nRightVarIndex;
  return static_cast<int>(std::clamp(s, -kSizeLimit, kSizeLimit));
}

// Here back and front mean smaller and larger coordinates, not the character's own sides. A front
// shape of size 40 gives front 40 when facing right and back 40 otherwise. The Y shapes use the
// same mapping, so facing right points to larger y.
void CondExtents(int shape, int size, int facing, int& back, int& front, int& both) {
  back = front = both = 0;
  const bool right = facing == 1;
  switch (shape) {
    case kShapeSide:
    case kShapeVertical:
      both = 1;
      back = front = size;
      break;
    case kShapeFront:
    case kShapeFrontY:
      back = right ? 0 : size;
      front = right ? size : 0;
      break;
    case kShapeBack:
    case kShapeBackY:
      back = right ? size : 0;
      front = right ? 0 : size;
      break;
    default: break;
  }
}

int cGameObj::SpanOverlaps(int ownStart, int ownLength, int subjectStart, int subjectEnd, int subjectOffset, int back,
                           int front, int both, int vertical, const cGameObj& subject) {
  int lo = 0, hi = 0;
  CondSpan(ownStart, ownLength, back, front, both, lo, hi);
  // The offset trims both ends of the subject: 200..231 with offset 4 becomes 204..227.
  int sLo = subjectStart + subjectOffset;
  int sHi = subjectEnd - subjectOffset;
  // A hit box that reaches the bottom of its picture is measured down to the bottom.
  if (vertical && !SystemData.bCompat733 &&
      static_cast<int>(std::trunc(subject.dBottom - subject.dY)) + subjectOffset + 1 >= subject.nDispH)
    sHi = subjectEnd;
  // Both intervals include their ends, so sharing a single coordinate counts as overlap.
  return lo <= sHi && sLo <= hi;
}

int cChara::TestStatusCond2(const cEdCond& c) {
  const std::int32_t v = c.nVarIndex;
  const int op = c.nOperator;
  if (c.nSubject == kObjectSystem) {
    if (c.nStatus == 0) return CompareByOp(LoadedStage.nScrollModeX, v, op);
    if (c.nStatus == 1) return CompareByOp(LoadedStage.nScrollModeY, v, op);
    return 0;
  }
  const cChara* o = StatusObject(*this, c.nSubject);
  // A missing object fails the condition whatever the operator.
  if (!o) return 0;
  const cEdChara& d = o->charDef;
  switch (c.nStatus) {
    case 1: return CompareByOp(static_cast<std::uint8_t>(d.bTransparent), v, op);
    case 2: return CompareByOp(DefFixedFacing(d), v, op);
    case 3: return CompareByOp(DefFlying(d), v, op);
    case 4: return CompareByOp(DefDamageMode(d), v, op);
    case 5: return CompareByOp(DefScale(d), v, op);
    // Read unsigned like the transparency flag, so a stored -1 compares as 255; the scale keeps
    // its sign.
    case 6: return CompareByOp(static_cast<std::uint8_t>(DefScrollSync(d)), v, op);
    default: return 0;  // 0 "消滅" never holds
  }
}

int cChara::TestStatusCond3(const cEdCond& c) {
  const bool negate = c.nOperator == 1;
  const bool slot = c.nSubject >= 1 && c.nSubject <= kTargetSlots;
  const cChara* o = StatusObject(*this, c.nSubject);
  int r = 0;
  // Handled before the null check so that a negated test can hold for an empty target slot.
  // Subjects outside the slots count as existing.
  if (c.nStatus == kStateExists) {
    r = slot ? (o && !o->bDying) : 1;
    return negate ? !r : r;
  }
  if (!o) return 0;
  switch (c.nStatus) {
    case kStateFacingLeft: r = o->nFacing == 0; break;
    case kStateFacingRight: r = o->nFacing == 1; break;
    case kStateStanding:
      // Flying rules out standing before anything else, and riding counts as standing even if the
      // jump or airborne flag is set.
      if (DefFlying(o->charDef) != 0)
        r = 0;
      else if (o->bRiding)
        r = 1;
      else
        r = !(o->bJumping || o->bAirborne);
      break;
    // For control 0 visibility is worked out now; other characters use their stored flag.
    case kStateOnScreen: r = o->nControl == 0 ? o->IsOnScreen() : o->bOnScreen; break;
    default: r = 0; break;
  }
  return negate ? !r : r;
}

int cChara::TestDistanceCond(const cEdCond& c) {
  cChara* subject = nullptr;
  if (c.nSubject == 0) {
    if (!lpPlayScene || lpPlayScene->vecPlayer.empty()) return 0;
    subject = &lpPlayScene->vecPlayer.front();
  } else if (c.nSubject >= 1 && c.nSubject <= kTargetSlots) {
    subject = StatusObject(*this, c.nSubject);
  }
  // With no subject the result is 0 even for operator 1, so "outside" does not hold for a missing
  // object.
  if (!subject) return 0;

  ScreenRect();
  const bool oldReplay = lpPlayScene && lpPlayScene->GameType() == 4 && nLoadVersion <= 781;
  // In the compatibility mode and in these replays the subject keeps the rectangle it already had,
  // which can change the result of the one-axis shapes.
  if (!SystemData.bCompat782 && !oldReplay) subject->ScreenRect();

  const int size = CondSize(c);
  bool inside = false;
  if (c.nShape == kShapeCircle) {
    const double dx = std::fabs((subject->nHitW >> 1) + subject->dX - ((nHitW >> 1) + dX));
    const double dy = std::fabs((subject->nHitH >> 1) + subject->dY - ((nHitH >> 1) + dY));
    // Centre offsets of 30 and 40 give a distance of 50, which is still inside at size 50.
    inside = std::sqrt(dx * dx + dy * dy) <= size;
  } else if (c.nShape >= kShapeSide && c.nShape <= kShapeBackY) {
    int back = 0, front = 0, both = 0;
    CondExtents(c.nShape, size, nFacing, back, front, both);
    // Relies on the order of eShape: 0..2 compare horizontally and 3..5 vertically.
    if (c.nShape <= kShapeBack)
      inside = SpanOverlaps(rcScreen[0], nDispW, subject->rcScreen[0], subject->rcScreen[2], subject->nDispOffX, back,
                            front, both, 0, *subject);
    else
      inside = SpanOverlaps(rcScreen[1], nDispH, subject->rcScreen[1], subject->rcScreen[3], subject->nDispOffY, back,
                            front, both, 1, *subject);
  } else {
    return 0;
  }
  if (c.nOperator == 0) return inside;
  if (c.nOperator == 1) return !inside;
  return 0;
}
