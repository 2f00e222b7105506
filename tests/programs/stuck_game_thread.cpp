// The player's entry with a game thread that never looks at its queue again once it has asked for
// the close, as a frame that never ends would. The shutdown test runs it as a process of its own:
// the process must end soon after the close, whatever the thread does.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <thread>

#include "platform/messages.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "play/scene_manager.h"
#include "shell/game_main.h"
#include "shell/globals.h"
#include "shell/main_window.h"
#include "window_only_init.h"

namespace {

// The window attached and shown, as the start-up leaves it.
bool WindowOnlyInit(const std::string&, int showCommand) {
  SceneManager.nFrameRate = 60;
  ShowWindowAsStartUpDoes(showCommand);
  return true;
}

// Writes when it asked for the close (steady clock, nanoseconds) to "close_time", then spins.
unsigned IgnoresQuit(void*) {
  plat::MSG m;
  plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_NOREMOVE);
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  if (std::FILE* f = std::fopen("close_time", "w")) {
    std::fprintf(f, "%lld\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fclose(f);
  }
  plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
  for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

int main() { return RunGame("", WindowOnlyInit, IgnoresQuit); }
