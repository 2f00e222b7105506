// Reading the keyboard and the joysticks into an input record, in the fixed layout (PollPad) or in
// the layout of the key configuration (PollPlayers).
#include <algorithm>

#include "shell/input.h"
#include "shell/key_config.h"

namespace {

bool KeyPressed(int vk) { return (plat::GetAsyncKeyState(vk) & 0x8000) != 0; }

// One joystick read. A joystick that failed is left alone for 2 x retry polls, then asked again,
// so a pad plugged in later is found without asking the system every frame.
bool ReadJoystick(cInput& input, int joystick, int retry, plat::JOYINFOEX& info) {
  if (joystick < 0 || joystick >= plat::kJoystickSlots) return false;
  std::int32_t& connected = input.bPadConnected[joystick];
  std::int32_t& countdown = input.nPadRetry[joystick];
  if (connected == 0 && countdown > 0) {
    --countdown;
    return false;
  }
  info = {};
  info.dwSize = sizeof(plat::JOYINFOEX);
  info.dwFlags = plat::JOY_RETURNX | plat::JOY_RETURNY | plat::JOY_RETURNBUTTONS;
  if (plat::joyGetPosEx(static_cast<plat::UINT>(joystick), &info) == plat::JOYERR_NOERROR) {
    connected = 1;
    return true;
  }
  connected = 0;
  countdown = 2 * retry;
  return false;
}

bool AxisMet(std::uint16_t code, const plat::JOYINFOEX& info) {
  switch (code) {
    case JOYCODE_LEFT: return info.dwXpos <= JOY_AXIS_LOW;
    case JOYCODE_RIGHT: return info.dwXpos >= JOY_AXIS_HIGH;
    case JOYCODE_UP: return info.dwYpos <= JOY_AXIS_LOW;
    case JOYCODE_DOWN: return info.dwYpos >= JOY_AXIS_HIGH;
    default: return false;
  }
}

}  // namespace

static_assert(sizeof(plat::JOYINFOEX) == 52);

int PollPad(cInput& input, int joystick, int sources, int retry) {
  if (KeyConfig.bUseConfig) return 0;
  bool padDirection = false;
  bool padButtons = false;
  plat::JOYINFOEX info;
  if ((sources & 0x1) && ReadJoystick(input, joystick, retry, info)) {
    input.nDirNum = 5;
    input.wDir = 0;
    if (info.dwXpos <= JOY_AXIS_LOW) {
      input.nDirNum = 4;
      input.wDir |= DIR_LEFT;
    } else if (info.dwXpos >= JOY_AXIS_HIGH) {
      input.nDirNum = 6;
      input.wDir |= DIR_RIGHT;
    }
    if (info.dwYpos <= JOY_AXIS_LOW) {
      input.wDir |= DIR_UP;
      input.nDirNum -= 3;
    } else if (info.dwYpos >= JOY_AXIS_HIGH) {
      input.wDir |= DIR_DOWN;
      input.nDirNum += 3;
    }
    padDirection = input.nDirNum != 5;
    input.wButton = 0;
    for (int n = 0; n < 8; ++n)
      if (input.wPadButtonMask[n] & info.dwButtons) input.wButton |= static_cast<std::uint16_t>(1u << n);
    padButtons = input.wButton != 0;
  }
  if (sources & 0x2) {
    if (!padDirection) {
      // All four are tested: left and right together give bits 0x3 and the neutral number.
      input.nDirNum = 5;
      input.wDir = 0;
      if (KeyPressed(plat::VK_LEFT)) input.wDir |= DIR_LEFT, input.nDirNum -= 1;
      if (KeyPressed(plat::VK_RIGHT)) input.wDir |= DIR_RIGHT, input.nDirNum += 1;
      if (KeyPressed(plat::VK_UP)) input.wDir |= DIR_UP, input.nDirNum -= 3;
      if (KeyPressed(plat::VK_DOWN)) input.wDir |= DIR_DOWN, input.nDirNum += 3;
    }
    if (!padButtons) {
      static constexpr char kButtonKeys[8] = {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
      input.wButton = 0;
      for (int n = 0; n < 8; ++n)
        if (KeyPressed(kButtonKeys[n])) input.wButton |= static_cast<std::uint16_t>(1u << n);
    }
  }
  return 1;
}

int PollPlayers(cInput& input, int retry) {
  if (!KeyConfig.bUseConfig) return 0;
  // The counts come from a file: entries beyond the record, or joysticks beyond what the platform
  // can name, must not be read.
  const int entries = std::clamp<int>(KeyConfig.nEntries, 4, KEYCONFIG_ENTRIES);
  const int joysticks = std::clamp<int>(KeyConfig.nJoysticks, 0, static_cast<int>(plat::joyGetNumDevs()));
  plat::JOYINFOEX info[plat::kJoystickSlots];
  bool read[plat::kJoystickSlots] = {};
  for (int d = 0; d < joysticks; ++d) read[d] = ReadJoystick(input, d, retry, info[d]);

  // A joystick device that was not read this frame (failed, or not among the polled ones) counts
  // as released, as does any device number that is neither a joystick nor the keyboard.
  auto pressed = [&](int i) {
    const KEYENTRY& e = KeyConfig.Entry[static_cast<std::size_t>(i)];
    if (e.nDevice == KEY_DEVICE_KEYBOARD) return e.wCode < 256 && KeyPressed(e.wCode);
    if (e.nDevice < 0 || e.nDevice >= plat::kJoystickSlots || !read[e.nDevice]) return false;
    const plat::JOYINFOEX& pad = info[e.nDevice];
    return AxisMet(e.wCode, pad) || (e.wCode & pad.dwButtons) != 0;
  };

  input.nDirNum = 5;
  input.wDir = 0;
  input.wButton = 0;
  if (pressed(0)) {
    input.wDir |= DIR_LEFT;
    input.nDirNum -= 1;
  } else if (pressed(1)) {
    input.wDir |= DIR_RIGHT;
    input.nDirNum += 1;
  }
  if (pressed(2)) {
    input.wDir |= DIR_UP;
    input.nDirNum -= 3;
  } else if (pressed(3)) {
    input.wDir |= DIR_DOWN;
    input.nDirNum += 3;
  }
  for (int j = 0; j + 4 < entries; ++j)
    if (pressed(4 + j)) input.wButton |= static_cast<std::uint16_t>(1u << j);
  return 1;
}
