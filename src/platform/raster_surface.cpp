/*
 * Stores pixels in one of five raw layouts and translates between those layouts and 0xAARRGGBB.
 * The byte size per pixel, taken from the format at Reset, drives allocation, row addressing and
 * the width of the writes in Fill. DecodePixel and EncodePixel work on one value at a time, while
 * ConvertTo32 turns a whole buffer into opaque 32-bit pixels, using lookup tables for the palette
 * and 16-bit formats. Fill and CopyFrom move raw values and never go through the codec.
 */
#include "platform/raster_surface.h"

#include <algorithm>
#include <cstring>

#include "platform/pixel_arithmetic.h"
#include "platform/vectorize.h"

namespace plat {

bool IsDirect3D(RasterPersonality p) {
  return p == RasterPersonality::Direct3D32 || p == RasterPersonality::Direct3D16Window ||
         p == RasterPersonality::Direct3D16FullScreen;
}

int PersonalityBits(RasterPersonality p) {
  switch (p) {
    case RasterPersonality::Direct3D32:
    case RasterPersonality::DirectDraw32: return 32;
    case RasterPersonality::DirectDraw8: return 8;
    // Both 16-bit Direct3D personalities and DirectDraw16 end here.
    default: return 16;
  }
}

int RasterFormatBytes(RasterFormat f) {
  switch (f) {
    case RasterFormat::A8R8G8B8:
    case RasterFormat::X8R8G8B8: return 4;
    case RasterFormat::A1R5G5B5:
    case RasterFormat::R5G6B5: return 2;
    case RasterFormat::P8: return 1;
  }
  return 4;
}

const char* RasterFormatName(RasterFormat f) {
  switch (f) {
    case RasterFormat::A8R8G8B8: return "A8R8G8B8";
    case RasterFormat::X8R8G8B8: return "X8R8G8B8";
    case RasterFormat::A1R5G5B5: return "A1R5G5B5";
    case RasterFormat::R5G6B5: return "R5G6B5";
    case RasterFormat::P8: return "P8";
  }
  return "";
}

std::uint32_t DecodePixel(RasterFormat f, std::uint32_t raw) {
  switch (f) {
    case RasterFormat::A8R8G8B8: return raw;
    case RasterFormat::X8R8G8B8: return raw | 0xFF000000u;
    case RasterFormat::A1R5G5B5:
      // The top bit becomes alpha 255 or 0, with nothing between: 0xFC00 decodes to 0xFFFF0000 and
      // 0x7C00 to 0x00FF0000.
      return Argb((raw & 0x8000) ? 255 : 0, WidenChannel((raw >> 10) & 0x1F, 0x1F),
                  WidenChannel((raw >> 5) & 0x1F, 0x1F), WidenChannel(raw & 0x1F, 0x1F));
    case RasterFormat::R5G6B5:
      return Argb(255, WidenChannel((raw >> 11) & 0x1F, 0x1F), WidenChannel((raw >> 5) & 0x3F, 0x3F),
                  WidenChannel(raw & 0x1F, 0x1F));
    // The index comes back with zero alpha and is not a colour; ConvertTo32 does the palette
    // lookup itself.
    case RasterFormat::P8: return raw & 0xFF;
  }
  return raw;
}

// Narrowing on encode rounds to nearest, so that widening and encoding again gives back every 5- and
// 6-bit value: an unmodulated copy between 16-bit buffers changes no pixel.
static constexpr std::uint32_t NarrowRound(std::uint32_t c, std::uint32_t mask) { return (c * mask + 127) / 255; }

std::uint32_t EncodePixel(RasterFormat f, std::uint32_t c) {
  switch (f) {
    case RasterFormat::A8R8G8B8: return c;
    case RasterFormat::X8R8G8B8: return c | 0xFF000000u;
    case RasterFormat::A1R5G5B5:
      return (AlphaBit(ArgbA(c)) << 15) | (NarrowRound(ArgbR(c), 0x1F) << 10) | (NarrowRound(ArgbG(c), 0x1F) << 5) |
             NarrowRound(ArgbB(c), 0x1F);
    case RasterFormat::R5G6B5:
      // A 5-bit 16 widens to 131 and returns as (131 * 31 + 127) / 255 = 16; plain truncation
      // would give 15.
      return (NarrowRound(ArgbR(c), 0x1F) << 11) | (NarrowRound(ArgbG(c), 0x3F) << 5) | NarrowRound(ArgbB(c), 0x1F);
    case RasterFormat::P8: return c & 0xFF;
  }
  return c;
}

void RasterSurface::Reset(int width, int height, RasterFormat format) {
  // Negative sizes become zero, so the byte count below cannot go negative. The colour key and the
  // lost flag keep their values across a Reset.
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  m_format = format;
  m_bytes = RasterFormatBytes(format);
  m_bits.Assign(static_cast<std::size_t>(m_width) * m_height * m_bytes);
}

void RasterSurface::Fill(int x, int y, int w, int h, std::uint32_t raw) {
  // Edges summed in 64 bits: a rectangle may reach past the end of int.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  // With x = -3 and w = 10 on a buffer 8 wide, x0 is 0 and right is 7, so pixels 0 to 6 are
  // written.
  const long long right = std::min<long long>(static_cast<long long>(x) + w, m_width);
  const long long bottom = std::min<long long>(static_cast<long long>(y) + h, m_height);
  // Catches zero or negative sizes and rectangles wholly outside. It must precede the casts: past
  // it, both edges are positive and no larger than the buffer, so they fit in int.
  if (right <= x0 || bottom <= y0) return;
  const int x1 = static_cast<int>(right), y1 = static_cast<int>(bottom);
  for (int yy = y0; yy < y1; ++yy) {
    std::uint8_t* row = Row(yy);
    switch (m_bytes) {
      case 1: std::fill(row + x0, row + x1, static_cast<std::uint8_t>(raw)); break;
      case 2: {
        auto* p = reinterpret_cast<std::uint16_t*>(row);
        std::fill(p + x0, p + x1, static_cast<std::uint16_t>(raw));
        break;
      }
      default: {
        auto* p = reinterpret_cast<std::uint32_t*>(row);
        std::fill(p + x0, p + x1, raw);
        break;
      }
    }
  }
}

bool RasterSurface::CopyFrom(const RasterSurface& src) {
  if (src.m_width != m_width || src.m_height != m_height || src.m_format != m_format) return false;
  // Equal size and format make the byte counts equal. The size check keeps memcpy away from empty
  // buffers, whose pointers may be null.
  if (m_bits.size()) std::memcpy(m_bits.data(), src.m_bits.data(), m_bits.size());
  return true;
}

static std::vector<std::uint32_t> Build16BitTable(RasterFormat f) {
  std::vector<std::uint32_t> lut(65536);
  // Alpha is forced on, so in A1R5G5B5 0x7C00 and 0xFC00 both map to 0xFFFF0000.
  for (std::uint32_t v = 0; v < 65536; ++v) lut[v] = DecodePixel(f, v) | 0xFF000000u;
  return lut;
}

PLAYER_VECTORIZE static void OpaqueRow(std::uint32_t* o, const std::uint32_t* row, int w) {
  for (int x = 0; x < w; ++x) o[x] = row[x] | 0xFF000000u;
}

// The caller provides room for width * height pixels in out, which is filled row after row without
// gaps.
void ConvertTo32(const RasterSurface& src, const PALETTEENTRY* palette, std::uint32_t* out) {
  const int w = src.Width(), h = src.Height();
  switch (src.Format()) {
    case RasterFormat::P8: {
      // A given palette must have 256 entries, since all are read whatever the pixels use. Without
      // one, indices become greys.
      std::uint32_t lut[256];
      for (int i = 0; i < 256; ++i)
        lut[i] = palette ? Argb(255, palette[i].peRed, palette[i].peGreen, palette[i].peBlue) : Argb(255, i, i, i);
      for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = src.Row(y);
        std::uint32_t* o = out + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) o[x] = lut[row[x]];
      }
      break;
    }
    case RasterFormat::A8R8G8B8:
    case RasterFormat::X8R8G8B8: {
      for (int y = 0; y < h; ++y) {
        OpaqueRow(out + static_cast<std::size_t>(y) * w, reinterpret_cast<const std::uint32_t*>(src.Row(y)), w);
      }
      break;
    }
    default: {
      // 16-bit: one table of all 65536 values per format, built once.
      static const std::vector<std::uint32_t> lut555 = Build16BitTable(RasterFormat::A1R5G5B5);
      // Both tables are built on the first 16-bit conversion, whichever format it has, and stay
      // for the life of the program at 256 KB each.
      static const std::vector<std::uint32_t> lut565 = Build16BitTable(RasterFormat::R5G6B5);
      const std::vector<std::uint32_t>& lut = src.Format() == RasterFormat::R5G6B5 ? lut565 : lut555;
      for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(src.Row(y));
        std::uint32_t* o = out + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) o[x] = lut[row[x]];
      }
      break;
    }
  }
}

}  // namespace plat
