// Screen effects: the finished picture of the play field moved, shaken, split, waved, blinked,
// rotated, cut to a circle, zoomed, lensed or pixelated, one effect at a time, below the heads-up
// display.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "draw/blur_mosaic.h"
#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_present.h"
#include "draw/int_range.h"
#include "draw/raster_effects.h"
#include "draw/shape_effects.h"
#include "draw/standard_surfaces.h"
#include "play/play_scene.h"
#include "records/database.h"
#include "records/effect_vocabulary.h"
#include "shell/guarded_access.h"
#include "stage/draw_src.h"
#include "stage/game_obj.h"

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kUncovered = 16;  // palette colour of the parts the moved picture leaves bare
constexpr int kWorkA = 67;      // copy of the frame for kinds 1 to 7 and 10
constexpr int kWorkB = 68;      // copy of the frame for kinds 9, 12 and 13

using Handler = int (cPlayScene::*)(int);

const Handler kHandlers[kScrFxKinds] = {
    &cPlayScene::ScrFxNone,   &cPlayScene::ScrFxMove,   &cPlayScene::ScrFxShakeX, &cPlayScene::ScrFxShakeY,
    &cPlayScene::ScrFxSplitX, &cPlayScene::ScrFxSplitY, &cPlayScene::ScrFxWaveX,  &cPlayScene::ScrFxWaveY,
    &cPlayScene::ScrFxBlink,  &cPlayScene::ScrFxRotate, &cPlayScene::ScrFxCircle, &cPlayScene::ScrFxZoom,
    &cPlayScene::ScrFxLens,   &cPlayScene::ScrFxMosaic,
};

// The running entry: the one its template was made from (for a reversed effect the working copy,
// whose start and end are exchanged).
const cDbScrEffect& Entry(const cScrFxState& fx) {
  return fx.lpEntry ? *fx.lpEntry : VecAt(Database.m_ScrEffect, fx.nEffect);
}

// Parameter pn (1..5) of the running entry.
int P(const cScrFxState& fx, int n) { return Entry(fx).anParam[n - 1]; }

// A time or a count that divides something: one below 1 from a broken file takes the kind's
// default instead.
int Divisor(const cScrFxState& fx, int n) {
  const int v = P(fx, n);
  if (v >= 1) return v;
  const int def = ScrFxParam(Entry(fx).nKind, n - 1).nDefault;
  return def >= 1 ? def : 1;
}

DDSURFACEDATA* Back() { return &BackBuffer; }

// Common first step: the finished frame goes to the work surface.
DDSURFACEDATA* CopyFrame(int index) {
  DDSURFACEDATA* work = &StdSurface[index];
  DDBlt(work, 0, 0, kScreenW, kScreenH, Back(), 0, 0, 0);
  return work;
}

void FillFrame() { DDFillRect(Back(), 0, 0, kScreenW, kScreenH, kUncovered); }

// The transformed copy is drawn with the texture's alpha taken as it is.
class AlphaOpScope {
 public:
  AlphaOpScope() { DDSetAlphaOp(1); }
  ~AlphaOpScope() { DDResetAlphaOp(); }
  AlphaOpScope(const AlphaOpScope&) = delete;
  AlphaOpScope& operator=(const AlphaOpScope&) = delete;
};

// The shake offset is one double kept in the first two work values.
double ShakeOffset(const cScrFxState& fx) {
  std::int32_t w[2] = {fx.nWork1, fx.nWork2};
  double v;
  std::memcpy(&v, w, sizeof v);
  return v;
}

void SetShakeOffset(cScrFxState& fx, double v) {
  std::int32_t w[2];
  std::memcpy(w, &v, sizeof v);
  fx.nWork1 = w[0];
  fx.nWork2 = w[1];
}

// One swing step of a shake: p3 full swings of +-p2 pixels in p1 tenths of a second, right (or down)
// first.
void StepShake(cScrFxState& fx) {
  const double width = P(fx, 2);
  const double s = 4.0 * width * P(fx, 3) / (6.0 * Divisor(fx, 1));
  double v = ShakeOffset(fx);
  if (fx.nWork3 == 0) {
    v += s;
    if (v >= width) {
      v = width;
      fx.nWork3 = 1;
    }
  } else {
    v -= s;
    if (v <= -width) {
      v = -width;
      fx.nWork3 = 0;
    }
  }
  SetShakeOffset(fx, v);
}

// Values of the effect are doubles that a project's parameters may take past int: truncated as a
// cast would be, and held at int's ends beyond them (a picture moved that far is off the screen).
int Trunc(double v) { return TruncToInt(v); }

// The strip a shake leaves bare: columns trunc(x) to trunc(x) + trunc(w) - 1, cut to the screen
// before they are handed on (the width of a shake past the screen may pass int).
void FillBareColumns(double x, double w) {
  const double left = std::max(std::trunc(x), 0.0),
               right = std::min(std::trunc(x) + std::trunc(w), static_cast<double>(kScreenW));
  if (left < right) DDFillRect(Back(), static_cast<int>(left), 0, static_cast<int>(right - left), kScreenH, kUncovered);
}

}  // namespace

void cPlayScene::PlayScrEffect(int frozen) {
  if (ScrFx.nEffect == 0) return;
  const int kind = VecAt(Database.m_ScrEffect, ScrFx.nEffect).nKind;
  // A kind this player does not know shows nothing, as the empty kind does.
  const Handler handler = kind >= 0 && kind < kScrFxKinds ? kHandlers[kind] : &cPlayScene::ScrFxNone;
  if ((this->*handler)(frozen) == 1) {
    ScrFx.nEffect = 0;
    DDSetVirtualBackBuffer(0);
  }
}

int cPlayScene::ScrFxNone(int) {
  if (lpDTCon && lpDTCon->bVirBack) DDSetVirtualBackBuffer(0);
  return 0;
}

int cPlayScene::ScrFxMove(int frozen) {
  DDSURFACEDATA* copy = CopyFrame(kWorkA);
  FillFrame();
  {
    AlphaOpScope alpha;
    DDBlt(Back(), ScrFx.nWork3, ScrFx.nWork4, kScreenW, kScreenH, copy, 0, 0, 0);
  }
  if (frozen) return 0;
  const int time = Divisor(ScrFx, 1);
  const int p2 = P(ScrFx, 2), p3 = P(ScrFx, 3);
  ScrFx.nWork3 = Trunc(p2 + (static_cast<double>(P(ScrFx, 4)) - p2) / time * ScrFx.dValue);
  ScrFx.nWork4 = Trunc(p3 + (static_cast<double>(P(ScrFx, 5)) - p3) / time * ScrFx.dValue);
  return FadeStep2(ScrFx, 0, time, ScrFx.dStep);
}

int cPlayScene::ScrFxShakeX(int frozen) {
  DDSURFACEDATA* copy = CopyFrame(kWorkA);
  const double v = ShakeOffset(ScrFx);
  if (v > 0)
    FillBareColumns(0, v + 1);
  else if (v < 0)
    FillBareColumns(v + kScreenW, 1 - v);
  {
    AlphaOpScope alpha;
    DDBlt(Back(), Trunc(v), 0, kScreenW, kScreenH, copy, 0, 0, 0);
  }
  if (frozen) return 0;
  StepShake(ScrFx);
  return FadeStep2(ScrFx, 0, Divisor(ScrFx, 1), ScrFx.dStep);
}

int cPlayScene::ScrFxShakeY(int frozen) {
  DDSURFACEDATA* copy = CopyFrame(kWorkA);
  FillFrame();
  {
    AlphaOpScope alpha;
    DDBlt(Back(), 0, Trunc(ShakeOffset(ScrFx)), kScreenW, kScreenH, copy, 0, 0, 0);
  }
  if (frozen) return 0;
  StepShake(ScrFx);
  return FadeStep2(ScrFx, 0, Divisor(ScrFx, 1), ScrFx.dStep);
}

namespace {

// Stripes of a split: the length divided by the count, rounded up.
int StripeSize(int length, int count) { return length / count + (length % count ? 1 : 0); }

// Rows (columns when `vertical`) of the frame slide apart by the effect's value.
int SplitStep(cScrFxState& fx, int frozen, int vertical) {
  DDSURFACEDATA* copy = CopyFrame(kWorkA);
  FillFrame();
  {
    AlphaOpScope alpha;
    DDSplit(Back(), 0, 0, kScreenW, kScreenH, StripeSize(vertical ? kScreenW : kScreenH, Divisor(fx, 4)),
            Trunc(fx.dValue), copy, 0, 0, 0, vertical);
  }
  if (frozen) return 0;
  return FadeStep2(fx, P(fx, 2), P(fx, 3), fx.dStep);
}

}  // namespace

int cPlayScene::ScrFxSplitX(int frozen) { return SplitStep(ScrFx, frozen, 0); }

int cPlayScene::ScrFxSplitY(int frozen) { return SplitStep(ScrFx, frozen, 1); }

namespace {

int WaveStep(cScrFxState& fx, int frozen, int column) {
  DDSURFACEDATA* copy = CopyFrame(kWorkA);
  FillFrame();
  {
    AlphaOpScope alpha;
    DDWave(Back(), 0, 0, kScreenW, kScreenH, P(fx, 4), fx.dValue, fx.nWork3, P(fx, 5), copy, 0, 0, 0, column);
  }
  if (frozen) return 0;
  if (++fx.nWork3 >= 360) fx.nWork3 = 0;
  return FadeStep2(fx, P(fx, 2), P(fx, 3), fx.dStep);
}

}  // namespace

int cPlayScene::ScrFxWaveX(int frozen) { return WaveStep(ScrFx, frozen, 0); }
int cPlayScene::ScrFxWaveY(int frozen) { return WaveStep(ScrFx, frozen, 1); }

int cPlayScene::ScrFxBlink(int frozen) {
  // Hidden: the background layers are drawn over everything of the field.
  if (ScrFx.nWork4 == 0) {
    DrawBgLayers(Back(), 0);
    DrawBgLayers(Back(), 1);
  }
  if (ScrFx.nWork3 >= P(ScrFx, 2)) {
    ScrFx.nWork3 = 0;
    ScrFx.nWork4 = ScrFx.nWork4 ? 0 : 1;
  }
  if (frozen) return 0;
  ++ScrFx.nWork3;
  return FadeStep2(ScrFx, 0, Divisor(ScrFx, 1), ScrFx.dStep);
}

int cPlayScene::ScrFxRotate(int frozen) {
  DDSURFACEDATA* copy = CopyFrame(kWorkB);
  FillFrame();
  {
    AlphaOpScope alpha;
    DDRotate(Back(), kScreenW / 2, kScreenH / 2, kScreenW, kScreenH, kScreenW / 2, kScreenH / 2, Trunc(ScrFx.dValue),
             copy, 0, 0, 0);
  }
  if (frozen) return 0;
  return FadeStep2(ScrFx, P(ScrFx, 2), P(ScrFx, 3), ScrFx.dStep);
}

namespace {

// The protagonist's centre on the screen.
void PlayerCentre(cPlayScene& scene, int& cx, int& cy) {
  const cPlayer& p = scene.Player();
  cx = ClampToInt(static_cast<long long>(p.rcScreen[0]) + (p.nDispW >> 1));
  cy = ClampToInt(static_cast<long long>(p.rcScreen[1]) + (p.nDispH >> 1));
}

// The distance from a point to the farther screen edge, per axis (in 64 bits: the point may lie
// anywhere a project's offsets put it).
long long FarX(long long x) { return x >= kScreenW / 2 ? x : kScreenW - x; }
long long FarY(long long y) { return y >= kScreenH / 2 ? y : kScreenH - y; }

}  // namespace

int cPlayScene::ScrFxCircle(int frozen) {
  int cx, cy;
  PlayerCentre(*this, cx, cy);
  DDSURFACEDATA* copy = CopyFrame(kWorkA);
  FillFrame();
  {
    AlphaOpScope alpha;
    DDCircleBlt(Back(), cx, cy, ClampToInt(FarX(cx)), ClampToInt(FarY(cy)), Trunc(ScrFx.dValue), P(ScrFx, 4), copy, cx,
                cy, 0);
  }
  if (frozen) return 0;
  return FadeStep2(ScrFx, P(ScrFx, 2), P(ScrFx, 3), ScrFx.dStep);
}

int cPlayScene::ScrFxZoom(int frozen) {
  int cx, cy;
  PlayerCentre(*this, cx, cy);
  DDSURFACEDATA* work = lpWorkA ? lpWorkA : &StdSurface[kWorkA];
  DDBlt(work, 0, 0, kScreenW, kScreenH, Back(), 0, 0, 0);
  const double z = ScrFx.dValue * 0.0015625;
  if (z >= 1) {
    // Enlarged: a part of the frame around the protagonist, kept inside the frame.
    const double sw = kScreenW / z, sh = kScreenH / z;
    int sx = Trunc(cx - sw * 0.5);
    if (sx + Trunc(sw) >= kScreenW)
      sx = Trunc(kScreenW - sw);
    else if (sx < 0)
      sx = 0;
    int sy = Trunc(cy - sh * 0.5);
    if (sy + Trunc(sh) >= kScreenH)
      sy = Trunc(kScreenH - sh);
    else if (sy < 0)
      sy = 0;
    AlphaOpScope alpha;
    DDBltStretch(Back(), 0, 0, kScreenW, kScreenH, work, sx, sy, Trunc(sw), Trunc(sh), 1);
  } else {
    FillFrame();
    const double w = z * kScreenW, h = z * kScreenH;
    AlphaOpScope alpha;
    DDBltStretch(Back(), Trunc((kScreenW - w) * 0.5), Trunc((kScreenH - h) * 0.5), Trunc(w), Trunc(h), work, 0, 0,
                 kScreenW, kScreenH, 1);
  }
  if (frozen) return 0;
  return FadeStep2(ScrFx, P(ScrFx, 2), P(ScrFx, 3), ScrFx.dStep);
}

int cPlayScene::ScrFxLens(int frozen) {
  int cx, cy;
  PlayerCentre(*this, cx, cy);
  const long long lx = static_cast<long long>(cx) + P(ScrFx, 4), ly = static_cast<long long>(cy) + P(ScrFx, 5);
  // The lens reaches the farthest corner of the screen.
  const double radius = static_cast<double>(std::max(FarX(lx), FarY(ly))) * g_dSqrt2;
  DDSURFACEDATA* copy = CopyFrame(kWorkB);
  FillFrame();
  // A centre so far off that its radius passes int sees nothing of the picture through its lens
  // (a depth within int leaves every point that far out where it is, off the screen): none is drawn.
  if (radius < static_cast<double>(INT_MAX)) {
    AlphaOpScope alpha;
    DDLens(Back(), static_cast<int>(lx), static_cast<int>(ly), Trunc(radius), Trunc(ScrFx.dValue), copy,
           static_cast<int>(lx), static_cast<int>(ly), 0, 0);
  }
  if (frozen) return 0;
  return FadeStep2(ScrFx, P(ScrFx, 2), P(ScrFx, 3), ScrFx.dStep);
}

int cPlayScene::ScrFxMosaic(int frozen) {
  DDSURFACEDATA* copy = CopyFrame(kWorkB);
  FillFrame();
  {
    AlphaOpScope alpha;
    DDMosaic(Back(), 0, 0, kScreenW, kScreenH, Trunc(ScrFx.dValue), copy, 0, 0, 0);
  }
  if (frozen) return 0;
  return FadeStep2(ScrFx, P(ScrFx, 2), P(ScrFx, 3), ScrFx.dStep);
}
