// The Direct3D stand-in's one drawing primitive: a textured quad with pixel-centre point
// sampling, one texture stage and SRCALPHA / INVSRCALPHA blending, plus Clear (no blending).
#pragma once
#include <cstdint>

#include "platform/raster_surface.h"

namespace plat {

// Texture operation numbers as the program stores them.
enum RasterTextureOp : int {
  TOP_DISABLE = 1,
  TOP_SELECTARG1 = 2,
  TOP_SELECTARG2 = 3,
  TOP_MODULATE = 4,
  TOP_ADD = 7,
  TOP_SUBTRACT = 10,
  TOP_BLENDFACTORALPHA = 14,
};

enum class RasterArg : std::uint8_t { Texture, Diffuse, TextureFactor };

// Stage 0 and the blend state of one draw.
struct RasterStage {
  int colorOp = TOP_MODULATE;
  RasterArg colorArg1 = RasterArg::Texture;
  RasterArg colorArg2 = RasterArg::Diffuse;
  int alphaOp = TOP_SELECTARG1;
  RasterArg alphaArg1 = RasterArg::Texture;
  RasterArg alphaArg2 = RasterArg::Diffuse;
  std::uint32_t textureFactor = 0xFFFFFFFF;
  bool alphaBlend = true;
};

// The stage's result for one texel (ARGB) and diffuse colour; exposed for tests of the rules.
std::uint32_t RasterStageColor(const RasterStage& st, std::uint32_t texel, std::uint32_t diffuse);

// One pixel of the target after blending the stage's output onto it.
std::uint32_t RasterBlendArgb(std::uint32_t src, std::uint32_t dst);

// An axis-aligned quad whose vertices are pixel edges minus 0.5: destination pixels x..x+w-1,
// y..y+h-1 sample the texel at sx + (2i+1)·sw / 2w (floored), likewise rows; a negative sw or sh
// reads backwards. Texel indices wrap at the texture size. Pixels outside the target are skipped.
void RasterDrawRectQuad(RasterSurface& target, int x, int y, int w, int h, const RasterSurface* texture, int sx, int sy,
                        int sw, int sh, std::uint32_t diffuse, const RasterStage& stage);

// A general quad (used for rotation): four vertices in strip order top-left, bottom-left,
// top-right, bottom-right, positions in pixels, texture coordinates 0..1.
struct RasterVertex {
  float x, y;
  std::uint32_t diffuse;
  float u, v;
};
void RasterDrawQuad(RasterSurface& target, const RasterVertex v[4], const RasterSurface* texture,
                    const RasterStage& stage);

// Clear: writes the colour (encoded for the target) into the rectangle, no blending.
void RasterClear(RasterSurface& target, int x, int y, int w, int h, std::uint32_t argb);

}  // namespace plat
