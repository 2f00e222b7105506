#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/input_devices.h"
#include "shell/input.h"
#include "shell/key_config.h"

namespace {

using plat::VK_DOWN;
using plat::VK_LEFT;
using plat::VK_RIGHT;
using plat::VK_UP;

// The start-up set-up of one input record with the key and joystick state coming from a fake.
class InputPollTest : public ::testing::Test {
 protected:
  plat::FakeInputSource fake;
  cInput input;
  void SetUp() override {
    plat::SetInputSource(&fake);
    DefaultKeyConfig(KeyConfig);
    input.InitPadButtons();
    input.SetRepeat(18, 6);
  }
  void TearDown() override {
    plat::SetInputSource(nullptr);
    DefaultKeyConfig(KeyConfig);
  }
  void Press(std::initializer_list<int> keys) {
    fake.ReleaseAll();
    for (int k : keys) fake.Press(k);
  }
  // Configured layout: the default keys, joystick 0 and 1 polled, flag set.
  void UseConfig() {
    KeyConfig.bUseConfig = 1;
    KeyConfig.nJoysticks = 2;
  }
};

struct KeyCase {
  std::vector<int> keys;
  std::uint16_t padBits;
  int padNum;
  std::uint16_t playerBits;
  int playerNum;
};

TEST_F(InputPollTest, KeyboardDirectionsInBothLayouts) {
  const KeyCase cases[] = {
      {{}, 0, 5, 0, 5},
      {{VK_LEFT}, 0x1, 4, 0x1, 4},
      {{VK_RIGHT}, 0x2, 6, 0x2, 6},
      {{VK_UP}, 0x4, 2, 0x4, 2},
      {{VK_DOWN}, 0x8, 8, 0x8, 8},
      {{VK_LEFT, VK_UP}, 0x5, 1, 0x5, 1},
      {{VK_RIGHT, VK_UP}, 0x6, 3, 0x6, 3},
      {{VK_LEFT, VK_DOWN}, 0x9, 7, 0x9, 7},
      {{VK_RIGHT, VK_DOWN}, 0xA, 9, 0xA, 9},
      // Opposites: the fixed layout tests all four keys, the configured one lets left and up win.
      {{VK_LEFT, VK_RIGHT}, 0x3, 5, 0x1, 4},
      {{VK_UP, VK_DOWN}, 0xC, 5, 0x4, 2},
      {{VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}, 0xF, 5, 0x5, 1},
  };
  for (const KeyCase& c : cases) {
    fake.ReleaseAll();
    for (int k : c.keys) fake.Press(k);
    KeyConfig.bUseConfig = 0;
    EXPECT_EQ(PollPad(input, 0, 3, 60), 1);
    EXPECT_EQ(input.wDir, c.padBits) << "PollPad, case " << &c - cases;
    EXPECT_EQ(input.nDirNum, c.padNum) << "PollPad, case " << &c - cases;
    UseConfig();
    EXPECT_EQ(PollPlayers(input, 60), 1);
    EXPECT_EQ(input.wDir, c.playerBits) << "PollPlayers, case " << &c - cases;
    EXPECT_EQ(input.nDirNum, c.playerNum) << "PollPlayers, case " << &c - cases;
    EXPECT_EQ(cInput::DirFromBits(c.playerBits), c.playerNum) << "case " << &c - cases;
  }
}

TEST_F(InputPollTest, DefaultButtonsAreZXCVASDF) {
  const char keys[] = "ZXCVASDF";
  for (int n = 0; n < 8; ++n) {
    Press({keys[n]});
    PollPad(input, 0, 3, 60);
    EXPECT_EQ(input.wButton, 1u << n) << keys[n];
  }
  Press({'Z', 'F', 'Q'});
  UseConfig();
  PollPlayers(input, 60);
  EXPECT_EQ(input.wButton, 0x81);
}

TEST_F(InputPollTest, EachPollerRefusesTheOthersLayout) {
  Press({VK_LEFT, 'Z'});
  KeyConfig.bUseConfig = 0;
  EXPECT_EQ(PollPlayers(input, 60), 0);
  EXPECT_EQ(input.wDir, 0);
  EXPECT_EQ(input.wButton, 0);
  KeyConfig.bUseConfig = 1;
  EXPECT_EQ(PollPad(input, 0, 3, 60), 0);
  EXPECT_EQ(input.wDir, 0);
  EXPECT_EQ(fake.reads[0], 0);
}

TEST_F(InputPollTest, JoystickAxisThresholds) {
  struct AxisCase {
    plat::DWORD x, y;
    std::uint16_t bits;
    int num;
  };
  const AxisCase cases[] = {
      {32768, 32768, 0, 5},   {10000, 32768, 0x1, 4}, {10001, 32768, 0, 5},   {0, 32768, 0x1, 4},
      {55535, 32768, 0x2, 6}, {55534, 32768, 0, 5},   {65535, 32768, 0x2, 6}, {32768, 10000, 0x4, 2},
      {32768, 55535, 0x8, 8}, {32768, 55534, 0, 5},   {0, 0, 0x5, 1},         {65535, 65535, 0xA, 9},
      {10000, 55535, 0x9, 7}, {55535, 10000, 0x6, 3},
  };
  // Configured layout: the four directions on joystick 0's axes.
  KEYCONFIG axes;
  DefaultKeyConfig(axes);
  for (int i = 0; i < 4; ++i) axes.Entry[static_cast<std::size_t>(i)] = {0, static_cast<std::uint16_t>(0x100 << i), 0};
  fake.PadAt(0).connected = true;
  for (const AxisCase& c : cases) {
    fake.PadAt(0).x = c.x;
    fake.PadAt(0).y = c.y;
    DefaultKeyConfig(KeyConfig);
    PollPad(input, 0, 1, 60);
    EXPECT_EQ(input.wDir, c.bits) << c.x << "," << c.y;
    EXPECT_EQ(input.nDirNum, c.num) << c.x << "," << c.y;
    KeyConfig = axes;
    KeyConfig.bUseConfig = 1;
    PollPlayers(input, 60);
    EXPECT_EQ(input.wDir, c.bits) << "configured " << c.x << "," << c.y;
    EXPECT_EQ(input.nDirNum, c.num) << "configured " << c.x << "," << c.y;
  }
}

TEST_F(InputPollTest, KeyboardPassesThroughANeutralJoystick) {
  auto& pad = fake.PadAt(0);
  pad.connected = true;
  Press({VK_LEFT, 'X'});
  PollPad(input, 0, 3, 60);
  EXPECT_EQ(input.wDir, 0x1);
  EXPECT_EQ(input.nDirNum, 4);
  EXPECT_EQ(input.wButton, 0x2);

  // A joystick direction or button that is present replaces the keyboard's, each on its own.
  pad.x = 65535;
  PollPad(input, 0, 3, 60);
  EXPECT_EQ(input.wDir, 0x2);
  EXPECT_EQ(input.nDirNum, 6);
  EXPECT_EQ(input.wButton, 0x2);
  pad.x = 32768;
  pad.buttons = 0x1 | 0x80 | 0x100;  // buttons 1, 8 and 9: only 1..8 count
  PollPad(input, 0, 3, 60);
  EXPECT_EQ(input.wDir, 0x1);
  EXPECT_EQ(input.wButton, 0x81);
}

TEST_F(InputPollTest, FailedJoystickIsAskedAgainAfterTwiceTheRetry) {
  auto& pad = fake.PadAt(0);
  PollPad(input, 0, 3, 60);
  EXPECT_EQ(fake.reads[0], 1);
  EXPECT_EQ(input.bPadConnected[0], 0);
  pad.connected = true;  // plugged in during the wait: not seen before the countdown ends
  pad.buttons = 0x4;
  for (int i = 0; i < 120; ++i) {
    PollPad(input, 0, 3, 60);
    ASSERT_EQ(fake.reads[0], 1) << "poll " << i;
    EXPECT_EQ(input.wButton, 0);
  }
  PollPad(input, 0, 3, 60);
  EXPECT_EQ(fake.reads[0], 2);
  EXPECT_EQ(input.bPadConnected[0], 1);
  EXPECT_EQ(input.wButton, 0x4);
  // A connected pad is read every frame; unplugged, it fails once and waits again.
  PollPad(input, 0, 3, 60);
  EXPECT_EQ(fake.reads[0], 3);
  pad.connected = false;
  PollPad(input, 0, 3, 60);
  PollPad(input, 0, 3, 60);
  EXPECT_EQ(fake.reads[0], 4);
  EXPECT_EQ(input.nPadRetry[0], 119);
}

TEST_F(InputPollTest, ConfiguredJoystickEntries) {
  UseConfig();
  KeyConfig.Entry[0] = {1, JOYCODE_LEFT, 0};  // left on joystick 1's axis
  KeyConfig.Entry[4] = {0, 0x0003, 0};        // button 1 on joystick 0's buttons 1 or 2
  KeyConfig.Entry[5] = {1, 0x0010, 0};        // button 2 on joystick 1's button 5
  auto& pad0 = fake.PadAt(0);
  auto& pad1 = fake.PadAt(1);
  pad0.connected = pad1.connected = true;
  pad0.buttons = 0x2;
  pad1.buttons = 0x10;
  PollPlayers(input, 60);
  EXPECT_EQ(input.wButton, 0x3);
  EXPECT_EQ(input.wDir, 0);
  // An axis code also counts as pressed when the same bit is down as a button (0x100: button 9).
  pad1.buttons = 0x100;
  PollPlayers(input, 60);
  EXPECT_EQ(input.wDir, 0x1);
  EXPECT_EQ(input.nDirNum, 4);
  pad1.buttons = 0;
  pad1.x = 0;
  PollPlayers(input, 60);
  EXPECT_EQ(input.wDir, 0x1);
}

TEST_F(InputPollTest, OneMissingJoystickDoesNotHoldBackAnother) {
  UseConfig();
  KeyConfig.Entry[4] = {0, 0x1, 0};
  fake.PadAt(0).connected = true;
  fake.PadAt(0).buttons = 0x1;
  for (int frame = 0; frame < 200; ++frame) {
    PollPlayers(input, 60);
    ASSERT_EQ(input.wButton, 0x1) << "frame " << frame;
  }
  EXPECT_EQ(fake.reads[0], 200);
  EXPECT_EQ(fake.reads[1], 2);  // frames 0 and 121
}

TEST_F(InputPollTest, CountsFromTheFileAreClamped) {
  UseConfig();
  // More entries than the record has: only the eight buttons are read, nothing beyond.
  KeyConfig.nEntries = 1000;
  Press({'Z', 'F'});
  PollPlayers(input, 60);
  EXPECT_EQ(input.wButton, 0x81);
  // Fewer than the four directions: the directions still work, no button is read.
  KeyConfig.nEntries = -7;
  Press({VK_UP, 'Z'});
  PollPlayers(input, 60);
  EXPECT_EQ(input.wDir, 0x4);
  EXPECT_EQ(input.wButton, 0);
  KeyConfig.nEntries = 6;
  PollPlayers(input, 60);
  EXPECT_EQ(input.wButton, 0x1);
  Press({'D'});
  PollPlayers(input, 60);
  EXPECT_EQ(input.wButton, 0);

  // More joysticks than the platform can name: only those are asked.
  KeyConfig.nEntries = 12;
  KeyConfig.nJoysticks = 0x7FFFFFFF;
  fake.ReleaseAll();
  fake.reads = {};
  input = cInput();
  PollPlayers(input, 60);
  for (int d = 0; d < plat::kJoystickSlots; ++d) EXPECT_EQ(fake.reads[static_cast<std::size_t>(d)], 1);
  KeyConfig.nJoysticks = -3;
  for (auto& r : fake.reads) r = 0;
  PollPlayers(input, 60);
  for (int r : fake.reads) EXPECT_EQ(r, 0);
}

TEST_F(InputPollTest, DevicesOutsideThePolledJoysticksAreReleased) {
  UseConfig();
  KeyConfig.nJoysticks = 1;
  for (int d = 0; d < plat::kJoystickSlots; ++d) {
    fake.PadAt(d).connected = true;
    fake.PadAt(d).buttons = 0xFFFF;
    fake.PadAt(d).x = 0;
  }
  KeyConfig.Entry[0] = {3, JOYCODE_LEFT, 0};  // joystick 3 is beyond the count
  KeyConfig.Entry[4] = {1, 0x1, 0};           // so is joystick 1
  KeyConfig.Entry[5] = {-1, 0x1, 0};          // not a device at all
  KeyConfig.Entry[6] = {9, 'Z', 0};
  KeyConfig.Entry[7] = {0x7FFFFFFF, 0x1, 0};
  KeyConfig.Entry[8] = {0, 0x1, 0};  // joystick 0 is polled
  fake.Press('Z');
  PollPlayers(input, 60);
  EXPECT_EQ(input.wDir, 0);
  EXPECT_EQ(input.wButton, 0x10);
  // A keyboard code that is no virtual key is released.
  KeyConfig.Entry[9] = {8, 0x15A, 0};
  PollPlayers(input, 60);
  EXPECT_EQ(input.wButton, 0x10);
}

}  // namespace
