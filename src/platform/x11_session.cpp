#include "platform/x11_session.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/process_end.h"

namespace plat {

namespace {

// GTK's handler and its connection, once GTK has opened one: GTK keeps its own traps for errors on
// it. The handler is the one GTK put in as it started, taken once: a handler found in place later
// may be anyone's (SDL's, which calls the one it found, this file's, so that keeping it as GTK's
// would make an error on GTK's connection go round between the two for ever).
XErrorHandler toolkitHandler = nullptr;
Display* toolkitDisplay = nullptr;

int HandleXError(Display* display, XErrorEvent* error) {
  // A window destroyed from outside is still drawn into until the close has gone through. On
  // GTK's connection too: a box destroyed from outside is drawn into until GTK has seen it go. The
  // end of a GTK trap that asks for its error waits for the server with GTK's own handler in
  // place, so what is dropped here is never an error such a trap is waiting for; the late errors
  // of a trap whose end did not ask are ignored by GTK anyway.
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  if (display == toolkitDisplay && toolkitHandler) {
    const ToolkitXErrorCall call(error->error_code, error->request_code, error->minor_code);
    return toolkitHandler(display, error);
  }
  // Any other error ends the program, as Xlib's own handler would, but without its exit(): the
  // game thread may still be drawing with what the exit handlers would free.
  EndOnXError(error->error_code, error->request_code, error->minor_code);
}

// The connection to the X server broke (the server ended, the session closed, a forwarded display
// dropped). Xlib's and GTK's own handlers call exit(); this one ends the process without running
// anything on the globals that the game thread is still using.
int HandleLostDisplay(Display* display) {
  char line[256];
  std::snprintf(line, sizeof line, "ディスプレイとの接続が切れました！ (%s)", display ? XDisplayString(display) : "");
  EndAbruptly(line);
}

// Both handlers are the process's, for every connection: SDL's, GTK's and the short ones of this
// file. The one found in place is dropped: Xlib's default ends the process through exit(); SDL's
// only puts back a changed display mode (the program changes none) and then calls the one it found.
// (The handler of a lost connection stays this file's whatever is asked later: see
// XSetIOErrorHandler below.)
void InstallHandlers() {
  XSetErrorHandler(HandleXError);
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

void X11GuardFromTheStart() { InstallHandlers(); }

void X11GuardToolkitErrors(_XDisplay* display) {
  if (!display || toolkitDisplay) return;
  toolkitDisplay = display;
  const XErrorHandler found = XSetErrorHandler(HandleXError);
  if (found != HandleXError) toolkitHandler = found;
  XSetIOErrorHandler(HandleLostDisplay);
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

// The program's XSetIOErrorHandler, which every library binds to (the build exports it): the
// handler of a lost connection stays the program's. GTK puts in its own as it opens its display
// and still has requests to make before the program can put its own back; a display lost then
// would end the process through GTK's handler (at once, without the program's line, or in a
// crash). The handler asked for is only kept, to be given back as the one before the next.
extern "C" XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler) {
  using SetFn = XIOErrorHandler (*)(XIOErrorHandler);
  static const auto xlibSet = reinterpret_cast<SetFn>(dlsym(RTLD_NEXT, "XSetIOErrorHandler"));
  static std::atomic<XIOErrorHandler> asked{nullptr};
  const XIOErrorHandler before = asked.exchange(handler);
  if (xlibSet) xlibSet(plat::HandleLostDisplay);
  return before;
}
