// The state of the emulated display device: which personality runs, its capabilities, the
// 256-entry display palette of 8-bit DirectDraw, and the device-loss state. Devices are never lost
// on Linux; tests set the loss state to walk the recovery.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/raster_surface.h"

namespace plat {

struct RasterCaps {
  bool bPow2 = false;        // textures must have power-of-two sizes
  bool bSquareOnly = false;  // textures must be square
  bool bDynamicTextures = true;
  int nMaxTextureWidth = 8192;
  int nMaxTextureHeight = 8192;
  int nDdiVersion = 9;    // the driver's interface version
  int nRefreshRate = 60;  // what the display runs at
  // The memory every surface together may hold, as a video card's memory holds its textures: more
  // than the cards of the machines the games were made for had, so no real project meets it.
  std::uint64_t nSurfaceMemory = std::uint64_t{1} << 30;
};

enum class DeviceState {
  Ok,        // drawing and presenting work
  Lost,      // presenting fails; not yet resettable
  NotReset,  // lost, and a reset would now succeed
};

struct RasterDevice {
  RasterPersonality personality = RasterPersonality::Direct3D32;
  RasterCaps caps;
  std::array<PALETTEENTRY, 256> displayPalette{};
  DeviceState state = DeviceState::Ok;
  int resetCount = 0;
  bool dialogBoxMode = false;
};

// The one device of the process (tests may change its caps and state between set-ups).
RasterDevice& GetRasterDevice();

// Bytes of a buffer of that size and format (0 for an empty size).
std::uint64_t RasterBytes(int width, int height, RasterFormat format);
// Whether surfaces of that many more bytes fit in the device's surface memory beside those held now.
bool SurfaceMemoryFits(std::uint64_t bytes);
// A new buffer, or null when it does not fit in the device's surface memory.
std::unique_ptr<RasterSurface> MakeRasterSurface(int width, int height, RasterFormat format);

}  // namespace plat
