// The shot object: its defaults, copying, links to its target and shooter, its set-up from a
// launch and the hit area that follows its box and scale.
#include "stage/shot_object.h"

#include <algorithm>
#include <cmath>

#include "records/database.h"
#include "records/stage.h"
#include "shell/guarded_access.h"
#include "stage/chara_object.h"
#include "stage/shot_def.h"
#include "stage/tick_values.h"

namespace {

constexpr int kSwordKind = 12;
constexpr int kShotCell = 16;

int LinkSlot(int kind) { return kind == 0 ? 0 : 1; }

// Removes the entry {shot, kind} from a character's links: at its place when the shot knows it,
// else every such entry, wherever it stands.
void DropLink(cChara* c, cShot* shot, int kind) {
  if (!c) return;
  auto& v = c->vecShotLinks;
  const cShotLink link{shot, kind};
  std::int32_t& at = shot->place.nLinkAt[LinkSlot(kind)];
  const std::size_t i = static_cast<std::size_t>(at);
  if (at >= 0 && i < v.size() && v[i] == link) {
    EraseShotLinkAt(v, i);
  } else {
    v.erase(std::remove(v.begin(), v.end(), link), v.end());
  }
  at = -1;
}

// A target slot of a character; a character that was never set up has none.
cChara* TargetSlot(cChara& c, int slot) {
  if (c.vecTarget.empty()) return nullptr;
  return VecAt(c.vecTarget, slot);
}

// Every field after the root's: the counters and guidance state, the hit area, the characters hit,
// the definition copy, both pointers and the three hit values.
void CopyShotFields(cShot& d, const cShot& o) {
  d.nShooterId = o.nShooterId;
  d.bShot = o.bShot;
  d.nRangeTicks = o.nRangeTicks;
  d.nTimeTicks = o.nTimeTicks;
  d.nGuideTick = o.nGuideTick;
  d.nSwordPart = o.nSwordPart;
  d.dAccel = o.dAccel;
  d.dGuideSpeed = o.dGuideSpeed;
  d.dOwnVx = o.dOwnVx;
  d.dOwnVy = o.dOwnVy;
  d.bAccel = o.bAccel;
  d.nGuideStart = o.nGuideStart;
  d.nGuideEnd = o.nGuideEnd;
  d.bGuideDone = o.bGuideDone;
  d.dWavePhase = o.dWavePhase;
  d.dWaveSin = o.dWaveSin;
  d.dWaveCos = o.dWaveCos;
  d.rcHitArea = o.rcHitArea;
  d.HitList = o.HitList;
  d.shot = o.shot;
  d.pTarget = o.pTarget;
  d.pShooter = o.pShooter;
  d.nHitFlag = o.nHitFlag;
  d.nHitTrig = o.nHitTrig;
  d.nHitArg = o.nHitArg;
}

}  // namespace

cShot::cShot() {
  shot.Clear();
  shot.bInheritForce = 1;
  shot.bMirrorAngle = 1;
  shot.bMirrorX = 1;
  shot.bMirrorY = 0;
  shot.nSize = 1;
  shot.nAimTarget = 0;
  shot.nGuideTarget = 0;
}

cShot::cShot(const cShot& o) : cGameObj(o) { CopyShotFields(*this, o); }  // stands nowhere yet

cShot& cShot::operator=(const cShot& o) {
  if (this == &o) return *this;
  // The links name this object: they must not outlive the target and shooter it is leaving.
  Unlink();
  cGameObj::CopyFrom(o);
  CopyShotFields(*this, o);
  return *this;
}

cShot::~cShot() {
  Unlink();
  HitList.clear();
}

void cShot::Unlink() {
  DropLink(pTarget, this, 0);
  DropLink(pShooter, this, 4);
  pTarget = nullptr;
  pShooter = nullptr;
}

void LinkShot(cChara* c, cShot* shot, int kind) {
  if (!c) return;
  shot->place.nLinkAt[LinkSlot(kind)] = static_cast<std::int32_t>(c->vecShotLinks.size());
  c->vecShotLinks.push_back(cShotLink{shot, kind});
}

void EraseShotLinkAt(std::vector<cShotLink>& links, std::size_t i) {
  if (i >= links.size()) return;
  if (i + 1 < links.size()) {
    links[i] = links.back();
    // The entry that moved: its shot learns its new place.
    if (auto* moved = dynamic_cast<cShot*>(links[i].pObj)) {
      std::int32_t& at = moved->place.nLinkAt[LinkSlot(links[i].nKind)];
      if (at == static_cast<std::int32_t>(links.size() - 1)) at = static_cast<std::int32_t>(i);
    }
  }
  links.pop_back();
}

void cShot::UpdateBoxX() {
  rcHitArea.rc.left = static_cast<int>(dX) + rcHitArea.nOffX;
  rcHitArea.rc.right = rcHitArea.rc.left + rcHitArea.nW - 1;
}

void cShot::UpdateBoxY() {
  rcHitArea.rc.top = static_cast<int>(dY) + rcHitArea.nOffY;
  rcHitArea.rc.bottom = rcHitArea.rc.top + rcHitArea.nH - 1;
}

void cShot::OnScale(int newScale) {
  rcHitArea.nOffX = newScale * rcHitArea.nBaseOffX;
  rcHitArea.nOffY = newScale * rcHitArea.nBaseOffY;
  rcHitArea.nW = newScale * rcHitArea.nBaseW;
  rcHitArea.nH = newScale * rcHitArea.nBaseH;
}

void cShot::AdjustYForScale(int newScale, int oldScale) {
  if (newScale == oldScale) return;
  dY -= (newScale - oldScale) * (nBaseHitH >> 1);
  ClampStageY(2);
}

void cShot::Setup(int id, cChara* shooter, int kind, cEdShot& def, const ShotLaunch& launch) {
  // A size factor of 0 is written back into the definition as 1, so later groups start from it; a
  // negative one would give the shot no box at all, and is read as 1 here only.
  if (def.nSize == 0) def.nSize = 1;
  shot = def;
  if (shot.nSize < 0) shot.nSize = 1;
  const int size = shot.nSize;

  const int shooterFacing = shooter ? shooter->nFacing : 0;
  const int facing = launch.dVx > 0 ? 1 : launch.dVx == 0 ? shooterFacing : 0;

  int hitW = kShotCell, hitH = kShotCell;
  if (kind == kSwordKind) {
    const cDbSwordType& type = VecAt(Database.m_SwordType, shot.nGuidance);
    if (!type.Parts.empty()) {
      hitW = type.Parts.front().anValue[7];
      hitH = type.Parts.front().anValue[8];
    }
    bShot = 0;
  } else {
    bShot = 1;
  }

  nShooterId = shooter ? shooter->nId : 0;
  Init(id, shooter ? shooter->nControl : 0, shooter ? shooter->nPlayerNo : 0, shot.nForce, shot.nGraphic,
       ShotAnimeTable, bShot ? 1 : 0, 0, 0, hitW, hitH, kShotCell, kShotCell, facing, 1, launch.nSeries);
  if (shot.bInheritForce && shooter) {
    nForce = shooter->nForce;
    shot.nForce = static_cast<std::int8_t>(shooter->nForce);
  }

  if (!bShot) {
    rcHitArea.Set(0, 0, hitW, hitH);
  } else {
    // Player shots and the others have their own hit size, centred in the 16 x 16 picture.
    const bool player = shooter && shooter->nControl == 0;
    const int w = player ? LoadedStage.anExtraBox[0] : LoadedStage.anExtraBox[4];
    const int h = player ? LoadedStage.anExtraBox[1] : LoadedStage.anExtraBox[5];
    rcHitArea.Set(8 - (w >> 1), 8 - (h >> 1), w, h);
  }

  SetScale(size, 1);
  dX = launch.nX;
  ClampX();
  dY = launch.nY;
  ClampStageY(2);

  const double m = TicksPerFrameD();
  dOwnVx = launch.dVx / m;
  dOwnVy = launch.dVy / m;

  if (shot.bAccel) {
    bAccel = 1;
    dAccel = (shot.nAccel + shot.nAccelStep * launch.nSeries) * 0.1 / m;
    SetAccel(dAccelX, dAccelY, launch.dVx, launch.dVy);
  } else {
    bAccel = 0;
    dAccel = 0;
    dAccelX = dAccelY = 0;
  }

  dSpeedX = dSpeedY = 0;
  bScrollLock = ShotScrollSync(shot);

  if (ShotTimeOn(shot)) nTimeTicks = launch.nTime * TicksPerFrame() * 6;

  if (ShotRangeOn(shot)) {
    const int w = nHitW;
    double d = launch.nRange * 16.0 - w;
    if (d < 0) d = 0;
    const double s = std::fabs(launch.dSpeed / m);
    const int ticks = TicksPerFrame();
    if (d > 0 && s > 0)
      nRangeTicks = static_cast<int>(d / s);
    else
      nRangeTicks = static_cast<int>(m * s) > w ? static_cast<int>(w / s) : ticks;
    if (nRangeTicks < ticks) {
      // The whole distance is flown within one frame.
      const double sum = std::fabs(launch.dVx) + std::fabs(launch.dVy);
      if (sum != 0) {
        dOwnVx = (d / m) * launch.dVx / sum;
        dOwnVy = (d / m) * launch.dVy / sum;
      } else {
        dOwnVx = dOwnVy = 0;
      }
      nRangeTicks = ticks;
    }
  }

  nGuideTick = nGuideStart = nGuideEnd = bGuideDone = 0;
  nSwordPart = 0;
  dGuideSpeed = 0;
  dWavePhase = dWaveSin = dWaveCos = 0;
  pTarget = shooter ? TargetSlot(*shooter, shot.nGuideTarget) : nullptr;
  pShooter = shooter;
  nHitFlag = 0;
  nHitTrig = ShotHitTrigger(shot);
  nHitArg = ShotHitGroup(shot);
}
