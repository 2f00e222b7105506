// x_settle WINDOW: returns once the client that owns the X window has gone through its event loop
// three times since the call, so that every event it had been sent before (a key, a close from the
// window manager) has been handled, the work those events queued for later included.
//
// Each turn is a _NET_WM_PING round trip: the client answers a ping as it reads its events, so an
// answer shows that the client read everything sent before the ping; a handler's idle work (GTK
// closes a dialog on Escape from an idle callback) runs at the latest in the loop turn after that,
// which the next answer shows to be over. Three answers in a row leave no such work pending.
//
// Exit status: 0 settled; 1 usage or no display; 2 the window is gone; 3 no answer within two
// minutes (a guard against a client that hangs: a busy machine can hold up a healthy one for seconds).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool windowGone = false;

int NoteError(Display*, XErrorEvent* e) {
  if (e->error_code == BadWindow) windowGone = true;
  return 0;
}

long NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// One ping, numbered `stamp`, and its answer, which the client sends to the root window.
int PingRoundTrip(Display* d, Window window, long stamp) {
  const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = protocols;
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(ping);
  e.xclient.data.l[1] = stamp;
  e.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(d, window, False, NoEventMask, &e);
  XSync(d, False);
  if (windowGone) return 2;
  const long deadline = NowMs() + 120000;
  for (;;) {
    while (XPending(d)) {
      XEvent got;
      XNextEvent(d, &got);
      if (got.type == ClientMessage && got.xclient.message_type == protocols &&
          static_cast<Atom>(got.xclient.data.l[0]) == ping && got.xclient.data.l[1] == stamp &&
          static_cast<Window>(got.xclient.data.l[2]) == window)
        return 0;
    }
    const long left = deadline - NowMs();
    if (left <= 0) return 3;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left > 100 ? 100 : left));
    // A window destroyed meanwhile never answers: ask the server whether it still exists.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, window, &attributes) || windowGone) return 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: x_settle WINDOW\n");
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "x_settle: no display\n");
    return 1;
  }
  XSetErrorHandler(NoteError);
  // The answers go to the root window, to whoever listens for its children's changes.
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  int status = 0;
  for (long turn = 1; turn <= 3 && status == 0; ++turn) status = PingRoundTrip(d, window, 0x5e771e00 + turn);
  if (status == 2) std::fprintf(stderr, "x_settle: the window is gone\n");
  if (status == 3) std::fprintf(stderr, "x_settle: the window's client did not answer\n");
  XCloseDisplay(d);
  return status;
}
