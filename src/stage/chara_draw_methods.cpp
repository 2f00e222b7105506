#include "stage/chara_draw_methods.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "draw/blur_mosaic.h"
#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_present.h"
#include "draw/draw_state.h"
#include "draw/int_range.h"
#include "draw/mode_palette.h"
#include "draw/raster_effects.h"
#include "draw/shape_effects.h"
#include "draw/tint_effects.h"
#include "records/database.h"
#include "shell/guarded_access.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/draw_src.h"
#include "stage/game_obj.h"

namespace {

// One call of a draw method: the character, where it goes and where its cell comes from.
struct FxCall {
  cChara& c;
  DDSURFACEDATA* dst;
  const cDrawSrc* src;
  int paused;
  int draw;
  const cDbKindEffect* entry;  // the effect's database entry (null without a database)
  int x, y, w, h;              // the screen rectangle
  int scale;                   // the giant scale
  bool scaling;                // the cell must be resized

  // The effect's current value, truncated toward zero where an integer is needed (a project's
  // parameters may take it past int: it is held at int's ends, where every length is off the screen).
  double Value() const { return c.fx.dValue; }
  int IValue() const { return TruncToInt(c.fx.dValue); }
  int P(int n) const { return entry ? entry->anParam[n - 1] : 0; }
  // A length of the effect; multiplied by the scale where the cell was resized into a work surface.
  int Len(int v) const { return scaling ? ClampToInt(static_cast<long long>(v) * scale) : v; }
  int SrcW() const { return src->nSize * c.nBaseDispW; }
  int SrcH() const { return src->nSize * c.nBaseDispH; }
};

// After drawing: the value moves on unless paused; 1 when the effect has ended.
int Advance(FxCall& f) { return f.paused ? 0 : FadeStep(f.c.fx); }

// The vertex colour and colour operation of the draw source, around an effect that reads the sheet.
class SheetBlend {
 public:
  explicit SheetBlend(const cDrawSrc* src) : m_on(src && src->bBlend) {
    if (!m_on) return;
    DDSetDiffuse(src->blend.dwDiffuse);
    DDSetColorOp(src->blend.nColorOp);
  }
  ~SheetBlend() {
    if (!m_on) return;
    DDResetDiffuse();
    DDResetColorOp();
  }
  SheetBlend(const SheetBlend&) = delete;
  SheetBlend& operator=(const SheetBlend&) = delete;

 private:
  bool m_on;
};

// The plain picture: the cell at the screen rectangle with the colour key, resized when needed.
void DrawPlain(FxCall& f) {
  const cDrawSrc& s = *f.src;
  if (!s.lpDraw) return;
  if (f.scaling) {
    if (s.bBlend)
      DDBltStretchBlend(f.dst, f.x, f.y, f.w, f.h, s.lpDraw, s.nX, s.nY, f.SrcW(), f.SrcH(), 1, s.blend);
    else
      DDBltStretch(f.dst, f.x, f.y, f.w, f.h, s.lpDraw, s.nX, s.nY, f.SrcW(), f.SrcH(), 1);
  } else if (s.bBlend) {
    DDBltBlend(f.dst, f.x, f.y, f.w, f.h, s.lpDraw, s.nX, s.nY, 1, s.blend);
  } else {
    DDBlt(f.dst, f.x, f.y, f.w, f.h, s.lpDraw, s.nX, s.nY, 1);
  }
}

// Where an effect reads the cell: the sheet, or the character work surface holding the resized cell.
struct CellSource {
  DDSURFACEDATA* sd;
  int sx, sy;
  bool viaWork;
};
CellSource SourceFor(FxCall& f, bool useWork) {
  DDSURFACEDATA* work = CharaWorkSurface();
  if (useWork && work) {
    f.c.DrawCellToWork(work, *f.src);
    return {work, 0, 0, true};
  }
  return {f.src->lpDraw, f.src->nX, f.src->nY, false};
}

int MethodNone(FxCall& f) {
  if (f.draw) DrawPlain(f);
  return 0;
}

int MethodBurst(FxCall& f) {
  if (f.draw) {
    CellSource s = SourceFor(f, f.scaling);
    SheetBlend blend(s.viaWork ? nullptr : f.src);
    DDBurst(f.dst, f.x, f.y, f.w, f.h, s.sd, s.sx, s.sy, f.Len(f.IValue()), 1);
  }
  return Advance(f);
}

int MethodSplit(FxCall& f, int vertical) {
  if (f.draw) {
    const int parts = std::max(1, f.P(4));  // a count of 0 from a broken file draws one stripe
    const int stripe = static_cast<int>((static_cast<long long>(f.h) + parts - 1) / parts);
    CellSource s = SourceFor(f, f.scaling);
    SheetBlend blend(s.viaWork ? nullptr : f.src);
    DDSplit(f.dst, f.x, f.y, f.w, f.h, stripe, f.Len(f.IValue()), s.sd, s.sx, s.sy, 1, vertical);
  }
  return Advance(f);
}

int MethodWave(FxCall& f, int vertical) {
  if (f.draw) {
    CellSource s = SourceFor(f, f.scaling);
    SheetBlend blend(s.viaWork ? nullptr : f.src);
    const double amplitude = f.scaling ? f.Value() * f.scale : f.Value();
    DDWave(&BackBuffer, f.x, f.y, f.w, f.h, f.P(4), amplitude, f.c.fx.nWork1, f.Len(f.P(5)), s.sd, s.sx, s.sy, 1,
           vertical);
  }
  if (f.paused) return 0;
  f.c.fx.nWork1 = f.c.fx.nWork1 >= 359 ? 0 : f.c.fx.nWork1 + 1;
  return Advance(f);
}

// The blink counter of "点滅" and "半透明": the toggle flips once the counter reaches the interval.
int BlinkStep(FxCall& f) {
  cCharaFxState& fx = f.c.fx;
  if (fx.nWork1 >= f.P(2)) {
    fx.nWork1 = 0;
    fx.nWork2 ^= 1;
  }
  if (f.paused) return 0;
  ++fx.nWork1;
  return FadeStep(fx);
}

int MethodBlink(FxCall& f) {
  if (f.draw && f.c.fx.nWork2 == 1) DrawPlain(f);
  return BlinkStep(f);
}

int RotateFromSheetOrWork(FxCall& f) {
  CellSource s = SourceFor(f, f.scaling);
  SheetBlend blend(s.viaWork ? nullptr : f.src);
  DDRotate(f.dst, f.x + f.w / 2, f.y + f.h / 2, f.w, f.h, f.w / 2, f.h / 2, f.IValue(), s.sd, s.sx, s.sy, 1);
  return 0;
}

int MethodRotateB(FxCall& f) {
  if (f.draw) RotateFromSheetOrWork(f);
  return Advance(f);
}

int MethodRotateA(FxCall& f) {
  if (!f.draw) return Advance(f);
  DDSURFACEDATA* work = CharaWorkSurface();
  if (lpDTCon || !f.scaling || !work) {
    RotateFromSheetOrWork(f);
    return Advance(f);
  }
  // DirectDraw: the unscaled cell is turned inside a square that holds every angle, and the square
  // is then stretched to the character's size.
  const cDrawSrc& s = *f.src;
  const int side = static_cast<int>(g_dSqrt2 * s.nSize * f.c.nBaseDispW);
  const int target = static_cast<int>(g_dSqrt2 * f.w);
  DDFillRect(work, 0, 0, side, side, 0);
  DDRotate(work, side / 2, side / 2, f.SrcW(), f.SrcH(), f.SrcW() / 2, f.SrcH() / 2, f.IValue(), s.lpDraw, s.nX, s.nY,
           1);
  DDBltStretch(f.dst, f.x + f.w / 2 - target / 2, f.y + f.h / 2 - target / 2, target, target, work, 0, 0, side, side,
               1);
  return Advance(f);
}

int MethodTurn(FxCall& f) {
  if (f.draw) {
    const cDrawSrc& s = *f.src;
    SheetBlend blend(f.src);
    DDTurn(f.dst, f.x, f.y, f.w, f.h, s.lpDraw, s.nX, s.nY, s.lpDrawMirror, s.nX, s.nY, f.SrcW(), f.SrcH(), 1,
           f.IValue(), 0);
  }
  return Advance(f);
}

int MethodCircle(FxCall& f) {
  if (f.draw) {
    // Only DirectDraw without resizing cuts the circle straight out of the sheet.
    CellSource s = SourceFor(f, lpDTCon || f.scaling);
    SheetBlend blend(s.viaWork ? nullptr : f.src);
    DDCircleBlt(f.dst, f.x + f.w / 2, f.y + f.h / 2, f.w / 2, f.h / 2, f.Len(f.IValue()), f.Len(f.P(4)), s.sd,
                s.sx + f.w / 2, s.sy + f.h / 2, 1);
  }
  return Advance(f);
}

int MethodZoom(FxCall& f) {
  if (f.draw) {
    // In 64 bits: the width may be anything a project gives. A picture grown past int's width
    // is drawn at the widest int allows (it covers the screen either way); one shrunk below
    // nothing draws nothing.
    const long long grow = static_cast<long long>(f.IValue()) - 32;
    auto stretch = [&](long long e, DDSURFACEDATA* sd, int sx, int sy, int sw, int sh, const DDBLENDPARAM* blend) {
      const int w = ClampToInt(f.w + e), h = ClampToInt(f.h + e);
      const int x = ClampToInt(f.x - (static_cast<long long>(w) - f.w) / 2);
      const int y = ClampToInt(f.y - (static_cast<long long>(h) - f.h) / 2);
      if (blend)
        DDBltStretchBlend(f.dst, x, y, w, h, sd, sx, sy, sw, sh, 1, *blend);
      else
        DDBltStretch(f.dst, x, y, w, h, sd, sx, sy, sw, sh, 1);
    };
    if (f.scaling && CharaWorkSurface()) {
      CellSource s = SourceFor(f, true);
      stretch((grow * f.scale) / 2, s.sd, 0, 0, f.w, f.h, nullptr);
    } else {
      const cDrawSrc& s = *f.src;
      stretch(grow, s.lpDraw, s.nX, s.nY, f.SrcW(), f.SrcH(), s.bBlend ? &s.blend : nullptr);
    }
  }
  return Advance(f);
}

int MethodLens(FxCall& f) {
  DDSURFACEDATA* lens = LensWorkSurface();
  if (f.draw && lens) {
    const cDrawSrc& s = *f.src;
    // In 64 bits: the offsets may be anything a project gives. A lens whose square would pass int
    // lies so far off that no pixel of the cell reaches the screen through it: nothing is drawn.
    const long long ox = static_cast<long long>(f.P(4)) * f.scale, oy = static_cast<long long>(f.P(5)) * f.scale;
    const double reach = g_dSqrt2 * static_cast<double>(std::max(std::abs(ox), std::abs(oy)) + f.w / 2);
    if (!(reach < static_cast<double>(INT_MAX / 4))) return Advance(f);
    const int r = static_cast<int>(reach);
    const int distance = f.Len(f.IValue());
    // The cell sits at the corner of a cleared square (of side 2 r under DirectDraw at 8 and 32 bits,
    // 4 r otherwise) and the lens is centred on the cell's displaced centre: what the lens reads lies
    // within r of that centre, so at most about 1.71 r from the corner, inside the cleared square; a
    // place left of or above the corner is not read at all.
    const bool smallSquare = !lpDTCon && DDPersonality() != plat::RasterPersonality::DirectDraw16;
    const int side = smallSquare ? 2 * r : 4 * r;
    DDFillRect(lens, 0, 0, side, side, 0);
    if (f.scaling)
      DDBltStretch(lens, 0, 0, f.w, f.h, s.lpDraw, s.nX, s.nY, f.SrcW(), f.SrcH(), 0);
    else
      DDBlt(lens, 0, 0, f.w, f.h, s.lpDraw, s.nX, s.nY, 0);
    const int lx = static_cast<int>(f.w / 2 + ox), ly = static_cast<int>(f.h / 2 + oy);
    const int cx = ClampToInt(f.x + f.w / 2 + ox), cy = ClampToInt(f.y + f.h / 2 + oy);
    DDSURFACEDATA* second = EffectWorkSurface();
    if (lpDTCon && second) {
      // Under Direct3D the lens goes through a second surface (of side 4 r) so that the blend can be
      // applied; the square of side 2 r from its corner is drawn, which leaves out the lens's last
      // column and row (r to the right and below its centre).
      DDFillRect(second, 0, 0, 4 * r, 4 * r, 0);
      DDLens(second, r, r, r, distance, lens, lx, ly, 1, 1);
      if (s.bBlend)
        DDBltBlend(f.dst, cx - r, cy - r, 2 * r, 2 * r, second, 0, 0, 1, s.blend);
      else
        DDBlt(f.dst, cx - r, cy - r, 2 * r, 2 * r, second, 0, 0, 1);
    } else {
      DDLens(f.dst, cx, cy, r, distance, lens, lx, ly, 1, 0);
    }
  }
  return Advance(f);
}

int MethodTint(FxCall& f) {
  if (f.draw) {
    CellSource s = SourceFor(f, f.src->bBlend || f.scaling);
    DDTintBlt(f.dst, f.x, f.y, f.w, f.h, s.sd, s.sx, s.sy, 1, SrcPalette, BlendTable8, f.P(4) & 0xFF, f.IValue());
  }
  return Advance(f);
}

int MethodHalfTrans(FxCall& f) {
  if (f.draw && f.c.fx.nWork2 == 0) {
    DDSURFACEDATA* work = CharaWorkSurface();
    CellSource s{f.src->lpDraw, f.src->nX, f.src->nY, false};
    if (work && f.scaling) {
      s = SourceFor(f, true);
    } else if (work && lpDTCon && f.src->bBlend) {
      f.c.DrawCellToWorkBlend(work, *f.src);
      s = {work, 0, 0, true};
    }
    DDHalfTrans(f.dst, f.x, f.y, f.w, f.h, s.sd, s.sx, s.sy, 1, BlendTable8);
  }
  return BlinkStep(f);
}

// Mosaic and blur: drawn straight under DirectDraw; under Direct3D through the second work surface
// so that the blend can be applied to the result.
template <typename Effect>
void DrawThroughWork(FxCall& f, Effect effect) {
  DDSURFACEDATA* work = CharaWorkSurface();
  DDSURFACEDATA* second = EffectWorkSurface();
  if (!lpDTCon || !work || !second) {
    CellSource s = SourceFor(f, f.scaling);
    effect(f.dst, f.x, f.y, s.sd, s.sx, s.sy);
    return;
  }
  if (f.scaling)
    f.c.DrawCellToWork(work, *f.src);
  else
    f.c.DrawCellToWorkBlend(work, *f.src);
  DDFillRect(second, 0, 0, 2 * f.w, 2 * f.h, 0);
  effect(second, 0, 0, work, 0, 0);
  if (f.src->bBlend)
    DDBltBlend(f.dst, f.x, f.y, f.w, f.h, second, 0, 0, 1, f.src->blend);
  else
    DDBlt(f.dst, f.x, f.y, f.w, f.h, second, 0, 0, 1);
}

int MethodMosaic(FxCall& f) {
  if (f.draw) {
    const int strength = f.Len(f.IValue());
    DrawThroughWork(f, [&](DDSURFACEDATA* d, int x, int y, DDSURFACEDATA* s, int sx, int sy) {
      DDMosaic(d, x, y, f.w, f.h, strength, s, sx, sy, 1);
    });
  }
  return Advance(f);
}

int MethodBlur(FxCall& f) {
  if (f.draw) {
    if (DDPersonality() == plat::RasterPersonality::DirectDraw8) {
      // No blur in 8-bit colour: the picture is tinted toward colour 31 instead.
      CellSource s = SourceFor(f, f.scaling);
      DDTintBlt(f.dst, f.x, f.y, f.w, f.h, s.sd, s.sx, s.sy, 1, SrcPalette, BlendTable8, 31, f.IValue());
    } else {
      const int strength = f.Len(f.IValue());
      DrawThroughWork(f, [&](DDSURFACEDATA* d, int x, int y, DDSURFACEDATA* s, int sx, int sy) {
        DDBlur(d, x, y, f.w, f.h, strength, strength, s, sx, sy, 1);
      });
    }
  }
  return Advance(f);
}

int Dispatch(int kind, FxCall& f) {
  switch (kind) {
    case 1: return MethodBurst(f);
    case 2: return MethodSplit(f, 0);
    case 3: return MethodSplit(f, 1);
    case 4: return MethodWave(f, 0);
    case 5: return MethodWave(f, 1);
    case 6: return MethodBlink(f);
    case 7: return MethodRotateA(f);
    case 8: return MethodRotateB(f);
    case 9: return MethodTurn(f);
    case 10: return MethodCircle(f);
    case 11: return MethodZoom(f);
    case 12: return MethodLens(f);
    case 13: return MethodTint(f);
    case 14: return MethodHalfTrans(f);
    case 15: return MethodMosaic(f);
    case 16: return MethodBlur(f);
    default: return MethodNone(f);
  }
}

const cDbKindEffect* EffectEntry(const cCharaFxState& fx) {
  if (fx.lpEntry) return fx.lpEntry;
  if (Database.m_CharaEffect.empty()) return nullptr;
  return &VecAt(Database.m_CharaEffect, fx.nEffect);
}

}  // namespace

int CharaEffectKind(int effect) {
  if (Database.m_CharaEffect.empty()) return 0;
  const int kind = VecAt(Database.m_CharaEffect, effect).nKind;
  return kind >= 0 && kind < kCharaDrawMethods ? kind : 0;
}

bool CharaNeedsScaling(const cChara& chara, const cDrawSrc& src) {
  const int scale = DefScale(chara.charDef);
  return src.bMultiSize ? scale != src.nSize : scale > 1;
}

int RunCharaDrawMethod(cChara& chara, DDSURFACEDATA* dst, const cDrawSrc* src, int paused, int draw) {
  const bool drawing = draw && dst && src && src->lpDraw;
  const int scale = std::max<int>(1, DefScale(chara.charDef));
  FxCall f{chara,
           dst,
           src,
           paused,
           drawing ? 1 : 0,
           EffectEntry(chara.fx),
           chara.rcScreen[0],
           chara.rcScreen[1],
           chara.nDispW,
           chara.nDispH,
           scale,
           src && CharaNeedsScaling(chara, *src)};
  return Dispatch(chara.fx.nEffect == 0 ? 0 : CharaEffectKind(chara.fx.nEffect), f);
}

DDSURFACEDATA* CharaWorkSurface() { return lpWorkB; }
DDSURFACEDATA* EffectWorkSurface() { return lpWorkA; }
DDSURFACEDATA* LensWorkSurface() { return lpWorkB; }
