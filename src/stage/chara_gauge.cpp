// The small HP and SP gauges over a character after a change: the bar, and a trail that shows the
// part just lost or gained and shrinks away.
#include <cmath>

#include "draw/dd_blit.h"
#include "draw/standard_surfaces.h"
#include "records/system_data.h"
#include "stage/chara_object.h"

namespace {

constexpr int kGaugeImage = 49;  // "bmp\Accessory.bmp"
constexpr int kGaugeWidth = 50;
constexpr int kRowHeight = 2;

}  // namespace

void cChara::DrawGauge(DDSURFACEDATA* dst, cGauge& gauge, int which) {
  if (gauge.nFrames <= 0 || bDying) return;
  DDSURFACEDATA* img = &StdSurface[kGaugeImage];
  // A large image keeps its gauge rows packed 2 pixels apart below row 208.
  const bool packed = img->nHeight > 208;
  const int base = packed ? 208 : 128;
  const int step = packed ? 2 : 16;
  const int col = which == 0 ? 0 : 64;
  const int x = rcScreen[0] + nDispW / 2 - kGaugeWidth / 2;
  const int y = rcScreen[1] - (which == 0 ? 3 : 7);
  const int value = which == 0 ? nHP : nSP;
  const int maximum = which == 0 ? charDef.nMaxHp : charDef.nMaxSp;

  DDBlt(dst, x, y, kGaugeWidth, kRowHeight, img, col, base, 1);
  const bool warn = SystemData.IsWarnLevel(which == 0 ? 2 : 3, value, maximum);
  DDBlt(dst, x, y, gauge.nWidth, kRowHeight, img, col, base + (warn ? 2 : 1) * step, 1);
  if (gauge.dTrail < 0) {
    const int n = static_cast<int>(std::floor(-gauge.dTrail));
    DDBlt(dst, x + gauge.nWidth, y, n, kRowHeight, img, col + gauge.nWidth, base + 3 * step, 1);
  } else {
    const int n = static_cast<int>(std::floor(gauge.dTrail));
    DDBlt(dst, x + gauge.nWidth - n, y, n, kRowHeight, img, col + gauge.nWidth - n, base + 4 * step, 1);
  }
  // The trail shrinks to nothing over the first 60 frames; the gauge stays another 60.
  if (--gauge.nFrames < 60)
    gauge.dTrail = 0;
  else
    gauge.dTrail -= gauge.dTrailStep;
}

void cChara::DrawHpBar(DDSURFACEDATA* dst) { DrawGauge(dst, gaugeHP, 0); }
void cChara::DrawSpBar(DDSURFACEDATA* dst) { DrawGauge(dst, gaugeSP, 1); }
