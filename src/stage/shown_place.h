// Placing shared by message texts and pictures: the top left corner on the screen for the places
// that need no character, and holding a place where the object first appeared.
#pragma once
#include "stage/stage_host.h"

enum class eFreePlace { kScreenCells, kStageCells, kScreenCentre };

// Cells of 32 pixels on the screen or on the stage (scrolled; the margin counts in cells), or the
// object's centre at the screen's centre; the offsets move it from there.
template <class Shown>
void FreePlace(const Shown& s, eFreePlace how, const cStageHost& scene, int& x, int& y) {
  switch (how) {
    case eFreePlace::kScreenCells:
      x = s.nOffsetX + s.nCellX * 32;
      y = s.nOffsetY + s.nCellY * 32;
      break;
    case eFreePlace::kStageCells:
      x = static_cast<int>((s.nCellX + scene.ScrollX.nMargin) * 32 + s.nOffsetX - scene.ScrollX.dPos);
      y = static_cast<int>((s.nCellY + scene.ScrollY.nMargin) * 32 + s.nOffsetY - scene.ScrollY.dPos);
      break;
    case eFreePlace::kScreenCentre:
      x = s.nOffsetX - s.nWidth / 2 + 320;
      y = s.nOffsetY - s.nHeight / 2 + 240;
      break;
  }
}

// A place on the stage that is fixed stays on the screen where it first appeared; a place on the
// screen that is not fixed scrolls with the stage from where it first appeared.
template <class Shown>
void HoldPlace(Shown& s, bool screenMode, const cStageHost& scene, int& x, int& y) {
  const double sx = scene.ScrollX.dPos, sy = scene.ScrollY.dPos;
  if (!screenMode && s.bFixed) {
    if (!s.bCaptured) {
      s.nCapturedX = x;
      s.nCapturedY = y;
      s.bCaptured = 1;
    }
    x = s.nCapturedX;
    y = s.nCapturedY;
  } else if (screenMode && !s.bFixed) {
    if (!s.bCaptured) {
      s.nCapturedX = static_cast<int>(x + sx + 0.5);
      s.nCapturedY = static_cast<int>(y + sy + 0.5);
      s.bCaptured = 1;
    } else {
      x = static_cast<int>(s.nCapturedX - sx + 0.5);
      y = static_cast<int>(s.nCapturedY - sy + 0.5);
    }
  }
}
