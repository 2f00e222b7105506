/*
 * Asks SDL for display 0's desktop mode and rounds its bits per pixel up, so 15 becomes 16.
 */
#include "platform/desktop_depth.h"

#include <SDL.h>

namespace plat {

int GetDesktopBitsPerPixel() {
  SDL_DisplayMode mode;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 32;
  int bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
  if (bits > 16) return 32;
  if (bits > 8) return 16;
  return bits > 0 ? 8 : 32;
}

}  // namespace plat
