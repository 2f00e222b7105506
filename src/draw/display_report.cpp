#include "draw/display_report.h"

#include <algorithm>

#include "draw/draw_state.h"
#include "platform/machine_info.h"
#include "platform/raster_device.h"
#include "shell/log.h"

namespace {
constexpr double kMB = 1048576.0;
}

void GetVideoMemoryMB(int* total, int* free) {
  int t = 0, f = 0;
  if (lpDDCon) {
    const plat::MemoryStatus m = plat::GetMemoryStatus();
    t = static_cast<int>(std::min<std::uint64_t>(m.totalPhys / 1048576u, 0x7FFFFFFF));
    f = static_cast<int>(std::min<std::uint64_t>(m.availPhys / 1048576u, 0x7FFFFFFF));
  }
  if (total) *total = t;
  if (free) *free = f;
}

int ReportDisplay(int) {
  if (!ReportPrintf(DDDisplay.bWindowed ? "Mode : Window" : "Mode : Fullscreen")) return 0;
  ReportPrintf("Bpp : %d", DDDisplay.nBpp);
  if (lpDDCon) {
    const plat::MemoryStatus m = plat::GetMemoryStatus();
    ReportPrintf("VRAM Total : %.3fMB", static_cast<double>(m.totalPhys) / kMB);
    ReportPrintf("VRAM Free : %.3fMB", static_cast<double>(m.availPhys) / kMB);
    ReportPrintf("RR : %u", plat::GetDisplayRefreshRate());
  }
  if (lpDTCon) {
    // There is no diagnostics provider here; the one display device is the software renderer,
    // described by what it offers.
    const plat::RasterCaps& caps = plat::GetRasterDevice().caps;
    const plat::MemoryStatus m = plat::GetMemoryStatus();
    ReportPrintf("TextureMem : %dMB", static_cast<int>(std::min<std::uint64_t>(m.availPhys >> 20, 0x7FFFFFFF)));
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
