// The protagonist's set-up, its physics mode with the box and areas the stage gives it, the
// displays of those areas, and the item contact list.
#include <algorithm>

#include "draw/int_range.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "shell/input.h"
#include "stage/chara_def.h"
#include "stage/player.h"
#include "stage/tick_values.h"

namespace {

// The stage's display settings are kept per box: 0 the body box, 1 areaHit, 2 areaAtk, 3 areaItem.
int DisplaySlot(int type) {
  // Types 2 (item area) and 3 (attack area) trade places in the settings: type 2 reads slot 3 and
  // type 3 reads slot 2.
  switch (type) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 2;
    default: return 0;
  }
}

// Colour choice 3, for example, starts at 208 + 4 * 3 = 220.
constexpr int kFirstBoxColour = 208;  // each colour owns four palette entries from here

// Only the current values change; the base values stay at scale 1 for OnScale.
void Scale(cHitArea& a, int k) {
  a.nOffX *= k;
  a.nOffY *= k;
  a.nW *= k;
  a.nH *= k;
}

// Centres the area on the 32 x 32 cell, then makes it relative to the body box: width 20 with a
// body offset of 4 gives 16 - 10 - 4 = 2. Set fills the base values too, so pass unscaled numbers.
void SetCentred(cHitArea& a, int w, int h, int offX, int offY) {
  a.Set(16 - (w >> 1) - offX, 16 - (h >> 1) - offY, w, h);
}

// Moves one axis and leaves the other alone. Edges are inclusive, hence the - 1.
void FollowBox(cHitArea& a, int left, int top, bool horizontal) {
  if (horizontal) {
    a.rc.left = left + a.nOffX;
    a.rc.right = a.rc.left + a.nW - 1;
  } else {
    a.rc.top = top + a.nOffY;
    a.rc.bottom = a.rc.top + a.nH - 1;
  }
}

}  // namespace

void cPlayer::Setup(int id, cEdChara* def, double x, double y, int /*flag*/) {
  // A size factor of 0 is written back into the definition as 1.
  cEdChara none;
  cEdChara& d = def ? *def : none;
  if (DefScale(d) == 0) DefScale(d) = 1;
  cChara::Setup(&d, x, y, 0);

  int offX = 0, offY = 0, w = 0, h = 0;
  GetBodyBox(offX, offY, w, h);
  Init(id, DefControl(charDef), DefPlayerNo(charDef), DefForce(charDef), DefGraphic(charDef), nullptr, 0, offX, offY, w,
       h, 32, 32, 1, 0, 0);
  dX = x;
  dY = y;
  dRight = dX + nHitW - 1;
  dBottom = dY + nHitH - 1;
  lpInput = &VecAt(InputList, DefPlayerNo(charDef));

  // With 0 the sizes stay unscaled here, and SetScale on the next line applies the factor.
  ApplyPhysicsMode(DefFlying(charDef), 0);
  SetScale(DefScale(charDef), 1);

  nFacing = DefFacing(charDef);
  nPrevFacing = nFacing;

  bCeilingStop = 0;
  bJumpLock = 0;
  nJumpHold = 0;
  bJumpArmed = 1;
  dFloorAccel = 4.0 / TicksPerFrameD();
  nFloorKind = 0;
  dFloorValue = 0;
  nFloorTicks = 0;
  nFloorItemWait = 0;

  // ApplyPhysicsMode built the views before the scale was set; they hold copies of the sizes, so
  // they are built again.
  BuildBoxViews();
  ContactList.clear();
  BuildFlows(charDef.Flows, 0, -1);
}

// Pair 0 is the walking box, pair 1 the floating one. Place 1 rests the box on the cell's bottom,
// other values centre it: height 24 gives offY 8 or 4.
void cPlayer::GetBodyBox(int& offX, int& offY, int& w, int& h) const {
  const int pair = bFloat ? 1 : 0;
  w = LoadedStage.anPlayerBox1[pair * 2];
  h = LoadedStage.anPlayerBox1[pair * 2 + 1];
  offX = (32 - w) >> 1;
  offY = LoadedStage.anPlayerPlace1[pair] == 1 ? 32 - h : (32 - h) >> 1;
}

void cPlayer::ApplyPhysicsMode(int mode, int scaled) {
  DefFlying(charDef) = static_cast<std::int8_t>(mode);
  // Kept before SetPhysicsMode, so that a real change of mode can be told from a repeated one.
  const int wasFloat = bFloat;
  SetPhysicsMode(mode);
  if (bFloat != wasFloat) nCrushGrace = 2;
  if (wasFloat && !bFloat) dSpeedX = dSpeedY = dAccelX = dAccelY = 0;
  if (bFloat && !SystemData.bCompat818b) {
    bAirborne = 1;
    nAirTicks = TicksPerFrame8();
  }

  int offX = 0, offY = 0, w = 0, h = 0;
  GetBodyBox(offX, offY, w, h);
  // Base and current values both start at scale 1; the block for scaled == 1 multiplies the
  // current ones only.
  nDispOffX = nBaseDispOffX = offX;
  nDispOffY = nBaseDispOffY = offY;
  nHitW = nBaseHitW = w;
  nHitH = nBaseHitH = h;
  nDispW = nBaseDispW = 32;
  nDispH = nBaseDispH = 32;

  const cStage& s = LoadedStage;
  // Only choice 0 depends on the mode and uses the stage's placement. A value outside 0 to 3 keeps
  // the previous hit area.
  switch (DefHitArea(charDef)) {
    case 0: {
      const int pair = bFloat ? 1 : 0;
      const std::int32_t* size = pair ? s.anPlayerBox2B : s.anPlayerBox2A;
      SetHitArea(s.anPlayerPlace2[pair], size[0], size[1]);
      break;
    }
    case 1: SetHitArea(0, s.anPlayerBox34[0], s.anPlayerBox34[1]); break;
    case 2: SetHitArea(0, s.anExtraBox[0], s.anExtraBox[1]); break;
    case 3: SetHitArea(0, 32, 32); break;
    default: break;
  }
  SetCentred(areaAtk, s.anPlayerBox34[0], s.anPlayerBox34[1], offX, offY);
  SetCentred(areaItem, s.anPlayerBox34[2], s.anPlayerBox34[3], offX, offY);

  // With a factor of 2, a 20 x 28 body becomes 40 x 56 while its base size stays 20 x 28.
  if (scaled == 1) {
    const int k = DefScale(charDef);
    nHitW *= k;
    nHitH *= k;
    nDispOffX *= k;
    nDispOffY *= k;
    nDispW *= k;
    nDispH *= k;
    Scale(areaHit, k);
    Scale(areaAtk, k);
    Scale(areaItem, k);
  }
  BuildBoxViews();
}

void cPlayer::BuildBoxViews() {
  BoxViews.clear();
  // This order decides ties: the sort is stable, so boxes of equal area stay as body, item, hit,
  // attack.
  const int order[4] = {0, 2, 1, 3};
  for (int type : order) {
    BoxView v;
    v.nType = type;
    const int slot = DisplaySlot(type);
    v.nMode = LoadedStage.anBoxDisplay[slot];
    // In 64 bits: a stage may hold any choice; one past int's reach names no palette entry, as the
    // end of int does not either.
    v.nColor = ClampToInt(kFirstBoxColour + 4LL * LoadedStage.anBoxColor[slot]);
    switch (type) {
      case 0: v.nW = nHitW, v.nH = nHitH; break;
      case 1: v.nW = areaHit.nW, v.nH = areaHit.nH; break;
      case 2: v.nW = areaItem.nW, v.nH = areaItem.nH; break;
      default: v.nW = areaAtk.nW, v.nH = areaAtk.nH; break;
    }
    BoxViews.push_back(v);
  }
  // The larger areas are drawn first so that the smaller ones stay visible on top.
  std::stable_sort(BoxViews.begin(), BoxViews.end(), [](const BoxView& a, const BoxView& b) {
    // The product is taken in 64 bits because two large int sides could overflow an int.
    return static_cast<long long>(a.nW) * a.nH > static_cast<long long>(b.nW) * b.nH;
  });
}

BoxView& VecAtBoxView(std::vector<BoxView>& views, int i) { return VecAt(views, i); }

// Works from the base values, so repeated calls don't compound: going from 2 to 3 gives three
// times the base, not six.
void cPlayer::OnScale(int k) {
  for (cHitArea* a : {&areaHit, &areaAtk, &areaItem}) {
    a->nOffX = k * a->nBaseOffX;
    a->nOffY = k * a->nBaseOffY;
    a->nW = k * a->nBaseW;
    a->nH = k * a->nBaseH;
  }
}

// The position is cut to whole pixels first: dX 100.7 with offset 2 and width 20 gives left 102
// and right 121.
void cPlayer::UpdateBoxX() {
  const int x = static_cast<int>(dX);
  for (cHitArea* a : {&areaHit, &areaAtk, &areaItem}) FollowBox(*a, x, 0, true);
}

void cPlayer::UpdateBoxY() {
  const int y = static_cast<int>(dY);
  for (cHitArea* a : {&areaHit, &areaAtk, &areaItem}) FollowBox(*a, 0, y, false);
}

// Returns 1 when the id is absent, 0 when it is listed.
int cPlayer::NotInContactList(int id) const {
  return std::find(ContactList.begin(), ContactList.end(), id) == ContactList.end() ? 1 : 0;
}

// Drops each entry equal to id; an id that isn't listed changes nothing.
void cPlayer::RemoveFromContactList(int id) { ContactList.remove(id); }
