#include "shell/system_report.h"

#include <algorithm>

#include "draw/draw_state.h"
#include "platform/machine_info.h"
#include "platform/raster_device.h"
#include "shell/log.h"

namespace {
constexpr double kMB = 1048576.0;
}

void GetOsName(std::string* text, int* major, int* minor) {
  const plat::OsVersion v = plat::GetOsVersion();
  if (text) *text = v.name;
  if (major) *major = v.major;
  if (minor) *minor = v.minor;
}

bool IsOsVersionAtLeast(int, int) { return true; }

int GetDiskFree(const char* directory) {
  return static_cast<int>(std::min<std::uint64_t>(plat::GetDiskFreeBytes(directory), 2147483647u));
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

int GetDdiVersion() { return plat::GetRasterDevice().caps.nDdiVersion; }

int ReportSystem() {
  std::string os;
  GetOsName(&os, nullptr, nullptr);
  if (!ReportPrintf("OS : %s", os.c_str())) return 0;
  const plat::CpuDescription cpu = plat::GetCpuDescription();
  ReportPrintf("CPU : %s %s %d", cpu.vendor.c_str(), cpu.brand.c_str(), static_cast<int>(cpu.clockHz * 0.000001));
  const plat::MemoryStatus m = plat::GetMemoryStatus();
  ReportPrintf("Mem Total : %.3fMB", static_cast<double>(m.totalPhys) / kMB);
  ReportPrintf("Mem Free : %3.fMB", static_cast<double>(m.availPhys) / kMB);
  ReportPrintf("Vir Total : %.3fMB", static_cast<double>(m.totalVirtual) / kMB);
  ReportPrintf("Vir Free : %3.fMB", static_cast<double>(m.availVirtual) / kMB);
  ReportPrintf("HD Free : %3.fMB", GetDiskFree(nullptr) / kMB);
  return 1;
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
