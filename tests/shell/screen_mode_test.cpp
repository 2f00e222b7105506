// The start-up's choice of window, vertical sync and depth, and which combinations are refused.
#include <gtest/gtest.h>

#include <string>

#include "shell/screen_mode.h"

namespace {

// Expected where a window's depth differs from the desktop's, as with 16 bits on a 32-bit desktop.
// The comparison is exact, line break included.
const std::string kWindowMsg =
    "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！";
// Expected for depths refused in themselves: 24, and 8 with Direct3D, in a window or with an RGB
// key. The 8-bit window row sets an 8-bit desktop too, so a mismatch cannot be the cause.
const std::string kOtherMsg = "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！";

// The arguments are plain ints in a fixed order, so two swapped ones still compile. Depth 0 means
// automatic: a window takes the desktop's depth, full screen the preference of its own drawing
// system.
ScreenModeInputs In(int d3d, int w, int v, int b, int t = 0, int d3dPref = 0, int ddPref = 0, int desktop = 32,
                    int os6 = 1) {
  ScreenModeInputs in;
  in.direct3D = d3d;
  in.windowMode = w;
  // 0 is off and 1 on; the rows use 2, 3 and 5 for automatic, which gives 1 under Direct3D, and
  // under full-screen DirectDraw 0 on a new system, 1 on an old one.
  in.vsync = v;
  in.bpp = b;
  in.transparentRgb = t;
  in.d3dDepth = d3dPref;
  in.ddDepth = ddPref;
  in.desktopBpp = desktop;
  in.osAtLeast6 = os6;
  return in;
}

TEST(ScreenModeDecision, Table) {
  struct Case {
    const char* what;
    ScreenModeInputs in;
    bool ok;
    bool window;
    int vsync;
    // A refused row still expects the depth that was asked for, such as 24.
    int bpp;
    // True only for an accepted Direct3D mode with window mode 2.
    bool thick;
    std::string error;
  } cases[] = {
      {"D3D window, automatic depth from the desktop", In(1, 1, 2, 0), true, true, 1, 32, false, ""},
      {"D3D window on a 16-bit desktop", In(1, 1, 0, 0, 0, 0, 0, 16), true, true, 0, 16, false, ""},
      {"D3D full screen, preference 1 is 16 bits", In(1, 0, 1, 0, 0, 1), true, false, 1, 16, false, ""},
      {"D3D full screen, other preference is 32 bits", In(1, 0, 5, 0, 0, 2), true, false, 1, 32, false, ""},
      {"DD full screen, preference 1 is 16 bits", In(0, 0, 0, 0, 0, 0, 1), true, false, 0, 16, false, ""},
      {"DD full screen, preference 2 is 8 bits", In(0, 0, 0, 0, 0, 0, 2), true, false, 0, 8, false, ""},
      {"DD full screen, preference 2 with RGB key is 32", In(0, 0, 0, 0, 1, 0, 2), true, false, 0, 32, false, ""},
      {"DD full screen, other preference is 32", In(0, 0, 0, 0, 0, 0, 7), true, false, 0, 32, false, ""},
      {"DD window never waits for the vertical blank", In(0, 1, 1, 32), true, true, 0, 32, false, ""},
      {"DD full screen automatic sync, new system", In(0, 0, 2, 32), true, false, 0, 32, false, ""},
      {"DD full screen automatic sync, old system", In(0, 0, 3, 32, 0, 0, 0, 32, 0), true, false, 1, 32, false, ""},
      {"D3D resizable window gets the thick frame", In(1, 2, 0, 32), true, true, 0, 32, true, ""},
      {"DD resizable window is a plain window", In(0, 2, 0, 32), true, true, 0, 32, false, ""},
      {"Bpp 8 with Direct3D refused", In(1, 0, 0, 8), false, false, 0, 8, false, kOtherMsg},
      {"Bpp 8 with DirectDraw in a window refused", In(0, 1, 0, 8, 0, 0, 0, 8), false, true, 0, 8, false, kOtherMsg},
      {"Bpp 8 with DirectDraw and an RGB key refused", In(0, 0, 0, 8, 1), false, false, 0, 8, false, kOtherMsg},
      {"Bpp 16 in a window on a 32-bit desktop", In(1, 1, 0, 16), false, true, 0, 16, false, kWindowMsg},
      {"Bpp 24 is no depth", In(1, 0, 0, 24), false, false, 0, 24, false, kOtherMsg},
      {"refused resizable window gets no frame", In(1, 2, 0, 16), false, true, 0, 16, false, kWindowMsg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenMode m = DecideScreenMode(c.in);
    EXPECT_EQ(m.ok, c.ok);
    EXPECT_EQ(m.windowMode, c.window);
    EXPECT_EQ(m.vsync, c.vsync);
    EXPECT_EQ(m.bpp, c.bpp);
    EXPECT_EQ(m.thickFrame, c.thick);
    // A null error becomes empty text, since a std::string cannot be built from null.
    EXPECT_EQ(std::string(m.error ? m.error : ""), c.error);
  }
}

}  // namespace
