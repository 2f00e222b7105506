// The two filters that menus put over an input record after polling.
#include <climits>

#include "shell/input.h"

namespace {

// One axis of the auto-repeat: `mask` selects its bits, `previous` are last frame's raw bits.
void RepeatAxis(cInput& input, std::uint16_t mask, std::uint16_t previous, std::int32_t& counter) {
  if ((input.wDir & mask) != (previous & mask)) {
    counter = 0;
    return;
  }
  if (counter != INT_MAX) ++counter;
  // An interval of 0 (never set) would divide by zero: such a record simply does not repeat.
  const bool repeatFrame =
      counter >= input.nRepeatDelay && input.nRepeatInterval > 0 && counter % input.nRepeatInterval == 0;
  if (!repeatFrame) input.wDir &= static_cast<std::uint16_t>(~mask);
}

}  // namespace

void MenuRepeat(cInput& input) {
  input.wRepeatShift = static_cast<std::uint16_t>((input.wRepeatShift << 4) | (input.wDir & 0xF));
  const std::uint16_t previous = static_cast<std::uint16_t>((input.wRepeatShift >> 4) & 0xF);
  RepeatAxis(input, DIR_LEFT | DIR_RIGHT, previous, input.nRepeatCountH);
  RepeatAxis(input, DIR_UP | DIR_DOWN, previous, input.nRepeatCountV);
}

void EdgeTrigger(cInput& input, int mask) {
  if (mask == 0) mask = 0xFF;
  const std::uint16_t atEntry = input.wButton;
  for (int n = 0; n < 8; ++n) {
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << n);
    if (!(mask & bit)) continue;
    if (input.bTriggerLatch == 1 && (atEntry & bit)) input.wButton &= static_cast<std::uint16_t>(~bit);
    if ((input.wButton & bit) && input.bTriggerLatch == 0) {
      input.bTriggerLatch = 1;  // this press passes, with every other button down this frame
      return;
    }
  }
  if ((atEntry & mask) == 0)
    input.bTriggerLatch = 0;
  else
    input.wButton &= static_cast<std::uint16_t>(~mask);
}
