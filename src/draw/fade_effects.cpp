#include "platform/raster_quad.h"  // before dd_blit.h, which uses its stage type
#include "draw/fade_effects.h"

#include "draw/dd_blit.h"
#include "draw/dd_palette.h"
#include "draw/dd_present.h"
#include "draw/fade_angle.h"
#include "draw/palette_effects.h"
#include "platform/pixel_arithmetic.h"

#include <algorithm>

namespace {

enum class FadeKind { None, Out, In };

double g_outAngleD3D = 90.0;
double g_outAngleDD = 90.0;
double g_inAngleD3D = 0.0;
double g_inAngleDD = 0.0;
// The fade that drew last under DirectDraw. A fade whose previous call was of the other kind was
// abandoned half way; it takes a new snapshot instead of darkening a picture of an earlier scene.
FadeKind g_lastDDFade = FadeKind::None;

bool Step(FadeKind kind, double& angle, double step) {
  return kind == FadeKind::Out ? fade::StepOut(angle, step) : fade::StepIn(angle, step);
}

// The black overlay quad on a 32-bit target, pixel for pixel what the device's blending gives
// (source black at alpha a over the picture), through tables instead of a divide per channel.
// False for other formats, which go through the device's general quad.
bool DarkenRaster32(plat::RasterSurface& rt, int w, int h, std::uint32_t a) {
  const bool keepAlpha = rt.Format() == plat::RasterFormat::A8R8G8B8;
  if (!keepAlpha && rt.Format() != plat::RasterFormat::X8R8G8B8) return false;
  w = std::min(w, rt.Width());
  h = std::min(h, rt.Height());
  if (a == 0 || w <= 0 || h <= 0) return true;
  std::uint32_t colour[256], alpha[256];
  for (std::uint32_t c = 0; c < 256; ++c) {
    colour[c] = plat::Blend8(0, c, a);
    alpha[c] = plat::Blend8(a, c, a);
  }
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(rt.Row(y));
    for (int x = 0; x < w; ++x) {
      const std::uint32_t d = row[x];
      const std::uint32_t da = keepAlpha ? alpha[d >> 24] : 0xFF;
      row[x] = da << 24 | colour[(d >> 16) & 0xFF] << 16 | colour[(d >> 8) & 0xFF] << 8 | colour[d & 0xFF];
    }
  }
  return true;
}

// Direct3D: a black quad over the whole picture at the overlay alpha.
bool FadeDirect3D(FadeKind kind, double& angle, double step, bool finish) {
  if (finish) angle = kind == FadeKind::Out ? 0.0 : 90.0;
  DWORD diffuse = static_cast<DWORD>(fade::OverlayAlpha(angle)) << 24;
  DDSURFACEDATA* target = &BackBuffer;
  DDRedirectBackBuffer(target);
  DTSURFACE* dt = target ? target->lpDT : nullptr;
  if (dt && dt->lpVB) {
    float w = static_cast<float>(target->nWidth), h = static_cast<float>(target->nHeight);
    float tw = target->nTexWidth > 0 ? w / target->nTexWidth : 1.0f;
    float th = target->nTexHeight > 0 ? h / target->nTexHeight : 1.0f;
    DTVERTEX* v = dt->lpVB.get();
    v[0] = {-0.5f, -0.5f, 0.0f, 1.0f, diffuse, 0.0f, 0.0f};
    v[1] = {-0.5f, h - 0.5f, 0.0f, 1.0f, diffuse, 0.0f, th};
    v[2] = {w - 0.5f, -0.5f, 0.0f, 1.0f, diffuse, tw, 0.0f};
    v[3] = {w - 0.5f, h - 0.5f, 0.0f, 1.0f, diffuse, tw, th};
    if (!DDBeginScene() || !DDSetRenderTarget(0, target)) return false;
    plat::RasterStage stage;
    stage.colorOp = plat::TOP_SELECTARG2;
    stage.colorArg2 = plat::RasterArg::Diffuse;
    stage.alphaOp = plat::TOP_SELECTARG2;
    stage.alphaArg2 = plat::RasterArg::Diffuse;
    stage.alphaBlend = true;
    if (plat::RasterSurface* rt = DDRasterOf(target)) {
      if (!DarkenRaster32(*rt, target->nWidth, target->nHeight, diffuse >> 24))
        plat::RasterDrawRectQuad(*rt, 0, 0, target->nWidth, target->nHeight, nullptr, 0, 0, target->nWidth,
                                 target->nHeight, diffuse, stage);
    }
    if (!DDSetRenderTarget(0, lpDTCon->lpDefaultTarget)) return false;
  }
  return Step(kind, angle, step);
}

// DirectDraw: the palette blended toward the colour at 8 bits; otherwise the picture saved at the
// start of the fade, blended, over the back buffer.
bool FadeDirectDraw(FadeKind kind, double& angle, PALETTEENTRY* work, int first, int last, BYTE red, BYTE green,
                    BYTE blue, double step, const PALETTEENTRY* src, bool finish) {
  double start = kind == FadeKind::Out ? 90.0 : 0.0;
  int bpp = DDDisplay.nBpp;
  if ((angle == start || g_lastDDFade != kind) && bpp != 8)
    DDBlt(&DDWorkSD, 0, 0, DDWorkSD.nWidth, DDWorkSD.nHeight, &BackBuffer, 0, 0, 0);
  g_lastDDFade = kind;
  if (finish) angle = kind == FadeKind::Out ? 0.0 : 90.0;
  int weight = fade::BlendWeight(angle);
  if (bpp == 8) {
    DDBlendPalette(work, first, last, weight, red, green, blue, src);
    if (first >= 0 && last <= 255 && first <= last) DDSetDisplayPalette(work + first, first, last - first + 1);
  } else if (bpp == 16 || bpp == 24 || bpp == 32) {
    DDFade_UnPal(&BackBuffer, weight, red, green, blue, &DDWorkSD);
  }
  return Step(kind, angle, step);
}

}  // namespace

bool DDFadeOut(PALETTEENTRY* lpWork, int nFirst, int nLast, BYTE bRed, BYTE bGreen, BYTE bBlue, double dStep,
               const PALETTEENTRY* lpSrc, bool bFinish) {
  if (lpDTCon) return FadeDirect3D(FadeKind::Out, g_outAngleD3D, dStep, bFinish);
  return FadeDirectDraw(FadeKind::Out, g_outAngleDD, lpWork, nFirst, nLast, bRed, bGreen, bBlue, dStep, lpSrc, bFinish);
}

bool DDFadeIn(PALETTEENTRY* lpWork, int nFirst, int nLast, BYTE bRed, BYTE bGreen, BYTE bBlue, double dStep,
              const PALETTEENTRY* lpSrc, bool bFinish) {
  if (lpDTCon) return FadeDirect3D(FadeKind::In, g_inAngleD3D, dStep, bFinish);
  return FadeDirectDraw(FadeKind::In, g_inAngleDD, lpWork, nFirst, nLast, bRed, bGreen, bBlue, dStep, lpSrc, bFinish);
}

void DDResetFades() {
  g_outAngleD3D = g_outAngleDD = 90.0;
  g_inAngleD3D = g_inAngleDD = 0.0;
  g_lastDDFade = FadeKind::None;
}
