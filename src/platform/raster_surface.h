// The software raster core's pixel buffers: one in-memory surface type stands for the Direct3D
// textures and back buffer and for the DirectDraw surfaces. Each buffer has one pixel format; the
// six display personalities choose which formats are in play.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/surface_memory.h"
#include "platform/win_types.h"

namespace plat {

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

struct RGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
};

// The six ways the drawing layer can run, chosen once at set-up.
enum class RasterPersonality {
  Direct3D32,            // A8R8G8B8 textures, X8R8G8B8 back buffer
  Direct3D16Window,      // A1R5G5B5 textures and back buffer
  Direct3D16FullScreen,  // A1R5G5B5 textures, R5G6B5 back buffer
  DirectDraw8,           // palette indices, 256-entry display palette
  DirectDraw16,          // RGB565
  DirectDraw32,          // X8R8G8B8
};

bool IsDirect3D(RasterPersonality p);
int PersonalityBits(RasterPersonality p);

enum class RasterFormat : std::uint8_t {
  A8R8G8B8,
  X8R8G8B8,
  A1R5G5B5,
  R5G6B5,
  P8,  // palette index
};

int RasterFormatBytes(RasterFormat f);
const char* RasterFormatName(RasterFormat f);

// Raw pixel <-> 0xAARRGGBB. Channels narrower than 8 bits widen as c * 255 / mask and narrow on
// encode to the nearest value ((c * mask + 127) / 255), so decode-then-encode is exact; the
// A1R5G5B5 alpha bit is alpha >= 128. Formats without alpha decode as opaque. P8 decodes to its
// index in the low byte (use a palette).
std::uint32_t DecodePixel(RasterFormat f, std::uint32_t raw);
std::uint32_t EncodePixel(RasterFormat f, std::uint32_t argb);

// One buffer of pixels. Rows are Pitch() pixels apart (equal to the width here). Its bytes count in
// the surfaces' memory (surface_memory.h) while it exists.
class RasterSurface {
 public:
  RasterSurface() = default;
  RasterSurface(int width, int height, RasterFormat format) { Reset(width, height, format); }
  void Reset(int width, int height, RasterFormat format);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  RasterFormat Format() const { return m_format; }
  int BytesPerPixel() const { return m_bytes; }
  int Pitch() const { return m_width; }                 // in pixels
  int PitchBytes() const { return m_width * m_bytes; }  // in bytes
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

  std::uint8_t* Bits() { return m_bits.data(); }
  const std::uint8_t* Bits() const { return m_bits.data(); }
  std::uint8_t* Row(int y) { return m_bits.data() + static_cast<std::size_t>(y) * PitchBytes(); }
  const std::uint8_t* Row(int y) const { return m_bits.data() + static_cast<std::size_t>(y) * PitchBytes(); }

  // Raw pixel value; callers keep (x, y) inside the buffer.
  std::uint32_t Get(int x, int y) const {
    const std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * m_bytes;
    // clang-format off
    switch (m_bytes) {
      case 1: return *p;
      case 2: { std::uint16_t v; std::memcpy(&v, p, 2); return v; }
      default: { std::uint32_t v; std::memcpy(&v, p, 4); return v; }
    }
    // clang-format on
  }
  void Put(int x, int y, std::uint32_t raw) {
    std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * m_bytes;
    // clang-format off
    switch (m_bytes) {
      case 1: *p = static_cast<std::uint8_t>(raw); break;
      case 2: { std::uint16_t v = static_cast<std::uint16_t>(raw); std::memcpy(p, &v, 2); break; }
      default: std::memcpy(p, &raw, 4); break;
    }
    // clang-format on
  }
  // Colour-level access through the format's codec.
  std::uint32_t GetArgb(int x, int y) const { return DecodePixel(m_format, Get(x, y)); }
  void PutArgb(int x, int y, std::uint32_t argb) { Put(x, y, EncodePixel(m_format, argb)); }

  // Fills the part of the rectangle inside the buffer with a raw value.
  void Fill(int x, int y, int w, int h, std::uint32_t raw);
  void FillAll(std::uint32_t raw) { Fill(0, 0, m_width, m_height, raw); }
  // Whole-buffer copy between buffers of equal size and format (render target <-> system copy).
  bool CopyFrom(const RasterSurface& src);

  // DirectDraw source colour key (low = high value).
  bool bSrcColorKey = false;
  std::uint32_t dwSrcColorKey = 0;
  // Set by tests to stand for a DirectDraw surface whose memory was lost; Restore() clears it.
  bool bLost = false;

 private:
  int m_width = 0;
  int m_height = 0;
  int m_bytes = 4;
  RasterFormat m_format = RasterFormat::A8R8G8B8;
  SurfaceBytes m_bits;
};

// Converts a buffer to 0xFFRRGGBB pixels (width × height), P8 through the palette.
void ConvertTo32(const RasterSurface& src, const PALETTEENTRY* palette, std::uint32_t* out);

}  // namespace plat
