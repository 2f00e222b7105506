// Stands in for the display's vertical blank: a present that waits for it (Direct3D with VSync)
// blocks the presenting thread until the next refresh tick of a steady schedule on the program's
// clock. The window presenter runs on the main thread and cannot pace the game thread, and under a
// display-less driver there is no vertical blank at all, so the schedule is ours.
#pragma once

namespace plat {

// Waits until the next refresh tick at `hz` (60 when 0 or less). A caller that fell more than one
// refresh behind starts a new schedule at once instead of racing to catch up.
void WaitForVerticalBlank(int hz);

}  // namespace plat
