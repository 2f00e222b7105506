// Shared set-up of the scene tests: a Direct3D device without a display, the three game fonts, the
// front end's bitmaps drawn with colours that tell their cells apart, a window that records the
// sound and music requests, the fake clock, and key presses played through the frame driver.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "draw/surface_records.h"
#include "platform/clock.h"
#include "platform/input_devices.h"
#include "support/temp_dir.h"

// 24-bit BMP with colours 0xRRGGBB from fn.
std::string MakeBmp24(int w, int h, const std::function<std::uint32_t(int, int)>& fn);

// The colours of the test pictures.
namespace scene_colours {
constexpr std::uint32_t kTransparent = 0xFF00FF;
constexpr std::uint32_t kWindow = 0x203040;
constexpr std::uint32_t kListCursor = 0xFF8000;   // accessory (0, 0), 32 x 32
constexpr std::uint32_t kMenuCursor = 0xFFFF00;   // accessory (64, 0), 16 x 16
constexpr std::uint32_t kChosenMark = 0x00FFFF;   // accessory (80, 0), 16 x 16
constexpr std::uint32_t kClearedSign = 0x00FF00;  // accessory (96, 0), 32 x 32
constexpr std::uint32_t kLivesIcon = 0xFF0000;    // accessory (0, 48), 16 x 16
// The figure's cell at (sx, sy) of the accessory sheet.
constexpr std::uint32_t Figure(int sx, int sy) {
  return 0x400000u | (static_cast<std::uint32_t>(sx) << 8) | static_cast<std::uint32_t>(sy);
}
// Picture p of the world map's tiles; picture kClearTile is all transparent.
constexpr int kClearTile = 5;
constexpr std::uint32_t Tile(int p) { return 0x008000u | static_cast<std::uint32_t>(16 * p); }
// A stage icon: its row and whether it shows a cleared stage.
constexpr std::uint32_t Icon(int icon, int cleared) {
  return 0xC00000u | (cleared ? 0xFF00u : 0u) | static_cast<std::uint32_t>(16 * icon);
}
// The background picture's cell (cx, cy).
constexpr std::uint32_t Back(int cx, int cy) {
  return (static_cast<std::uint32_t>(cx) << 16) | (static_cast<std::uint32_t>(cy) << 8) | 0x33u;
}
// Palette entry i.
constexpr std::uint32_t Palette(int i) {
  return (static_cast<std::uint32_t>(i) << 16) | (static_cast<std::uint32_t>(i ^ 0x5A) << 8) | 0x77u;
}
}  // namespace scene_colours

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One frame of the game with exactly these keys held (virtual-key codes).
  void Frame(std::initializer_list<int> keys = {});
  // Frames until the current mode's scene reaches the state (at most `limit` frames); false if not.
  bool RunUntilState(int state, int limit = 60);
  // A key pressed for one frame and released on the next.
  void Tap(int vk);

  // The colour 0xRRGGBB of a pixel of a surface (the back buffer by default).
  std::uint32_t Pixel(int x, int y, DDSURFACEDATA* sd = nullptr);
  // Whether any pixel of the rectangle differs from `colour`.
  bool AnyOtherThan(int x, int y, int w, int h, std::uint32_t colour, DDSURFACEDATA* sd = nullptr);

  // Sound and music requests seen by the main window.
  std::vector<int> Sounds() const;
  std::vector<int> MusicSlots() const;
  // The music number of each request, in order.
  std::vector<int> MusicNumbers() const;
  void ClearRequests();
  // Message-box texts shown (CP932).
  std::vector<std::string> Boxes() const;

  // Writes a stage file with a protagonist.
  void WriteStage(const std::string& rel);

  std::unique_ptr<TempDir> m_dir;
  plat::FakeClock m_clock;
  plat::FakeInputSource m_keys;
  plat::HWND m_hwnd = nullptr;
};
