// The press of buttons that menus leave level-triggered (buttons 3 and 4 toggle panels and step
// through tables): a press counts on its first frame only, so holding the button acts once.
#pragma once
#include <cstdint>

class cButtonEdge {
 public:
  // The buttons of `mask` that are down now and were up on the previous call.
  std::uint16_t Pressed(std::uint16_t buttons, std::uint16_t mask) {
    const std::uint16_t now = static_cast<std::uint16_t>(buttons & mask);
    const std::uint16_t pressed = static_cast<std::uint16_t>(now & ~m_wHeld);
    m_wHeld = now;
    return pressed;
  }

 private:
  std::uint16_t m_wHeld = 0;
};
