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
