#include "shell/midi_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "midi_fixture.h"
#include "platform/audio_mixer.h"
#include "support/temp_dir.h"
#include "dummy_audio.h"

namespace {

struct Seen {
  std::uint64_t sample;
  plat::DWORD word;
};
std::vector<Seen> seen;
void Observe(std::uint64_t sample, plat::DWORD word) { seen.push_back({sample, word}); }

std::vector<Seen> NoteOns() {
  std::lock_guard<std::recursive_mutex> g(plat::AudioLock());
  std::vector<Seen> out;
  for (const Seen& s : seen) {
    if ((s.word & 0xFF0000F0u) == 0x90 && (s.word >> 16 & 0x7F) != 0) out.push_back(s);
  }
  return out;
}

// The callback thread has done what the last rendered samples asked of it: the stream is fed (or
// stopped and ready again).
bool Settled(const cMidiStream& p) {
  // The player's own lock first, as its fill takes them: a fill half done (the read position moved,
  // the buffer not yet queued) must not look settled.
  std::lock_guard<std::recursive_mutex> player(const_cast<cMidiStream&>(p).m_Lock);
  std::lock_guard<std::recursive_mutex> g(plat::AudioLock());
  const auto& img = *p.m_pImage;
  const int length = img[18] << 24 | img[19] << 16 | img[20] << 8 | img[21];
  const bool allSent = p.m_nReadPos >= length + 22;
  int queued = 0;
  for (int i = 0; i < p.m_nBufferCount; ++i) queued += (p.m_lpHeaders[i].dwFlags & plat::MHDR_INQUEUE) ? 1 : 0;
  if (p.m_nState == 1) return allSent ? queued >= 1 : queued == 2;
  return queued >= 1;
}

// Renders `frames` through the mixer in steps of 256, each after the player's thread has caught up;
// returns the largest sample magnitude and appends the samples to `keep` when given.
float Render(const cMidiStream& p, int frames, std::vector<float>* keep = nullptr) {
  std::vector<float> buf(512);
  float peak = 0;
  for (int done = 0; done < frames; done += 256) {
    // The callback thread may be slow to run on a busy machine; give it up to ten seconds.
    for (int i = 0; i < 50000 && !Settled(p); ++i) std::this_thread::sleep_for(std::chrono::microseconds(200));
    const int n = std::min(256, frames - done);
    plat::AudioRender(buf.data(), n);
    for (int k = 0; k < 2 * n; ++k) peak = std::max(peak, std::fabs(buf[static_cast<std::size_t>(k)]));
    if (keep) keep->insert(keep->end(), buf.begin(), buf.begin() + 2 * n);
  }
  return peak;
}

// The player's state, read as its own thread writes it: under the player's lock.
int State(const cMidiStream& p) {
  std::lock_guard<std::recursive_mutex> player(const_cast<cMidiStream&>(p).m_Lock);
  return p.m_nState;
}

int QueuedBuffers(const cMidiStream& p) {
  std::lock_guard<std::recursive_mutex> player(const_cast<cMidiStream&>(p).m_Lock);
  std::lock_guard<std::recursive_mutex> g(plat::AudioLock());
  int queued = 0;
  for (int i = 0; i < p.m_nBufferCount; ++i) queued += (p.m_lpHeaders[i].dwFlags & plat::MHDR_INQUEUE) ? 1 : 0;
  return queued;
}

std::vector<Seen> Words(plat::DWORD word) {
  std::lock_guard<std::recursive_mutex> g(plat::AudioLock());
  std::vector<Seen> out;
  for (const Seen& s : seen) {
    if ((s.word & 0xFFFFFF) == word) out.push_back(s);
  }
  return out;
}

class MidiStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartFreshReport();
    seen.clear();
    plat::SetMidiEventObserver(&Observe);
  }
  void TearDown() override {
    plat::SetMidiEventObserver(nullptr);
    // What the last song's stop let go of rings out in this test, not in the next one.
    EXPECT_TRUE(RenderUntilMidiIsQuiet());
  }
  TempDir dir;
};

// 96 ticks per quarter at 120 bpm: 44100 * 0.5 / 96 samples per tick.
constexpr double kTick = 44100.0 * 0.5 / 96.0;

TEST_F(MidiStreamTest, MetaEventTimeAndTempoChangesCarryToTheNextRecord) {
  const std::string t = Ev(0, {0x90, 60, 100}) + Ev(96, {0xFF, 0x01, 1, 'x'}) + Ev(0, {0x90, 62, 100}) +
                        Ev(0, {0xFF, 0x51, 3, 0x03, 0xD0, 0x90}) + Ev(96, {0x90, 64, 100}) + EndOfTrack(96);
  dir.Write("a.mid", Smf(0, 96, {t}));
  cMidiStream p("a.mid");
  ASSERT_TRUE(p.m_pImage);
  p.Restart(0);
  Render(p, 40000);
  const std::vector<Seen> on = NoteOns();
  ASSERT_EQ(on.size(), 3u);
  EXPECT_EQ(on[1].sample - on[0].sample, 22050u);
  EXPECT_EQ(on[2].sample - on[1].sample, 11025u);  // tempo 250000: twice as fast
  EXPECT_EQ(ReadReport(), "");
}

TEST_F(MidiStreamTest, SongLongerThanOneBufferPlaysEveryEventOnTime) {
  const int notes = 3000;
  dir.Write("long.mid", DenseSong(notes, 1));
  cMidiStream p("long.mid");
  ASSERT_TRUE(p.m_pImage);
  p.Restart(0);
  Render(p, static_cast<int>(notes * kTick) + 2000);
  const std::vector<Seen> on = NoteOns();
  ASSERT_EQ(on.size(), static_cast<std::size_t>(notes));
  for (int i = 0; i < notes; ++i) {
    const double exact = static_cast<double>(on[0].sample) + i * kTick;
    ASSERT_NEAR(static_cast<double>(on[static_cast<std::size_t>(i)].sample), exact, 1.0) << i;
  }
  EXPECT_EQ(p.m_nState, 0);            // played once, stopped and rewound at the end
  EXPECT_EQ(p.m_nReadPos > 22, true);  // the first buffer is queued again, ready to start
}

// A buffer holds 2000 short records. The first buffer fills with the song's first 2000 records; the
// meta events right behind them are not carried, and their time must still reach the note after.
TEST_F(MidiStreamTest, MetaEventsAtABufferEndKeepTheSongsTiming) {
  // 441 ticks per quarter at 120 bpm: exactly 50 samples per tick.
  struct Case {
    const char* label;
    std::string metas;
    std::uint32_t metaTicks;
  };
  const std::vector<Case> cases = {
      {"a marker", Ev(40, {0xFF, 0x06, 1, 'A'}), 40},
      {"a text and a marker", Ev(25, {0xFF, 0x01, 2, 'h', 'i'}) + Ev(15, {0xFF, 0x06, 1, 'B'}), 40},
      {"a marker and a sequencer event", Ev(7, {0xFF, 0x06, 1, 'C'}) + Ev(0, {0xFF, 0x7F, 2, 1, 2}), 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    seen.clear();
    std::string t = Ev(0, {0x90, 60, 100});
    for (int i = 1; i < 2000; ++i) t += Ev(1, {0xB0, 7, i % 128});
    t += c.metas + Ev(0, {0x90, 62, 100}) + Ev(100, {0x90, 64, 100}) + EndOfTrack(10);
    dir.Write("meta.mid", Smf(0, 441, {t}));
    cMidiStream p("meta.mid");
    ASSERT_TRUE(p.m_pImage);
    p.Restart(0);
    Render(p, (1999 + c.metaTicks + 200) * 50);
    const std::vector<Seen> on = NoteOns();
    ASSERT_EQ(on.size(), 3u);
    EXPECT_EQ(on[1].sample - on[0].sample, (1999 + c.metaTicks) * 50u);
    EXPECT_EQ(on[2].sample - on[0].sample, (1999 + c.metaTicks + 100) * 50u);
  }
}

TEST_F(MidiStreamTest, LoopingRestartsAtTheEndAndStopRewinds) {
  dir.Write("loop.mid", Smf(0, 96, {Ev(0, {0x90, 60, 100}) + Ev(48, {0x80, 60, 0}) + EndOfTrack(48)}));
  cMidiStream p("loop.mid");
  ASSERT_TRUE(p.m_pImage);
  p.Restart(1);
  Render(p, 22050 * 3 + 1000);
  std::vector<Seen> on = NoteOns();
  ASSERT_EQ(on.size(), 4u);
  // 96 ticks of 96 a quarter at 120 bpm: every pass half a second, to the sample.
  for (std::size_t i = 1; i < on.size(); ++i) EXPECT_EQ(on[i].sample - on[i - 1].sample, 22050u);

  p.Stop(1);  // pause: nothing more sounds
  EXPECT_EQ(p.m_nState, 2);
  Render(p, 30000);
  EXPECT_EQ(NoteOns().size(), 4u);
  p.Stop(0);  // stop rewinds: the next start begins at the song's first note
  p.Restart(0);
  Render(p, 44100);
  on = NoteOns();
  ASSERT_EQ(on.size(), 5u);
  EXPECT_EQ(p.m_nState, 0);  // without looping the song ends stopped
}

// 22050 ticks per quarter: one sample per tick at the default tempo, three at 1.5 s a quarter.
// The song: a note at tick 100, a tempo of three samples a tick from tick 1100, the note's end at
// tick 1600 (sample 2600), the end X ticks later: its end falls on sample 2600 + 3X.
std::string LoopSong(std::uint32_t x) {
  return Smf(0, 22050,
             {Ev(100, {0x90, 60, 100}) + Ev(1000, {0xFF, 0x51, 3, 0x16, 0xE3, 0x60}) + Ev(500, {0x80, 60, 0}) +
              EndOfTrack(x)});
}

// The next pass starts on the end record's own sample, at the default tempo again, wherever in a
// mixer block of 1024 the end falls, and while the player's thread cannot run at all.
TEST_F(MidiStreamTest, LoopRestartsOnTheSampleOfTheEndRecord) {
  for (int offset : {1, 300, 511, 700, 1023}) {
    std::uint32_t x = 1;
    while ((2600 + 3 * x) % 1024 != static_cast<std::uint32_t>(offset)) ++x;
    const std::uint64_t end = 2600 + 3 * x;
    SCOPED_TRACE(end);
    seen.clear();
    dir.Write("loop.mid", LoopSong(x));
    cMidiStream p("loop.mid");
    ASSERT_TRUE(p.m_pImage);
    {
      // Holding the player's lock keeps its thread from refilling or restarting anything.
      std::lock_guard<std::recursive_mutex> hold(p.m_Lock);
      p.Restart(1);
      std::vector<float> buf(2 * 1024);
      for (std::uint64_t done = 0; done < 3 * end + 1000; done += 1024) plat::AudioRender(buf.data(), 1024);
    }
    const std::vector<Seen> on = NoteOns();
    const std::vector<Seen> ends = Words(0x2FFF);
    ASSERT_GE(on.size(), 3u);
    ASSERT_GE(ends.size(), 2u);
    const std::uint64_t start = on[0].sample - 100;  // the first pass began here
    EXPECT_EQ(ends[0].sample, start + end);
    EXPECT_EQ(on[1].sample, ends[0].sample + 100);
    // Every pass the same, one note each: none lost or doubled.
    for (std::size_t k = 0; k < ends.size(); ++k) EXPECT_EQ(ends[k].sample, start + (k + 1) * end) << k;
    for (std::size_t k = 0; k < on.size(); ++k) EXPECT_EQ(on[k].sample, start + k * end + 100) << k;
  }
}

// A looping song longer than a buffer: the loop point lies inside a buffer and the passes follow
// one another through the buffer changes, every note on its tick.
TEST_F(MidiStreamTest, LongSongLoopsWithEveryEventOnTime) {
  const int notes = 1500;  // 3000 records: a pass spans two buffers
  dir.Write("long.mid", DenseSong(notes, 1));
  cMidiStream p("long.mid");
  ASSERT_TRUE(p.m_pImage);
  p.Restart(1);
  Render(p, static_cast<int>(2.5 * notes * kTick));
  const std::vector<Seen> on = NoteOns();
  const std::vector<Seen> ends = Words(0x2FFF);
  ASSERT_GE(on.size(), static_cast<std::size_t>(2 * notes));
  ASSERT_GE(ends.size(), 1u);
  // Each pass is timed from its own start: the first from its first note, the second from the
  // sample of the first pass's end record.
  EXPECT_NEAR(static_cast<double>(ends[0].sample), static_cast<double>(on[0].sample) + notes * kTick, 1.0);
  for (int i = 0; i < 2 * notes; ++i) {
    const double passStart = static_cast<double>(i < notes ? on[0].sample : ends[0].sample);
    const double exact = passStart + (i % notes) * kTick;
    ASSERT_NEAR(static_cast<double>(on[static_cast<std::size_t>(i)].sample), exact, 1.0) << i;
  }
}

// A looping song paused right after the end record that closed its first buffer: the player's
// thread hears of that end only once the song is paused. It still refills the buffer, so the song
// resumes with both queued and plays on through the next buffer change without a gap.
TEST_F(MidiStreamTest, LoopPausedAtAPassEndResumesWithoutAGap) {
  // 441 ticks per quarter at 120 bpm: 50 samples per tick. A pass: a note at tick 0, its end at tick
  // 4, the end record at tick 8: 400 samples and 3 records. The first buffer holds the first pass;
  // the second, 2000 records, passes 2 to 667 and the start of pass 668.
  dir.Write("short.mid", Smf(0, 441, {Ev(0, {0x90, 60, 100}) + Ev(4, {0x80, 60, 0}) + EndOfTrack(4)}));
  cMidiStream p("short.mid");
  ASSERT_TRUE(p.m_pImage);
  {
    // The player's thread waits for its lock while the first pass ends and the song is paused.
    std::lock_guard<std::recursive_mutex> hold(p.m_Lock);
    p.Restart(1);
    std::vector<float> buf(2 * 256);
    plat::AudioRender(buf.data(), 256);
    plat::AudioRender(buf.data(), 256);
    ASSERT_EQ(Words(0x2FFF).size(), 1u);
    p.Stop(1);
  }
  for (int i = 0; i < 50000 && QueuedBuffers(p) < 2; ++i) std::this_thread::sleep_for(std::chrono::microseconds(200));
  ASSERT_EQ(QueuedBuffers(p), 2) << "the buffer that ended was not refilled";
  p.Restart(1);
  Render(p, 700 * 400);
  const std::vector<Seen> on = NoteOns();
  ASSERT_GE(on.size(), 690u);
  for (std::size_t k = 0; k < on.size(); ++k) ASSERT_EQ(on[k].sample, on[0].sample + 400 * k) << k;
}

// A chord held by the sustain or the sostenuto pedal is let go of at a stop and at a pause: it is
// still heard 5 to 50 ms on, with its instrument's release, and is under -60 dBFS in the third
// second, also for an instrument whose own release lasts longer than that (a sound effect of
// rain). A paused song then goes on where it was, its next note late by the length of the pause.
TEST_F(MidiStreamTest, StopAndPauseLetGoOfPedalHeldChords) {
  struct Case {
    const char* label;
    int program, pedal;
  };
  const Case cases[] = {{"strings, sustain", 48, 64}, {"strings, sostenuto", 48, 66}, {"rain, sustain", 96, 64}};
  for (const Case& c : cases) {
    for (const bool pause : {false, true}) {
      SCOPED_TRACE(std::string(c.label) + (pause ? ", paused" : ", stopped"));
      seen.clear();
      // The chord struck, the pedal pressed, the keys let go 10 ticks on; another note 2 s on.
      const std::string t = Ev(0, {0xC0, c.program}) + Ev(0, {0x90, 60, 110}) + Ev(0, {0x90, 64, 110}) +
                            Ev(0, {0x90, 67, 110}) + Ev(0, {0xB0, c.pedal, 127}) + Ev(10, {0x80, 60, 0}) +
                            Ev(0, {0x80, 64, 0}) + Ev(0, {0x80, 67, 0}) + Ev(374, {0x90, 72, 110}) +
                            Ev(96, {0x80, 72, 0}) + EndOfTrack(96);
      dir.Write("held.mid", Smf(0, 96, {t}));
      cMidiStream p("held.mid");
      ASSERT_TRUE(p.m_pImage);
      p.Restart(0);
      Render(p, 11025);
      const float held = Render(p, 11025);  // 0.25 to 0.5 s: only the pedal holds the chord
      ASSERT_TRUE(MidiSynthHasSoundFont());
      ASSERT_GT(held, 0.02f);

      p.Stop(pause ? 1 : 0);
      Render(p, 220 + plat::kMixerDelayFrames);  // 5 ms, and what was made before the stop
      EXPECT_GT(Render(p, 1985), held * 0.1f) << "5 to 50 ms after";
      Render(p, 2 * 44100 - 2205);
      EXPECT_LT(Render(p, 44100), 0.001f) << "in the third second";
      const int pausedFor = 3 * 44100 + plat::kMixerDelayFrames;
      if (pause) {
        ASSERT_EQ(NoteOns().size(), 3u);
        p.Restart(0);
        EXPECT_GT(Render(p, 2 * 44100), held * 0.1f) << "the next note, once resumed";
        const std::vector<Seen> on = NoteOns();
        ASSERT_EQ(on.size(), 4u);
        // 384 ticks (2 s), and the pause.
        EXPECT_NEAR(static_cast<double>(on[3].sample - on[0].sample), 384 * kTick + pausedFor, 1.0);
        p.Stop(0);
      }
      EXPECT_TRUE(RenderUntilMidiIsQuiet());
    }
  }
}

// A song that plays to its end is stopped by the player's thread, but its last note is not cut:
// the note's release rings on past the end as written.
TEST_F(MidiStreamTest, ASongThatEndsByItselfRingsOut) {
  dir.Write("end.mid", Smf(0, 96, {Ev(0, {0x90, 60, 120}) + Ev(96, {0x80, 60, 0}) + EndOfTrack()}));
  cMidiStream p("end.mid");
  ASSERT_TRUE(p.m_pImage);
  p.Restart(0);
  const float playing = Render(p, 96 * 229);  // up to just before the end
  ASSERT_TRUE(MidiSynthHasSoundFont());
  Render(p, 256);  // the end: the player's thread stops the song
  for (int i = 0; i < 50000 && State(p) != 0; ++i) std::this_thread::sleep_for(std::chrono::microseconds(200));
  ASSERT_EQ(State(p), 0);
  Render(p, 441);
  EXPECT_GT(Render(p, 2205), playing * 0.1f) << "10 to 60 ms after the end";
}

// The level of frames [from, to) of interleaved stereo samples, in dB under full scale: of their
// root mean square, or of their largest magnitude.
double RmsDbfs(const std::vector<float>& out, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = 2 * from; i < 2 * to && i < out.size(); ++i) sum += double(out[i]) * out[i];
  return 10 * std::log10(std::max(sum / double(2 * (to - from)), 1e-30));
}
double PeakDbfs(const std::vector<float>& out, std::size_t from, std::size_t to) {
  float peak = 0;
  for (std::size_t i = 2 * from; i < 2 * to && i < out.size(); ++i) peak = std::max(peak, std::fabs(out[i]));
  return 20 * std::log10(std::max(double(peak), 1e-15));
}

// The first frame at -60 dBFS or more (what an earlier test left ringing stays far below that).
std::size_t Onset(const std::vector<float>& out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (std::fabs(out[i]) >= 1e-3f) return i / 2;
  }
  return out.size() / 2;
}

// A chord of a sound effect of rain (General MIDI 97), an instrument whose release lasts seconds,
// struck after three seconds of rest and let go of half a second later: by note-offs in a song that
// goes on for three more seconds, by the song's end record, or not at all (the song goes on with
// the chord held, to be stopped or paused there). 96 ticks a quarter at 120 bpm: 96 ticks a half
// second.
enum class ChordEnd { kNoteOffs, kEndRecord, kHeld };
std::string RainChord(ChordEnd how) {
  std::string t = Ev(0, {0xC0, 96}) + Ev(576, {0x90, 60, 110}) + Ev(0, {0x90, 64, 110}) + Ev(0, {0x90, 67, 110});
  switch (how) {
    case ChordEnd::kNoteOffs:
      t += Ev(96, {0x80, 60, 0}) + Ev(0, {0x80, 64, 0}) + Ev(0, {0x80, 67, 0}) + EndOfTrack(576);
      break;
    case ChordEnd::kEndRecord: t += EndOfTrack(96); break;
    case ChordEnd::kHeld: t += EndOfTrack(96 + 576); break;
  }
  return Smf(0, 96, {t});
}

constexpr std::size_t kSecond = 44100;

// What is heard of the chord from 1.5 to 2 s after it was let go of (a song that plays on from
// there), in dBFS.
double TailLevel(const std::vector<float>& out) {
  const std::size_t release = Onset(out) + kSecond / 2;
  return RmsDbfs(out, release + 3 * kSecond / 2, release + 2 * kSecond);
}

// A song that ends by itself rings out: the chord its end record lets go of sounds on with its
// instrument's release as when a song that goes on lets go of it, whether the song stops there,
// loops (its next pass is silent for three seconds) or is played again at once. A stop or a pause
// lets go of the chord too, but what still sounds of it a second later fades away: in the third
// second it is under -60 dBFS. So does a stop while the end's release rings, also one that comes
// before the player's thread has heard of the end.
TEST_F(MidiStreamTest, ASongsEndRingsOutAsInsideASongAndAStopStillFades) {
  const std::size_t renderTo = 3 * kSecond + kSecond / 2 + 2 * kSecond + 4096;  // the tail's window and more

  dir.Write("goes_on.mid", RainChord(ChordEnd::kNoteOffs));
  double insideASong = 0;
  {
    cMidiStream p("goes_on.mid");
    ASSERT_TRUE(p.m_pImage);
    p.Restart(0);
    std::vector<float> out;
    Render(p, static_cast<int>(renderTo), &out);
    ASSERT_TRUE(MidiSynthHasSoundFont());
    ASSERT_EQ(NoteOns().size(), 3u);
    insideASong = TailLevel(out);
    EXPECT_GT(insideASong, -70.0) << "the chord's release is heard in a song that goes on";
  }
  EXPECT_TRUE(RenderUntilMidiIsQuiet());

  dir.Write("ends.mid", RainChord(ChordEnd::kEndRecord));
  struct RingCase {
    const char* label;
    int loop;
    bool playAgain;
  };
  for (const RingCase& c : {RingCase{"the song ends", 0, false}, RingCase{"a looping song's pass ends", 1, false},
                            RingCase{"the song ends and is played again", 0, true}}) {
    SCOPED_TRACE(c.label);
    seen.clear();
    cMidiStream p("ends.mid");
    ASSERT_TRUE(p.m_pImage);
    p.Restart(c.loop);
    std::vector<float> out;
    Render(p, static_cast<int>(3 * kSecond + kSecond / 2 + 4096), &out);
    if (c.playAgain) {
      ASSERT_EQ(State(p), 0) << "the song has ended";
      p.Restart(0);
    }
    Render(p, static_cast<int>(renderTo - out.size() / 2), &out);
    EXPECT_NEAR(TailLevel(out), insideASong, 3.0);
    EXPECT_EQ(State(p), c.loop || c.playAgain ? 1 : 0);
    EXPECT_EQ(NoteOns().size(), 3u) << "the next pass has not struck its chord yet";
    p.Stop(0);
    EXPECT_TRUE(RenderUntilMidiIsQuiet());
  }

  struct StopCase {
    const char* label;
    ChordEnd song;
    int after;          // frames rendered past the chord's half second before the stop
    bool beforeThread;  // the stop comes before the player's thread has heard of the end
    int pause;
  };
  const StopCase stops[] = {
      {"stopped", ChordEnd::kHeld, 0, false, 0},
      {"paused", ChordEnd::kHeld, 0, false, 1},
      {"stopped while the end's release rings", ChordEnd::kEndRecord, static_cast<int>(kSecond / 4), false, 0},
      {"stopped right after the end", ChordEnd::kEndRecord, 2048, true, 0},
  };
  for (const StopCase& c : stops) {
    SCOPED_TRACE(c.label);
    seen.clear();
    dir.Write("stop.mid", RainChord(c.song));
    cMidiStream p("stop.mid");
    ASSERT_TRUE(p.m_pImage);
    p.Restart(0);
    std::vector<float> out;
    Render(p, static_cast<int>(3 * kSecond + kSecond / 2 - 2048), &out);
    std::size_t stoppedAt = 0;
    if (c.beforeThread) {
      // Holding the player's lock keeps its thread from acting on the end record.
      std::lock_guard<std::recursive_mutex> hold(p.m_Lock);
      std::vector<float> buf(2 * 256);
      for (int done = 0; done < 2048 + c.after; done += 256) {
        plat::AudioRender(buf.data(), 256);
        out.insert(out.end(), buf.begin(), buf.end());
      }
      ASSERT_EQ(Words(0x2FFF).size(), 1u) << "the end record was played";
      ASSERT_EQ(p.m_nState, 1) << "the player's thread has not stopped the song";
      stoppedAt = out.size() / 2;
      p.Stop(c.pause);
    } else {
      Render(p, 2048 + c.after, &out);
      stoppedAt = out.size() / 2;
      p.Stop(c.pause);
    }
    Render(p, static_cast<int>(3 * kSecond + 4096), &out);
    EXPECT_GT(PeakDbfs(out, stoppedAt + kSecond / 100, stoppedAt + kSecond / 10), -40.0) << "just after";
    EXPECT_LT(PeakDbfs(out, stoppedAt + 2 * kSecond, stoppedAt + 3 * kSecond), -60.0) << "in the third second";
    p.Stop(0);
    EXPECT_TRUE(RenderUntilMidiIsQuiet());
  }
}

// Chords on fifteen channels at once. At FluidSynth's default gain a dense song keeps under full
// scale by itself; one with every volume at the top goes over it, and the mixer turns it down
// without flattening its peaks (a clipped wave stays on one value for several samples).
TEST_F(MidiStreamTest, DenseSongsStayUnderFullScale) {
  struct Case {
    const char* label;
    int notes, velocity;
    bool loud;
    float under;
  };
  const Case cases[] = {{"three-note chords", 3, 110, false, 0.8f},
                        {"four-note chords, all at the top", 4, 127, true, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    dir.Write("dense.mid", ChordSong(16, c.notes, c.velocity, 8, c.loud));
    cMidiStream p("dense.mid");
    ASSERT_TRUE(p.m_pImage);
    p.Restart(0);
    std::vector<float> out;
    const float peak = Render(p, 9 * 22050, &out);
    ASSERT_TRUE(MidiSynthHasSoundFont());
    EXPECT_GT(peak, 0.2f);
    EXPECT_LT(peak, c.under);
    int longest = 0;
    for (int ch = 0; ch < 2; ++ch) {
      int run = 1;
      for (std::size_t i = 2 + static_cast<std::size_t>(ch); i < out.size(); i += 2) {
        run = out[i] == out[i - 2] && std::fabs(out[i]) > 0.5f * peak ? run + 1 : 1;
        longest = std::max(longest, run);
      }
    }
    EXPECT_LT(longest, 3) << "flattened peaks";
  }
}

TEST_F(MidiStreamTest, AnEventTooLargeForABufferIsSkippedAndLogged) {
  std::string t = SmfVarLen(0) + "\xF0" + SmfVarLen(30000) + std::string(29999, '\x01') + "\xF7";
  t += Ev(10, {0x90, 60, 100}) + EndOfTrack(10);
  dir.Write("big.mid", Smf(0, 96, {t}));
  cMidiStream p("big.mid");
  ASSERT_TRUE(p.m_pImage);
  p.Restart(0);
  Render(p, 5000);
  EXPECT_EQ(NoteOns().size(), 1u);
  EXPECT_EQ(ReadReport(), "Midi big.mid Fill 30016 バイトのイベントを飛ばしました\r\n");
}

TEST_F(MidiStreamTest, WithoutAFileEveryOperationDoesNothing) {
  cMidiStream p("none.mid");
  EXPECT_FALSE(p.m_pImage);
  EXPECT_EQ(p.m_hThread, nullptr);
  p.Restart(1);
  p.Stop(1);
  p.Stop(0);
  EXPECT_EQ(p.m_nState, 0);
}

TEST_F(MidiStreamTest, SoundIsMadeFromTheSoundFont) {
  dir.Write("n.mid", Smf(0, 96, {Ev(0, {0x90, 60, 120}) + EndOfTrack(96)}));
  cMidiStream p("n.mid");
  p.Restart(0);
  std::vector<float> buf(2 * 4096);
  plat::AudioRender(buf.data(), 4096);
  float peak = 0;
  for (float v : buf) peak = std::max(peak, std::fabs(v));
  ASSERT_TRUE(MidiSynthHasSoundFont());
  EXPECT_GT(peak, 0.01f);
}

}  // namespace
