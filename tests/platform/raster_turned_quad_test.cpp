// Turned quads pick their texels by the barycentric rule evaluated at every pixel centre. The
// rasteriser takes shortcuts along the rows; these tests hold it to the rule itself, pixel for
// pixel, over many quads: turned by every kind of angle, half off the target, tiny and long,
// with texture coordinates that wrap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/raster_quad.h"
#include "platform/raster_surface.h"

using namespace plat;

namespace {

constexpr std::uint32_t kUntouched = 0x00123456u;  // alpha 0: no texel looks like it

int WrapIndex(int i, int n) {
  i %= n;
  return i < 0 ? i + n : i;
}

// The rule, pixel by pixel over the whole target: a pixel centre belongs to a triangle of the
// strip when all three edge functions are positive, or zero on a top or left edge; its texel is
// the barycentric mix of the vertices' coordinates, floored and wrapped.
std::vector<std::uint32_t> Expected(int width, int height, const RasterVertex v[4], const RasterSurface& tex) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height, kUntouched);
  const int tw = tex.Width(), th = tex.Height();
  const int tris[2][3] = {{0, 1, 2}, {1, 3, 2}};
  for (const auto& tri : tris) {
    const RasterVertex& a = v[tri[0]];
    const RasterVertex& b = v[tri[1]];
    const RasterVertex& c = v[tri[2]];
    const double area = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
    if (area == 0) continue;
    const double sign = area > 0 ? 1.0 : -1.0;
    auto edge = [&](const RasterVertex& p, const RasterVertex& q, double px, double py) {
      return ((double(q.x) - p.x) * (py - p.y) - (double(q.y) - p.y) * (px - p.x)) * sign;
    };
    auto owns = [&](const RasterVertex& p, const RasterVertex& q) {
      const double dx = (double(q.x) - p.x) * sign, dy = (double(q.y) - p.y) * sign;
      return (dy == 0 && dx > 0) || dy < 0;
    };
    const bool o0 = owns(b, c), o1 = owns(c, a), o2 = owns(a, b);
    for (int py = 0; py < height; ++py)
      for (int px = 0; px < width; ++px) {
        const double e0 = edge(b, c, px, py), e1 = edge(c, a, px, py), e2 = edge(a, b, px, py);
        if (e0 < 0 || e1 < 0 || e2 < 0) continue;
        if ((e0 == 0 && !o0) || (e1 == 0 && !o1) || (e2 == 0 && !o2)) continue;
        const double sum = e0 + e1 + e2;
        const double l0 = e0 / sum, l1 = e1 / sum, l2 = e2 / sum;
        const double u = l0 * a.u + l1 * b.u + l2 * c.u;
        const double vv = l0 * a.v + l1 * b.v + l2 * c.v;
        const int tx = WrapIndex(static_cast<int>(std::floor(u * tw)), tw);
        const int ty = WrapIndex(static_cast<int>(std::floor(vv * th)), th);
        out[static_cast<std::size_t>(py) * width + px] = tex.Get(tx, ty);
      }
  }
  return out;
}

// Every texel opaque and different from every other, so each pixel tells which texel it took.
RasterSurface NamedTexture(int w, int h) {
  RasterSurface t(w, h, RasterFormat::A8R8G8B8);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.Put(x, y, 0xFF000000u | static_cast<std::uint32_t>(y) << 12 | x);
  return t;
}

struct Lcg {
  std::uint32_t s;
  std::uint32_t Next() { return s = s * 1103515245u + 12345u; }
  double Unit() { return (Next() >> 8) / 16777216.0; }  // 0 <= x < 1
  int Below(int n) { return static_cast<int>((Next() >> 8) % static_cast<std::uint32_t>(n)); }
};

// A w × h rectangle turned by `turn` radians about a pivot, placed as the rotation effect places
// it: vertex positions at pixel edges minus half a pixel, texture coordinates spanning u0..u1.
void TurnedRect(RasterVertex v[4], double cx, double cy, double w, double h, double pivotX, double pivotY, double turn,
                float u0, float v0, float u1, float v1) {
  const double c = std::cos(turn), s = std::sin(turn);
  const double ax[4] = {-pivotX, -pivotX, w - pivotX, w - pivotX};
  const double by[4] = {-pivotY, h - pivotY, -pivotY, h - pivotY};
  const float us[4] = {u0, u0, u1, u1}, vs[4] = {v0, v1, v0, v1};
  for (int k = 0; k < 4; ++k)
    v[k] = {static_cast<float>(cx - 0.5 + ax[k] * c - by[k] * s), static_cast<float>(cy - 0.5 + ax[k] * s + by[k] * c),
            0xFFFFFFFFu, us[k], vs[k]};
}

void ExpectRule(const RasterVertex v[4], const RasterSurface& tex, int width, int height, int index) {
  RasterSurface target(width, height, RasterFormat::A8R8G8B8);
  target.FillAll(kUntouched);
  RasterStage pass;  // modulate by opaque white: the texel itself
  RasterDrawQuad(target, v, &tex, pass);
  const std::vector<std::uint32_t> want = Expected(width, height, v, tex);
  int wrong = 0;
  for (int y = 0; y < height && wrong < 3; ++y)
    for (int x = 0; x < width && wrong < 3; ++x) {
      const std::uint32_t got = target.Get(x, y), expected = want[static_cast<std::size_t>(y) * width + x];
      if (got != expected) {
        ++wrong;
        ADD_FAILURE() << "quad " << index << " at " << x << "," << y << ": " << std::hex << got << " instead of "
                      << expected;
      }
    }
}

}  // namespace

TEST(RasterTurnedQuad, WholeDegreeTurnsOfRectanglesFollowTheRule) {
  const RasterSurface tex = NamedTexture(97, 61);
  Lcg rng{12345};
  for (int i = 0; i < 240; ++i) {
    const int degrees = (i < 24) ? i * 15 : rng.Below(720) - 360;  // every multiple of 15 first
    const double w = 1 + rng.Below(i % 3 == 0 ? 8 : 180), h = 1 + rng.Below(i % 4 == 0 ? 8 : 140);
    const double pivotX = rng.Below(static_cast<int>(w) + 1), pivotY = rng.Below(static_cast<int>(h) + 1);
    const double cx = rng.Below(260) - 30, cy = rng.Below(200) - 25;
    // Source rectangles inside the texture and, every third quad, reaching past it (wrapping),
    // some at twice the size, where pixel centres fall exactly on texel boundaries.
    const float sx = static_cast<float>(rng.Below(40)), sy = static_cast<float>(rng.Below(30));
    const double grow = i % 6 == 2 ? 2.0 : 1.7;
    const float sw = static_cast<float>(i % 3 == 2 ? w * grow : std::min(w, 57.0));
    const float sh = static_cast<float>(i % 3 == 2 ? h * (grow - 0.4) : std::min(h, 31.0));
    RasterVertex v[4];
    TurnedRect(v, cx, cy, w, h, pivotX, pivotY, degrees * 0.017453292519943278, sx / 97.0f, sy / 61.0f,
               (sx + sw) / 97.0f, (sy + sh) / 61.0f);
    ExpectRule(v, tex, 200, 150, i);
  }
}

TEST(RasterTurnedQuad, ArbitraryQuadsFollowTheRule) {
  const RasterSurface tex = NamedTexture(16, 9);
  Lcg rng{777};
  for (int i = 0; i < 200; ++i) {
    RasterVertex v[4];
    // Corners anywhere near the target, at quarter pixels or anywhere; coordinates far outside
    // 0..1 wrap many times; every fifth quad is a sliver a fraction of a pixel wide.
    const bool quarters = i % 2 == 0;
    for (int k = 0; k < 4; ++k) {
      double x = rng.Unit() * 140 - 20, y = rng.Unit() * 110 - 15;
      if (quarters) {
        x = std::floor(x * 4) / 4;
        y = std::floor(y * 4) / 4;
      }
      v[k] = {static_cast<float>(x), static_cast<float>(y), 0xFFFFFFFFu, static_cast<float>(rng.Unit() * 6 - 3),
              static_cast<float>(rng.Unit() * 6 - 3)};
    }
    if (i % 5 == 4) {
      v[1].x = v[0].x + 0.3f;
      v[3].x = v[2].x + 0.3f;
      v[1].y = v[0].y + 40;
      v[3].y = v[2].y + 40;
    }
    ExpectRule(v, tex, 100, 80, i);
  }
}

TEST(RasterTurnedQuad, FullScreenPictureTurnedAboutItsCentreFollowsTheRule) {
  const RasterSurface tex = NamedTexture(640, 480);
  for (int degrees : {1, 30, 45, 90, 180, 271}) {
    RasterVertex v[4];
    TurnedRect(v, 320, 240, 640, 480, 320, 240, degrees * 0.017453292519943278, 0, 0, 1, 1);
    ExpectRule(v, tex, 640, 480, degrees);
  }
}
