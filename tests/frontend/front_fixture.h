// Shared set-up of the front-end scene tests: a drawing device with a known palette, the standard
// bitmaps of the front end drawn so that every picture shows one palette colour of its own, the
// three game fonts, a stand-in main window that records the game thread's requests and answers the
// dialog requests as the test says, a fake clock and keyboard, and frames run by the frame driver.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "draw/draw_state.h"
#include "platform/clock.h"
#include "platform/input_devices.h"
#include "platform/win_types.h"
#include "support/temp_dir.h"

// Palette colours of the test pictures.
constexpr int kTitleColour = 20;      // bmp\Title.bmp, everywhere
constexpr int kWindowColour = 30;     // bmp\Window.bmp, everywhere
constexpr int kCursorColour = 40;     // bmp\Accessory.bmp, the 32 x 32 cell at (0, 0)
constexpr int kPointerColour = 41;    // bmp\Accessory.bmp, the 16 x 16 cell at (64, 0)
constexpr int kItemMarkColour = 42;   // bmp\Accessory.bmp, the 16 x 16 cell at (80, 0)
constexpr int kGameModeColour = 100;  // bmp\GameMode.bmp: row r (32 pixels high) has colour 100 + r
constexpr int kGameModeWidth = 128;

// The 8-bit BMP with the test palette's colour table; pixel (x, y) has the index fn gives.
std::string TestBmp(int w, int h, const std::function<int(int, int)>& fn);
PALETTEENTRY TestPaletteColour(int i);

// What the stand-in main window saw.
struct Request {
  plat::UINT msg;
  plat::WPARAM wParam;
  bool operator==(const Request&) const = default;
};

class FrontTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One frame of the frame driver with these keys held (virtual-key codes).
  void Frame(std::initializer_list<int> keys = {});
  // Frames with no key held until the scene of the mode reaches the state, at most `limit` frames.
  bool RunUntilState(int mode, int state, int limit = 40);
  // Frames with no key held until the mode is current (the fade-out has finished), then one more so
  // that the next scene is made.
  bool RunUntilMode(int mode, int limit = 40);
  // Palette index whose colour the back-buffer pixel shows, or -1.
  int PalAt(int x, int y);
  // Requests of one kind, in order.
  std::vector<plat::WPARAM> RequestsOf(plat::UINT msg) const;

 public:
  static std::vector<Request> requests;
  // Result of the open-stage and open-replay requests, and what happens when one is made.
  static int openAnswer;
  static void (*onOpen)(plat::UINT msg);
  // What the name dialog writes into the option record's name (nothing when empty).
  static std::string nameAnswer;

 protected:
  std::unique_ptr<TempDir> dir;
  plat::FakeClock clock;
  plat::FakeInputSource keys;
  plat::HWND hwnd = nullptr;
};
