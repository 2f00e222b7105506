/*
 * Gathers figures about the system, processor, memory, disk and display. The processor and memory
 * queries read a kernel text file whole and hand it to a parser that looks up "key : value" lines,
 * so the parsers work on plain strings without touching the machine. A failed lookup gives an
 * empty string, which becomes zero or leaves a default.
 */
#include "platform/machine_info.h"

#include <SDL.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace plat {

namespace {

std::string ReadText(const char* path) {
  // A file that cannot be opened yields an empty string, which callers treat as a missing value.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The value of the first "key : value" line with this key.
std::string Field(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    // Both sides are trimmed because /proc/cpuinfo pads keys with tabs; the match is exact and
    // case-sensitive.
    if (Trim(line.substr(0, colon)) == key) return Trim(line.substr(colon + 1));
  }
  return "";
}

}  // namespace

OsVersion GetOsVersion() {
  OsVersion v;
  struct utsname u;
  if (uname(&u) != 0) return v;
  v.name = std::string(u.sysname) + " " + u.release + " " + u.machine;
  char* end = nullptr;
  v.major = static_cast<int>(std::strtol(u.release, &end, 10));
  // For release "6.1.0-18-amd64" the first parse stops at the dot with major 6, and the second
  // starts after it and gives minor 1.
  if (end && *end == '.') v.minor = static_cast<int>(std::strtol(end + 1, nullptr, 10));
  return v;
}

CpuDescription ParseCpuInfo(const std::string& cpuinfo) {
  CpuDescription d;
  d.vendor = Field(cpuinfo, "vendor_id");
  d.brand = Field(cpuinfo, "model name");
  const std::string mhz = Field(cpuinfo, "cpu MHz");
  if (!mhz.empty()) d.clockHz = std::strtod(mhz.c_str(), nullptr) * 1e6;
  return d;
}

CpuDescription GetCpuDescription() {
  CpuDescription d = ParseCpuInfo(ReadText("/proc/cpuinfo"));
  // The highest clock the kernel knows, rather than timing the processor for a second.
  const std::string khz = Trim(ReadText("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
  if (!khz.empty()) {
    // The file holds kHz: 3600000 becomes 3.6e9 Hz. A zero or unparsable figure keeps the clock
    // from cpuinfo.
    const double hz = std::strtod(khz.c_str(), nullptr) * 1e3;
    if (hz > 0) d.clockHz = hz;
  }
  return d;
}

MemoryStatus ParseMemInfo(const std::string& meminfo) {
  auto kb = [&](const char* key) -> std::uint64_t {
    // Parsing stops at the unit, so "2048 kB" gives 2048 * 1024 = 2097152 bytes; a missing key
    // gives 0.
    return std::strtoull(Field(meminfo, key).c_str(), nullptr, 10) * 1024u;
  };
  MemoryStatus m;
  m.totalPhys = kb("MemTotal");
  // Kernels without MemAvailable fall back to MemFree, which leaves out reclaimable cache.
  m.availPhys = Field(meminfo, "MemAvailable").empty() ? kb("MemFree") : kb("MemAvailable");
  m.totalVirtual = m.totalPhys + kb("SwapTotal");
  m.availVirtual = m.availPhys + kb("SwapFree");
  return m;
}

MemoryStatus GetMemoryStatus() { return ParseMemInfo(ReadText("/proc/meminfo")); }

std::uint64_t GetDiskFreeBytes(const char* directory) {
  struct statvfs st;
  if (statvfs(directory ? directory : ".", &st) != 0) return 0;
  // f_bavail counts blocks of f_frsize bytes; widening first keeps the product in 64 bits.
  return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

unsigned GetDisplayRefreshRate() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return 60;
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return static_cast<unsigned>(mode.refresh_rate);
}

}  // namespace plat
