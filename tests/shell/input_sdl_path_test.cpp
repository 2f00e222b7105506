// The whole path from SDL's events to the input record, in one process: key and joystick events go
// to the state the main thread keeps, the pollers read it as the game thread does.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input_devices.h"
#include "shell/input.h"
#include "shell/key_config.h"

namespace {

class SdlInputPathTest : public ::testing::Test {
 protected:
  cInput input;
  void SetUp() override {
    plat::SetInputSource(nullptr);
    plat::ReleaseAllKeys();
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    ASSERT_TRUE(plat::InitInputDevices()) << SDL_GetError();
    DefaultKeyConfig(KeyConfig);
    input.InitPadButtons();
    input.SetRepeat(18, 6);
  }
  void TearDown() override {
    plat::CloseInputDevices();
    SDL_Quit();
    plat::ReleaseAllKeys();
    DefaultKeyConfig(KeyConfig);
  }
  static void PushKey(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = KMOD_NUM;
    SDL_PushEvent(&e);
  }
  static void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) plat::OnSdlInputEvent(e);
  }
};

TEST_F(SdlInputPathTest, KeyEventsReachTheInputRecord) {
  PushKey(SDL_SCANCODE_RIGHT, true);
  PushKey(SDL_SCANCODE_DOWN, true);
  PushKey(SDL_SCANCODE_X, true);
  Pump();
  ASSERT_EQ(PollPad(input, 0, 3, 60), 1);
  EXPECT_EQ(input.wDir, DIR_RIGHT | DIR_DOWN);
  EXPECT_EQ(input.nDirNum, 9);
  EXPECT_EQ(input.wButton, 0x2);
  PushKey(SDL_SCANCODE_DOWN, false);
  PushKey(SDL_SCANCODE_X, false);
  Pump();
  PollPad(input, 0, 3, 60);
  EXPECT_EQ(input.wDir, DIR_RIGHT);
  EXPECT_EQ(input.wButton, 0);
}

TEST_F(SdlInputPathTest, VirtualJoystickReachesTheInputRecord) {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 12, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr);
  Pump();
  SDL_JoystickSetVirtualAxis(pad, 0, -32768);  // full left
  SDL_JoystickSetVirtualButton(pad, 2, SDL_PRESSED);
  SDL_JoystickUpdate();
  Pump();
  PollPad(input, 0, 3, 60);
  EXPECT_EQ(input.wDir, DIR_LEFT);
  EXPECT_EQ(input.nDirNum, 4);
  EXPECT_EQ(input.wButton, 0x4);

  // The configured layout: button 2 on joystick 0's button 10, down on its Y axis.
  KeyConfig.bUseConfig = 1;
  KeyConfig.Entry[3] = {0, JOYCODE_DOWN, 0};
  KeyConfig.Entry[5] = {0, 0x200, 0};
  SDL_JoystickSetVirtualAxis(pad, 0, 0);
  SDL_JoystickSetVirtualAxis(pad, 1, 32767);
  SDL_JoystickSetVirtualButton(pad, 2, SDL_RELEASED);
  SDL_JoystickSetVirtualButton(pad, 9, SDL_PRESSED);
  SDL_JoystickUpdate();
  Pump();
  PollPlayers(input, 60);
  EXPECT_EQ(input.wDir, DIR_DOWN);
  EXPECT_EQ(input.wButton, 0x2);
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
}

}  // namespace

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "shell/input_frame.h"
#include "support/byte_builder.h"
#include "support/temp_dir.h"

namespace {

// The frame's poll with the key script and the trace that the end-to-end runs use.
TEST_F(SdlInputPathTest, KeyScriptAndTraceThroughTheFramePoll) {
  TempDir dir;
  const std::string trace = dir.Path() + "/trace.txt";
  setenv("PLAYER_KEY_SCRIPT", "1:+Up,1:+C,3:-Up", 1);
  setenv("PLAYER_INPUT_TRACE", trace.c_str(), 1);
  std::vector<cInput> inputs(1);
  InitInput(inputs);
  EXPECT_EQ(inputs[0].wPadButtonMask[7], 0x80);
  for (int poll = 0; poll < 5; ++poll) {
    PollInput(inputs);
    Pump();  // the main thread takes the pushed events between two polls
  }
  EXPECT_EQ(dir.Read("trace.txt"), "0 0 5 0\n1 0 5 0\n2 4 2 4\n3 4 2 4\n4 0 5 4\n");
  unsetenv("PLAYER_KEY_SCRIPT");
  unsetenv("PLAYER_INPUT_TRACE");
}

// With the clock asked for, each poll's line ends with the time of the poll on the machine's
// monotonic clock in microseconds, the clock the X server stamps key events with, so a desktop
// test can set the two side by side.
TEST_F(SdlInputPathTest, TraceClockIsTheMonotonicClockAtEachPoll) {
  TempDir dir;
  const std::string trace = dir.Path() + "/trace.txt";
  setenv("PLAYER_INPUT_TRACE", trace.c_str(), 1);
  setenv("PLAYER_INPUT_TRACE_CLOCK", "1", 1);
  std::vector<cInput> inputs(1);
  InitInput(inputs);
  auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
  };
  std::vector<long long> before, after;
  for (int poll = 0; poll < 3; ++poll) {
    before.push_back(now());
    PollInput(inputs);
    after.push_back(now());
    usleep(2000);
  }
  std::istringstream lines(dir.Read("trace.txt"));
  for (int poll = 0; poll < 3; ++poll) {
    int number, direction, digit, buttons;
    long long at = -1;
    ASSERT_TRUE(lines >> number >> direction >> digit >> buttons >> at);
    EXPECT_EQ(number, poll);
    EXPECT_GE(at, before[poll]);
    EXPECT_LE(at, after[poll]);
  }
  unsetenv("PLAYER_INPUT_TRACE");
  unsetenv("PLAYER_INPUT_TRACE_CLOCK");
}

// With the key trace asked for, the main thread notes each press and release as the key state takes
// it: the key's scancode, 1 or 0, and the machine's monotonic clock in microseconds. A key's
// auto-repeat is no new press.
TEST_F(SdlInputPathTest, KeyTraceNotesEachPressAndReleaseAsTaken) {
  TempDir dir;
  const std::string trace = dir.Path() + "/keys.txt";
  setenv("PLAYER_KEY_TRACE", trace.c_str(), 1);
  auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
  };
  const long long before = now();
  PushKey(SDL_SCANCODE_A, true);
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  repeat.key.state = SDL_PRESSED;
  repeat.key.repeat = 1;
  repeat.key.keysym.scancode = SDL_SCANCODE_A;
  SDL_PushEvent(&repeat);
  Pump();
  const long long between = now();
  usleep(2000);
  const long long released = now();
  PushKey(SDL_SCANCODE_A, false);
  Pump();
  const long long after = now();
  unsetenv("PLAYER_KEY_TRACE");
  std::istringstream lines(dir.Read("keys.txt"));
  int scancode[2], down[2];
  long long at[2];
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(lines >> scancode[i] >> down[i] >> at[i]) << dir.Read("keys.txt");
  std::string more;
  EXPECT_FALSE(lines >> more) << dir.Read("keys.txt");
  EXPECT_EQ(scancode[0], 4);  // A, in SDL's and USB's numbering
  EXPECT_EQ(down[0], 1);
  EXPECT_GE(at[0], before);
  EXPECT_LE(at[0], between);
  EXPECT_EQ(scancode[1], 4);
  EXPECT_EQ(down[1], 0);
  EXPECT_GE(at[1], released);
  EXPECT_LE(at[1], after);
}

TEST(InitInput, KeyConfigFileOrDefaults) {
  TempDir dir;
  std::vector<cInput> inputs(1);
  KeyConfig = KEYCONFIG();
  InitInput(inputs);
  EXPECT_EQ(KeyConfig.nEntries, 12);
  EXPECT_EQ(KeyConfig.Entry[4].wCode, 'Z');
  ByteBuilder file;
  for (int i = 0; i < 12; ++i) file.I32(8).I16('Q').I16(0);
  file.I32(5).I32(0).I32(1);
  dir.Write("user_data/KeyConfig.dat", file.bytes);
  InitInput(inputs);
  EXPECT_EQ(KeyConfig.Entry[4].wCode, 'Q');
  EXPECT_EQ(KeyConfig.bUseConfig, 1);
  DefaultKeyConfig(KeyConfig);
}

}  // namespace
