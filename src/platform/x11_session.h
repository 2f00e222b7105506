// The few things the window layer asks of the X server directly (platform use only): whether a
// window manager runs, a window's X id, a destroyed window's event, and the handlers of X errors
// and of a lost connection.
#pragma once
#include <SDL.h>

struct _XDisplay;

namespace plat {

bool X11WindowManagerRunning();
// The X window behind an SDL window; 0 when SDL does not run on X11.
unsigned long X11WindowOf(SDL_Window* window);
// The SDL event carries the X server's report that this window was destroyed.
bool X11IsDestroyOf(const SDL_Event& event, SDL_Window* window);
// Installs the handlers (again, when a toolkit replaced them), when SDL runs on X11. Errors about
// windows and drawables that no longer exist are dropped; any other error, and a lost connection,
// ends the process at once after its line in the report (platform/process_end.h), never through
// exit().
void X11GuardErrors();
// The same before any connection is made, whatever driver SDL will take (Xlib's handlers are the
// process's, not a connection's): a display lost while SDL connects and sets itself up ends as
// every lost display does, not through Xlib's exit().
void X11GuardFromTheStart();
// The same once GTK has opened its connection: errors on it go to GTK's handler, which keeps GTK's
// own traps for the errors it expects. Called once, right after GTK has started (GTK's handler is
// then the one in place), whether SDL started before or not.
void X11GuardToolkitErrors(_XDisplay* display);

}  // namespace plat
