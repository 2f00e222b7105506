// main_thread_wake SLICE_MS: the player's entry on a real display, with a bare window for a start-up
// and, in place of the game, a probe on the game thread. The main thread's idle wait is given a
// slice of SLICE_MS milliseconds (the test gives it seconds, where the program's own is about a
// frame), so that nothing but the wake that a post to its queue brings ends that wait soon. Once the window is active
// (the main thread then waits as it does while a game runs), the probe reaches the main thread the ways a running game
// does, each after a pause that lets the main thread settle into its wait:
// - a request: a sound effect, which the main thread plays before the call returns (there are no
//   sounds here, so it only answers);
// - a frame: handed in for the main thread to show;
// - last, the close: WM_CLOSE posted to the window, which the main thread answers by ending this
//   thread.
// Each is timed from the probe's call to its answer (the return, the frame shown, the quit message
// here) and printed in milliseconds. Every one must come within half a slice: a main thread that
// only wakes when its slice runs out answers after most of a slice.
//
// Exit status: 0 all answered in time; 1 one was not; 2 no real display, a failed start, or a
// request that failed.
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "shell/game_main.h"
#include "shell/globals.h"
#include "shell/main_window.h"
#include "shell/window_requests.h"
#include "window_only_init.h"

namespace {

std::int64_t sliceUs = 0;
std::atomic<int> outcome{2};  // stays 2 unless the probe got as far as the close
std::atomic<bool> realDisplay{false};

// The window attached and shown, as the start-up leaves it.
bool WindowOnlyInit(const std::string&, int showCommand) {
  ShowWindowAsStartUpDoes(showCommand);
  return true;
}

bool slow = false;

void Report(const char* what, std::int64_t tookUs) {
  const bool late = tookUs >= sliceUs / 2;
  slow = slow || late;
  std::printf("%s: %.1f ms%s\n", what, static_cast<double>(tookUs) / 1000, late ? " (half a slice or more)" : "");
  std::fflush(stdout);
}

// True when a quit message came instead (the window was closed meanwhile).
bool QuitWaiting() {
  plat::MSG m;
  return plat::PeekMessageA(&m, nullptr, plat::WM_QUIT, plat::WM_QUIT, plat::PM_NOREMOVE) != 0;
}

unsigned Probe(void*) {
  plat::MSG m;
  plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE);  // the start message
  // Display-less, the main thread waits on its queue alone, which every post wakes: nothing of the
  // wake on a real display would be tried.
  realDisplay = !plat::IsDisplayless();
  while (!bActive) {
    if (QuitWaiting()) return 1;
    plat::Sleep(1);
  }
  const std::vector<std::uint32_t> frame(640 * 480, 0x00336699);
  bool failed = false;
  for (int round = 0; round < 3 && !failed; ++round) {
    plat::Sleep(100);
    std::int64_t start = plat::MonotonicMicroseconds();
    PlaySe(0);
    Report("request", plat::MonotonicMicroseconds() - start);
    failed = plat::LastSendFailed();

    plat::Sleep(100);
    const int shown = plat::ShownFrameCount();
    start = plat::MonotonicMicroseconds();
    plat::SubmitWindowFrame(hWndMain, frame.data(), 640, 480, 640);
    // Past two slices the main thread does not show frames at all: that is as late as it gets.
    while (plat::ShownFrameCount() == shown && plat::MonotonicMicroseconds() - start < 2 * sliceUs) plat::Sleep(1);
    Report("frame", plat::MonotonicMicroseconds() - start);
  }
  if (failed) std::printf("the request failed\n");

  plat::Sleep(100);
  const std::int64_t start = plat::MonotonicMicroseconds();
  plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
  while (plat::GetMessageA(&m, nullptr, 0, 0)) {
  }
  Report("close", plat::MonotonicMicroseconds() - start);
  outcome = failed ? 2 : slow ? 1 : 0;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const long sliceMs = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (sliceMs <= 0) {
    std::fprintf(stderr, "usage: main_thread_wake SLICE_MS\n");
    return 2;
  }
  sliceUs = sliceMs * 1000;
  plat::SetEventSliceMsForTests(static_cast<plat::DWORD>(sliceMs));
  const int code = RunGame("", WindowOnlyInit, Probe);
  if (!realDisplay) {
    std::printf("no real display\n");
    return 2;
  }
  return code != 0 ? 2 : outcome.load();
}
