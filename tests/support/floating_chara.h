// A floating 32 x 32 character of a force whose sprite's top-left corner is at (sx, sy) on a screen
// whose view stands at (320, 320) in stage pixels, active and on the screen, listed with its force
// when a play scene is up: what the shot tests and the shot benchmark aim at and fire from.
#pragma once
#include <cstddef>

#include "stage/stage_host.h"
#include "stage/chara_object.h"

inline void PrepareFloatingChara(cChara& c, int id, int control, int force, int sx, int sy) {
  c.nId = id;
  c.nControl = control;
  c.nForce = force;
  c.bFloat = 1;
  c.bActive = c.bOnScreen = 1;
  c.nHitW = c.nHitH = c.nDispW = c.nDispH = 32;
  c.nBaseHitW = c.nBaseHitH = c.nBaseDispW = c.nBaseDispH = 32;
  c.dX = 320 + sx;
  c.dY = 320 + sy;
  c.dRight = c.dX + 31;
  c.dBottom = c.dY + 31;
  c.vecTarget.assign(kTargetSlots, nullptr);
  c.ScreenRect();
  if (lpPlayScene) lpPlayScene->vecForceList[static_cast<std::size_t>(force)].push_back(&c);
}
