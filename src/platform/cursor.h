// The mouse pointer over the game window, as ShowCursor of Windows keeps it: a display count that
// each call raises or lowers by one, the pointer showing while the count is 0 or more. The count
// starts at 0 (shown). Any thread may change it; SDL is told on the main thread, at once when the
// main thread changes it and otherwise at its next event pump.
#pragma once
#include "platform/win_types.h"

namespace plat {

// Raises (show) or lowers the count by one; the new count.
int ShowCursor(BOOL show);
// Whether the count says shown.
bool IsCursorShown();
// Main thread: hands the count's answer to SDL (the window pump calls it).
void ApplyCursorVisibility();
// Back to a count of 0 (tests).
void ResetCursorForTests();

}  // namespace plat
