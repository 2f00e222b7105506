#include "platform/input_devices.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/key_script.h"

namespace plat {

namespace {

// Keyboard: per virtual key, how many physical keys hold it down (both Shift keys hold VK_SHIFT).
// Written by the main thread only, read by any thread.
std::array<std::atomic<std::uint8_t>, 256> keyHolders{};
// Main thread only: the virtual keys each physical key pressed, so its release lets go of the same
// ones even if Num Lock or the layout changed in between.
std::array<std::array<std::uint8_t, 2>, SDL_NUM_SCANCODES> heldByScancode{};
std::atomic<KeyLayout> layout{KeyLayout::Us};

// Joysticks: the shared part is atomics the game thread reads; the SDL handles are the main thread's.
struct PadSlot {
  std::atomic<bool> connected{false};
  std::atomic<DWORD> x{32768};
  std::atomic<DWORD> y{32768};
  std::atomic<DWORD> buttons{0};
};
std::array<PadSlot, kJoystickSlots> pads;
std::array<SDL_Joystick*, kJoystickSlots> padHandles{};
std::array<SDL_JoystickID, kJoystickSlots> padIds{};

DWORD AxisToWord(Sint16 value) { return static_cast<DWORD>(static_cast<int>(value) + 32768); }

class SdlFedSource : public IInputSource {
 public:
  bool KeyDown(int vk) override {
    return vk >= 0 && vk < 256 && keyHolders[static_cast<std::size_t>(vk)].load(std::memory_order_relaxed) != 0;
  }
  MMRESULT ReadJoystick(UINT id, JOYINFOEX& info) override {
    if (id >= static_cast<UINT>(kJoystickSlots)) return JOYERR_PARMS;
    const PadSlot& pad = pads[id];
    if (!pad.connected.load()) return JOYERR_UNPLUGGED;
    info.dwXpos = pad.x.load();
    info.dwYpos = pad.y.load();
    info.dwButtons = pad.buttons.load();
    DWORD count = 0;
    for (DWORD b = info.dwButtons; b; b &= b - 1) ++count;
    info.dwButtonNumber = count;
    return JOYERR_NOERROR;
  }
};

SdlFedSource sdlFed;
std::atomic<IInputSource*> source{&sdlFed};

void KeyDownEvent(const SDL_KeyboardEvent& key) {
  const int sc = key.keysym.scancode;
  if (sc <= 0 || sc >= SDL_NUM_SCANCODES) return;
  auto& held = heldByScancode[static_cast<std::size_t>(sc)];
  if (held[0] != 0) return;  // auto-repeat, or a second press seen without its release
  int vks[2] = {0, 0};
  const int n = VirtualKeysForScancode(sc, layout.load(), (key.keysym.mod & KMOD_NUM) != 0, vks);
  for (int i = 0; i < n; ++i) {
    held[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(vks[i]);
    auto& holders = keyHolders[static_cast<std::size_t>(vks[i])];
    holders.store(static_cast<std::uint8_t>(holders.load() + 1));
  }
}

void KeyUpEvent(const SDL_KeyboardEvent& key) {
  const int sc = key.keysym.scancode;
  if (sc <= 0 || sc >= SDL_NUM_SCANCODES) return;
  auto& held = heldByScancode[static_cast<std::size_t>(sc)];
  for (auto& vk : held) {
    if (vk == 0) continue;
    auto& holders = keyHolders[vk];
    const std::uint8_t count = holders.load();
    if (count > 0) holders.store(static_cast<std::uint8_t>(count - 1));
    vk = 0;
  }
}

// Mouse buttons are keys to GetAsyncKeyState as well.
void MouseButtonEvent(const SDL_MouseButtonEvent& button, bool down) {
  int vk = 0;
  switch (button.button) {
    case SDL_BUTTON_LEFT: vk = VK_LBUTTON; break;
    case SDL_BUTTON_RIGHT: vk = VK_RBUTTON; break;
    case SDL_BUTTON_MIDDLE: vk = VK_MBUTTON; break;
    case SDL_BUTTON_X1: vk = VK_XBUTTON1; break;
    case SDL_BUTTON_X2: vk = VK_XBUTTON2; break;
    default: return;
  }
  keyHolders[static_cast<std::size_t>(vk)].store(down ? 1 : 0);
}

int SlotOfInstance(SDL_JoystickID id) {
  for (int i = 0; i < kJoystickSlots; ++i)
    if (padHandles[static_cast<std::size_t>(i)] && padIds[static_cast<std::size_t>(i)] == id) return i;
  return -1;
}

void PadAdded(int deviceIndex) {
  SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
  if (!joystick) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  if (SlotOfInstance(id) >= 0) {  // already known: SDL counts opens, so give this one back
    SDL_JoystickClose(joystick);
    return;
  }
  int slot = -1;
  for (int i = 0; i < kJoystickSlots && slot < 0; ++i)
    if (!padHandles[static_cast<std::size_t>(i)]) slot = i;
  if (slot < 0) {  // more pads than numbers: this one cannot be named by the configuration
    SDL_JoystickClose(joystick);
    return;
  }
  const auto s = static_cast<std::size_t>(slot);
  padHandles[s] = joystick;
  padIds[s] = id;
  PadSlot& pad = pads[s];
  pad.x.store(SDL_JoystickNumAxes(joystick) > 0 ? AxisToWord(SDL_JoystickGetAxis(joystick, 0)) : 32768);
  pad.y.store(SDL_JoystickNumAxes(joystick) > 1 ? AxisToWord(SDL_JoystickGetAxis(joystick, 1)) : 32768);
  DWORD bits = 0;
  const int buttons = SDL_JoystickNumButtons(joystick);
  for (int b = 0; b < buttons && b < 32; ++b)
    if (SDL_JoystickGetButton(joystick, b)) bits |= DWORD{1} << b;
  pad.buttons.store(bits);
  pad.connected.store(true);
}

void PadRemoved(SDL_JoystickID id) {
  const int slot = SlotOfInstance(id);
  if (slot < 0) return;
  const auto s = static_cast<std::size_t>(slot);
  pads[s].connected.store(false);
  pads[s].buttons.store(0);
  pads[s].x.store(32768);
  pads[s].y.store(32768);
  SDL_JoystickClose(padHandles[s]);
  padHandles[s] = nullptr;
}

// When the key state took a press or release: the desktop test tells by it a main thread that
// takes keys as they come from one that takes them only when something else wakes it.
void TraceKeyTaken(const SDL_KeyboardEvent& key, bool down) {
  if (key.repeat) return;
  const std::int64_t takenAt = MonotonicMicroseconds();
  const std::string path = EnvironmentValue("PLAYER_KEY_TRACE");
  if (path.empty()) return;
  char line[64];
  std::snprintf(line, sizeof line, "%d %d %lld\n", static_cast<int>(key.keysym.scancode), down ? 1 : 0,
                static_cast<long long>(takenAt));
  AppendToFile(path, line, false);
}

void DetectLayout() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  layout.store(LayoutFromKeys(SDL_GetKeyFromScancode(SDL_SCANCODE_LEFTBRACKET),
                              SDL_GetKeyFromScancode(SDL_SCANCODE_APOSTROPHE)));
}

}  // namespace

SHORT GetAsyncKeyState(int vk) { return source.load()->KeyDown(vk) ? static_cast<SHORT>(0x8000) : SHORT{0}; }

MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info) {
  if (!info) return JOYERR_PARMS;
  return source.load()->ReadJoystick(id, *info);
}

UINT joyGetNumDevs() { return static_cast<UINT>(kJoystickSlots); }

void SetInputSource(IInputSource* s) { source.store(s ? s : &sdlFed); }

MMRESULT FakeInputSource::ReadJoystick(UINT id, JOYINFOEX& info) {
  if (id >= static_cast<UINT>(kJoystickSlots)) return JOYERR_PARMS;
  ++reads[id];
  const Pad& pad = pads[id];
  if (!pad.connected) return JOYERR_UNPLUGGED;
  info.dwXpos = pad.x;
  info.dwYpos = pad.y;
  info.dwButtons = pad.buttons;
  return JOYERR_NOERROR;
}

bool InitInputDevices() {
  DetectLayout();
  // A joystick reads the same whether or not the window has the focus, as it does on Windows.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

void CloseInputDevices() {
  for (int i = 0; i < kJoystickSlots; ++i)
    if (padHandles[static_cast<std::size_t>(i)]) PadRemoved(padIds[static_cast<std::size_t>(i)]);
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

bool OnSdlInputEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      KeyDownEvent(event.key);
      NoteKeyEventHandled(event.key);
      TraceKeyTaken(event.key, true);
      return true;
    case SDL_KEYUP:
      KeyUpEvent(event.key);
      NoteKeyEventHandled(event.key);
      TraceKeyTaken(event.key, false);
      return true;
    case SDL_MOUSEBUTTONDOWN: MouseButtonEvent(event.button, true); return true;
    case SDL_MOUSEBUTTONUP: MouseButtonEvent(event.button, false); return true;
    case SDL_KEYMAPCHANGED: DetectLayout(); return true;
    case SDL_WINDOWEVENT:
      // The key-up of a key held while the focus leaves never comes back to us.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAllKeys();
      return false;
    case SDL_JOYDEVICEADDED: PadAdded(event.jdevice.which); return true;
    case SDL_JOYDEVICEREMOVED: PadRemoved(event.jdevice.which); return true;
    case SDL_JOYAXISMOTION: {
      const int slot = SlotOfInstance(event.jaxis.which);
      if (slot < 0) return true;
      PadSlot& pad = pads[static_cast<std::size_t>(slot)];
      if (event.jaxis.axis == 0) pad.x.store(AxisToWord(event.jaxis.value));
      if (event.jaxis.axis == 1) pad.y.store(AxisToWord(event.jaxis.value));
      return true;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      const int slot = SlotOfInstance(event.jbutton.which);
      if (slot < 0 || event.jbutton.button >= 32) return true;
      PadSlot& pad = pads[static_cast<std::size_t>(slot)];
      const DWORD bit = DWORD{1} << event.jbutton.button;
      const DWORD bits = pad.buttons.load();
      pad.buttons.store(event.jbutton.state == SDL_PRESSED ? (bits | bit) : (bits & ~bit));
      return true;
    }
    default: return false;
  }
}

void SetKeyLayout(KeyLayout l) { layout.store(l); }
KeyLayout GetKeyLayout() { return layout.load(); }

void ReleaseAllKeys() {
  for (auto& holders : keyHolders) holders.store(0);
  for (auto& held : heldByScancode) held = {0, 0};
}

}  // namespace plat
