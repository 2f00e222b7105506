// The player's entry with a game thread that meets, once it runs, one of the ends that do not go
// through the close (the first argument):
//   throw   an exception that nothing catches leaves the game thread;
//   exit    a library's thread calls exit(1) while the game thread still runs;
//   glib    a fatal message of GLib (g_error), as GTK gives one;
//   pipe    a write to a pipe whose reader has gone (the result, "EPIPE" or another, goes to the
//           file "pipe_result"), then the close;
//   xerror  a request the X server refuses, on a connection of the process (needs a display); a
//           program that goes on past it closes;
//   gdktrap the same on GTK's connection inside a GTK error trap, the error coming in after the
//           trap has closed; GTK must take it, and the program goes on ("went on" in the file
//           "trapped") to its close.
// Two witnesses, one global and one made by the start-up, append their names to the file
// "destroyed" when they are destroyed: an abrupt end destroys neither, the close both.
// The tests run it as a process of its own and judge its status, its report and those files.
#define G_LOG_DOMAIN "abrupt_end"
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/gtk_modal.h"
#include "platform/messages.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "play/scene_manager.h"
#include "shell/game_main.h"
#include "shell/globals.h"
#include "shell/main_window.h"

namespace {

std::string mode;

struct Witness {
  const char* name;
  ~Witness() {
    if (std::FILE* f = std::fopen("destroyed", "a")) {
      std::fprintf(f, "%s\n", name);
      std::fclose(f);
    }
  }
};
Witness global{"global"};

// GTK's connection, a request refused inside a GTK error trap whose end does not wait for the
// server: the error comes in after the trap has closed, through the program's own handler, and GTK
// must still take it as trapped. True when the program went on past it.
bool GtkTookALateError() {
  if (!plat::GtkReady()) return false;
  GdkDisplay* display = gdk_display_get_default();
  if (!GDK_IS_X11_DISPLAY(display)) return false;
  Display* x = gdk_x11_display_get_xdisplay(display);
  gdk_x11_display_error_trap_push(display);
  XDeleteProperty(x, DefaultRootWindow(x), 0x1FFFFFFF);  // no such atom: BadAtom, with no reply
  gdk_x11_display_error_trap_pop_ignored(display);
  XSync(x, False);
  return true;
}

// The window attached and shown, as the start-up leaves it.
bool WindowOnlyInit(const std::string&, int showCommand) {
  static Witness madeAtStart{"start-up"};
  SceneManager.nFrameRate = 60;
  bWindowMode = true;
  mkdir("user_data", 0777);
  MainWnd.Attach(0, nullptr);
  hWndMain = MainWnd.m_hWnd;
  plat::ShowWindow(hWndMain, showCommand == plat::SW_SHOWDEFAULT ? plat::SW_SHOWNORMAL : showCommand);
  if (mode == "gdktrap" && GtkTookALateError())
    if (std::FILE* f = std::fopen("trapped", "w")) {
      std::fputs("went on", f);
      std::fclose(f);
    }
  return true;
}

// The game thread's ordinary turn: its queue until WM_QUIT.
unsigned RunUntilQuit() {
  plat::MSG m;
  for (;;) {
    if (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE) && m.message == plat::WM_QUIT) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

unsigned GameThread(void*) {
  plat::MSG m;
  plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_NOREMOVE);
  if (mode == "throw") throw std::runtime_error("a frame went wrong");
  if (mode == "glib") g_error("a library gave up");
  if (mode == "exit") {
    std::thread([] { std::exit(1); }).detach();
    return RunUntilQuit();
  }
  if (mode == "pipe") {
    int ends[2];
    if (pipe(ends) != 0) return 1;
    close(ends[0]);
    const bool failed = write(ends[1], "x", 1) < 0;
    const int error = errno;
    if (std::FILE* f = std::fopen("pipe_result", "w")) {
      std::fputs(failed && error == EPIPE ? "EPIPE" : failed ? std::strerror(error) : "written", f);
      std::fclose(f);
    }
    plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
    return RunUntilQuit();
  }
  if (mode == "xerror") {
    if (Display* display = XOpenDisplay(nullptr)) {
      char* name = XGetAtomName(display, 0x1FFFFFFF);  // no such atom: the server answers BadAtom
      if (name) XFree(name);
    }
    // Still here: the program went on past the error, and ends with its close.
    plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
  }
  if (mode == "gdktrap") plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
  return RunUntilQuit();
}

}  // namespace

int main(int argc, char** argv) {
  mode = argc > 1 ? argv[1] : "";
  return RunGame("", WindowOnlyInit, GameThread);
}
