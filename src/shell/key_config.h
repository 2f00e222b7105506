// The key configuration: which key or joystick control stands for each direction and button.
// user_data\KeyConfig.dat holds it as 108 raw bytes (little-endian, no version, no header); the
// program reads it once at start-up and never writes it.
#pragma once
#include <array>
#include <cstdint>
#include <string>

constexpr int KEYCONFIG_SIZE = 108;
constexpr int KEYCONFIG_ENTRIES = 12;
constexpr std::int32_t KEY_DEVICE_KEYBOARD = 8;  // devices 0..7 are joystick numbers

// Joystick codes of a key entry: an axis direction, or else a mask of joystick buttons.
constexpr std::uint16_t JOYCODE_LEFT = 0x100;   // X at most 10000
constexpr std::uint16_t JOYCODE_RIGHT = 0x200;  // X at least 55535
constexpr std::uint16_t JOYCODE_UP = 0x400;     // Y at most 10000
constexpr std::uint16_t JOYCODE_DOWN = 0x800;   // Y at least 55535

// One entry, 8 bytes in the file: int32 device, uint16 code, 2 bytes padding (kept as read).
struct KEYENTRY {
  std::int32_t nDevice = 0;
  std::uint16_t wCode = 0;
  std::uint16_t wPad = 0;
};

// Entries 0..3 are left, right, up, down; 4..11 buttons 1..8.
struct KEYCONFIG {
  std::array<KEYENTRY, KEYCONFIG_ENTRIES> Entry{};
  std::int32_t nEntries = 0;    // entries in use, directions plus buttons
  std::int32_t nJoysticks = 0;  // joysticks 0 .. n-1 are polled
  std::int32_t bUseConfig = 0;  // 0: fixed layout (PollPad); nonzero: this layout (PollPlayers)

  std::array<unsigned char, KEYCONFIG_SIZE> ToBytes() const;
  void FromBytes(const std::array<unsigned char, KEYCONFIG_SIZE>& bytes);
};

// The one configuration of the program.
extern KEYCONFIG KeyConfig;

// Reads up to 108 bytes of the file over the record (a short file leaves the rest as it was).
// 0 when the file cannot be opened, else 1.
int LoadKeyConfig(const std::string& path, KEYCONFIG& config);
// Arrows and Z X C V A S D F on the keyboard, 12 entries, one joystick, fixed layout.
void DefaultKeyConfig(KEYCONFIG& config);
