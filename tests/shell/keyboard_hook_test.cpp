/*
 * Runs single keys through the installed keyboard hook and compares what it posts to a dialog
 * window. What is posted depends on the active window, on whether a composition is open and on the
 * hook code, so SetUp activates the dialog and empties the queue before a test starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard_hook.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "shell/keyboard_hook.h"

namespace {

// The tests take messages straight from the queue without dispatching them, so this handler has
// nothing to do.
plat::LRESULT DialogProc(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM) { return 0; }

class KeyboardHookTest : public ::testing::Test {
 protected:
  plat::HWND dialog = nullptr;
  cHook hook;
  void SetUp() override {
    plat::RegisterClassA("TestDialog", DialogProc, 0);
    dialog = plat::CreateWindowExA(0, "TestDialog", "", plat::WS_CAPTION, 0, 0, 200, 100, nullptr);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(hook.KeyboardHook(dialog), 1);
    plat::SetActiveWindow(dialog);
    // Messages left over from creating and activating the window would otherwise count as output
    // of the first key.
    Drain();
  }
  void TearDown() override {
    plat::SetComposition(dialog, "");
    UnhookKeyboard();
    plat::DestroyWindow(dialog);
    plat::UnregisterClassA("TestDialog");
    Drain();
  }
  void Drain() {
    plat::MSG m;
    while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
    }
  }
  // What the hook posted to the dialog for one key.
  std::vector<std::pair<plat::UINT, plat::WPARAM>> Key(plat::WPARAM vk, bool up = false) {
    // In a key message's lParam the low bits hold the repeat count, here 1; bits 30 and 31 mark a
    // key that was down and is now being released.
    plat::LPARAM data = up ? static_cast<plat::LPARAM>(0xC0000001u) : 1;
    plat::RunKeyboardHooks(plat::HC_ACTION, vk, data);
    std::vector<std::pair<plat::UINT, plat::WPARAM>> got;
    plat::MSG m;
    while (plat::PeekMessageA(&m, dialog, 0, 0, plat::PM_REMOVE)) got.emplace_back(m.message, m.wParam);
    return got;
  }
  using Posted = std::vector<std::pair<plat::UINT, plat::WPARAM>>;
};

TEST_F(KeyboardHookTest, KeysAreRepostedAndNavigationKeysBecomeHookKeys) {
  EXPECT_EQ(Key(0x72), (Posted{{WM_HOOK_KEY, 0x72}}));  // F3
  EXPECT_EQ(Key(0x26), (Posted{{WM_HOOK_KEY, 0x26}}));  // up arrow
  EXPECT_EQ(Key(0x41), (Posted{{plat::WM_KEYDOWN, 0x41}}));
  EXPECT_EQ(Key(0x0D), (Posted{{plat::WM_KEYDOWN, 0x0D}}));
  EXPECT_EQ(Key(0x78), (Posted{{plat::WM_KEYDOWN, 0x78}}));  // F9 is not one of them
  // Only the press of F3 becomes WM_HOOK_KEY; its release stays an ordinary WM_KEYUP.
  EXPECT_EQ(Key(0x72, true), (Posted{{plat::WM_KEYUP, 0x72}}));
  EXPECT_TRUE(Key(0x09).empty()) << "Tab moves the focus and is not re-posted";
}

TEST_F(KeyboardHookTest, AnOpenCompositionKeepsItsKeys) {
  plat::SetComposition(dialog, "\x82\xA0");  // one kana being composed
  EXPECT_TRUE(Key(0x0D).empty()) << "Enter commits the text; the dialog sees no Enter";
  EXPECT_EQ(Key(0x25), (Posted{{plat::WM_KEYDOWN, 0x25}}));
  // The same F3 press gave WM_HOOK_KEY without a composition.
  EXPECT_EQ(Key(0x72), (Posted{{plat::WM_KEYDOWN, 0x72}}));
}

TEST_F(KeyboardHookTest, CtrlIsTrackedAndOtherWindowsAreLeftAlone) {
  Key(0x11);
  EXPECT_EQ(bHookCtrl, 1);
  Key(0x11, true);
  EXPECT_EQ(bHookCtrl, 0);
  plat::SetActiveWindow(nullptr);
  EXPECT_TRUE(Key(0x72).empty());
  plat::SetActiveWindow(dialog);
  // HC_NOREMOVE means the key message was only peeked at and is still queued, so acting on it now
  // could handle one press twice.
  plat::RunKeyboardHooks(plat::HC_NOREMOVE, 0x72, 1);
  plat::MSG m;
  EXPECT_FALSE(plat::PeekMessageA(&m, dialog, WM_HOOK_KEY, WM_HOOK_KEY, plat::PM_NOREMOVE));
}

}  // namespace
