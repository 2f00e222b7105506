// What the report says about the machine, read from the kernel (uname, /proc, /sys, statvfs) and
// from SDL for the display. Every query answers something harmless when its source is missing.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

struct OsVersion {
  std::string name;  // "Linux 6.1.0-18-amd64 x86_64"
  int major = 0;
  int minor = 0;
};
OsVersion GetOsVersion();

struct CpuDescription {
  std::string vendor;  // "GenuineIntel"; empty when not reported
  std::string brand;   // the model name; empty when not reported
  double clockHz = 0;  // the kernel's figure (highest frequency, else the current one)
};
CpuDescription GetCpuDescription();

// Bytes, as the Windows memory status gives them. "Virtual" is what the system can commit:
// memory plus swap.
struct MemoryStatus {
  std::uint64_t totalPhys = 0, availPhys = 0, totalVirtual = 0, availVirtual = 0;
};
MemoryStatus GetMemoryStatus();

// Bytes free to this user on the file system of `directory` (null: the working folder); 0 on error.
std::uint64_t GetDiskFreeBytes(const char* directory);

// The refresh rate of the display that shows the window (60 when unknown or display-less).
unsigned GetDisplayRefreshRate();

// Parses "/proc/meminfo" text and "/proc/cpuinfo" text (kept apart for tests).
MemoryStatus ParseMemInfo(const std::string& meminfo);
CpuDescription ParseCpuInfo(const std::string& cpuinfo);

}  // namespace plat
