/*
 * Measures and paces frames from plat::timeGetTime, with its state in file-local structs that
 * ResetFrameTiming puts back to their initial values. DrawFpsStats reads the stopwatch and the
 * frame counter without advancing either, so its figures are those its callers last measured and
 * counted. Neither limiter sleeps: false means the frame is not due yet and the caller has to ask
 * again. The two keep separate schedules.
 */
#include "shell/frame_timing.h"

#include <cstdio>

#include "platform/clock.h"
#include "shell/strings.h"

namespace {

struct Stopwatch {
  std::uint32_t start = 0;
  std::uint32_t last = 1;
} stopwatch;

int frameSkipCounter = 0;

struct FpsCount {
  bool started = false;
  std::uint32_t start = 0;
  int frames = 0;
  int latched = 0;
} fpsCount;

struct Limiter {
  bool started = false;
  std::uint32_t next = 0;
} limiter;

struct Stats {
  bool started = false;
  std::uint32_t secondStart = 0;    // dwTime_OneSec
  std::uint32_t frameInSecond = 0;  // nFrameCt_OneSec
  // Set again after a frame is released with the overlay on, so the calls refused in between do
  // not sample the same frame twice.
  bool due = true;
  std::uint32_t durations[16] = {};
  std::uint32_t rates[16] = {};
  int durationIndex = 0;
  int rateIndex = 0;
  std::uint32_t durationAverage = 0;
  std::uint32_t rateAverage = 0;
} stats;

FpsStatsDrawing drawing;

std::uint32_t Average16(const std::uint32_t* ring) {
  std::uint32_t sum = 0;
  for (int i = 0; i < 16; ++i) sum += ring[i];
  return sum / 16;
}

}  // namespace

void StopwatchStart() { stopwatch.start = plat::timeGetTime(); }

std::uint32_t StopwatchElapsed(int measure) {
  // Unsigned subtraction stays right when the clock wraps: a start of 0xFFFFFFF0 and a reading of
  // 0x10 give 32.
  if (measure) stopwatch.last = plat::timeGetTime() - stopwatch.start;
  return stopwatch.last;
}

int FrameSkipCheck(int mode, int n) {
  if (mode == 0) {
    frameSkipCounter = 0;
    return 0;
  }
  if (mode == 2) return frameSkipCounter == 0 ? 1 : 0;
  // With n = 3 two calls return 0 and the third returns 1 and starts over; with n of 1 or less
  // every call returns 1.
  if (frameSkipCounter + 1 >= n) {
    frameSkipCounter = 0;
    return 1;
  }
  ++frameSkipCounter;
  return 0;
}

int FpsCounter(int count) {
  if (!count) return fpsCount.latched;
  std::uint32_t now = plat::timeGetTime();
  if (!fpsCount.started) {
    fpsCount.started = true;
    fpsCount.start = now;
  }
  if (now - fpsCount.start >= 1000) {
    fpsCount.start = now;
    fpsCount.latched = fpsCount.frames;
    fpsCount.frames = 0;
    return fpsCount.latched;
  }
  ++fpsCount.frames;
  return fpsCount.latched;
}

bool FrameLimiter(int fps) {
  std::uint32_t now = plat::timeGetTime();
  // Also keeps the division below from a zero rate.
  if (fps <= 0) return true;
  // The first call is due at once. At 60 fps the integer division then puts the next frame 16 ms
  // later.
  if (!limiter.started) {
    limiter.started = true;
    limiter.next = now;
  }
  if (now < limiter.next) return false;
  // Scheduled from the release, not from the due time: a late frame is not made up.
  limiter.next = now + 1000u / static_cast<std::uint32_t>(fps);
  return true;
}

bool DrawFpsStats(int fps, int show, DDSURFACEDATA* fontSheet) {
  if (!drawing.usesDirect3D || !drawing.usesDirect3D() || fps <= 0) return true;
  bool overlay = show && fontSheet;
  if (overlay && stats.due) {
    stats.due = false;
    stats.durations[stats.durationIndex++] = StopwatchElapsed(0);
    if (stats.durationIndex >= 16) {
      stats.durationIndex = 0;
      // Refreshed only when the ring is full, so the average stays 0 for the first 15 samples and
      // then changes every 16.
      stats.durationAverage = Average16(stats.durations);
    }
    stats.rates[stats.rateIndex++] = static_cast<std::uint32_t>(FpsCounter(0));
    if (stats.rateIndex >= 16) {
      stats.rateIndex = 0;
      stats.rateAverage = Average16(stats.rates);
    }
  }
  std::uint32_t now = plat::timeGetTime();
  if (!stats.started) {
    stats.started = true;
    stats.secondStart = now;
  }
  // Each due time is computed from the start of the second, in floating point, so fractions do not
  // add up: at 60 fps frame 3 is due 50 ms in, not 48. A late frame leaves the later due times
  // where they were.
  double dueAt = static_cast<double>(stats.secondStart) + stats.frameInSecond * (1000.0 / fps);
  if (static_cast<double>(now) < dueAt) return false;
  // Reset at or past the rate, so a frame rate lowered mid-second cannot leave the index counting on.
  if (++stats.frameInSecond >= static_cast<std::uint32_t>(fps)) {
    stats.frameInSecond = 0;
    stats.secondStart = now;
  }
  if (overlay) {
    if (drawing.debugPrint) {
      std::string text;
      StrFormat(text, "FPS-Ave %u(%u)\ndwTime_OneSec %u\nnFrameCt_OneSec %u", stats.rateAverage, stats.durationAverage,
                stats.secondStart, stats.frameInSecond);
      drawing.debugPrint(fontSheet, 0, 16, text.c_str());
    }
    stats.due = true;
  }
  return true;
}

void SetFpsStatsDrawing(const FpsStatsDrawing& d) { drawing = d; }

// The drawing hooks are left as they were set.
void ResetFrameTiming() {
  stopwatch = Stopwatch{};
  frameSkipCounter = 0;
  fpsCount = FpsCount{};
  limiter = Limiter{};
  stats = Stats{};
}
