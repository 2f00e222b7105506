#include "platform/midi_synth_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/midi_stream_out.h"

namespace {

// Drum hits across the whole kit on channel 10 and short notes of several instruments on other
// channels, one event every 50 ms, rendered for four seconds by a synthesiser made with `settings`.
std::vector<float> RenderSong(fluid_settings_t* settings) {
  std::vector<float> out;
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (!synth) return out;
  if (fluid_synth_sfload(synth, plat::MidiSoundFontPath(), 1) == FLUID_FAILED) {
    delete_fluid_synth(synth);
    return out;
  }
  const int programs[] = {0, 11, 24, 33, 48, 56, 73, 114};
  for (int ch = 0; ch < 8; ++ch) fluid_synth_program_change(synth, ch, programs[ch]);
  std::vector<float> left(2205), right(2205);
  for (int step = 0; step < 80; ++step) {
    if (step < 47) fluid_synth_noteon(synth, 9, 35 + step, 100);
    const int ch = step % 8;
    if (step >= 2) fluid_synth_noteoff(synth, (step - 2) % 8, 48 + (step - 2) % 24);
    if (step < 60) fluid_synth_noteon(synth, ch, 48 + step % 24, 90);
    fluid_synth_write_float(synth, 2205, left.data(), 0, 1, right.data(), 0, 1);
    for (std::size_t i = 0; i < left.size(); ++i) {
      out.push_back(left[i]);
      out.push_back(right[i]);
    }
  }
  delete_fluid_synth(synth);
  return out;
}

// The player's synthesiser sounds as FluidSynth sounds with the SoundFont's samples read whole when
// it is loaded: every hit and note ends where its sample ends.
TEST(MidiSynth, SoundsAsWithTheSoundFontReadWhole) {
  struct stat st {};
  // scripts/install-deps installs the SoundFont: without it the set-up is broken, not the test moot.
  ASSERT_EQ(stat(plat::MidiSoundFontPath(), &st), 0)
      << "no SoundFont at " << plat::MidiSoundFontPath() << " (scripts/install-deps installs it)";
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, nullptr, nullptr);
  fluid_settings_t* player = new_fluid_settings();
  plat::ConfigureMidiSynth(player, 44100);
  fluid_settings_t* whole = new_fluid_settings();
  plat::ConfigureMidiSynth(whole, 44100);
  fluid_settings_setint(whole, "synth.dynamic-sample-loading", 0);
  const std::vector<float> heard = RenderSong(player);
  const std::vector<float> expected = RenderSong(whole);
  delete_fluid_settings(player);
  delete_fluid_settings(whole);
  ASSERT_EQ(heard.size(), 80u * 2205u * 2u);
  ASSERT_EQ(expected.size(), heard.size());
  float peak = 0;
  for (float v : expected) peak = std::max(peak, v < 0 ? -v : v);
  EXPECT_GT(peak, 0.01f) << "the song is heard";
  for (std::size_t i = 0; i < heard.size(); ++i)
    ASSERT_EQ(heard[i], expected[i]) << "sample " << i / 2 << (i % 2 ? " right" : " left");
}

}  // namespace
