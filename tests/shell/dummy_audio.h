// The mixer must stand still unless a test steps it, whatever sound card the machine has: the sound
// tests open SDL's dummy audio driver even where the caller's environment names another.
#pragma once

#include <cstdlib>

const int kDummyAudio = (setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
