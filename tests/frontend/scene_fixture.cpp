/*
 * Builds a small running game around each scene test and gives the test ways to drive and observe
 * it. SetUp writes bitmaps into a temporary folder, installs a fake clock and key source, opens a
 * window, starts the drawing device and resets the global records; TearDown undoes this, scenes
 * first. A test then advances the game through Frame, which sets the keys and ticks SceneManager
 * once. Results come back as back-buffer pixels, as logged message boxes, and as requests the
 * window procedure stores in file-level vectors.
 */
#include "scene_fixture.h"

#include <cstring>

#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/fade_effects.h"
#include "draw/font.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "frontend/slot_info.h"
#include "platform/frame_presenter.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/pixel_arithmetic.h"
#include "platform/raster_device.h"
#include "platform/window.h"
#include "play/frame_steps.h"
#include "play/scene_manager.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "shell/frame_timing.h"
#include "shell/globals.h"
#include "shell/input.h"
#include "shell/key_config.h"
#include "shell/window_requests.h"
#include "support/byte_builder.h"
#include "support/work_surfaces.h"

namespace {

constexpr const char* kSceneWindowClass = "SceneTestWindow";

// These are file-level because the window procedure is a free function with no fixture pointer.
// They outlive a test, so SetUp has to empty them.
std::vector<int> sounds;
std::vector<int> music;
std::vector<int> musicNumbers;

plat::LRESULT RecordingProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  if (msg == WM_GAME_PLAYSE) {
    sounds.push_back(static_cast<int>(wParam));
    return 0;
  }
  if (msg == WM_GAME_BGM) {
    // Both vectors grow together, so index i in each belongs to the same request.
    music.push_back(static_cast<int>(wParam));
    musicNumbers.push_back(static_cast<int>(lParam));
    return 0;
  }
  if (msg == plat::WM_CLOSE) return 0;  // counted by the platform; the test goes on
  return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
}

void WriteTestPictures(TempDir& dir) {
  using namespace scene_colours;
  dir.Write("bmp/Window.bmp", MakeBmp24(640, 480, [](int, int) { return kWindow; }));
  dir.Write("bmp/Symbol.bmp", MakeBmp24(64, 16, [](int, int) { return 0x808080u; }));
  dir.Write("bmp/Accessory.bmp", MakeBmp24(256, 128, [](int x, int y) -> std::uint32_t {
              if (y < 32 && x < 32) return kListCursor;
              if (y < 16 && x >= 64 && x < 80) return kMenuCursor;
              if (y < 16 && x >= 80 && x < 96) return kChosenMark;
              if (y < 32 && x >= 96 && x < 128) return kClearedSign;
              if (y >= 48 && y < 64 && x < 16) return kLivesIcon;
              // Dividing and multiplying by 32 snaps to the cell's corner: pixel (70, 100) gets
              // Figure(64, 96), so a test can tell which cell was drawn.
              if (y >= 64 && x < 128) return Figure(x / 32 * 32, y / 32 * 32);
              return kTransparent;
            }));
  dir.Write("bmp/WorldMapChip.bmp", MakeBmp24(160, 64, [](int x, int y) {
              // Tiles count along rows of five: pixel (40, 33) lies in column 1, row 1, giving 1 +
              // 5 = 6.
              const int p = x / 32 + 5 * (y / 32);
              return p == kClearTile ? kTransparent : Tile(p);
            }));
  dir.Write("bmp/WorldEvent.bmp", MakeBmp24(64, 128, [](int x, int y) { return Icon(y / 32, x / 32); }));
  dir.Write("bmp/WorldBack.bmp", MakeBmp24(1280, 960, [](int x, int y) { return Back(x / 32, y / 32); }));
}

}  // namespace

std::string MakeBmp24(int w, int h, const std::function<std::uint32_t(int, int)>& fn) {
  // BMP rows are padded to a multiple of four bytes: a width of 10 needs 30 bytes and takes 32.
  const int stride = (w * 3 + 3) & ~3;
  const std::uint32_t pixels = static_cast<std::uint32_t>(stride * h);
  ByteBuilder b;
  // The pixel data starts at byte 54, after the 14-byte file header and the 40-byte info header.
  b.U8('B').U8('M').U32(54 + pixels).U32(0).U32(54);
  b.U32(40).I32(w).I32(h).I16(1).I16(24).U32(0).U32(pixels).I32(2835).I32(2835).U32(0).U32(0);
  // A positive height in the header means the bottom row is stored first, so rows are written in
  // reverse while fn still sees y counted from the top.
  for (int r = h - 1; r >= 0; --r) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = fn(x, r);
      // Each pixel is stored blue, green, red, so the low byte of 0xRRGGBB goes first.
      b.U8(static_cast<std::uint8_t>(c)).U8(static_cast<std::uint8_t>(c >> 8)).U8(static_cast<std::uint8_t>(c >> 16));
    }
    for (int x = w * 3; x < stride; ++x) b.U8(0);
  }
  return b.bytes;
}

void SceneTest::SetUp() {
  m_dir = std::make_unique<TempDir>();
  StartFreshReport();
  WriteTestPictures(*m_dir);
  for (const char* folder : {"user_data/story/.keep", "user_data/challenge/.keep", "data/stg4/.keep"})
    m_dir->Write(folder, "");

  m_clock.now = 1000;
  plat::SetClock(&m_clock);
  ResetFrameTiming();
  plat::SetInputSource(&m_keys);
  DefaultKeyConfig(KeyConfig);
  KeyConfig.bUseConfig = 0;
  InputList.assign(1, cInput());
  InputList[0].InitPadButtons();
  InputList[0].SetRepeat(18, 6);

  sounds.clear();
  music.clear();
  musicNumbers.clear();
  // Clears any class left under this name, since registering a name twice fails.
  plat::UnregisterClassA(kSceneWindowClass);
  ASSERT_TRUE(plat::RegisterClassA(kSceneWindowClass, RecordingProc, 0));
  m_hwnd = plat::CreateWindowExA(0, kSceneWindowClass, "scene test", 0, 0, 0, 640, 480, nullptr);
  ASSERT_NE(m_hwnd, nullptr);
  hWndMain = m_hwnd;

  std::memset(StdSurface, 0, sizeof StdSurface);
  BuildStdSurfaceInfo(StdSurfaceInfo);
  plat::GetRasterDevice().caps = plat::RasterCaps{};
  for (int i = 0; i < 256; ++i) {
    // Entry 16, for example, is 0x104A77: red 0x10, green 0x10 ^ 0x5A = 0x4A, blue 0x77.
    const std::uint32_t c = scene_colours::Palette(i);
    SrcPalette[i] = PALETTEENTRY{static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c), 0};
  }
  ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, StdSurface, StdSurfaceInfo, STD_SURFACE_COUNT, 0));
  LinkMirrorSurfaces(StdSurface);
  // This is kTransparent, 0xFF00FF, split into its parts; the two must stay equal for the
  // pictures' empty areas to be skipped.
  DDSetTransmit(255, 0, 255);
  DDResetFades();
  FONTDEF defs[kGameFonts];
  // Works on a copy so that the cache mode change does not alter the shared FontSettings.
  std::memcpy(defs, FontSettings, sizeof defs);
  for (FONTDEF& d : defs) d.nCacheMode = 0;
  ASSERT_TRUE(CreateFonts(Fonts, defs, kGameFonts));

  SystemData.SetDefaults();
  WorldMap = cWorldMap();
  SaveData.Reset();
  for (cSlotInfo& s : SlotInfoList) s = cSlotInfo();
  LoadedStage = cStage();
  StageStartCopy = cStage();
  SceneManager.Release();
  SceneManager.nMode = kModeTitle;
  SceneManager.nNextMode = kModeTitle;
  SceneManager.nPrevMode = kModeTitle;
  SceneManager.nGameType = 0;
  SceneManager.nPlayKind = 0;
  SceneManager.nChallengeStage = 0;
  SceneManager.nChallengeTop = 0;
  SceneManager.bRanking = 0;
  SceneManager.nFrameRate = 60;
  SceneManager.nFadeSpeed = 10;
  SceneManager.nLastBgm = 0;
  SceneManager.bLastBgmKeep = 0;
  plat::ClearMessageBoxLog();
}

void SceneTest::TearDown() {
  SceneManager.Release();
  for (Font& f : Fonts) f.Release();
  ReleaseStdSurfaces();
  DDRelease();
  plat::GetRasterDevice() = plat::RasterDevice{};
  plat::ClearFramePresenters();
  if (plat::IsWindow(m_hwnd)) plat::DestroyWindow(m_hwnd);
  plat::MSG m;
  // Drains messages still queued, so that none reaches the next test.
  while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
  }
  plat::UnregisterClassA(kSceneWindowClass);
  hWndMain = nullptr;
  plat::SetInputSource(nullptr);
  plat::SetClock(nullptr);
  SaveData.Reset();
  m_dir.reset();
}

void SceneTest::Frame(std::initializer_list<int> keys) {
  m_keys.ReleaseAll();
  for (int k : keys) m_keys.Press(k);
  SceneManager.Tick();
}

// The state is tested before each frame, so a scene already there runs none, and once more after
// the last. The scene is looked up afresh each time because a frame can create, replace or remove
// it.
bool SceneTest::RunUntilState(int state, int limit) {
  for (int i = 0; i < limit; ++i) {
    cScene* s = SceneManager.SceneOf(SceneManager.nMode);
    if (s && s->nState == state) return true;
    Frame();
  }
  cScene* s = SceneManager.SceneOf(SceneManager.nMode);
  return s && s->nState == state;
}

void SceneTest::Tap(int vk) {
  Frame({vk});
  Frame();
}

// A missing surface or a point outside it gives 0xFFFFFFFF, which no real pixel can equal because
// those are masked to 24 bits.
std::uint32_t SceneTest::Pixel(int x, int y, DDSURFACEDATA* sd) {
  plat::RasterSurface* s = DDRasterOf(sd ? sd : &BackBuffer);
  if (!s || x < 0 || y < 0 || x >= s->Width() || y >= s->Height()) return 0xFFFFFFFFu;
  return plat::DecodePixel(s->Format(), s->Get(x, y)) & 0xFFFFFFu;
}

// Points off the surface count as different from any 24-bit colour; an empty rectangle gives
// false.
bool SceneTest::AnyOtherThan(int x, int y, int w, int h, std::uint32_t colour, DDSURFACEDATA* sd) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (Pixel(i, j, sd) != colour) return true;
  return false;
}

std::vector<int> SceneTest::Sounds() const { return sounds; }
std::vector<int> SceneTest::MusicSlots() const { return music; }
std::vector<int> SceneTest::MusicNumbers() const { return musicNumbers; }
void SceneTest::ClearRequests() {
  sounds.clear();
  music.clear();
  musicNumbers.clear();
}

std::vector<std::string> SceneTest::Boxes() const {
  std::vector<std::string> texts;
  for (const auto& b : plat::GetMessageBoxLog()) texts.push_back(b.text);
  return texts;
}

void SceneTest::WriteStage(const std::string& rel) {
  cStage s;
  s.SetDefaults();
  cEdChara hero;
  hero.nImage = 1;
  hero.nOperator = 0;
  s.vecPlacedChara = {hero};
  // A failed assertion leaves only this helper; the calling test is marked failed but runs on.
  ASSERT_TRUE(s.Save((m_dir->Path() + "/" + rel).c_str()));
}
