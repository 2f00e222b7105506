#include "shell/midi_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "midi_fixture.h"
#include "platform/audio_mixer.h"
#include "support/temp_dir.h"

namespace {

const int kNoDevice = (setenv("SDL_AUDIODRIVER", "dummy", 1), 0);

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

void Render(const cMidiStream& p, int frames) {
  std::vector<float> buf(512);
  for (int done = 0; done < frames; done += 256) {
    // The callback thread may be slow to run on a busy machine; give it up to ten seconds.
    for (int i = 0; i < 50000 && !Settled(p); ++i) std::this_thread::sleep_for(std::chrono::microseconds(200));
    plat::AudioRender(buf.data(), std::min(256, frames - done));
  }
}

class MidiStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartFreshReport();
    seen.clear();
    plat::SetMidiEventObserver(&Observe);
  }
  void TearDown() override { plat::SetMidiEventObserver(nullptr); }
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
  EXPECT_EQ(p.m_nState, 0);  // played once, stopped and rewound at the end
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
  // The restart waits for the callback thread, which acts between two mixer blocks.
  for (std::size_t i = 1; i < on.size(); ++i) EXPECT_NEAR(static_cast<double>(on[i].sample - on[i - 1].sample), 22050.0, 256.0);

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
  if (!plat::MidiSynthProblem().empty()) GTEST_SKIP() << "no SoundFont on this machine";
  EXPECT_GT(peak, 0.01f);
}

}  // namespace
