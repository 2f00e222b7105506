// The desktop's colour depth, as the window's device context would report it.
#pragma once

namespace plat {
// 8, 16 or 32; a 24-bit desktop counts as 32 (its pixels are 32 bits wide), and without a display
// the answer is 32.
int GetDesktopBitsPerPixel();
}  // namespace plat
