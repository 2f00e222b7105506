// Block characters are solid to every other character: an object that overlaps them is pushed out,
// stands on them and rides them, fires their triggers, and is crushed between them.
#include <algorithm>

#include "play/block_chara_partners.h"
#include "play/play_scene.h"
#include "records/system_data.h"
#include "shell/log.h"
#include "stage/tick_values.h"

namespace {

constexpr int kCrushed = 2;
constexpr int kTrigBlockChara = 5;
constexpr int kTrigRiding = 6;
constexpr std::int8_t kTrigRiddenByPlayer = 16;
constexpr std::int8_t kTrigRidden = 17;
constexpr int kNudges = 15;
constexpr double kNudgeStep = 0.1;

// A new position offered by a block character, with that block character's speed on the axis.
struct Candidate {
  bool set = false;
  double value = -1.0;
  double speed = 0;
  int id = 0;
  cStageChara* partner = nullptr;
};

// The first offer wins a tie.
bool OfferMax(Candidate& c, double value, double speed, cStageChara& y) {
  if (c.set && value <= c.value) return false;
  c = {true, value, speed, y.nId, &y};
  return true;
}

// The answer tells whether this offer became the best, which OfferFloor needs to keep the ride id
// in step with it.
bool OfferMin(Candidate& c, double value, double speed, cStageChara& y) {
  if (c.set && value >= c.value) return false;
  c = {true, value, speed, y.nId, &y};
  return true;
}

// Tests a flying object's entry box against each partner. Offers are gathered first (o left, u
// right, v above, w below) and then applied in that order, so a later push on the same axis
// overrides an earlier one.
int HitFlying(cPlayScene& sc, cChara& x, std::list<cStageChara>& charas) {
  Candidate o, u, v, w;
  bool touched = false;
  const cRectD box = x.Box();
  ForEachBlockPartner(sc, charas, x, [&](cStageChara& y) {
    if (!box.Overlaps(y.Box())) return;
    const BlockOverlap r = OverlapRecord(box, y.Box());
    if (r.ox == 0) return;
    touched = true;
    // The shape of the overlap picks the axis: 20 wide and 3 high is a contact from above or
    // below, 3 wide and 20 high one from the side. Equal sizes count as a side.
    if (r.ox > r.oy) {
      if (y.OverlapsRect(box.left + 1, box.top, box.right - 1, box.top)) {
        x.bTouchUp = 1;
        OfferMax(v, y.dBottom + 1, y.dSpeedY, y);
      }
      if (y.OverlapsRect(box.left + 1, box.bottom, box.right - 1, box.bottom)) {
        x.bTouchDown = 1;
        OfferMin(w, y.dY - x.nHitH, y.dSpeedY, y);
      }
    } else {
      if (y.OverlapsRect(box.left, box.top + 1, box.left, box.bottom - 1)) {
        x.bTouchLeft = 1;
        OfferMax(o, y.dRight + 1, y.dSpeedX, y);
      }
      if (y.OverlapsRect(box.right, box.top + 1, box.right, box.bottom - 1)) {
        x.bTouchRight = 1;
        OfferMin(u, y.dX - x.nHitW, y.dSpeedX, y);
      }
    }
  });
  if (touched) x.StartFlows(kTrigBlockChara);
  // With nBlockHit 2 an offer from any side crushes outright, before any push; the flows of the
  // touch have been started already.
  if (x.nBlockHit == 2) return (o.set || u.set || v.set || w.set) ? kCrushed : 0;

  // A block character moving away from the object does not push it along that axis; the other axis
  // may still hold it.
  if (o.set) {
    x.dAccelX = 0;
    // A partner on the left ending at 99 offers 100. If it moves left at speed -2 while the object
    // stands still, the offer is refused, the touch flag cleared and only up and down are tried.
    if (o.speed < 0 && x.dSpeedX >= 0) {
      x.bTouchLeft = 0;
      sc.PushOut(x, charas, 1);
    } else {
      x.dX = o.value;
      x.bRideLeft = 1;
      x.ClampX();
    }
  }
  if (u.set) {
    x.dAccelX = 0;
    if (u.speed > 0 && x.dSpeedX <= 0) {
      x.bTouchRight = 0;
      sc.PushOut(x, charas, 1);
    } else {
      x.dX = u.value;
      x.bRideLeft = 1;
      x.ClampX();
    }
  }
  if (v.set) {
    x.dAccelY = 0;
    if (v.speed < 0 && x.dSpeedY >= 0) {
      x.bTouchUp = 0;
      sc.PushOut(x, charas, 0);
    } else {
      x.dY = v.value;
      x.ClampY();
    }
  }
  if (w.set) {
    x.dAccelY = 0;
    if (w.speed > 0 && x.dSpeedY <= 0) {
      x.bTouchDown = 0;
      sc.PushOut(x, charas, 0);
      return 0;
    }
    x.dY = w.value;
    x.ClampY();
  }
  return 0;
}

// The walking object's test, step by step.
class WalkingHit {
 public:
  // m_ is at least 1 because thresholds are divided by it. The three boxes are taken before
  // anything moves and stay fixed: for a hit height of 30, upper_ reaches 15 down from the top and
  // foot_ starts 10 above the bottom.
  WalkingHit(cPlayScene& sc, cChara& x, std::list<cStageChara>& charas)
      : sc_(sc),
        x_(x),
        charas_(charas),
        m_(std::max(1, TicksPerFrame())),
        entry_(x.Box()),
        upper_{x.dX, x.dY, x.dRight, x.dY + x.nHitH / 2},
        foot_{x.dX + 1, x.dBottom - x.nHitH / 3, x.dRight - 1, x.dBottom} {}

  // The order matters: Collect() records offers, flags and the ride id without moving the object,
  // Resolve() moves it, and the crush test needs the flags and position that result. A crushed
  // object skips the nudge and the ride upkeep.
  int Run() {
    Collect();
    Resolve();
    if (touched_ || x_.bRiding) x_.StartFlows(kTrigBlockChara);
    if (x_.bRiding) {
      if (x_.nControl == 0) sc_.Player().bJumpLock = 0;
      x_.StartFlows(kTrigRiding);
    }
    // The contact flags include the map blocks' of this tick: a block character pressing the object
    // against a wall crushes it.
    if ((x_.bTouchLeft && x_.bTouchRight) || (x_.bTouchUp && x_.bTouchDown) || sc_.IsSqueezed(x_, entry_))
      return kCrushed;
    NudgeOutOfBlocks();
    KeepRide();
    return 0;
  }

 private:
  void OfferLeft(cStageChara& y) {
    x_.bTouchLeft = 1;
    // Half a pixel further out than a flying object is put: a right edge at 99 gives 100.5 here
    // and 100 there.
    OfferMax(o_, y.dRight + 1.5, y.dSpeedX, y);
  }
  void OfferRight(cStageChara& y) {
    x_.bTouchRight = 1;
    OfferMin(u_, y.dX - x_.nHitW - 0.5, y.dSpeedX, y);
  }
  void OfferFloor(cStageChara& y) {
    // Only an accepted offer changes the ride, so after an offer pRideChara and rcAux match the
    // highest platform offered so far.
    if (OfferMin(w_, y.dY - x_.nHitH, y.dSpeedY, y)) {
      x_.pRideChara = y.nId;
      x_.rcAux = y.Box();
    }
  }

  // Sorts each partner into floor, ceiling or side. One that reaches the upper half is judged by
  // speed, earlier boxes and overlap; one that reaches only the lower part, by the shape of the
  // overlap alone.
  void Collect() {
    ForEachBlockPartner(sc_, charas_, x_, [this](cStageChara& y) {
      const cRectD yb = y.Box();
      if (!x_.Box().Overlaps(yb)) return;
      touched_ = true;
      const BlockOverlap r1 = OverlapRecord(upper_, yb);
      if (r1.ox != 0) {
        const double w2 = OverlapRecord(x_.rcPrevBox, yb).ox;
        // Earlier columns with present rows: an overlap with the partner's earlier box points to a
        // meeting from above or below rather than from the side.
        const cRectD sweptPrev{x_.rcPrevBox.left, x_.dY, x_.rcPrevBox.right, x_.dBottom};
        const double w3 = OverlapRecord(sweptPrev, y.rcPrevBox).ox;
        if (x_.dSpeedY > 2.0 / m_ && w3 != 0 && x_.rcPrevBox.top < y.rcPrevBox.top) {
          // Fell onto it from above this fast within one tick.
          LogPrintf("D Hit");
          // Only a rising platform raises bTouchDown here, so resting on a still one does not add
          // to the up-and-down pair that Run() takes as a crush.
          if (y.dSpeedY < 0) x_.bTouchDown = 1;
          OfferFloor(y);
        } else if ((r1.ox - r1.oy > 0.4 / m_ && x_.dBottom > y.dBottom) ||
                   (w3 != 0 && x_.rcPrevBox.top > y.rcPrevBox.top && w2 == 0)) {
          if (y.dSpeedY > 0) x_.bTouchUp = 1;
          OfferMax(v_, y.dBottom + 1, y.dSpeedY, y);
          if (x_.bRiding && x_.dSpeedY < 0) x_.bTouchDown = 1;
        } else {
          const cRectD left{x_.dX, x_.dY, x_.dX, x_.dY + x_.nHitH / 2};
          const cRectD right{x_.dRight, x_.dY, x_.dRight, x_.dY + x_.nHitH / 2};
          // When a partner covers both edges only one side is offered, and the direction of travel
          // picks it: the left when moving left, else the right.
          const bool leftFirst = x_.dSpeedX < 0;
          if (leftFirst && yb.Overlaps(left))
            OfferLeft(y);
          else if (yb.Overlaps(right))
            OfferRight(y);
          else if (!leftFirst && yb.Overlaps(left))
            OfferLeft(y);
        }
      } else {
        const BlockOverlap r = OverlapRecord(x_.Box(), yb);
        if (r.oy > r.ox) {
          if (yb.Overlaps({x_.dRight, x_.dY, x_.dRight, x_.dBottom})) OfferRight(y);
          if (yb.Overlaps({x_.dX, x_.dY, x_.dX, x_.dBottom})) OfferLeft(y);
        } else if (yb.Overlaps(foot_)) {
          if (y.dSpeedY < 0) x_.bTouchDown = 1;
          OfferFloor(y);
        }
      }
    });
  }

  void BumpHead(double speed, double top) {
    x_.dAccelY = 0;
    x_.bJumping = x_.bRiseEnded = x_.bCeilingStop = 1;
    if (!SystemData.bCompat808) x_.dPushY = 0;
    x_.dSpeedY = speed;
    x_.dY = top;
    x_.ClampY();
  }

  // upper_ is the half at entry, so this answers for the starting position even after pushes have
  // moved the object.
  cStageChara* FirstOverUpperHalf() {
    return FindBlockPartner(sc_, charas_, x_, [this](cStageChara& y) { return y.Box().Overlaps(upper_); });
  }

  // Pushed down from above: allowed at once unless the block character rises; a rising one only
  // when the object would land neither in a map block nor in another block character.
  bool HeadPushAllowed() {
    if (v_.speed >= 0) return true;
    if (x_.TouchesBlock()) return false;
    const cRectD trial{x_.dX, v_.value, x_.dRight, x_.dBottom};
    return !FindBlockPartner(sc_, charas_, x_,
                             [&](cStageChara& y) { return y.nId != v_.id && trial.Overlaps(y.Box()); });
  }

  void Stand() {
    // A sinking platform does not press the object into a map block.
    if (w_.speed > 0 && x_.TouchesBlock()) {
      x_.bRiding = 0;
      return;
    }
    x_.dAccelY = 0;
    landed_ = true;
    // The ridden triggers fire on the platform only as a ride begins, not on each tick of it.
    if (!x_.bRiding) {
      x_.bRiding = 1;
      if (x_.nControl == 0) w_.partner->StartFlowsByTrigger(kTrigRiddenByPlayer, &x_, 0);
      w_.partner->StartFlowsByTrigger(kTrigRidden, &x_, 0);
    }
    x_.dY = w_.value;
    x_.ClampY();
    x_.dSpeedY = 0;
    x_.nAirTicks = 0;
    x_.bJumping = x_.bRiseEnded = x_.bAirborne = x_.bPushed = 0;
    if (x_.nControl != 0)
      x_.bCeilingStop = 0;
    else
      sc_.Player().bJumpLock = 0;
  }

  void SidePushes() {
    auto push = [this](const Candidate& c) {
      x_.dAccelX = 0;
      if (c.id != x_.pRideChara || !x_.bRiding) x_.bRideLeft = 1;
      x_.dX = c.value;
      x_.ClampX();
    };
    if (o_.set) push(o_);
    if (u_.set) push(u_);
    // Resolve() gets here with both sides and no floor only when there is a head offer too.
    if (o_.set && u_.set && !w_.set) {
      // Held from both sides: back to where it stood, and down from whatever reaches its head.
      x_.dX = entry_.left;
      x_.ClampX();
      if (cStageChara* y = FirstOverUpperHalf()) {
        BumpHead(y->dSpeedY, y->dBottom + 1);
        if (y->dSpeedY > 0) x_.bTouchUp = 1;
        x_.bTouchLeft = x_.bTouchRight = 0;
      }
    }
  }

  // A floor offer outranks a head offer: with both, v_ moves nothing, though its touch flag still
  // counts for the crush. A floor between two side offers gets side pushes without Stand(), which
  // leaves the ride to KeepRide().
  void Resolve() {
    if (v_.set && !w_.set) {
      if (HeadPushAllowed()) {
        BumpHead(v_.speed, v_.value);
        sc_.RecheckBlocksY(x_);
      }
      SidePushes();
    } else if (o_.set && u_.set) {
      if (w_.set) {
        SidePushes();
      } else {
        if (cStageChara* y = FirstOverUpperHalf()) BumpHead(y->dSpeedY, y->dBottom + 1);
        // Left set, this pair would be read as a crush in Run().
        x_.bTouchLeft = x_.bTouchRight = 0;
        o_.set = u_.set = false;
      }
    } else {
      if (w_.set) Stand();
      SidePushes();
    }
  }

  // Gives back up to 1.5 pixels of a push to leave a map block.
  void NudgeOutOfBlocks() {
    // The flags may also come from map blocks, the offers from block characters alone.
    const bool byFlags = SystemData.bCompat818a != 0;
    auto nudge = [this](double& pos, double step, bool horizontal) {
      // Steps against the push and stops once free: if 0.3 pixels are enough, three steps are
      // taken.
      for (int k = 0; k < kNudges && x_.TouchesBlock(); ++k) {
        pos += step;
        if (horizontal)
          x_.ClampX();
        else
          x_.ClampY();
      }
    };
    if (byFlags ? x_.bTouchLeft != 0 : o_.set) nudge(x_.dX, -kNudgeStep, true);
    if (byFlags ? x_.bTouchRight != 0 : u_.set) nudge(x_.dX, kNudgeStep, true);
    if (byFlags ? x_.bTouchUp != 0 : v_.set) nudge(x_.dY, -kNudgeStep, false);
    if (byFlags ? x_.bTouchDown != 0 : w_.set) nudge(x_.dY, kNudgeStep, false);
  }

  // Covers a rider that Stand() did not place this tick. An upward push ends the ride; otherwise
  // it goes on with the same character, passes to another under the feet without starting the
  // ridden flows, or ends.
  void KeepRide() {
    if (!x_.bRiding || landed_) return;
    auto keep = [this](cStageChara& y) {
      x_.nAirTicks = 0;
      x_.bPushed = 0;
      x_.pRideChara = y.nId;
      x_.rcAux = y.Box();
    };
    if (x_.dPushY < 0) {
      x_.LeaveRide(1);
    } else if (sc_.IsOnRideChara(x_)) {
      if (cStageChara* y =
              FindBlockPartner(sc_, charas_, x_, [this](cStageChara& c) { return c.nId == x_.pRideChara; }))
        keep(*y);
    } else if (cStageChara* y = sc_.FindBlockCharaUnder(x_)) {
      keep(*y);
    } else {
      x_.LeaveRide(1);
    }
  }

  cPlayScene& sc_;
  cChara& x_;
  std::list<cStageChara>& charas_;
  const int m_;
  const cRectD entry_;
  const cRectD upper_;
  const cRectD foot_;
  // Best offers from the left, the right, the head and the floor, in that order.
  Candidate o_, u_, v_, w_;
  bool touched_ = false;
  bool landed_ = false;
};

}  // namespace

// A floating object with nBlockHit 0 passes through block characters untouched. The result is 0 or
// kCrushed.
int cPlayScene::HitBlockCharas(cChara& obj, std::list<cStageChara>& charas) {
  if (obj.bFloat) {
    if (obj.nBlockHit == 0) return 0;
    return HitFlying(*this, obj, charas);
  }
  return WalkingHit(*this, obj, charas).Run();
}
