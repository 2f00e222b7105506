#include "platform/raster_quad.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/pixel_arithmetic.h"

namespace plat {
namespace {

std::uint32_t ArgValue(RasterArg a, std::uint32_t texel, std::uint32_t diffuse, std::uint32_t factor) {
  switch (a) {
    case RasterArg::Texture: return texel;
    case RasterArg::Diffuse: return diffuse;
    case RasterArg::TextureFactor: return factor;
  }
  return texel;
}

// One operation on one 8-bit channel; `factorAlpha` serves BLENDFACTORALPHA.
std::uint32_t OpChannel(int op, std::uint32_t a1, std::uint32_t a2, std::uint32_t factorAlpha) {
  switch (op) {
    case TOP_SELECTARG1: return a1;
    case TOP_SELECTARG2: return a2;
    case TOP_MODULATE: return Modulate8(a1, a2);
    case TOP_ADD: return AddSat8(a1, a2);
    case TOP_SUBTRACT: return SubSat8(a1, a2);
    case TOP_BLENDFACTORALPHA: return Blend8(a1, a2, factorAlpha);
    default: return a1;
  }
}

inline int FloorDiv(long long n, long long d) {
  long long q = n / d;
  if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
  return static_cast<int>(q);
}

inline int Wrap(int i, int n) {
  if (static_cast<unsigned>(i) < static_cast<unsigned>(n)) return i;  // inside: no division
  if (n <= 0) return 0;
  i %= n;
  return i < 0 ? i + n : i;
}

// Writes the stage output onto one target pixel.
inline void WritePixel(RasterSurface& t, int x, int y, std::uint32_t out, bool blend) {
  if (!blend) {
    t.PutArgb(x, y, out);
    return;
  }
  const std::uint32_t a = ArgbA(out);
  if (a == 255) {
    t.PutArgb(x, y, out);
    return;
  }
  if (a == 0) return;  // blending with alpha 0 leaves every channel as it was
  t.PutArgb(x, y, RasterBlendArgb(out, t.GetArgb(x, y)));
}

// A passed-through texel onto a 32-bit target pixel, as WritePixel would put it: opaque texels
// replace, clear ones leave, the rest blend (an X8R8G8B8 pixel reads and stays opaque).
inline void PutTexel32(std::uint32_t& d, std::uint32_t t, bool keepAlpha) {
  const std::uint32_t a = t >> 24;
  if (a == 255) {
    d = t;
  } else if (a != 0) {
    const std::uint32_t o = RasterBlendArgb(t, keepAlpha ? d : (d | 0xFF000000u));
    d = keepAlpha ? o : (o | 0xFF000000u);
  }
}

// Rows of a keyed sprite are opaque or clear in almost every texel. Those rows are done as one
// select per texel, in a form the compiler turns into vector code; rows with partial alpha blend.
__attribute__((optimize("tree-vectorize"))) bool RowIsOpaqueOrClear(const std::uint32_t* s, int n) {
  std::uint32_t partial = 0;
  for (int i = 0; i < n; ++i) {
    const std::uint32_t a = s[i] >> 24;
    partial |= (a - 1u) < 254u ? 1u : 0u;
  }
  return partial == 0;
}

__attribute__((optimize("tree-vectorize"))) void SelectOpaqueTexels(std::uint32_t* d, const std::uint32_t* s, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t m = static_cast<std::uint32_t>(static_cast<std::int32_t>(s[i]) >> 31);
    d[i] = (s[i] & m) | (d[i] & ~m);
  }
}

__attribute__((optimize("tree-vectorize"))) void OpaqueCopyRow(std::uint32_t* d, const std::uint32_t* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = s[i] | 0xFF000000u;
}

bool Is32Bit(const RasterSurface& s) {
  return s.Format() == RasterFormat::A8R8G8B8 || s.Format() == RasterFormat::X8R8G8B8;
}

// The stage hands an A8R8G8B8 texel through unchanged: it selects the texel or modulates it by
// opaque white, which is exact.
bool PassesTexelThrough(std::uint32_t diffuse, const RasterStage& stage) {
  return diffuse == 0xFFFFFFFF && stage.colorArg1 == RasterArg::Texture &&
         (stage.colorOp == TOP_MODULATE || stage.colorOp == TOP_SELECTARG1) &&
         stage.alphaArg1 == RasterArg::Texture && (stage.alphaOp == TOP_MODULATE || stage.alphaOp == TOP_SELECTARG1) &&
         (stage.colorOp != TOP_MODULATE || stage.colorArg2 == RasterArg::Diffuse) &&
         (stage.alphaOp != TOP_MODULATE || stage.alphaArg2 == RasterArg::Diffuse);
}

}  // namespace

std::uint32_t RasterStageColor(const RasterStage& st, std::uint32_t texel, std::uint32_t diffuse) {
  const std::uint32_t f = st.textureFactor;
  const std::uint32_t fa = ArgbA(f);
  std::uint32_t r, g, b, a;
  if (st.colorOp == TOP_DISABLE) {
    r = ArgbR(diffuse);
    g = ArgbG(diffuse);
    b = ArgbB(diffuse);
  } else {
    const std::uint32_t c1 = ArgValue(st.colorArg1, texel, diffuse, f);
    const std::uint32_t c2 = ArgValue(st.colorArg2, texel, diffuse, f);
    r = OpChannel(st.colorOp, ArgbR(c1), ArgbR(c2), fa);
    g = OpChannel(st.colorOp, ArgbG(c1), ArgbG(c2), fa);
    b = OpChannel(st.colorOp, ArgbB(c1), ArgbB(c2), fa);
  }
  if (st.alphaOp == TOP_DISABLE || st.colorOp == TOP_DISABLE) {
    a = ArgbA(diffuse);
  } else {
    const std::uint32_t a1 = ArgbA(ArgValue(st.alphaArg1, texel, diffuse, f));
    const std::uint32_t a2 = ArgbA(ArgValue(st.alphaArg2, texel, diffuse, f));
    a = OpChannel(st.alphaOp, a1, a2, fa);
  }
  return Argb(a, r, g, b);
}

std::uint32_t RasterBlendArgb(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = ArgbA(s);
  return Argb(Blend8(a, ArgbA(d), a), Blend8(ArgbR(s), ArgbR(d), a), Blend8(ArgbG(s), ArgbG(d), a),
              Blend8(ArgbB(s), ArgbB(d), a));
}

void RasterDrawRectQuad(RasterSurface& target, int x, int y, int w, int h, const RasterSurface* texture, int sx,
                        int sy, int sw, int sh, std::uint32_t diffuse, const RasterStage& stage) {
  if (w <= 0 || h <= 0) return;
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, target.Width()), y1 = std::min(y + h, target.Height());
  if (x0 >= x1 || y0 >= y1) return;
  const int tw = texture ? texture->Width() : 1, th = texture ? texture->Height() : 1;

  const bool texturePlain = texture && texture->Format() == RasterFormat::A8R8G8B8;
  const bool target32 = Is32Bit(target);
  const bool fast = texturePlain && target32 && PassesTexelThrough(diffuse, stage) && stage.alphaBlend;
  // The same colour with the alpha operation disabled and opaque white diffuse: an opaque copy
  // (how the virtual back buffer reaches the back buffer every frame).
  const bool opaqueCopy = texturePlain && target32 && diffuse == 0xFFFFFFFF && stage.alphaOp == TOP_DISABLE &&
                          stage.colorArg1 == RasterArg::Texture &&
                          (stage.colorOp == TOP_SELECTARG1 ||
                           (stage.colorOp == TOP_MODULATE && stage.colorArg2 == RasterArg::Diffuse));
  // An unscaled draw inside the texture reads texel sx + i: the pixel centre i + 0.5 lands there.
  const bool unscaled = sw == w && sh == h && sx >= 0 && sy >= 0 && texture && sx + w <= tw && sy + h <= th;
  if (opaqueCopy && unscaled) {
    for (int py = y0; py < y1; ++py) {
      const auto* srow = reinterpret_cast<const std::uint32_t*>(texture->Row(sy + (py - y))) + (sx + (x0 - x));
      OpaqueCopyRow(reinterpret_cast<std::uint32_t*>(target.Row(py)) + x0, srow, x1 - x0);
    }
    return;
  }
  if (fast && unscaled) {
    const bool keepAlpha = target.Format() == RasterFormat::A8R8G8B8;
    for (int py = y0; py < y1; ++py) {
      const auto* srow = reinterpret_cast<const std::uint32_t*>(texture->Row(sy + (py - y))) + (sx + (x0 - x));
      auto* drow = reinterpret_cast<std::uint32_t*>(target.Row(py)) + x0;
      const int n = x1 - x0;
      if (RowIsOpaqueOrClear(srow, n)) {
        SelectOpaqueTexels(drow, srow, n);
        continue;
      }
      for (int i = 0; i < n; ++i) PutTexel32(drow[i], srow[i], keepAlpha);
    }
    return;
  }

  // Texel column per destination column: the pixel centre i + 0.5 maps to sx + (i + 0.5)·sw/w.
  static thread_local std::vector<int> cols;
  cols.resize(static_cast<std::size_t>(x1 - x0));
  for (int px = x0; px < x1; ++px) {
    const long long i = px - x;
    cols[static_cast<std::size_t>(px - x0)] =
        Wrap(FloorDiv(2LL * sx * w + (2 * i + 1) * static_cast<long long>(sw), 2LL * w), tw);
  }

  for (int py = y0; py < y1; ++py) {
    const long long j = py - y;
    const int ty = Wrap(FloorDiv(2LL * sy * h + (2 * j + 1) * static_cast<long long>(sh), 2LL * h), th);
    if (fast) {
      // Modulating by opaque white is exact, so the texel is the output: copy opaque texels, skip
      // clear ones, blend the rest.
      const auto* srow = reinterpret_cast<const std::uint32_t*>(texture->Row(ty));
      auto* drow = reinterpret_cast<std::uint32_t*>(target.Row(py));
      const bool keepAlpha = target.Format() == RasterFormat::A8R8G8B8;
      for (int px = x0; px < x1; ++px) PutTexel32(drow[px], srow[cols[static_cast<std::size_t>(px - x0)]], keepAlpha);
      continue;
    }
    for (int px = x0; px < x1; ++px) {
      const std::uint32_t texel =
          texture ? texture->GetArgb(cols[static_cast<std::size_t>(px - x0)], ty) : 0xFFFFFFFFu;
      WritePixel(target, px, py, RasterStageColor(stage, texel, diffuse), stage.alphaBlend);
    }
  }
}

void RasterDrawQuad(RasterSurface& target, const RasterVertex v[4], const RasterSurface* texture,
                    const RasterStage& stage) {
  const int tw = texture ? texture->Width() : 1, th = texture ? texture->Height() : 1;
  const bool keepAlpha = target.Format() == RasterFormat::A8R8G8B8;
  // Strip order: triangles (0, 1, 2) and (1, 3, 2).
  const int tris[2][3] = {{0, 1, 2}, {1, 3, 2}};
  for (const auto& tri : tris) {
    const RasterVertex& a = v[tri[0]];
    const RasterVertex& b = v[tri[1]];
    const RasterVertex& c = v[tri[2]];
    // The triangle's colour comes from its first vertex: when that passes texels through, they
    // are written as the rectangle quads write them.
    const bool fast = texture && texture->Format() == RasterFormat::A8R8G8B8 && Is32Bit(target) &&
                      PassesTexelThrough(a.diffuse, stage) && stage.alphaBlend;
    const double area = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
    if (area == 0) continue;
    const double sign = area > 0 ? 1.0 : -1.0;
    const int minX = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int maxX = std::min(target.Width() - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int minY = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int maxY = std::min(target.Height() - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    // Edge function with a top-left rule so that shared edges are drawn once.
    auto edge = [&](const RasterVertex& p, const RasterVertex& q, double px, double py) {
      return ((double(q.x) - p.x) * (py - p.y) - (double(q.y) - p.y) * (px - p.x)) * sign;
    };
    auto owns = [&](const RasterVertex& p, const RasterVertex& q) {
      const double dx = (double(q.x) - p.x) * sign, dy = (double(q.y) - p.y) * sign;
      return (dy == 0 && dx > 0) || dy < 0;  // top or left edge
    };
    const bool o0 = owns(b, c), o1 = owns(c, a), o2 = owns(a, b);
    // Each edge function is linear along a row; the columns where it can be non-negative bound the
    // row's span. The bounds are widened by a pixel so that rounding never drops a pixel the exact
    // test below would take: the pixels drawn are the same as testing the whole bounding box.
    const RasterVertex* edges[3][2] = {{&b, &c}, {&c, &a}, {&a, &b}};
    for (int py = minY; py <= maxY; ++py) {
      double lo = minX, hi = maxX;
      for (const auto& e : edges) {
        const RasterVertex& p = *e[0];
        const RasterVertex& q = *e[1];
        const double d = -(double(q.y) - p.y) * sign;
        if (d == 0) continue;
        const double c = ((double(q.x) - p.x) * (py - p.y) + (double(q.y) - p.y) * p.x) * sign;
        const double root = -c / d;
        if (d > 0)
          lo = std::max(lo, std::floor(root) - 1);
        else
          hi = std::min(hi, std::ceil(root) + 1);
      }
      if (lo > hi) continue;
      const int spanFrom = static_cast<int>(lo), spanTo = static_cast<int>(hi);
      for (int px = spanFrom; px <= spanTo; ++px) {
        const double e0 = edge(b, c, px, py), e1 = edge(c, a, px, py), e2 = edge(a, b, px, py);
        if (e0 < 0 || e1 < 0 || e2 < 0) continue;
        if ((e0 == 0 && !o0) || (e1 == 0 && !o1) || (e2 == 0 && !o2)) continue;
        const double sum = e0 + e1 + e2;
        const double l0 = e0 / sum, l1 = e1 / sum, l2 = e2 / sum;
        const double u = l0 * a.u + l1 * b.u + l2 * c.u;
        const double vv = l0 * a.v + l1 * b.v + l2 * c.v;
        std::uint32_t texel = 0xFFFFFFFFu;
        if (texture) {
          const int tx = Wrap(static_cast<int>(std::floor(u * tw)), tw);
          const int ty = Wrap(static_cast<int>(std::floor(vv * th)), th);
          if (fast) {
            PutTexel32(reinterpret_cast<std::uint32_t*>(target.Row(py))[px],
                       reinterpret_cast<const std::uint32_t*>(texture->Row(ty))[tx], keepAlpha);
            continue;
          }
          texel = texture->GetArgb(tx, ty);
        }
        WritePixel(target, px, py, RasterStageColor(stage, texel, a.diffuse), stage.alphaBlend);
      }
    }
  }
}

void RasterClear(RasterSurface& target, int x, int y, int w, int h, std::uint32_t argb) {
  target.Fill(x, y, w, h, EncodePixel(target.Format(), argb));
}

}  // namespace plat
