// GCC 12 with the sanitizers wrongly finds a std::function inside <regex> "maybe uninitialized";
// the pragma must come before any header that brings <functional> in.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "draw/display_report.h"
#include "draw/draw_state.h"
#include "platform/file_system.h"
#include "platform/machine_info.h"
#include "platform/raster_device.h"
#include "platform/surface_memory.h"
#include "shell/app_init.h"
#include "shell/log.h"
#include "shell/screen_mode.h"
#include "shell/system_ini.h"
#include "shell/system_report.h"
#include "support/temp_dir.h"

namespace {

TEST(SystemReport, MachineLinesWithTheirLabels) {
  TempDir dir;
  StartFreshReport();
  ASSERT_EQ(ReportSystem(), 1);
  const std::string report = ReadReport();
  const std::regex lines(
      "OS : Linux [^\r\n]+\r\n"
      "CPU : [^\r\n]* -?[0-9]+\r\n"
      "Mem Total : [0-9]+\\.[0-9]{3}MB\r\n"
      "Mem Free : +[0-9]+MB\r\n"
      "Vir Total : [0-9]+\\.[0-9]{3}MB\r\n"
      "Vir Free : +[0-9]+MB\r\n"
      "HD Free : +[0-9]+MB\r\n");
  EXPECT_TRUE(std::regex_match(report, lines)) << report;
}

TEST(SystemReport, KernelFiguresAreParsed) {
  const auto m = plat::ParseMemInfo(
      "MemTotal:       16384000 kB\nMemFree:  100 kB\nMemAvailable:    8192000 kB\nSwapTotal: 1024 kB\nSwapFree: 512 "
      "kB\n");
  EXPECT_EQ(m.totalPhys, 16384000ull * 1024);
  EXPECT_EQ(m.availPhys, 8192000ull * 1024);
  EXPECT_EQ(m.totalVirtual, (16384000ull + 1024) * 1024);
  EXPECT_EQ(m.availVirtual, (8192000ull + 512) * 1024);
  // A processor that reports no model name: vendor, empty brand and the clock.
  const auto cpu = plat::ParseCpuInfo("processor\t: 0\nvendor_id\t: GenuineIntel\ncpu MHz\t\t: 2893.204\n");
  EXPECT_EQ(cpu.vendor, "GenuineIntel");
  EXPECT_EQ(cpu.brand, "");
  EXPECT_EQ(static_cast<int>(cpu.clockHz * 0.000001), 2893);
  EXPECT_EQ(GetDdiVersion(), 9);
}

// The free bytes of a folder's file system as the standard library sees them, at most the largest
// int; 0 for a folder that does not exist.
TEST(SystemReport, DiskFreeOfAFolder) {
  TempDir dir;
  constexpr std::uintmax_t kMost = 2147483647u;
  const std::uintmax_t available = std::filesystem::space(dir.Path()).available;
  const int got = GetDiskFree(dir.Path().c_str());
  if (available > kMost + (1u << 30)) {
    // Far more than fits: the clamp, whatever the others on the disk write meanwhile.
    EXPECT_EQ(got, 2147483647);
  } else {
    // Others may write meanwhile: within 64 MB.
    EXPECT_NEAR(static_cast<double>(got), static_cast<double>(std::min(available, kMost)), 64.0 * 1048576);
  }
  EXPECT_EQ(GetDiskFree((dir.Path() + "/no such folder").c_str()), 0);
}

// In a child process with a mount namespace of its own (one that root, or any user where the
// system allows user namespaces, may make), a 4 MB file system mounted on `folder`: what the
// standard library and GetDiskFree say is free there, written to `out`. Exits 3 when the file
// system cannot be made.
[[noreturn]] void MeasureSmallFileSystem(const std::string& folder, int out) {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(3);
    auto write = [](const char* path, const std::string& text) {
      const int fd = open(path, O_WRONLY);
      const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
      if (fd >= 0) close(fd);
      return ok;
    };
    write("/proc/self/setgroups", "deny");
    if (!write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      _exit(3);
  }
  // Nothing mounted here may reach the rest of the system.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(3);
  if (mount("none", folder.c_str(), "tmpfs", 0, "size=4m") != 0) _exit(3);
  std::error_code error;
  const long long figures[2] = {static_cast<long long>(std::filesystem::space(folder, error).available),
                                GetDiskFree(folder.c_str())};
  if (error) _exit(4);
  _exit(::write(out, figures, sizeof figures) == sizeof figures ? 0 : 4);
}

// Below the largest int the count is the file system's own. /proc is the kernel's and has nothing
// free to write; a small file system has what the standard library says. The report's line is for
// the working folder.
TEST(SystemReport, DiskFreeBelowTheLargestInt) {
  ASSERT_EQ(std::filesystem::space("/proc").available, 0u);
  EXPECT_EQ(GetDiskFree("/proc"), 0);

  TempDir dir;
  ReportOpen((dir.Path() + "/Report_Game.txt").c_str());
  ASSERT_EQ(chdir("/proc"), 0);
  plat::ForgetDirectoryListings();
  const int written = ReportSystem();
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  plat::ForgetDirectoryListings();
  ASSERT_EQ(written, 1);
  const std::string report = ReadReport();
  StartFreshReport();  // the report where the other tests keep it
  EXPECT_NE(report.find("\r\nHD Free :   0MB\r\n"), std::string::npos) << report;

  const std::string folder = dir.Path() + "/small";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) MeasureSmallFileSystem(folder, pipeEnds[1]);
  close(pipeEnds[1]);
  long long figures[2] = {-1, -1};
  const ssize_t got = read(pipeEnds[0], figures, sizeof figures);
  close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // Where no mount namespace can be made the small file system is not measured: the case is
  // counted as skipped, with the reason, rather than passed on /proc alone.
  if (WEXITSTATUS(status) == 3)
    GTEST_SKIP() << "no mount namespace can be made here, so no small file system was measured (/proc alone was)";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof figures));
  EXPECT_GT(figures[0], 0);
  EXPECT_LE(figures[0], 4 * 1048576);
  EXPECT_EQ(figures[1], figures[0]);
}

// Every system the player runs on counts as version 6.0 or later: the start-up's inputs so turn
// the automatic vertical sync of DirectDraw full screen off (it only held before 6.0), while
// Direct3D keeps it on.
TEST(SystemReport, StartUpCountsTheSystemAsVersion6) {
  const SYSTEMINIDATA saved = SystemIni;
  SystemIni.WindowMode = 0;
  SystemIni.VSync = 2;
  SystemIni.Bpp = 32;
  EXPECT_EQ(DecideScreenMode(ScreenModeInputsNow(0)).vsync, 0);
  EXPECT_EQ(DecideScreenMode(ScreenModeInputsNow(1)).vsync, 1);
  SystemIni = saved;
}

TEST(SystemReport, DisplayLinesByRenderer) {
  TempDir dir;
  StartFreshReport();
  DDDisplay.bWindowed = 1;
  DDDisplay.nBpp = 16;
  ASSERT_EQ(lpDDCon, nullptr);
  ReportDisplay(1);
  EXPECT_EQ(ReadReport(), "Mode : Window\r\nBpp : 16\r\n");
  int total = -1, free = -1;
  GetVideoMemoryMB(&total, &free);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(free, 0);

  // The video memory is the device's surface memory: here 96 MB, of which a surface of 4 MB holds
  // some, beside whatever surfaces the process held before.
  const std::uint64_t before = plat::SurfaceBytesInUse();
  plat::GetRasterDevice().caps.nSurfaceMemory = before + (std::uint64_t{96} << 20);
  const plat::RasterSurface held(1024, 1024, plat::RasterFormat::A8R8G8B8);
  DDCONTROLLER dd;
  lpDDCon = &dd;
  DDDisplay.bWindowed = 0;
  DDDisplay.nBpp = 8;
  StartFreshReport();
  ReportDisplay(1);
  GetVideoMemoryMB(&total, &free);
  lpDDCon = nullptr;
  EXPECT_EQ(total, static_cast<int>((before >> 20) + 96)) << "the whole surface memory";
  EXPECT_EQ(free, 92) << "what the 4 MB surface leaves of it";
  char memoryLines[128];
  std::snprintf(memoryLines, sizeof memoryLines, "VRAM Total : %.3fMB\r\nVRAM Free : 92.000MB\r\n",
                static_cast<double>(before) / 1048576.0 + 96);
  EXPECT_EQ(ReadReport(), std::string("Mode : Fullscreen\r\nBpp : 8\r\n") + memoryLines + "RR : 60\r\n");

  // Under Direct3D: the one device's block, without the DirectDraw lines.
  DTCONTROLLER d3d;
  lpDTCon = &d3d;
  plat::GetRasterDevice().caps.bPow2 = true;
  DDDisplay.bWindowed = 1;
  DDDisplay.nBpp = 32;
  StartFreshReport();
  ReportDisplay(1);
  lpDTCon = nullptr;
  plat::GetRasterDevice().caps = plat::RasterCaps{};
  const std::regex d3dLines(
      "Mode : Window\r\nBpp : 32\r\nTextureMem : 92MB\r\n---デバイス0\r\n"
      "Destination : Software raster\r\nDDI : 9\r\nTextureMaxSize : \\(8192,8192\\)\r\n"
      "D3DPTEXTURECAPS_POW2\r\nD3DCAPS2_DYNAMICTEXTURES\r\n");
  const std::string d3dReport = ReadReport();
  EXPECT_TRUE(std::regex_match(d3dReport, d3dLines)) << d3dReport;
}

}  // namespace
