/*
 * Asks the platform layer about the system, processor, memory and disk, and writes the answers as
 * report lines, sizes in units of 1048576 bytes.
 */
#include "shell/system_report.h"

#include <algorithm>

#include "platform/machine_info.h"
#include "platform/raster_device.h"
#include "shell/log.h"

namespace {
constexpr double kMB = 1048576.0;
}

// Each pointer may be null when the caller does not need that value.
void GetOsName(std::string* text, int* major, int* minor) {
  const plat::OsVersion v = plat::GetOsVersion();
  if (text) *text = v.name;
  if (major) *major = v.major;
  if (minor) *minor = v.minor;
}

bool IsOsVersionAtLeast(int, int) { return true; }

int GetDiskFree(const char* directory) {
  // Capped before the cast so that it fits an int: 3 GB free gives 2147483647, which ReportSystem
  // prints as 2048MB.
  return static_cast<int>(std::min<std::uint64_t>(plat::GetDiskFreeBytes(directory), 2147483647u));
}

int GetDdiVersion() { return plat::GetRasterDevice().caps.nDdiVersion; }

int ReportSystem() {
  std::string os;
  GetOsName(&os, nullptr, nullptr);
  // The first line doubles as the test of the report; if it fails, the rest are not tried.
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
