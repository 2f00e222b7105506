// The state of the emulated display device: which personality runs, its capabilities, the
// 256-entry display palette of 8-bit DirectDraw, and the device-loss state. Devices are never lost
// on Linux; tests set the loss state to walk the recovery.
#pragma once
#include <array>
#include <cstdint>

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

}  // namespace plat
