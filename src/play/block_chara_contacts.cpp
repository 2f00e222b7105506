// The helpers of the block-character test: pushing out along one axis, the overlap of another block
// character, the platform under the feet and the squeeze between block characters.
#include "play/block_chara_partners.h"
#include "play/play_scene.h"

namespace {

// All four edges count as inside, so a point exactly on a border is held.
bool Contains(const cChara& y, double px, double py) {
  return y.dX <= px && px <= y.dRight && y.dY <= py && py <= y.dBottom;
}

}  // namespace

// Tests each partner against the box as it was on entry and moves the object only after the loop,
// so one push does not change what the next partner is tested against. Axis 0 handles left and
// right, any other value up and down.
void cPlayScene::PushOut(cChara& obj, std::list<cStageChara>& charas, int axis) {
  // A candidate position with the block character that gave it.
  struct Found {
    bool set = false;
    double value = -1.0;
    int id = 0;
  };
  Found o, u, v, w;
  const cRectD box = obj.Box();
  ForEachBlockPartner(*this, charas, obj, [&](cStageChara& y) {
    if (OverlapRecord(box, y.Box()).ox == 0) return;
    if (axis == 0) {
      if (y.OverlapsRect(box.left, box.top + 1, box.left, box.bottom - 1)) {
        obj.bTouchLeft = 1;
        // The largest offer clears every partner on the left: right edges at 40 and 47 offer 41
        // and 48, and 48 is kept. The right side keeps the smallest offer for the same reason.
        if (!o.set || y.dRight + 1 > o.value) o = {true, y.dRight + 1, y.nId};
      }
      if (y.OverlapsRect(box.right, box.top, box.right, box.bottom)) {
        obj.bTouchRight = 1;
        if (!u.set || y.dX - obj.nHitW < u.value) u = {true, y.dX - obj.nHitW, y.nId};
      }
    } else {
      if (y.OverlapsRect(box.left + 1, box.top, box.right - 1, box.top)) {
        obj.bTouchUp = 1;
        if (!v.set || y.dBottom + 1 > v.value) v = {true, y.dBottom + 1, y.nId};
      }
      if (y.OverlapsRect(box.left, box.bottom, box.right, box.bottom)) {
        obj.bTouchDown = 1;
        if (!w.set || y.dY - obj.nHitH < w.value) w = {true, y.dY - obj.nHitH, y.nId};
      }
    }
  });
  auto pushX = [&obj](const Found& f) {
    // A push from the very character being ridden does not raise bRideLeft.
    if (f.id != obj.pRideChara || !obj.bRiding) obj.bRideLeft = 1;
    obj.dX = f.value;
    obj.ClampX();
  };
  if (o.set) pushX(o);
  // Applied after the left push, so with both sides set the right-hand value is what remains.
  if (u.set) pushX(u);
  if (v.set) {
    obj.dY = v.value;
    obj.ClampY();
  }
  if (w.set) {
    obj.dY = w.value;
    obj.ClampY();
  }
}

int cPlayScene::TouchesOtherBlockChara(cChara& obj, std::list<cStageChara>& charas, int excludedId) {
  if (obj.bFloat && obj.nBlockHit == 0) return 0;
  return FindBlockPartner(*this, charas, obj, [&](cStageChara& y) {
           return y.nId != excludedId && obj.OverlapsRect(y.dX, y.dY, y.dRight, y.dBottom);
         }) != nullptr;
}

// pRideChara holds an id, so the character is looked up again on each call.
int cPlayScene::IsOnRideChara(cChara& obj) {
  const cRectD feet = FeetStrip(obj);
  return FindBlockPartner(*this, lstChara, obj,
                          [&](cStageChara& y) { return y.nId == obj.pRideChara && y.Box().Overlaps(feet); }) != nullptr;
}

cStageChara* cPlayScene::FindBlockCharaUnder(cChara& obj) {
  const cRectD feet = FeetStrip(obj);
  // When several lie under the feet, list order decides, not which one is nearest.
  return FindBlockPartner(*this, lstChara, obj, [&](cStageChara& y) { return y.Box().Overlaps(feet); });
}

// Each corner must lie in some block character either now or at entry, and different characters
// may hold different corners. One free corner is enough to answer 0.
int cPlayScene::IsSqueezed(cChara& obj, const cRectD& entryBox) {
  if (obj.bFloat && obj.nBlockHit == 0) return 0;
  const double now[4][2] = {
      {obj.dX, obj.dY}, {obj.dRight, obj.dY}, {obj.dX, obj.dBottom - 1}, {obj.dRight, obj.dBottom - 1}};
  const double entry[4][2] = {{entryBox.left, entryBox.top},
                              {entryBox.right, entryBox.top},
                              {entryBox.left, entryBox.bottom - 1},
                              {entryBox.right, entryBox.bottom - 1}};
  for (int k = 0; k < 4; ++k) {
    const bool held = FindBlockPartner(*this, lstChara, obj, [&](cStageChara& y) {
                        return Contains(y, now[k][0], now[k][1]) || Contains(y, entry[k][0], entry[k][1]);
                      }) != nullptr;
    if (!held) return 0;
  }
  return 1;
}
