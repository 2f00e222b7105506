// The progress of one screen effect, read by the play scene's screen-effect handlers. Templates are
// made per effect entry and direction at start-up, as for character effects.
#pragma once
#include <cstdint>

class cDbScrEffect;

class cScrFxState {
 public:
  // Fills the template of entry n from the loaded list (direction 0) or the working copy
  // (direction 1, whose start and end values it exchanges first).
  void Init(std::int16_t n, int direction);
  // Takes the timing of a template: entry, value, step, the four work values, the timed switch,
  // elapsed time and duration.
  void CopyFrom(const cScrFxState& tmpl);
  // Starts the screen effect of entry n: mode 0 forward, 1 reversed, 2 forward then reversed, and
  // the repeat switch.
  void Start(std::int16_t n, int mode, int repeat);
  // The next pass of a repeated or round-trip effect.
  void Restart();

  std::int32_t nEffect = 0;
  cDbScrEffect* lpEntry = nullptr;
  std::int32_t nMode = 0;
  std::int32_t bRepeat = 0;
  std::int32_t bReversed = 0;
  std::int32_t nCount = 0;
  double dValue = 0;
  std::int32_t nWork1 = 0;
  std::int32_t nWork2 = 0;
  double dStep = 0;
  std::int32_t nWork3 = 0;
  std::int32_t nWork4 = 0;
  std::int32_t bTimed = 0;  // the effect only measures time
  double dElapsed = 0;
  std::int32_t nDuration = 0;
};

// One frame of a screen-effect value running from start to end by step (a timed effect counts its
// time instead): 1 when the effect has ended (a repeated or round-trip effect starts its next pass
// instead). One state can drive several values, so the caller passes the bounds and the step.
int FadeStep2(cScrFxState& fx, int start, int end, double step);
