// The few things the window layer asks of the X server directly (platform use only): whether a
// window manager runs, a window's X id, a destroyed window's event, and an error handler that
// keeps calls on a window destroyed by someone else from ending the program.
#pragma once
#include <SDL.h>

namespace plat {

bool X11WindowManagerRunning();
// The X window behind an SDL window; 0 when SDL does not run on X11.
unsigned long X11WindowOf(SDL_Window* window);
// The SDL event carries the X server's report that this window was destroyed.
bool X11IsDestroyOf(const SDL_Event& event, SDL_Window* window);
// Installs the handler (again, when a toolkit replaced it): errors about windows and drawables
// that no longer exist are dropped, every other error goes to the handler that was there before.
void X11GuardErrors();

}  // namespace plat
