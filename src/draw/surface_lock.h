// Surface access for the per-pixel effects: a lock record that works on a surface of either
// renderer, and the pixel rules the effects share (which personality's pixel path runs, what counts
// as transparent, how a 16-bit Direct3D pixel is packed for its destination).
#pragma once
#include <cstdint>
#include <cstring>

#include "draw/draw_state.h"

// TRUE when the surface is BackBuffer and the display is full screen.
plat::BOOL DDIsFullScreenBackBuffer(DDSURFACEDATA* lpSD);

// The pixel loops of the effects, one per renderer and depth.
enum class PixelPath { None, D3D16, D3D32, DD8, DD16, DD32 };
// The path of the running personality (None for depths the effects do not draw in).
PixelPath CurrentPixelPath();

// One locked surface. Lock the destination first, then the source; they are released in reverse
// order when the records go out of scope.
class cSurfaceLock {
 public:
  cSurfaceLock() = default;
  ~cSurfaceLock() { Unlock(); }
  cSurfaceLock(const cSurfaceLock&) = delete;
  cSurfaceLock& operator=(const cSurfaceLock&) = delete;

  // Under Direct3D the caller's pointer is first replaced by the aliased surface and, while
  // drawing goes through the virtual back buffer, BackBuffer by VirBackBuffer, so the caller sees
  // the surface that was really locked. False (nothing locked) when the surface cannot be locked.
  // A surface locked only for reading is not copied back into its render target on release.
  bool Lock(DDSURFACEDATA*& lpSD, bool bReadOnly = false);
  void Unlock();
  bool Locked() const { return m_lpSD != nullptr; }

  std::uint32_t Get(int x, int y) const {
    const std::uint8_t* p = m_lpBits + static_cast<std::ptrdiff_t>(y) * m_nPitchBytes + x * m_nBytes;
    // clang-format off
    switch (m_nBytes) {
      case 1: return *p;
      case 2: { std::uint16_t v; std::memcpy(&v, p, 2); return v; }
      default: { std::uint32_t v; std::memcpy(&v, p, 4); return v; }
    }
    // clang-format on
  }
  void Put(int x, int y, std::uint32_t v) {
    std::uint8_t* p = m_lpBits + static_cast<std::ptrdiff_t>(y) * m_nPitchBytes + x * m_nBytes;
    // clang-format off
    switch (m_nBytes) {
      case 1: *p = static_cast<std::uint8_t>(v); break;
      case 2: { std::uint16_t w = static_cast<std::uint16_t>(v); std::memcpy(p, &w, 2); break; }
      default: std::memcpy(p, &v, 4); break;
    }
    // clang-format on
  }
  // Inside the locked buffer (the effects clip against the record's image size as well).
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }
  std::uint8_t* Row(int y) const { return m_lpBits + static_cast<std::ptrdiff_t>(y) * m_nPitchBytes; }
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }

  DDSURFACEDATA* m_lpSD = nullptr;  // the locked record; null when nothing is locked
  std::uint8_t* m_lpBits = nullptr;
  int nBpp = 32;   // display depth
  int nBytes = 4;  // bytes per pixel
  int nPitch = 0;  // row pitch in pixels

 private:
  bool m_bSystemCopy = false;  // a render target read back into its system-memory copy
  bool m_bReadOnly = false;
  int m_nBytes = 4;
  int m_nPitchBytes = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
};

// True when a source pixel is to be drawn under the given path with blit flags 1 (source colour
// key); with other flags every pixel is drawn.
inline bool PixelIsOpaque(PixelPath path, std::uint32_t pixel) {
  switch (path) {
    case PixelPath::D3D16: return (pixel & 0xA000) != 0;
    case PixelPath::D3D32: return (pixel >> 24) != 0;
    default: return pixel != dwTransmit;
  }
}

// Packs 16-bit Direct3D channels (surface-format widths) for a destination: re-packed into the
// back-buffer layout (green doubled for its sixth bit, no alpha bit) on the full-screen back buffer,
// else in the surface layout with the alpha bit set.
inline std::uint32_t PackD3D16(bool bFullScreenBack, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  if (bFullScreenBack)
    return (r << BackPixelFormat.nShiftR) | ((g * 2) << BackPixelFormat.nShiftG) | (b << BackPixelFormat.nShiftB);
  const DDPIXELLAYOUT& f = SurfacePixelFormat;
  return (r << f.nShiftR) | (g << f.nShiftG) | (b << f.nShiftB) |
         (static_cast<std::uint32_t>(f.nMaskA & 1) << f.nShiftA);
}

// Bytes per pixel that a path works on (0 for None); a locked buffer of another width is not drawn.
inline int PixelPathBytes(PixelPath path) {
  switch (path) {
    case PixelPath::DD8: return 1;
    case PixelPath::D3D16:
    case PixelPath::DD16: return 2;
    case PixelPath::D3D32:
    case PixelPath::DD32: return 4;
    default: return 0;
  }
}
