// Standard MIDI Files for the tests, written byte by byte: a header and tracks of raw event bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio_mixer.h"
#include "platform/midi_stream_out.h"

inline std::string SmfBe(std::uint32_t v, int n) {
  std::string s;
  for (int i = n - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

inline std::string SmfVarLen(std::uint32_t v) {
  std::string s(1, static_cast<char>(v & 0x7F));
  while (v >>= 7) s.insert(s.begin(), static_cast<char>(0x80 | (v & 0x7F)));
  return s;
}

// One event: delta time and the bytes that follow it.
inline std::string Ev(std::uint32_t delta, std::initializer_list<int> bytes) {
  std::string s = SmfVarLen(delta);
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

inline std::string EndOfTrack(std::uint32_t delta = 0) { return Ev(delta, {0xFF, 0x2F, 0x00}); }

inline std::string Track(const std::string& events) {
  return "MTrk" + SmfBe(static_cast<std::uint32_t>(events.size()), 4) + events;
}

inline std::string Smf(int format, int division, const std::vector<std::string>& trackEvents) {
  std::string s = "MThd" + SmfBe(6, 4) + SmfBe(static_cast<std::uint32_t>(format), 2) +
                  SmfBe(static_cast<std::uint32_t>(trackEvents.size()), 2) +
                  SmfBe(static_cast<std::uint32_t>(division), 2);
  for (const std::string& t : trackEvents) s += Track(t);
  return s;
}

// A dense song: `notes` notes on 16 channels, one every `step` ticks, each held for `step` ticks.
inline std::string DenseSong(int notes, int step, int division = 96) {
  std::string t;
  for (int ch = 0; ch < 16; ++ch) t += Ev(0, {0xC0 | ch, (ch * 7) % 128});
  for (int i = 0; i < notes; ++i) {
    const int ch = i % 16;
    const int key = 40 + (i * 5) % 40;
    t += Ev(0, {0x90 | ch, key, 90});
    t += Ev(static_cast<std::uint32_t>(step), {0x80 | ch, key, 0});
  }
  t += EndOfTrack();
  return Smf(0, division, {t});
}

// Block chords: on each of `channels` channels (drums on channel 10 left out) a chord of `notes`
// notes at `velocity`, struck every quarter for `chords` quarters, at 96 ticks per quarter. With
// `loud`, every channel's volume and expression are at their top.
inline std::string ChordSong(int channels, int notes, int velocity, int chords, bool loud) {
  std::string t;
  for (int ch = 0; ch < channels; ++ch) {
    if (ch == 9) continue;
    t += Ev(0, {0xC0 | ch, (ch * 11 + 1) % 96});
    if (loud) t += Ev(0, {0xB0 | ch, 7, 127}) + Ev(0, {0xB0 | ch, 11, 127});
  }
  for (int c = 0; c < chords; ++c) {
    for (int ch = 0; ch < channels; ++ch) {
      if (ch == 9) continue;
      for (int n = 0; n < notes; ++n) t += Ev(0, {0x90 | ch, 36 + ch * 3 + n * 4 + c % 5, velocity});
    }
    t += Ev(90, {0xFF, 0x06, 1, 'x'});
    for (int ch = 0; ch < channels; ++ch) {
      if (ch == 9) continue;
      for (int n = 0; n < notes; ++n) t += Ev(0, {0x80 | ch, 36 + ch * 3 + n * 4 + c % 5, 0});
    }
    t += Ev(6, {0xFF, 0x06, 1, 'y'});
  }
  t += EndOfTrack(96);
  return Smf(0, 96, {t});
}

// Renders the mix until the synthesiser has nothing more to sound (what earlier songs let go of has
// rung out), so that a test hears only its own sounds; at most `seconds` of sound. False if it
// still sounds then (a song still plays).
inline bool RenderUntilMidiIsQuiet(double seconds = 10) {
  std::vector<float> buf(2 * 1024);
  for (double done = 0; done < seconds; done += 1024.0 / plat::kMixerRate) {
    if (!plat::MidiSynthSounding()) break;
    plat::AudioRender(buf.data(), 1024);
  }
  // The mix gives out what was made a little before: that goes too.
  plat::AudioRender(buf.data(), plat::kMixerDelayFrames);
  return !plat::MidiSynthSounding();
}

// The synthesiser has its General MIDI SoundFont (it starts on the first MIDI sound, so this holds
// only after the test has made one). scripts/install-deps installs the SoundFont: a machine without
// it is a broken set-up, and a MIDI test fails there instead of passing on silence.
inline ::testing::AssertionResult MidiSynthHasSoundFont() {
  if (plat::MidiSynthProblem().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the MIDI synthesiser has no SoundFont: " << plat::MidiSoundFontPath()
                                       << " is missing or unreadable (scripts/install-deps installs it)";
}
