// A value that runs up and down between two limits, as blinking cursors and cycling colours do.
#pragma once

// Moves value by step between low and high, turning at the ends; 1 when a downward run ends.
int PingPong(int& value, int& down, int step, int low, int high);
