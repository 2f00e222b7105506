#include "platform/x11_session.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

#include "platform/process_end.h"

namespace plat {

namespace {

// GTK's handler and its connection, once GTK has opened one: GTK keeps its own traps for errors on
// it.
XErrorHandler toolkitHandler = nullptr;
Display* toolkitDisplay = nullptr;

int HandleXError(Display* display, XErrorEvent* error) {
  // A window destroyed from outside is still drawn into until the close has gone through.
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  if (display == toolkitDisplay && toolkitHandler) return toolkitHandler(display, error);
  // Any other error ends the program, as Xlib's own handler would, but without its exit(): the
  // game thread may still be drawing with what the exit handlers would free.
  char line[256];
  std::snprintf(line, sizeof line, "X サーバーのエラーで終了します！ (エラー %d, 要求 %d.%d)", error->error_code,
                error->request_code, error->minor_code);
  EndAbruptly(line);
}

// The connection to the X server broke (the server ended, the session closed, a forwarded display
// dropped). Xlib's and GTK's own handlers call exit(); this one ends the process without running
// anything on the globals that the game thread is still using.
int HandleLostDisplay(Display* display) {
  char line[256];
  std::snprintf(line, sizeof line, "ディスプレイとの接続が切れました！ (%s)", display ? XDisplayString(display) : "");
  EndAbruptly(line);
}

// Both handlers are the process's, for every connection: SDL's, GTK's and the short ones of this file.
void InstallHandlers() {
  XErrorHandler current = XSetErrorHandler(HandleXError);
  // Xlib's default handler (what was there before the first install) ends the process; only GTK's
  // is kept.
  if (current != HandleXError && toolkitDisplay) toolkitHandler = current;
  XSetIOErrorHandler(HandleLostDisplay);
}

bool OnX11() {
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  return driver && std::strcmp(driver, "x11") == 0;
}

}  // namespace

void X11GuardErrors() {
  if (OnX11()) InstallHandlers();
}

void X11GuardToolkitErrors(_XDisplay* display) {
  if (!display) return;
  toolkitDisplay = display;
  InstallHandlers();
}

unsigned long X11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

bool X11IsDestroyOf(const SDL_Event& event, SDL_Window* window) {
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  return x.type == DestroyNotify && x.xdestroywindow.window == X11WindowOf(window);
}

bool X11WindowManagerRunning() {
  if (!OnX11()) return false;
  static int known = -1;  // asked once: a window manager does not come and go during a run
  if (known >= 0) return known == 1;
  known = 0;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check != None) {
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
      known = count > 0 ? 1 : 0;
      XFree(data);
    }
  }
  XCloseDisplay(display);
  return known == 1;
}

}  // namespace plat
