/*
 * Checks how SDL keyboard, mouse and joystick events become Windows-style virtual key states and
 * joystick readings. The KeyMap tests call the mapping functions directly. The two fixtures
 * instead feed events to OnSdlInputEvent and read the outcome back through GetAsyncKeyState or
 * joyGetPosEx. The input source, key layout and held keys outlive a single test, so the fixtures
 * reset what they depend on before each one. The last test covers the parser that turns a text
 * script into key steps.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/input_devices.h"
#include "platform/key_map.h"

namespace plat {
namespace {

// Runs the mapping into a two-entry buffer and keeps the first n codes. Two entries are needed
// because a modifier gives a general and a sided code: left Shift fills both, A fills one, and an
// unmapped scancode gives an empty vector.
std::vector<int> Vks(int scancode, KeyLayout layout, bool numLock = true) {
  int out[2] = {0, 0};
  const int n = VirtualKeysForScancode(scancode, layout, numLock, out);
  return std::vector<int>(out, out + n);
}

// The expected lists are compared in order, so a modifier's general code must come before its
// sided one. An empty list means the scancode has no virtual key.
struct MapCase {
  int scancode;
  std::vector<int> us;
  std::vector<int> jis;
};

TEST(KeyMap, ScancodesToVirtualKeys) {
  const MapCase cases[] = {
      {SDL_SCANCODE_A, {'A'}, {'A'}},
      {SDL_SCANCODE_Z, {'Z'}, {'Z'}},
      {SDL_SCANCODE_1, {'1'}, {'1'}},
      {SDL_SCANCODE_9, {'9'}, {'9'}},
      {SDL_SCANCODE_0, {'0'}, {'0'}},
      {SDL_SCANCODE_F1, {VK_F1}, {VK_F1}},
      {SDL_SCANCODE_F12, {0x7B}, {0x7B}},
      {SDL_SCANCODE_F13, {0x7C}, {0x7C}},
      {SDL_SCANCODE_F24, {VK_F24}, {VK_F24}},
      {SDL_SCANCODE_KP_0, {VK_NUMPAD0}, {VK_NUMPAD0}},
      {SDL_SCANCODE_KP_1, {0x61}, {0x61}},
      {SDL_SCANCODE_KP_9, {0x69}, {0x69}},
      {SDL_SCANCODE_KP_PERIOD, {VK_DECIMAL}, {VK_DECIMAL}},
      {SDL_SCANCODE_KP_ENTER, {VK_RETURN}, {VK_RETURN}},
      {SDL_SCANCODE_KP_DIVIDE, {VK_DIVIDE}, {VK_DIVIDE}},
      {SDL_SCANCODE_KP_MULTIPLY, {VK_MULTIPLY}, {VK_MULTIPLY}},
      {SDL_SCANCODE_KP_MINUS, {VK_SUBTRACT}, {VK_SUBTRACT}},
      {SDL_SCANCODE_KP_PLUS, {VK_ADD}, {VK_ADD}},
      {SDL_SCANCODE_LSHIFT, {VK_SHIFT, VK_LSHIFT}, {VK_SHIFT, VK_LSHIFT}},
      {SDL_SCANCODE_RSHIFT, {VK_SHIFT, VK_RSHIFT}, {VK_SHIFT, VK_RSHIFT}},
      {SDL_SCANCODE_LCTRL, {VK_CONTROL, VK_LCONTROL}, {VK_CONTROL, VK_LCONTROL}},
      {SDL_SCANCODE_RCTRL, {VK_CONTROL, VK_RCONTROL}, {VK_CONTROL, VK_RCONTROL}},
      {SDL_SCANCODE_LALT, {VK_MENU, VK_LMENU}, {VK_MENU, VK_LMENU}},
      {SDL_SCANCODE_RALT, {VK_MENU, VK_RMENU}, {VK_MENU, VK_RMENU}},
      {SDL_SCANCODE_LEFT, {VK_LEFT}, {VK_LEFT}},
      {SDL_SCANCODE_UP, {VK_UP}, {VK_UP}},
      {SDL_SCANCODE_RIGHT, {VK_RIGHT}, {VK_RIGHT}},
      {SDL_SCANCODE_DOWN, {VK_DOWN}, {VK_DOWN}},
      {SDL_SCANCODE_INSERT, {VK_INSERT}, {VK_INSERT}},
      {SDL_SCANCODE_DELETE, {VK_DELETE}, {VK_DELETE}},
      {SDL_SCANCODE_HOME, {VK_HOME}, {VK_HOME}},
      {SDL_SCANCODE_END, {VK_END}, {VK_END}},
      {SDL_SCANCODE_PAGEUP, {VK_PRIOR}, {VK_PRIOR}},
      {SDL_SCANCODE_PAGEDOWN, {VK_NEXT}, {VK_NEXT}},
      {SDL_SCANCODE_RETURN, {VK_RETURN}, {VK_RETURN}},
      {SDL_SCANCODE_ESCAPE, {VK_ESCAPE}, {VK_ESCAPE}},
      {SDL_SCANCODE_SPACE, {VK_SPACE}, {VK_SPACE}},
      {SDL_SCANCODE_BACKSPACE, {VK_BACK}, {VK_BACK}},
      {SDL_SCANCODE_TAB, {VK_TAB}, {VK_TAB}},
      {SDL_SCANCODE_PAUSE, {VK_PAUSE}, {VK_PAUSE}},
      {SDL_SCANCODE_PRINTSCREEN, {VK_SNAPSHOT}, {VK_SNAPSHOT}},
      {SDL_SCANCODE_NUMLOCKCLEAR, {VK_NUMLOCK}, {VK_NUMLOCK}},
      {SDL_SCANCODE_SCROLLLOCK, {VK_SCROLL}, {VK_SCROLL}},
      {SDL_SCANCODE_LGUI, {VK_LWIN}, {VK_LWIN}},
      {SDL_SCANCODE_APPLICATION, {VK_APPS}, {VK_APPS}},
      // The punctuation keys by position: US symbol / JIS symbol.
      {SDL_SCANCODE_MINUS, {VK_OEM_MINUS}, {VK_OEM_MINUS}},  // - / -
      {SDL_SCANCODE_EQUALS, {VK_OEM_PLUS}, {VK_OEM_7}},      // = / ^
      {SDL_SCANCODE_LEFTBRACKET, {VK_OEM_4}, {VK_OEM_3}},    // [ / @
      {SDL_SCANCODE_RIGHTBRACKET, {VK_OEM_6}, {VK_OEM_4}},   // ] / [
      {SDL_SCANCODE_BACKSLASH, {VK_OEM_5}, {VK_OEM_6}},      // \ / ]
      {SDL_SCANCODE_NONUSHASH, {VK_OEM_5}, {VK_OEM_6}},
      {SDL_SCANCODE_SEMICOLON, {VK_OEM_1}, {VK_OEM_PLUS}},   // ; / ;
      {SDL_SCANCODE_APOSTROPHE, {VK_OEM_7}, {VK_OEM_1}},     // ' / :
      {SDL_SCANCODE_GRAVE, {VK_OEM_3}, {VK_OEM_AUTO}},       // ` / Hankaku-Zenkaku
      {SDL_SCANCODE_CAPSLOCK, {VK_CAPITAL}, {VK_OEM_ATTN}},  // Caps Lock / Eisu
      {SDL_SCANCODE_COMMA, {VK_OEM_COMMA}, {VK_OEM_COMMA}},
      {SDL_SCANCODE_PERIOD, {VK_OEM_PERIOD}, {VK_OEM_PERIOD}},
      {SDL_SCANCODE_SLASH, {VK_OEM_2}, {VK_OEM_2}},
      {SDL_SCANCODE_NONUSBACKSLASH, {VK_OEM_102}, {VK_OEM_102}},
      {SDL_SCANCODE_INTERNATIONAL1, {VK_OEM_102}, {VK_OEM_102}},  // ro
      {SDL_SCANCODE_INTERNATIONAL3, {VK_OEM_5}, {VK_OEM_5}},      // yen
      {SDL_SCANCODE_INTERNATIONAL2, {VK_OEM_COPY}, {VK_OEM_COPY}},
      {SDL_SCANCODE_INTERNATIONAL4, {VK_CONVERT}, {VK_CONVERT}},
      {SDL_SCANCODE_INTERNATIONAL5, {VK_NONCONVERT}, {VK_NONCONVERT}},
      {SDL_SCANCODE_UNKNOWN, {}, {}},
      {SDL_SCANCODE_AGAIN, {}, {}},
  };
  // Num Lock is on here by default, which is why keypad 1 is expected as 0x61 and not as VK_END.
  // The key name is streamed because a failed comparison of bare codes would not tell which row it
  // came from.
  for (const MapCase& c : cases) {
    EXPECT_EQ(Vks(c.scancode, KeyLayout::Us), c.us) << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.scancode));
    EXPECT_EQ(Vks(c.scancode, KeyLayout::Jis), c.jis) << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.scancode));
  }
}

TEST(KeyMap, EveryKeyOfAFullKeyboardHasItsOwnCode) {
  // Letters, digits, punctuation, F1..F24, editing, arrows and keypad: no two share a code.
  std::vector<int> scancodes;
  // SDL numbers these scancodes without gaps, from the letters through the keypad period. F13 to
  // F24 lie further on, so they need a loop of their own, and the few scancodes in between are
  // left out.
  for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_KP_PERIOD; ++sc) scancodes.push_back(sc);
  for (int sc = SDL_SCANCODE_F13; sc <= SDL_SCANCODE_F24; ++sc) scancodes.push_back(sc);
  for (KeyLayout layout : {KeyLayout::Us, KeyLayout::Jis}) {
    // Starts afresh for each layout, since one code may sit on different keys: VK_OEM_4 is the
    // left bracket key in US and the right bracket key in JIS. Zero can mean "not seen yet"
    // because the scancodes collected start above it.
    std::vector<int> seenBy(256, 0);
    for (int sc : scancodes) {
      if (sc == SDL_SCANCODE_NONUSHASH || sc == SDL_SCANCODE_KP_ENTER) continue;  // twins of \ and Enter
      auto vks = Vks(sc, layout);
      // Must be fatal: the lines below read vks[0], which an empty vector does not have.
      ASSERT_EQ(vks.size(), 1u) << SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
      EXPECT_EQ(seenBy[static_cast<std::size_t>(vks[0])], 0)
          << SDL_GetScancodeName(static_cast<SDL_Scancode>(sc)) << " shares its code with "
          << SDL_GetScancodeName(static_cast<SDL_Scancode>(seenBy[static_cast<std::size_t>(vks[0])]));
      seenBy[static_cast<std::size_t>(vks[0])] = sc;
    }
  }
}

// Keypad plus is in the list to show that Num Lock changes the digits and the period but leaves
// the operator alone.
TEST(KeyMap, KeypadWithoutNumLockGivesTheEditingKeys) {
  const std::pair<int, int> cases[] = {
      {SDL_SCANCODE_KP_0, VK_INSERT}, {SDL_SCANCODE_KP_1, VK_END},         {SDL_SCANCODE_KP_2, VK_DOWN},
      {SDL_SCANCODE_KP_3, VK_NEXT},   {SDL_SCANCODE_KP_4, VK_LEFT},        {SDL_SCANCODE_KP_5, VK_CLEAR},
      {SDL_SCANCODE_KP_6, VK_RIGHT},  {SDL_SCANCODE_KP_7, VK_HOME},        {SDL_SCANCODE_KP_8, VK_UP},
      {SDL_SCANCODE_KP_9, VK_PRIOR},  {SDL_SCANCODE_KP_PERIOD, VK_DELETE}, {SDL_SCANCODE_KP_PLUS, VK_ADD},
  };
  // The braces make a vector holding the one value vk; parentheses would make vk zeros.
  for (auto [sc, vk] : cases) EXPECT_EQ(Vks(sc, KeyLayout::Us, false), std::vector<int>{vk}) << sc;
}

// The two arguments match the symbols the table above gives for the left bracket and apostrophe
// positions. An '@' in the first is enough for JIS even when the second looks like US, and unknown
// keys fall back to US.
TEST(KeyMap, LayoutIsReadFromTheKeyMap) {
  EXPECT_EQ(LayoutFromKeys('[', '\''), KeyLayout::Us);
  EXPECT_EQ(LayoutFromKeys('@', ':'), KeyLayout::Jis);
  EXPECT_EQ(LayoutFromKeys('@', '\''), KeyLayout::Jis);
  EXPECT_EQ(LayoutFromKeys(SDLK_UNKNOWN, SDLK_UNKNOWN), KeyLayout::Us);
}

// Key events as the window's pump hands them over.
class KeyEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetInputSource(nullptr);
    SetKeyLayout(KeyLayout::Us);
    ReleaseAllKeys();
  }
  void TearDown() override {
    ReleaseAllKeys();
    SetKeyLayout(KeyLayout::Us);
  }
  // Returns what the handler returns, true for an event it took as input. Num Lock counts as on
  // unless a test passes another mod, so keypad keys give digits by default.
  static bool Key(int scancode, bool down, bool repeat = false, Uint16 mod = KMOD_NUM) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    e.key.keysym.mod = mod;
    return OnSdlInputEvent(e);
  }
  static bool Down(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }
};

TEST_F(KeyEventTest, PressAndReleaseByVirtualKey) {
  EXPECT_TRUE(Key(SDL_SCANCODE_Z, true));
  EXPECT_TRUE(Down('Z'));
  // Compares the whole value, so the low bit must be clear too. The cast matters: SHORT is signed,
  // and 0x8000 as a plain int would never equal it.
  EXPECT_EQ(GetAsyncKeyState('Z'), static_cast<SHORT>(0x8000));
  EXPECT_FALSE(Down('X'));
  // If the repeat counted as a second press, the single release below would leave Z held.
  Key(SDL_SCANCODE_Z, true, true);  // auto-repeat
  Key(SDL_SCANCODE_Z, false);
  EXPECT_FALSE(Down('Z'));
  EXPECT_EQ(GetAsyncKeyState('Z'), 0);
  Key(SDL_SCANCODE_Z, false);  // a stray release changes nothing
  EXPECT_FALSE(Down('Z'));
  // Codes just outside 0 to 255 must read as up.
  EXPECT_FALSE(Down(-1));
  EXPECT_FALSE(Down(256));
}

TEST_F(KeyEventTest, BothShiftKeysHoldShiftUntilBothAreUp) {
  Key(SDL_SCANCODE_LSHIFT, true);
  Key(SDL_SCANCODE_RSHIFT, true);
  EXPECT_TRUE(Down(VK_SHIFT));
  EXPECT_TRUE(Down(VK_LSHIFT));
  EXPECT_TRUE(Down(VK_RSHIFT));
  // VK_SHIFT still has the right key holding it, while VK_LSHIFT had only this one.
  Key(SDL_SCANCODE_LSHIFT, false);
  EXPECT_TRUE(Down(VK_SHIFT));
  EXPECT_FALSE(Down(VK_LSHIFT));
  Key(SDL_SCANCODE_RSHIFT, false);
  EXPECT_FALSE(Down(VK_SHIFT));
  // The keypad arrow and the arrow key are one virtual key while Num Lock is off.
  Key(SDL_SCANCODE_KP_4, true, false, KMOD_NONE);
  // VK_LEFT now has two holders, the keypad key and the arrow key.
  Key(SDL_SCANCODE_LEFT, true);
  // With this mod the scancode would map to VK_NUMPAD0 + 4, so the release has to undo the code
  // given at the press. Were it mapped anew, the keypad's hold on VK_LEFT would remain and the
  // last check of this test would fail.
  Key(SDL_SCANCODE_KP_4, false, false, KMOD_NUM);  // Num Lock switched on meanwhile: same key released
  EXPECT_TRUE(Down(VK_LEFT));
  EXPECT_FALSE(Down(VK_NUMPAD0 + 4));
  Key(SDL_SCANCODE_LEFT, false);
  EXPECT_FALSE(Down(VK_LEFT));
}

TEST_F(KeyEventTest, LayoutDecidesThePunctuationAndFocusLossReleasesAll) {
  SetKeyLayout(KeyLayout::Jis);
  Key(SDL_SCANCODE_LEFTBRACKET, true);
  EXPECT_TRUE(Down(VK_OEM_3));
  EXPECT_FALSE(Down(VK_OEM_4));
  Key(SDL_SCANCODE_LEFT, true);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_FALSE(OnSdlInputEvent(focus));  // the pump still sees the focus change
  EXPECT_FALSE(Down(VK_OEM_3));
  EXPECT_FALSE(Down(VK_LEFT));
  // This release arrives after the focus loss already let the key go. It must not upset the
  // bookkeeping, or the next press would not register.
  Key(SDL_SCANCODE_LEFT, false);
  Key(SDL_SCANCODE_LEFT, true);
  EXPECT_TRUE(Down(VK_LEFT));
}

TEST_F(KeyEventTest, MouseButtonsAndOtherEvents) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  EXPECT_TRUE(OnSdlInputEvent(e));
  EXPECT_TRUE(Down(VK_LBUTTON));
  // Only the type changes; the button field still names the left button from the press.
  e.type = SDL_MOUSEBUTTONUP;
  OnSdlInputEvent(e);
  EXPECT_FALSE(Down(VK_LBUTTON));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(OnSdlInputEvent(quit));
}

TEST_F(KeyEventTest, FakeSourceReplacesTheEventStateUntilRemoved) {
  FakeInputSource fake;
  fake.Press('Q');
  // Goes into the event state before the fake is installed. The fake hides it, and it must show
  // again once the fake is removed.
  Key(SDL_SCANCODE_W, true);
  SetInputSource(&fake);
  EXPECT_TRUE(Down('Q'));
  EXPECT_FALSE(Down('W'));
  JOYINFOEX info{};
  EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_UNPLUGGED);
  fake.PadAt(0).connected = true;
  fake.PadAt(0).x = 7;
  EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
  EXPECT_EQ(info.dwXpos, 7u);
  EXPECT_EQ(joyGetPosEx(kJoystickSlots, &info), JOYERR_PARMS);
  EXPECT_EQ(joyGetPosEx(0, nullptr), JOYERR_PARMS);
  // The two successful lookups of slot 0 are counted, the unplugged one and the connected one. The
  // call with a null info also named slot 0 but was refused before the source was asked.
  EXPECT_EQ(fake.reads[0], 2);
  SetInputSource(nullptr);
  EXPECT_FALSE(Down('Q'));
  EXPECT_TRUE(Down('W'));
}

// SDL's virtual joystick works under the dummy video driver, so the whole joystick path runs here:
// device events -> state kept for the game thread -> joyGetPosEx.
class VirtualJoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetInputSource(nullptr);
    // SDL's event system has to be up before the input devices are opened, and TearDown closes
    // them in the reverse order. A fatal failure here makes gtest skip the test body.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    ASSERT_TRUE(InitInputDevices()) << SDL_GetError();
  }
  void TearDown() override {
    CloseInputDevices();
    SDL_Quit();
  }
  // What the main thread's pump does with every event.
  static void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) OnSdlInputEvent(e);
  }
  // Makes a pad with 2 axes, 12 buttons and no hats, and opens it. The caller must close the
  // returned handle and needs deviceIndex to detach the pad; null means that attaching or opening
  // failed.
  static SDL_Joystick* Attach(int& deviceIndex) {
    deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 12, 0);
    if (deviceIndex < 0) return nullptr;
    return SDL_JoystickOpen(deviceIndex);
  }
};

TEST_F(VirtualJoystickTest, AxesButtonsAndHotPlug) {
  JOYINFOEX info{};
  EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_UNPLUGGED);
  int index = -1;
  SDL_Joystick* pad = Attach(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  Pump();
  ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
  // SDL's signed axis range is shifted by 32768 into 0 to 65535, so a centred stick at 0 reads
  // 32768. Further down, -32768 becomes 0 and 32767 becomes 65535.
  EXPECT_EQ(info.dwXpos, 32768u);
  EXPECT_EQ(info.dwYpos, 32768u);
  EXPECT_EQ(info.dwButtons, 0u);

  SDL_JoystickSetVirtualAxis(pad, 0, -32768);
  SDL_JoystickSetVirtualAxis(pad, 1, 32767);
  SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
  // Button n sets bit n: button 0 gives 0x1 and button 8 gives 0x100, together 0x101.
  SDL_JoystickSetVirtualButton(pad, 8, SDL_PRESSED);
  // The virtual setters only store values. The update turns them into events, and the pump then
  // hands those to the input code, so both calls are needed before reading.
  SDL_JoystickUpdate();
  Pump();
  ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
  EXPECT_EQ(info.dwXpos, 0u);
  EXPECT_EQ(info.dwYpos, 65535u);
  EXPECT_EQ(info.dwButtons, 0x101u);
  SDL_JoystickSetVirtualButton(pad, 0, SDL_RELEASED);
  SDL_JoystickUpdate();
  Pump();
  joyGetPosEx(0, &info);
  EXPECT_EQ(info.dwButtons, 0x100u);

  // Unplugged: the number reads as failed; plugged in again, it comes back.
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  Pump();
  EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_UNPLUGGED);
  // Attaching writes a new device index, as the old one went with the detached pad. The joystick
  // number read below is 0 again, so the freed slot is reused.
  pad = Attach(index);
  ASSERT_NE(pad, nullptr);
  Pump();
  EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
  SDL_JoystickClose(pad);
}

}  // namespace
}  // namespace plat

#include "platform/key_script.h"

namespace plat {
namespace {

TEST(KeyScript, StepsByPollWithSdlKeyNames) {
  // Commas and semicolons both separate entries. Four of the eight are dropped without stopping
  // the rest: one has no poll number, one has neither + nor -, one names an unknown key and one
  // names none.
  auto steps = ParseKeyScript("10:+Left,40:-Left;50:+Z,x:+Z,7:*Z,8:+NoSuchKey,9:+,12:+Return");
  // Fatal because the checks below index the steps.
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].poll, 10);
  EXPECT_EQ(steps[0].scancode, SDL_SCANCODE_LEFT);
  EXPECT_TRUE(steps[0].down);
  EXPECT_EQ(steps[1].poll, 40);
  EXPECT_FALSE(steps[1].down);
  EXPECT_EQ(steps[2].scancode, SDL_SCANCODE_Z);
  // Poll 12 comes after poll 50 here, so steps keep the script's order and are not sorted by poll.
  EXPECT_EQ(steps[3].scancode, SDL_SCANCODE_RETURN);
  EXPECT_TRUE(ParseKeyScript("").empty());
}

}  // namespace
}  // namespace plat
