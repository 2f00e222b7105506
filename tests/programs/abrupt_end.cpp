// The player's entry with a game thread that meets, once it runs, one of the ends that do not go
// through the close (the first argument):
//   throw    an exception that nothing catches leaves the game thread;
//   exit     a library's thread calls exit(1) while the game thread still runs;
//   libexit  a shared library calls exit() itself, on a thread of its own: GLib's option parser,
//            asked for its help (what it prints goes nowhere);
//   glib     a fatal message of GLib (g_error), as GTK gives one;
//   listing  an exception that nothing catches, thrown while the file system's folder listing is
//            being taken (the program's own opendir below throws for the folder "listing");
//   savecut  the game thread saves a replay over an older one, and the process is ended (exit(1),
//            from the program's own rename below) after the new bytes were written and before
//            they took the old file's place;
//   pipe     a write to a pipe whose reader has gone (the result, "EPIPE" or another, goes to the
//            file "pipe_result"), then the close;
//   hupinit, terminit
//            SIGHUP or SIGTERM comes at the end of the start-up, before the game thread starts;
//   initexit a shared library calls exit() itself during the start-up (GLib's option parser, as
//            in libexit);
//   initerror
//            the C library's error() ends the process during the start-up, through the C library's
//            own exit();
//   refuse   the start-up fails: the program's own refused start;
//   xerror   a request the X server refuses, on a connection of the process (needs a display); a
//            program that goes on past it closes;
//   gdktrap  the same on GTK's connection inside a GTK error trap, the error coming in after the
//            trap has closed; GTK must take it, and the program goes on ("went on" in the file
//            "trapped") to its close;
//   gdkerror a request the X server refuses on GTK's connection, outside any trap;
//   gdkintrap
//            the same, its error coming in while a GTK trap for later requests is open, where GTK's
//            own handler is in place.
// Each gdk mode writes the locale of messages that the process runs under (GTK sets it from the
// environment as it starts) to the file "locale".
// "gtkfirst-" before an X mode starts GTK before the program's entry, and so before SDL: GTK's
// connection is then the first one opened.
// Three witnesses, one global, one made by the start-up and one made on the game thread, append
// their names to the file "destroyed" when they are destroyed: an abrupt end destroys none, the
// close all. The game thread writes "ran" to the file "game_thread" as it starts.
// The tests run it as a process of its own and judge its status, its report and those files.
#define G_LOG_DOMAIN "abrupt_end"
#include <X11/Xlib.h>
#include <dirent.h>
#include <dlfcn.h>
#include <error.h>
#include <gdk/gdkx.h>
#include <glib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/file_system.h"
#include "platform/gtk_modal.h"
#include "platform/messages.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "play/scene_manager.h"
#include "shell/game_main.h"
#include "shell/globals.h"
#include "shell/main_window.h"
#include "window_only_init.h"

namespace {

// A plain pointer: the program's own opendir and rename may be called before anything is built.
const char* mode = "";
bool Is(const char* name) { return std::strcmp(mode, name) == 0; }
bool EndsWith(const char* text, const char* end) {
  const std::size_t n = std::strlen(text), m = std::strlen(end);
  return n >= m && std::strcmp(text + n - m, end) == 0;
}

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

void WriteFile(const char* name, const std::string& text) {
  if (std::FILE* f = std::fopen(name, "w")) {
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
}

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

// GTK's connection, a request refused outside any trap; with a trap open when its error comes in.
void GtkMeetsAnUntrappedError(bool trapOpen) {
  if (!plat::GtkReady()) return;
  GdkDisplay* display = gdk_display_get_default();
  if (!GDK_IS_X11_DISPLAY(display)) return;
  Display* x = gdk_x11_display_get_xdisplay(display);
  XDeleteProperty(x, DefaultRootWindow(x), 0x1FFFFFFF);  // BadAtom (5) to DeleteProperty (19)
  if (trapOpen) gdk_x11_display_error_trap_push(display);
  XSync(x, False);
  if (trapOpen) gdk_x11_display_error_trap_pop_ignored(display);
}

// GLib's option parser asked for its help: it prints it (to nowhere here) and calls exit(0).
void LibraryExits() {
  if (!std::freopen("/dev/null", "w", stdout)) return;
  GOptionContext* options = g_option_context_new(nullptr);
  char name[] = "abrupt_end", help[] = "--help";
  char* args[] = {name, help, nullptr};
  char** argv = args;
  int argc = 2;
  g_option_context_parse(options, &argc, &argv, nullptr);
}

// The window attached and shown, as the start-up leaves it.
bool WindowOnlyInit(const std::string&, int showCommand) {
  static Witness madeAtStart{"start-up"};
  if (Is("initexit")) LibraryExits();
  if (Is("initerror")) error(5, 0, "gave up");
  if (Is("refuse")) return false;
  SceneManager.nFrameRate = 60;
  ShowWindowAsStartUpDoes(showCommand);
  if (std::strncmp(mode, "gdk", 3) == 0 && plat::GtkReady()) {
    const char* messages = setlocale(LC_MESSAGES, nullptr);
    WriteFile("locale", messages ? messages : "");
  }
  if (Is("gdktrap") && GtkTookALateError()) WriteFile("trapped", "went on");
  if (Is("gdkerror")) GtkMeetsAnUntrappedError(false);
  if (Is("gdkintrap")) GtkMeetsAnUntrappedError(true);
  if (Is("hupinit")) raise(SIGHUP);
  if (Is("terminit")) raise(SIGTERM);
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
  WriteFile("game_thread", "ran");
  // Built after the start-up, as the game's own function-local statics are.
  static Witness madeOnGameThread{"game thread"};
  if (Is("throw")) throw std::runtime_error("a frame went wrong");
  if (Is("glib")) g_error("a library gave up");
  if (Is("exit")) {
    std::thread([] { std::exit(1); }).detach();
    return RunUntilQuit();
  }
  if (Is("libexit")) {
    std::thread(LibraryExits).detach();
    return RunUntilQuit();
  }
  if (Is("listing")) {
    mkdir("listing", 0777);
    plat::FileExists("listing\\anything");
  }
  if (Is("savecut")) {
    plat::WriteWholeFileAtomic("user_data\\rpl4\\x.rpl4_819", "the replay after");
    // Still here: the save went through.
    plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
  }
  if (Is("pipe")) {
    int ends[2];
    if (pipe(ends) != 0) return 1;
    close(ends[0]);
    const bool failed = write(ends[1], "x", 1) < 0;
    const int error = errno;
    WriteFile("pipe_result", failed && error == EPIPE ? "EPIPE" : failed ? std::strerror(error) : "written");
    plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
    return RunUntilQuit();
  }
  if (Is("xerror")) {
    if (Display* display = XOpenDisplay(nullptr)) {
      char* name = XGetAtomName(display, 0x1FFFFFFF);  // no such atom: the server answers BadAtom
      if (name) XFree(name);
    }
    // Still here: the program went on past the error, and ends with its close.
    plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
  }
  if (Is("gdktrap") || Is("gdkerror") || Is("gdkintrap")) plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
  return RunUntilQuit();
}

template <typename Fn>
Fn Next(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The C library's, except where a mode needs an end at that very place.
extern "C" DIR* opendir(const char* path) {
  if (Is("listing") && EndsWith(path, "/listing")) throw std::runtime_error("a folder listing failed");
  static const auto next = Next<DIR* (*)(const char*)>("opendir");
  return next(path);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
  if (Is("savecut") && std::strcmp(to, "x.rpl4_819") == 0) std::exit(1);
  static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
  return next(fromFolder, from, toFolder, to);
}

int main(int argc, char** argv) {
  mode = argc > 1 ? argv[1] : "";
  if (std::strncmp(mode, "gtkfirst-", 9) == 0) {
    mode += 9;
    plat::GtkReady();
  }
  return RunGame("", WindowOnlyInit, GameThread);
}
