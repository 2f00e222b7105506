// One input record per player: the direction (as bits and as a keypad digit), eight buttons, and
// what the game derives from them each frame: histories, press/release runs for the key conditions
// of flows, the menu auto-repeat and the one-shot trigger of menu buttons.
//
// All calls come from the game thread or the nested frame loop of whichever auxiliary thread runs,
// one at a time, so nothing here is locked.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/input_devices.h"

constexpr std::uint16_t DIR_LEFT = 0x1;
constexpr std::uint16_t DIR_RIGHT = 0x2;
constexpr std::uint16_t DIR_UP = 0x4;
constexpr std::uint16_t DIR_DOWN = 0x8;

constexpr int INPUT_HISTORY_SIZE = 32;
constexpr int INPUT_RUN_LENGTH = 32;
constexpr int INPUT_DIR_RUN_LISTS = 10;
constexpr int INPUT_BUTTON_RUN_LISTS = 9;

// Joystick axis thresholds: at most the low one is left/up, at least the high one right/down.
constexpr plat::DWORD JOY_AXIS_LOW = 10000;
constexpr plat::DWORD JOY_AXIS_HIGH = 55535;

// A run of identical values in a history, with its length in frames.
struct INPUTHISTORY {
  std::uint16_t wValue = 0;
  std::int32_t nFrames = 0;
};

// A run of a run list: pressed (1) or released (0), and for how many frames.
struct INPUTRUN {
  std::int32_t bPressed = 0;
  std::int32_t nFrames = 0;
};
using InputRunList = std::vector<INPUTRUN>;

class cInput {
 public:
  cInput();
  ~cInput();

  void InitPadButtons();
  void SetRepeat(int delay, int interval);

  // Direction number from direction bits: 5 neutral, 4 left, 6 right, 2 up, 8 down, corners 1 3 7 9.
  static int DirFromBits(std::uint16_t bits);

  void PushHistory();
  std::uint16_t HistoryAt(int history, int n) const;
  void RecordRuns();
  static void AddRun(InputRunList& list, std::uint16_t value, std::uint16_t key, int mode);

  void ClearHistory();
  void ClearRuns();
  void Reset();
  void ClearButtons();
  void ResetAll();

  std::uint16_t wDir = 0;                            // 0x1 left, 0x2 right, 0x4 up, 0x8 down
  std::uint16_t wButton = 0;                         // bit n = button n+1
  std::uint16_t wRepeatShift = 0;                    // MenuRepeat: bits 4..7 hold the previous frame's raw direction
  INPUTHISTORY History[2][INPUT_HISTORY_SIZE] = {};  // 0: direction bits, 1: button bits
  std::int32_t nHistoryIndex[2] = {0, 0};            // newest entry of each history
  std::vector<InputRunList> vecDirRuns;              // 10 lists (see RecordRuns)
  std::vector<InputRunList> vecButtonRuns;           // 9 lists
  std::int32_t nDirNum = 0;
  std::int32_t nRepeatCountH = 0;
  std::int32_t nRepeatCountV = 0;
  std::int32_t nRepeatDelay = 0;
  std::int32_t nRepeatInterval = 0;
  std::int32_t bTriggerLatch = 0;  // EdgeTrigger: 1 while waiting for every masked button to be released
  std::uint16_t wPadButtonMask[8] = {};
  // Joystick read state, one per joystick number: a pad that failed is asked again only after its
  // countdown, and one missing pad does not hold back the others.
  std::int32_t bPadConnected[plat::kJoystickSlots] = {};
  std::int32_t nPadRetry[plat::kJoystickSlots] = {};
};

// The input records of the players; exactly one (player 0).
extern std::vector<cInput> InputList;

// Fixed layout: arrows and Z X C V A S D F, joystick `joystick` with buttons 1..8. sources: 0x1
// joystick, 0x2 keyboard. 0 without polling when the configuration's flag selects PollPlayers.
int PollPad(cInput& input, int joystick, int sources, int retry);
// The layout of KeyConfig. 0 without polling when its flag is clear.
int PollPlayers(cInput& input, int retry);

// Menu auto-repeat on the direction bits: a held direction passes on its first frame, then after the
// delay and every interval frames.
void MenuRepeat(cInput& input);
// One-shot filter on the buttons of mask (0 = all eight): a press passes once, then the masked
// buttons are held back until all of them have been released for a frame.
void EdgeTrigger(cInput& input, int mask);
