#include "draw/display_report.h"

#include <algorithm>

#include "draw/draw_state.h"
#include "platform/machine_info.h"
#include "platform/surface_memory.h"
#include "platform/raster_device.h"
#include "shell/log.h"

namespace {
constexpr double kMB = 1048576.0;

// The device's surface memory, as a video card's: all of it, and what the surfaces held now leave.
std::uint64_t SurfaceMemoryTotal() { return plat::GetRasterDevice().caps.nSurfaceMemory; }
std::uint64_t SurfaceMemoryFree() {
  const std::uint64_t total = SurfaceMemoryTotal(), used = plat::SurfaceBytesInUse();
  return used < total ? total - used : 0;
}
int WholeMB(std::uint64_t bytes) { return static_cast<int>(std::min<std::uint64_t>(bytes >> 20, 0x7FFFFFFF)); }
}  // namespace

void GetVideoMemoryMB(int* total, int* free) {
  int t = 0, f = 0;
  if (lpDDCon) {
    t = WholeMB(SurfaceMemoryTotal());
    f = WholeMB(SurfaceMemoryFree());
  }
  if (total) *total = t;
  if (free) *free = f;
}

int ReportDisplay(int) {
  if (!ReportPrintf(DDDisplay.bWindowed ? "Mode : Window" : "Mode : Fullscreen")) return 0;
  ReportPrintf("Bpp : %d", DDDisplay.nBpp);
  if (lpDDCon) {
    ReportPrintf("VRAM Total : %.3fMB", static_cast<double>(SurfaceMemoryTotal()) / kMB);
    ReportPrintf("VRAM Free : %.3fMB", static_cast<double>(SurfaceMemoryFree()) / kMB);
    ReportPrintf("RR : %u", plat::GetDisplayRefreshRate());
  }
  if (lpDTCon) {
    // There is no diagnostics provider here; the one display device is the software renderer,
    // described by what it offers.
    const plat::RasterCaps& caps = plat::GetRasterDevice().caps;
    ReportPrintf("TextureMem : %dMB", WholeMB(SurfaceMemoryFree()));
    ReportPrintf("---デバイス%d", 0);
    ReportPrintf("Destination : %s", "Software raster");
    ReportPrintf("DDI : %d", caps.nDdiVersion);
    ReportPrintf("TextureMaxSize : (%d,%d)", caps.nMaxTextureWidth, caps.nMaxTextureHeight);
    if (caps.bPow2) ReportPrintf("D3DPTEXTURECAPS_POW2");
    if (caps.bSquareOnly) ReportPrintf("D3DPTEXTURECAPS_SQUAREONLY");
    if (caps.bDynamicTextures) ReportPrintf("D3DCAPS2_DYNAMICTEXTURES");
  }
  return 1;
}
