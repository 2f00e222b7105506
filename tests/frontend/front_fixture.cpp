/*
 * Gives each front-end test a fresh game environment and takes it down again. SetUp clears the
 * static request log, writes the bitmaps, then creates the window, drawing device, palette, fonts
 * and scene manager. Frame passes the held keys to SceneManager.Tick, and both RunUntil helpers
 * loop over it. Messages sent to the main window end in StandInProc, which logs them and sets the
 * result globals; PalAt turns a drawn pixel back into a palette index.
 */
#include "front_fixture.h"

#include <cstring>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_surfaces.h"
#include "draw/fade_effects.h"
#include "draw/font.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "platform/frame_presenter.h"
#include "platform/messages.h"
#include "platform/raster_surface.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "play/dialog_services.h"
#include "play/scene_manager.h"
#include "records/system_data.h"
#include "shell/frame_timing.h"
#include "shell/globals.h"
#include "shell/input.h"
#include "shell/key_config.h"
#include "shell/menu_cursor.h"
#include "shell/window_requests.h"
#include "support/byte_builder.h"
#include "support/work_surfaces.h"

// These are static because StandInProc is a plain function with no test object to reach. They
// outlive a test, so SetUp has to reset them.
std::vector<Request> FrontTest::requests;
int FrontTest::openAnswer = 0;
void (*FrontTest::onOpen)(plat::UINT) = nullptr;
std::string FrontTest::nameAnswer;

namespace {

const char* const kWindowClass = "FrontTestMainWindow";

plat::LRESULT StandInProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  switch (msg) {
    case WM_GAME_PLAYSE:
    case WM_GAME_BGM: FrontTest::requests.push_back({msg, wParam}); return 0;
    case WM_GAME_OPENSTAGE:
    case WM_GAME_OPENREPLAY:
      FrontTest::requests.push_back({msg, wParam});
      // The hook runs before openAnswer is read, so it can still change the answer. The done flag
      // is set after the result is in place.
      if (FrontTest::onOpen) FrontTest::onOpen(msg);
      bRequestResult = FrontTest::openAnswer;
      bRequestDone = 1;
      return 0;
    case WM_GAME_NAMEDLG:
      FrontTest::requests.push_back({msg, wParam});
      if (lpOptionNameTarget && !FrontTest::nameAnswer.empty()) *lpOptionNameTarget = FrontTest::nameAnswer;
      bNameDialogDone = 1;
      return 0;
    default: return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

// For indexes 1 to 255 red equals the index, so no two entries share a colour and PalAt can search
// backwards. Index 100 gives (100, 44, 155), as 300 & 0xFF is 44.
PALETTEENTRY TestPaletteColour(int i) {
  if (i == 0) return PALETTEENTRY{255, 0, 255, 0};  // the transparent colour
  return PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>((i * 3) & 0xFF), static_cast<BYTE>(255 - i), 0};
}

std::string TestBmp(int w, int h, const std::function<int(int, int)>& fn) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 gives a stride of 8.
  const int stride = (w + 3) & ~3;
  const std::uint32_t offset = 14 + 40 + 1024;
  ByteBuilder b;
  b.U8('B').U8('M').U32(offset + static_cast<std::uint32_t>(stride * h)).U32(0).U32(offset);
  b.U32(40).I32(w).I32(h).I16(1).I16(8).U32(0).U32(static_cast<std::uint32_t>(stride * h)).I32(2835).I32(2835);
  b.U32(256).U32(0);
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY e = TestPaletteColour(i);
    b.U8(e.peBlue).U8(e.peGreen).U8(e.peRed).U8(0);
  }
  // A BMP with positive height stores its bottom row first, so y counts down while fn still sees y
  // from the top. Padding bytes are 0 and fn is not called for them.
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < stride; ++x) b.U8(static_cast<std::uint8_t>(x < w ? fn(x, y) : 0));
  return b.bytes;
}

void FrontTest::SetUp() {
  dir = std::make_unique<TempDir>();
  StartFreshReport();
  clock.now = 1000;
  plat::SetClock(&clock);
  ResetFrameTiming();
  plat::SetInputSource(&keys);
  DefaultKeyConfig(KeyConfig);
  for (cInput& input : InputList) {
    input = cInput();
    input.InitPadButtons();
    input.SetRepeat(18, 6);
  }
  requests.clear();
  openAnswer = 0;
  onOpen = nullptr;
  nameAnswer.clear();

  dir->Write("bmp/Title.bmp", TestBmp(640, 480, [](int, int) { return kTitleColour; }));
  dir->Write("bmp/Window.bmp", TestBmp(640, 480, [](int, int) { return kWindowColour; }));
  // Seven rows give colours 100 to 106; y = 70 lies in row 2 and gets 102.
  dir->Write("bmp/GameMode.bmp", TestBmp(kGameModeWidth, 7 * 32, [](int, int y) { return kGameModeColour + y / 32; }));
  dir->Write("bmp/Accessory.bmp", TestBmp(128, 32, [](int x, int y) {
               if (x < 32) return kCursorColour;
               if (x >= 64 && x < 80 && y < 16) return kPointerColour;
               if (x >= 80 && x < 96 && y < 16) return kItemMarkColour;
               return 0;
             }));
  dir->Write("user_data/.keep", "");

  plat::RegisterClassA(kWindowClass, StandInProc, 0);
  hwnd = plat::CreateWindowExA(0, kWindowClass, "front", 0, 0, 0, 200, 200, nullptr);
  ASSERT_NE(hwnd, nullptr);
  hWndMain = hwnd;
  plat::ResetClosePostCount();

  for (int i = 0; i < 256; ++i) SrcPalette[i] = TestPaletteColour(i);
  std::memcpy(WorkPalette, SrcPalette, sizeof WorkPalette);
  ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, StdSurface, StdSurfaceInfo, STD_SURFACE_COUNT, 0));
  LinkMirrorSurfaces(StdSurface);
  DDSetDisplayPalette(SrcPalette, 0, 256);
  // Must equal entry 0 of the test palette, so that index 0 in the pictures is the transparent
  // colour.
  DDSetTransmit(255, 0, 255);
  DDResetFades();
  SystemData.SetDefaults();
  ASSERT_TRUE(CreateFonts(Fonts, FontSettings, kGameFonts));
  // As start-up sets them from the system data.
  Fonts[1].bCenter = SystemData.bFontFixedPitch;
  Fonts[1].bIcons = SystemData.nFontSwitch2;
  // Release comes first because the assignment overwrites the scene pointers.
  SceneManager.Release();
  SceneManager = cSceneManager();
  SceneManager.nFrameRate = 60;
  SceneManager.nFadeSpeed = 10;
  MenuCursor.Reset();
}

// Also runs when an ASSERT in SetUp failed, so hwnd may still be null here. Scenes, fonts and
// surfaces go before the device.
void FrontTest::TearDown() {
  SceneManager.Release();
  SceneManager.nMode = 0;
  for (Font& font : Fonts) font.Release();
  ReleaseStdSurfaces();
  DDRelease();
  plat::GetRasterDevice() = plat::RasterDevice{};
  plat::ClearFramePresenters();
  if (plat::IsWindow(hwnd)) plat::DestroyWindow(hwnd);
  plat::UnregisterClassA(kWindowClass);
  plat::MSG m;
  // Empties the message queue so that nothing left over reaches the next test.
  while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
  }
  hWndMain = nullptr;
  lpOptionNameTarget = nullptr;
  // The clock and key source are members of this object, so the globals must let go of them before
  // it is destroyed.
  plat::SetInputSource(nullptr);
  plat::SetClock(nullptr);
  dir.reset();
}

void FrontTest::Frame(std::initializer_list<int> held) {
  // Releasing everything first makes the list the full set of held keys. A key named in successive
  // calls counts as held down, since Tick runs after it is pressed again.
  keys.ReleaseAll();
  for (int vk : held) keys.Press(vk);
  SceneManager.Tick();
}

bool FrontTest::RunUntilState(int mode, int state, int limit) {
  for (int i = 0; i < limit; ++i) {
    cScene* scene = SceneManager.SceneOf(mode);
    // The scene can be null while its mode is already current, because it is made on the following
    // frame.
    if (SceneManager.nMode == mode && scene && scene->nState == state) return true;
    Frame();
  }
  return false;
}

bool FrontTest::RunUntilMode(int mode, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (SceneManager.nMode == mode) {
      Frame();
      return true;
    }
    Frame();
  }
  return false;
}

int FrontTest::PalAt(int x, int y) {
  plat::RasterSurface* s = DDRasterOf(&BackBuffer);
  if (!s) return -1;
  // Alpha is masked off and the match is exact: 0x642C9B gives 100, while a half-faded colour
  // outside the palette gives -1.
  const std::uint32_t argb = s->GetArgb(x, y) & 0xFFFFFF;
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY e = TestPaletteColour(i);
    if (argb == (static_cast<std::uint32_t>(e.peRed) << 16 | static_cast<std::uint32_t>(e.peGreen) << 8 | e.peBlue))
      return i;
  }
  return -1;
}

std::vector<plat::WPARAM> FrontTest::RequestsOf(plat::UINT msg) const {
  std::vector<plat::WPARAM> out;
  for (const Request& r : requests)
    if (r.msg == msg) out.push_back(r.wParam);
  return out;
}
