// Keyboard and joysticks as the game reads them: GetAsyncKeyState by virtual-key code and
// joyGetPosEx by joystick number. The main thread keeps the state from SDL's events; the game thread
// only reads it and never calls SDL. Tests put a fake source in its place.
#pragma once
#include <array>
#include <cstdint>

#include "platform/key_map.h"
#include "platform/virtual_keys.h"
#include "platform/win_types.h"

union SDL_Event;

namespace plat {

using SHORT = std::int16_t;
using MMRESULT = UINT;

constexpr MMRESULT JOYERR_NOERROR = 0;
constexpr MMRESULT JOYERR_PARMS = 165;
constexpr MMRESULT JOYERR_UNPLUGGED = 167;
constexpr DWORD JOY_RETURNX = 0x01;
constexpr DWORD JOY_RETURNY = 0x02;
constexpr DWORD JOY_RETURNBUTTONS = 0x80;

// Joystick numbers 0..7 can be read: the key configuration names devices 0..7 (8 is the keyboard).
constexpr int kJoystickSlots = 8;

// Axes run 0..65535 (centre 32768); bit n of dwButtons is button n+1. 52 bytes, as the caller sets.
struct JOYINFOEX {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwXpos;
  DWORD dwYpos;
  DWORD dwZpos;
  DWORD dwRpos;
  DWORD dwUpos;
  DWORD dwVpos;
  DWORD dwButtons;
  DWORD dwButtonNumber;
  DWORD dwPOV;
  DWORD dwReserved1;
  DWORD dwReserved2;
};

// The top bit (0x8000) is set while the key is down.
SHORT GetAsyncKeyState(int vk);
// JOYERR_NOERROR and the position, or JOYERR_UNPLUGGED for a number with no device behind it.
MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info);
// How many joystick numbers the platform can report.
UINT joyGetNumDevs();

// Where the two calls above get their answers.
class IInputSource {
 public:
  virtual ~IInputSource() = default;
  virtual bool KeyDown(int vk) = 0;
  virtual MMRESULT ReadJoystick(UINT id, JOYINFOEX& info) = 0;
};
// Installs a source (nullptr restores the one fed by SDL's events). The caller keeps ownership.
void SetInputSource(IInputSource* source);

// A source for tests: keys and pads are set directly; every joystick read is counted.
class FakeInputSource : public IInputSource {
 public:
  struct Pad {
    bool connected = false;
    DWORD x = 32768;
    DWORD y = 32768;
    DWORD buttons = 0;
  };
  bool KeyDown(int vk) override { return vk >= 0 && vk < 256 && keys[static_cast<std::size_t>(vk)]; }
  MMRESULT ReadJoystick(UINT id, JOYINFOEX& info) override;
  void Press(int vk, bool down = true) { keys.at(static_cast<std::size_t>(vk)) = down; }
  void ReleaseAll() { keys.fill(false); }
  Pad& PadAt(int id) { return pads.at(static_cast<std::size_t>(id)); }

  std::array<bool, 256> keys{};
  std::array<Pad, kJoystickSlots> pads{};
  std::array<int, kJoystickSlots> reads{};  // joystick reads asked, per number
};

// --- The main thread's side (the window's event pump) ---

// Opens SDL's joystick subsystem (devices present and plugged in later arrive as events) and reads
// the keyboard layout. Call once after SDL_Init on the main thread; false when joysticks cannot be
// used (the keyboard still works).
bool InitInputDevices();
// Closes the joysticks. Main thread, at the end.
void CloseInputDevices();
// Give every SDL event to this on the main thread: keys, mouse buttons, joystick events, focus loss
// (which releases every key, as the key-up events go elsewhere) and key-map changes are taken.
// Returns true when the event was an input event; the pump handles the rest as before.
bool OnSdlInputEvent(const SDL_Event& event);

// The layout used for the punctuation keys (read from the key map by InitInputDevices).
void SetKeyLayout(KeyLayout layout);
KeyLayout GetKeyLayout();
// Releases every key (also used when the window loses the keyboard).
void ReleaseAllKeys();

}  // namespace plat
