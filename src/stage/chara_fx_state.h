// The progress of one character effect: a value that runs from a start to an end over a time, read
// by the character's draw methods. At start-up one template per effect entry and direction is made;
// a running effect is a copy of one.
#pragma once
#include <cstdint>

class cDbCharaEffect;

class cCharaFxState {
 public:
  // Fills the template of entry n: direction 0 from the loaded list, direction 1 from the working
  // copy, whose start and end values it exchanges first (so the effect plays backwards).
  void Init(std::int16_t n, int direction);
  // Takes the timing of a template: entry, start and end, value, step, elapsed time, duration and
  // the work values.
  void CopyFrom(const cCharaFxState& tmpl);
  // Starts a running effect: entry n, mode 0 forward, 1 reversed, 2 forward then reversed, and the
  // repeat switch.
  void Start(std::int16_t n, int mode, int repeat);
  // The next pass of a repeated or round-trip effect (a round trip turns round first).
  void Restart();

  std::int16_t nEffect = 0;  // entry number; 0 = no effect
  cDbCharaEffect* lpEntry = nullptr;
  std::int32_t nMode = 0;  // 0 forward, 1 reversed, 2 forward then reversed
  std::int32_t bRepeat = 0;
  std::int32_t bReversed = 0;
  std::int32_t nCount = 0;
  std::int32_t nStart = 0;
  std::int32_t nEnd = 0;
  double dValue = 0;
  double dStep = 0;            // change per frame
  double dElapsed = 0;         // time measured when start equals end
  std::int32_t nDuration = 0;  // tenths of a second
  std::int32_t nWork1 = 0;
  std::int32_t nWork2 = 0;
};

// One frame of a running character effect's value: 1 when the effect has ended (a repeated or
// round-trip effect starts its next pass instead).
int FadeStep(cCharaFxState& fx);
