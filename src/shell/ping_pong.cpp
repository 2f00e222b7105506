/*
 * Steps a caller-held value; a step that reaches a limit is undone and turns it.
 */
#include "shell/ping_pong.h"

int PingPong(int& value, int& down, int step, int low, int high) {
  if (!down) {
    value += step;
    if (value >= high) {
      value -= step;
      down = 1;
    }
    return 0;
  }
  value -= step;
  if (value > low) return 0;
  value += step;
  down = 0;
  return 1;
}
