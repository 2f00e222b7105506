// The stage's background layers: the automatic scroll of their offsets and their pictures tiled
// over the screen behind (pass 0) or in front of (pass 1) the field.
#include <cmath>

#include "draw/dd_blit.h"
#include "draw/standard_surfaces.h"
#include "play/play_scene.h"
#include "records/stage.h"

namespace {

constexpr int kFirstBgSurface = 55;
constexpr int kBgSurfaces = 8;
constexpr int kBackColour = 16;
constexpr int kMaxTiles = 1000;
constexpr int kMarginPixels = 320;  // the 10 margin cells around the map

DDSURFACEDATA* LayerPicture(std::size_t i) {
  if (i >= kBgSurfaces) return nullptr;
  DDSURFACEDATA* sd = &StdSurface[kFirstBgSurface + i];
  return (sd->lpDT || sd->lpDD) && sd->nWidth > 0 && sd->nHeight > 0 ? sd : nullptr;
}

// One correction per frame: a layer scrolled by more than its picture in one frame is not folded
// back all the way.
void Wrap(double& offset, int size) {
  if (offset < 0)
    offset += size;
  else if (offset >= size)
    offset -= size;
}

int PositiveMod(int v, int m) { return ((v % m) + m) % m; }

}  // namespace

void cPlayScene::ScrollBgLayers() {
  if (nState == kPlayPause) return;
  auto& layers = LoadedStage.vecBgLayer;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    cBgLayer& l = layers[i];
    DDSURFACEDATA* pic = LayerPicture(i);
    if (l.bAutoX) {
      l.dOffsetX -= l.dScrollX;
      if (pic) Wrap(l.dOffsetX, pic->nWidth);
    }
    if (l.bAutoY) {
      l.dOffsetY -= l.dScrollY;
      if (pic) Wrap(l.dOffsetY, pic->nHeight);
    }
  }
}

void cPlayScene::DrawBgLayers(DDSURFACEDATA* dst, int pass) {
  const auto& layers = LoadedStage.vecBgLayer;
  bool anyEnabled = false;
  for (const auto& l : layers) anyEnabled = anyEnabled || l.bVisible;
  if (pass == 0 && !anyEnabled) {
    DDFillSurface(dst, kBackColour);
    return;
  }
  const double viewX = ScrollX.dPos, viewY = ScrollY.dPos;
  const int margin = kMarginPixels;
  int drawn = 0;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const cBgLayer& l = layers[i];
    if (l.nPass != pass || !l.bVisible) continue;
    if (l.bFill) {
      DDFillSurface(dst, static_cast<DWORD>(l.nFillColor));
      ++drawn;
      continue;
    }
    DDSURFACEDATA* pic = LayerPicture(i);
    if (!pic) continue;
    // The horizontal view position is rounded to the nearest pixel, the vertical one truncated.
    const int ox = l.bAutoX ? static_cast<int>(viewX + l.dOffsetX - margin)
                            : static_cast<int>((std::trunc(viewX + 0.5) - margin) * l.dScrollX);
    const int oy = l.bAutoY ? static_cast<int>(viewY + l.dOffsetY - margin)
                            : static_cast<int>((std::trunc(viewY) - margin) * l.dScrollY);
    const int w = pic->nWidth, h = pic->nHeight;
    // The first layer of the back pass covers the screen; every other one shows what is behind it.
    const int flags = pass == 0 && drawn == 0 ? 0 : 1;
    DDBeginSpriteBatch(flags);
    int srcY = PositiveMod(oy, h);
    for (int y = 0, rows = 0; y < 480 && rows < kMaxTiles; ++rows) {
      const int rowH = h - srcY;
      int srcX = PositiveMod(ox, w);
      for (int x = 0, cols = 0; x <= 639 && cols < kMaxTiles; ++cols) {
        const int colW = w - srcX;
        DDBlt(dst, x, y, colW, rowH, pic, srcX, srcY, flags);
        x += colW;
        srcX = 0;
      }
      y += rowH;
      srcY = 0;
    }
    DDFlushSpriteBatch();
    ++drawn;
  }
  if (pass == 0 && drawn == 0) DDFillSurface(dst, kBackColour);
}
