/*
 * Settles vertical sync, then the colour depth, then checks that depth against the drawing mode
 * and the desktop; a refused combination returns early with an error text and no resizable frame.
 */
#include "shell/screen_mode.h"

namespace {

int AutomaticDepth(const ScreenModeInputs& in, bool window) {
  if (window) return in.desktopBpp;
  if (in.direct3D) return in.d3dDepth == 1 ? 16 : 32;
  if (in.ddDepth == 1) return 16;
  if (in.ddDepth == 2) return in.transparentRgb ? 32 : 8;
  return 32;
}

bool Allowed(const ScreenModeInputs& in, bool window, int bpp) {
  bool depthOk = bpp == 16 || bpp == 32 || (!in.direct3D && bpp == 8 && !window && !in.transparentRgb);
  if (!depthOk) return false;
  return !window || bpp == in.desktopBpp;
}

}  // namespace

ScreenMode DecideScreenMode(const ScreenModeInputs& in) {
  ScreenMode m;
  m.windowMode = in.windowMode != 0;
  m.vsync = in.vsync;
  if (in.direct3D) {
    if (m.vsync >= 2) m.vsync = 1;
  } else if (m.windowMode) {
    m.vsync = 0;
  } else if (m.vsync >= 2) {
    // Automatic vertical sync in DirectDraw full screen only held on systems before 6.0.
    m.vsync = in.osAtLeast6 ? 0 : 1;
  }
  // An automatic depth is checked too: a window on a 24-bit desktop gets 24 here and is refused.
  m.bpp = in.bpp != 0 ? in.bpp : AutomaticDepth(in, m.windowMode);
  m.ok = Allowed(in, m.windowMode, m.bpp);
  if (!m.ok) {
    // A window with 16 or 32 bits can only have failed by differing from the desktop's depth.
    m.error = m.windowMode && (m.bpp == 16 || m.bpp == 32)
                  ? "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！"
                  : "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！";
    return m;
  }
  // Only Direct3D can stretch its picture into a resized window.
  m.thickFrame = in.direct3D && in.windowMode == 2;
  return m;
}
