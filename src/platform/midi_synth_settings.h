// The settings the player's synthesiser is made with, shared with the tests that check what it
// renders.
#pragma once
#include <fluidsynth.h>

namespace plat {

// Puts the player's synthesiser settings for output at `rate` samples a second into `settings`.
void ConfigureMidiSynth(fluid_settings_t* settings, double rate);

}  // namespace plat
