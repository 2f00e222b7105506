#include "platform/raster_quad.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/pixel_arithmetic.h"
#include "platform/vectorize.h"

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

// The texel under the centre of pixel i of a span of `size` pixels drawn from texels s .. s + ssize,
// floor(s + (i + 0.5) ssize / size), wrapped into a texture of n texels as Wrap does. The span may be
// as long as int allows: far from the texture's start the products are taken in 128 bits.
inline int WrappedTexel(long long s, long long ssize, long long i, long long size, int n) {
  constexpr long long kSmall = 1LL << 30;
  if (s > -kSmall && s < kSmall && i > -kSmall && i < kSmall) {
    // Every product below 2^62: the usual case, in 64 bits.
    const long long num = 2 * s * size + (2 * i + 1) * ssize, den = 2 * size;
    long long q = num / den;
    if ((num % den != 0) && ((num < 0) != (den < 0))) --q;
    if (q >= 0 && q < n) return static_cast<int>(q);
    if (n <= 0) return 0;
    const long long r = q % n;
    return static_cast<int>(r < 0 ? r + n : r);
  }
  const __int128 num = static_cast<__int128>(2 * s) * size + static_cast<__int128>(2 * i + 1) * ssize;
  const __int128 den = 2 * static_cast<__int128>(size);
  __int128 q = num / den;
  if ((num % den != 0) && ((num < 0) != (den < 0))) --q;
  if (q >= 0 && q < n) return static_cast<int>(q);
  if (n <= 0) return 0;
  __int128 r = q % n;
  if (r < 0) r += n;
  return static_cast<int>(r);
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
PLAYER_VECTORIZE bool RowIsOpaqueOrClear(const std::uint32_t* s, int n) {
  std::uint32_t partial = 0;
  for (int i = 0; i < n; ++i) {
    const std::uint32_t a = s[i] >> 24;
    partial |= (a - 1u) < 254u ? 1u : 0u;
  }
  return partial == 0;
}

PLAYER_VECTORIZE void SelectOpaqueTexels(std::uint32_t* d, const std::uint32_t* s, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t m = static_cast<std::uint32_t>(static_cast<std::int32_t>(s[i]) >> 31);
    d[i] = (s[i] & m) | (d[i] & ~m);
  }
}

PLAYER_VECTORIZE void OpaqueCopyRow(std::uint32_t* d, const std::uint32_t* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = s[i] | 0xFF000000u;
}

bool Is32Bit(const RasterSurface& s) {
  return s.Format() == RasterFormat::A8R8G8B8 || s.Format() == RasterFormat::X8R8G8B8;
}

// The stage hands an A8R8G8B8 texel through unchanged: it selects the texel or modulates it by
// opaque white, which is exact.
bool PassesTexelThrough(std::uint32_t diffuse, const RasterStage& stage) {
  return diffuse == 0xFFFFFFFF && stage.colorArg1 == RasterArg::Texture &&
         (stage.colorOp == TOP_MODULATE || stage.colorOp == TOP_SELECTARG1) && stage.alphaArg1 == RasterArg::Texture &&
         (stage.alphaOp == TOP_MODULATE || stage.alphaOp == TOP_SELECTARG1) &&
         (stage.colorOp != TOP_MODULATE || stage.colorArg2 == RasterArg::Diffuse) &&
         (stage.alphaOp != TOP_MODULATE || stage.alphaArg2 == RasterArg::Diffuse);
}

// A quad without texture puts the same stage output on every pixel: one encode, then rows filled
// in the target's format; only a partly transparent colour blends pixel by pixel.
void FillUntextured(RasterSurface& target, int x0, int y0, int x1, int y1, std::uint32_t diffuse,
                    const RasterStage& stage) {
  const std::uint32_t out = RasterStageColor(stage, 0xFFFFFFFFu, diffuse);
  const std::uint32_t a = ArgbA(out);
  if (!stage.alphaBlend || a == 255) {
    target.Fill(x0, y0, x1 - x0, y1 - y0, EncodePixel(target.Format(), out));
    return;
  }
  if (a == 0) return;
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) target.PutArgb(px, py, RasterBlendArgb(out, target.GetArgb(px, py)));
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

void RasterDrawRectQuad(RasterSurface& target, int x, int y, int w, int h, const RasterSurface* texture, int sx, int sy,
                        int sw, int sh, std::uint32_t diffuse, const RasterStage& stage) {
  if (w <= 0 || h <= 0) return;
  // The edges are summed in 64 bits: a rectangle may reach past the end of int.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, target.Width()));
  const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, target.Height()));
  if (x0 >= x1 || y0 >= y1) return;
  if (!texture) {
    FillUntextured(target, x0, y0, x1, y1, diffuse, stage);
    return;
  }
  const int tw = texture->Width(), th = texture->Height();

  const bool texturePlain = texture && texture->Format() == RasterFormat::A8R8G8B8;
  const bool target32 = Is32Bit(target);
  const bool fast = texturePlain && target32 && PassesTexelThrough(diffuse, stage) && stage.alphaBlend;
  // The same colour with the alpha operation disabled and opaque white diffuse: an opaque copy
  // (how the virtual back buffer reaches the back buffer every frame).
  const bool opaqueCopy =
      texturePlain && target32 && diffuse == 0xFFFFFFFF && stage.alphaOp == TOP_DISABLE &&
      stage.colorArg1 == RasterArg::Texture &&
      (stage.colorOp == TOP_SELECTARG1 || (stage.colorOp == TOP_MODULATE && stage.colorArg2 == RasterArg::Diffuse));
  // An unscaled draw inside the texture reads texel sx + i: the pixel centre i + 0.5 lands there.
  const bool unscaled = sw == w && sh == h && sx >= 0 && sy >= 0 && texture && static_cast<long long>(sx) + w <= tw &&
                        static_cast<long long>(sy) + h <= th;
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
    cols[static_cast<std::size_t>(px - x0)] = WrappedTexel(sx, sw, i, w, tw);
  }

  for (int py = y0; py < y1; ++py) {
    const long long j = py - y;
    const int ty = WrappedTexel(sy, sh, j, h, th);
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
      const std::uint32_t texel = texture->GetArgb(cols[static_cast<std::size_t>(px - x0)], ty);
      WritePixel(target, px, py, RasterStageColor(stage, texel, diffuse), stage.alphaBlend);
    }
  }
}

namespace {

// x - y is exactly a double: the two-sum error of x + (-y) is zero.
bool ExactDifference(double x, double y) {
  const double s = x - y;
  const double yy = s - x;
  const double xx = s - yy;
  return (x - xx) + (-y - yy) == 0;
}

// One edge function of a triangle: ((q.x - p.x)·(py - p.y) - (q.y - p.y)·(px - p.x))·sign, in
// exactly that order of double operations, so that every shortcut below decides as it does.
struct TriangleEdge {
  double dx, dy, px, py;
  bool owns;  // a top or left edge: pixel centres on it belong to the triangle
  double RowPart(double y) const { return dx * (y - py); }
  double At(double rowPart, double x, double sign) const { return (rowPart - dy * (x - px)) * sign; }
};

// A texture coordinate (times the texture size) as an affine function of the pixel centre, with
// a bound on how far it may lie from the per-pixel barycentric result.
struct AffineCoordinate {
  double kx = 0, ky = 0, k0 = 0, slack = 0;
  bool usable = false;
};

AffineCoordinate MakeAffine(const TriangleEdge e[3], const double w[3], double size, double maxAbsX, double maxAbsY) {
  AffineCoordinate a;
  // The three edge functions add up to a constant only when their vector parts are exact.
  double c[3], s = 0, mag = 0, wsum = 0;
  for (int i = 0; i < 3; ++i) {
    c[i] = e[i].dy * e[i].px - e[i].dx * e[i].py;
    s += c[i];
    mag += std::fabs(e[i].dx) * (maxAbsY + std::fabs(e[i].py)) + std::fabs(e[i].dy) * (maxAbsX + std::fabs(e[i].px));
    wsum += std::fabs(w[i]);
  }
  a.kx = -size * (w[0] * e[0].dy + w[1] * e[1].dy + w[2] * e[2].dy) / s;
  a.ky = size * (w[0] * e[0].dx + w[1] * e[1].dx + w[2] * e[2].dx) / s;
  a.k0 = size * (w[0] * c[0] + w[1] * c[1] + w[2] * c[2]) / s;
  // The per-pixel result and this function each stray from the exact value by a few roundings of
  // terms no larger than `scale`; the slack allows for many times that.
  const double scale = size * wsum * (mag / std::fabs(s) + 1);
  a.slack = std::max(2048 * 0x1p-53 * scale, 0x1p-40);
  a.usable = std::isfinite(a.kx) && std::isfinite(a.ky) && std::isfinite(a.k0) && a.slack <= 1e-3 && scale < 0x1p29;
  return a;
}

// An affine coordinate stepped along a short run in fixed point with 32 fraction bits. The steps
// add at most half a unit each, so a run of up to kMaxFixedRun pixels stays within `margin` units
// of the exact value; an index is taken only where that margin cannot cross a texel boundary.
constexpr int kMaxFixedRun = 32;

struct FixedStep {
  std::int64_t t = 0, k = 0;
  std::uint32_t margin = 0;
  void Start(const AffineCoordinate& a, double row, int x) {
    t = std::llrint((row + a.kx * x) * 0x1p32);
    k = std::llrint(a.kx * 0x1p32);
    margin = static_cast<std::uint32_t>(std::ceil(a.slack * 0x1p32)) + kMaxFixedRun + 4;
  }
  // The floored value at the current pixel; false when too near a boundary to be sure.
  bool Index(int& index) const {
    index = static_cast<int>(t >> 32);
    const std::uint32_t frac = static_cast<std::uint32_t>(t);
    return frac - margin <= 0xFFFFFFFFu - 2 * margin;
  }
  void Advance() { t += k; }
};

}  // namespace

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
    if (!(area != 0)) continue;  // flat, or a vertex that is not a number
    const double sign = area > 0 ? 1.0 : -1.0;
    // The box of the triangle on the target, clamped in doubles first: a vertex may lie anywhere.
    auto low = [](double v, int size) { return static_cast<int>(std::clamp(std::floor(v), 0.0, double(size))); };
    auto high = [](double v, int size) { return static_cast<int>(std::clamp(std::ceil(v), -1.0, double(size - 1))); };
    const int minX = low(std::min({a.x, b.x, c.x}), target.Width());
    const int maxX = high(std::max({a.x, b.x, c.x}), target.Width());
    const int minY = low(std::min({a.y, b.y, c.y}), target.Height());
    const int maxY = high(std::max({a.y, b.y, c.y}), target.Height());
    // Edge functions with a top-left rule so that shared edges are drawn once.
    auto makeEdge = [&](const RasterVertex& p, const RasterVertex& q) {
      TriangleEdge e{double(q.x) - p.x, double(q.y) - p.y, p.x, p.y, false};
      const double dx = e.dx * sign, dy = e.dy * sign;
      e.owns = (dy == 0 && dx > 0) || dy < 0;  // top or left edge
      return e;
    };
    const TriangleEdge edges[3] = {makeEdge(b, c), makeEdge(c, a), makeEdge(a, b)};
    const RasterVertex* from[3][2] = {{&b, &c}, {&c, &a}, {&a, &b}};

    // Texture coordinates are affine in the pixel centre. Where the vertices are finite and their
    // differences exact, each row steps along that function and only pixels whose texel it cannot
    // decide go through the barycentric formula; the texels picked are the formula's.
    bool exactEdges = true;
    for (int i = 0; i < 3; ++i)
      exactEdges = exactEdges && std::isfinite(from[i][0]->x) && std::isfinite(from[i][0]->y) &&
                   ExactDifference(from[i][1]->x, from[i][0]->x) && ExactDifference(from[i][1]->y, from[i][0]->y);
    AffineCoordinate au, av;
    if (texture && exactEdges && minX <= maxX && minY <= maxY) {
      const double us[3] = {a.u, b.u, c.u}, vs[3] = {a.v, b.v, c.v};
      const double ax = std::max(std::abs(minX), std::abs(maxX)), ay = std::max(std::abs(minY), std::abs(maxY));
      au = MakeAffine(edges, us, tw, ax, ay);
      av = MakeAffine(edges, vs, th, ax, ay);
    }
    const bool affine = au.usable && av.usable;

    // Edge values of pixel px on a row whose row parts are r; true when the pixel is inside.
    auto inside = [&](const double r[3], int px, double e[3]) {
      const double x = px;
      for (int i = 0; i < 3; ++i) e[i] = edges[i].At(r[i], x, sign);
      if (e[0] < 0 || e[1] < 0 || e[2] < 0) return false;
      return !((e[0] == 0 && !edges[0].owns) || (e[1] == 0 && !edges[1].owns) || (e[2] == 0 && !edges[2].owns));
    };
    // The barycentric formula for one pixel inside.
    auto texelOf = [&](const double r[3], int px, int& tx, int& ty) {
      double e[3];
      inside(r, px, e);
      const double sum = e[0] + e[1] + e[2];
      const double l0 = e[0] / sum, l1 = e[1] / sum, l2 = e[2] / sum;
      const double u = l0 * a.u + l1 * b.u + l2 * c.u;
      const double vv = l0 * a.v + l1 * b.v + l2 * c.v;
      tx = Wrap(static_cast<int>(std::floor(u * tw)), tw);
      ty = Wrap(static_cast<int>(std::floor(vv * th)), th);
    };
    // Texel indices for pixels first..last of a row (at most kMaxFixedRun of them).
    auto texelRun = [&](int py, int first, int last, int* tx, int* ty) {
      const double y = py;
      const double r[3] = {edges[0].RowPart(y), edges[1].RowPart(y), edges[2].RowPart(y)};
      FixedStep su, sv;
      if (affine) {
        su.Start(au, au.ky * y + au.k0, first);
        sv.Start(av, av.ky * y + av.k0, first);
      }
      for (int px = first, i = 0; px <= last; ++px, ++i) {
        if (affine && su.Index(tx[i]) && sv.Index(ty[i])) {
          tx[i] = Wrap(tx[i], tw);
          ty[i] = Wrap(ty[i], th);
        } else {
          texelOf(r, px, tx[i], ty[i]);
        }
        su.Advance();
        sv.Advance();
      }
    };
    auto drawRun = [&](int py, int first, int last) {
      int tx[kMaxFixedRun], ty[kMaxFixedRun];
      if (!texture) {
        for (int px = first; px <= last; ++px)
          WritePixel(target, px, py, RasterStageColor(stage, 0xFFFFFFFFu, a.diffuse), stage.alphaBlend);
        return;
      }
      texelRun(py, first, last, tx, ty);
      const int n = last - first + 1;
      if (fast) {
        auto* drow = reinterpret_cast<std::uint32_t*>(target.Row(py)) + first;
        const auto* bits = reinterpret_cast<const std::uint32_t*>(texture->Row(0));
        const std::size_t pitch = static_cast<std::size_t>(texture->Pitch());
        for (int i = 0; i < n; ++i)
          PutTexel32(drow[i], bits[static_cast<std::size_t>(ty[i]) * pitch + static_cast<std::size_t>(tx[i])],
                     keepAlpha);
        return;
      }
      for (int i = 0; i < n; ++i)
        WritePixel(target, first + i, py, RasterStageColor(stage, texture->GetArgb(tx[i], ty[i]), a.diffuse),
                   stage.alphaBlend);
    };

    // The rows of a band are measured first; then the band is drawn in short column blocks, so a
    // turned picture's texels are read from a small patch of the texture at a time. Every pixel
    // is drawn once whatever the order.
    constexpr int kBand = 16, kBlock = kMaxFixedRun;
    int runFrom[kBand], runTo[kBand];
    for (int bandY = minY; bandY <= maxY; bandY += kBand) {
      const int bandEnd = std::min(maxY, bandY + kBand - 1);
      int left = maxX + 1, right = minX - 1;
      for (int py = bandY; py <= bandEnd; ++py) {
        int& from0 = runFrom[py - bandY];
        int& to0 = runTo[py - bandY];
        from0 = 0;
        to0 = -1;
        // Each edge function is linear along a row; the columns where it can be non-negative bound
        // the row's span. The bounds are widened by a pixel so that rounding never drops a pixel
        // the exact test takes.
        double lo = minX, hi = maxX;
        for (const auto& e : from) {
          const RasterVertex& p = *e[0];
          const RasterVertex& q = *e[1];
          const double d = -(double(q.y) - p.y) * sign;
          if (d == 0) continue;
          const double cc = ((double(q.x) - p.x) * (py - p.y) + (double(q.y) - p.y) * p.x) * sign;
          const double root = -cc / d;
          if (d > 0)
            lo = std::max(lo, std::floor(root) - 1);
          else
            hi = std::min(hi, std::ceil(root) + 1);
        }
        if (lo > hi) continue;
        const double y = py;
        const double r[3] = {edges[0].RowPart(y), edges[1].RowPart(y), edges[2].RowPart(y)};
        // Every rounding step of an edge function is monotonic along the row, so the pixels inside
        // all three edges form one run: find its ends, and everything between is inside.
        int f = static_cast<int>(lo), t = static_cast<int>(hi);
        double e[3];
        while (f <= t && !inside(r, f, e)) ++f;
        if (f > t) continue;
        while (t > f && !inside(r, t, e)) --t;
        from0 = f;
        to0 = t;
        left = std::min(left, f);
        right = std::max(right, t);
      }
      for (int blockX = left; blockX <= right; blockX += kBlock) {
        const int blockEnd = std::min(right, blockX + kBlock - 1);
        for (int py = bandY; py <= bandEnd; ++py) {
          const int f = std::max(runFrom[py - bandY], blockX), t = std::min(runTo[py - bandY], blockEnd);
          if (f <= t) drawRun(py, f, t);
        }
      }
    }
  }
}

void RasterClear(RasterSurface& target, int x, int y, int w, int h, std::uint32_t argb) {
  target.Fill(x, y, w, h, EncodePixel(target.Format(), argb));
}

}  // namespace plat
