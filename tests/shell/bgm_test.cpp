#include "shell/bgm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "midi_fixture.h"
#include "platform/audio_mixer.h"
#include "platform/message_box.h"
#include "platform/module_loader.h"
#include "support/ogg_writer.h"
#include "support/temp_dir.h"
#include "dummy_audio.h"

namespace {

std::string voxCalls;

// A player of the Ogg library that records what the manager asks of it. It opens names ending in
// ".ogg" that do not contain "bad".
class FakeVox final : public plat::IVoxPlayer {
 public:
  bool Load(const char* name) override {
    voxCalls += std::string("Load(") + name + ");";
    const std::string n = name;
    return n.size() > 4 && n.substr(n.size() - 4) == ".ogg" && n.find("bad") == std::string::npos;
  }
  void Play() override { voxCalls += "Play;"; }
  void Stop() override { voxCalls += "Stop;"; }
  void Close() override { voxCalls += "Close;"; }
  void SetLoop(std::int32_t n) override { voxCalls += "SetLoop(" + std::to_string(n) + ");"; }
  void SetVolume(float f) override {
    char b[32];
    std::snprintf(b, sizeof b, "SetVolume(%.2f);", f);
    voxCalls += b;
  }
  void Release() override {
    voxCalls += "Release;";
    delete this;
  }
};
plat::IVoxPlayer* MakeFakeVox() { return new FakeVox; }

class BgmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartFreshReport();
    voxCalls.clear();
    plat::SetVoxFactoryForTests(&MakeFakeVox);
    for (int i = 0; i < kBgmSlots; ++i) {
      ogg[i] = BgmOggTable[i];
      mid[i] = BgmMidiTable[i];
    }
    dir.Write("bgm/song.mid", Smf(0, 96, {Ev(0, {0x90, 60, 100}) + EndOfTrack(960)}));
  }
  void TearDown() override {
    bgm.Release();
    plat::SetVoxFactoryForTests(nullptr);
    plat::SetVoxLibraryMissingForTests(false);
    plat::SetBuiltInLibraryForTests("GuruGuruSMF4.dll", nullptr);
    // What the last song's stop let go of rings out in this test, not in the next one.
    EXPECT_TRUE(RenderUntilMidiIsQuiet());
  }
  TempDir dir;
  BGMENTRY ogg[kBgmSlots];
  BGMENTRY mid[kBgmSlots];
  cBgm bgm;
};

TEST_F(BgmTest, SetTrackDecidesTheKindByExtension) {
  ASSERT_EQ(bgm.Init(1, ogg, mid, 5), 1);
  EXPECT_EQ(bgm.SetTrack(0, "bgm\\Title.MID", 80), 1);
  EXPECT_STREQ(mid[0].szFileName, "bgm\\Title.mid");
  EXPECT_EQ(mid[0].nVolume, 80);
  EXPECT_EQ(bgm.m_SlotKinds[0], 2);
  EXPECT_EQ(bgm.SetTrack(1, "bgm\\Map.OGG", 70), 1);
  EXPECT_STREQ(ogg[1].szFileName, "bgm\\Map.OGG");
  EXPECT_EQ(bgm.m_SlotKinds[1], 1);
  EXPECT_EQ(bgm.SetTrack(2, "se\\hit.wav", 60), 0);
  EXPECT_STREQ(ogg[2].szFileName, "se\\hit.wav");
  EXPECT_STREQ(mid[2].szFileName, "se\\hit.wav");
  EXPECT_EQ(mid[2].nVolume, 60);
  EXPECT_EQ(bgm.m_SlotKinds[2], 0);
  EXPECT_EQ(bgm.SetTrack(3, "bgm\\noext", 60), 0);
  EXPECT_STREQ(ogg[3].szFileName, "");
  EXPECT_STREQ(mid[3].szFileName, "");
  EXPECT_EQ(ogg[3].nVolume, 0);
  EXPECT_EQ(bgm.m_SlotKinds[3], 0);
}

TEST_F(BgmTest, OggPlayVolumeLoopAndForce) {
  bgm.Init(1, ogg, mid, 5);
  EXPECT_EQ(bgm.m_bGgs4, 0);  // no GGS4 library next to the test program
  bgm.SetTrack(0, "bgm\\a.ogg", 50);
  voxCalls.clear();
  EXPECT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
  EXPECT_EQ(voxCalls, "Close;Load(bgm\\a.ogg);SetVolume(0.50);SetLoop(2147483647);Play;");
  EXPECT_EQ(bgm.m_ChannelStates[0], 1);
  voxCalls.clear();
  EXPECT_EQ(bgm.Play(0, 0, 1, 0, 0), 1);  // the same slot without force: the music goes on
  EXPECT_EQ(voxCalls, "");
  bgm.SetTrack(1, "bgm\\b.ogg", 100);
  EXPECT_EQ(bgm.Play(0, 1, 0, 0, 0), 1);  // full volume keeps the player's own; no loop
  EXPECT_EQ(voxCalls, "Stop;Close;Load(bgm\\b.ogg);SetLoop(0);Play;");
  voxCalls.clear();
  bgm.Stop();
  EXPECT_EQ(voxCalls, "Stop;");
  EXPECT_EQ(bgm.m_nCurrent, 1);  // Stop keeps the slot: playing it again without force does nothing
  EXPECT_EQ(bgm.Play(0, 1, 0, 0, 0), 1);
  EXPECT_EQ(voxCalls, "Stop;");
  EXPECT_EQ(bgm.Play(0, 1, 0, 0, 1), 1);
  EXPECT_EQ(voxCalls, "Stop;Close;Load(bgm\\b.ogg);SetLoop(0);Play;");
}

TEST_F(BgmTest, OggAfterMidiStopsTheMidiFully) {
  bgm.Init(1, ogg, mid, 5);
  bgm.SetTrack(4, "bgm\\song.MID", 100);
  ASSERT_EQ(bgm.Play(0, 4, 1, 0, 1), 1);
  ASSERT_EQ(bgm.m_ChannelStates[0], 2);
  cMidiStream* player = bgm.m_MidiList.m_Players[0];
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->m_nState, 1);
  bgm.SetTrack(0, "bgm\\a.ogg", 100);
  ASSERT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
  EXPECT_EQ(bgm.m_ChannelStates[0], 1);
  EXPECT_EQ(player->m_nState, 0);  // stopped and rewound, not paused
  // MIDI again: the old player is destroyed and a new one made for the file.
  ASSERT_EQ(bgm.Play(0, 4, 1, 0, 1), 1);
  EXPECT_EQ(bgm.m_ChannelStates[0], 2);
  EXPECT_EQ(bgm.m_MidiList.m_Players[0]->m_nState, 1);
}

std::vector<float> RenderFrames(int frames) {
  std::vector<float> buf(2 * static_cast<std::size_t>(frames));
  plat::AudioRender(buf.data(), frames);
  return buf;
}

// The largest magnitude, and the root mean square of each side, of frames [from, to).
struct Level {
  float peak = 0;
  double left = 0, right = 0;
};
Level Measure(const std::vector<float>& v, int from, int to) {
  Level l;
  for (int f = from; f < to; ++f) {
    const float a = v[2 * static_cast<std::size_t>(f)], b = v[2 * static_cast<std::size_t>(f) + 1];
    l.peak = std::max(l.peak, std::max(std::fabs(a), std::fabs(b)));
    l.left += static_cast<double>(a) * a;
    l.right += static_cast<double>(b) * b;
  }
  l.left = std::sqrt(l.left / (to - from));
  l.right = std::sqrt(l.right / (to - from));
  return l;
}

// Another song in the slot lets go of a string chord that the sustain pedal holds (on a channel
// turned down, panned hard left and bent): the chord's release is heard 5 to 50 ms after the change
// and has gone in the third second. The next MIDI song, which sets no controllers, sounds from 2 s
// to 5 s as it does when it starts in silence: an organ note from 1 s to 5 s that nothing cuts on
// the way (a reset when the chord's tail ends would), on the first channel at the power-on volume,
// pan and pitch, and piano notes on a channel whose program the song before had changed. (Where in
// FluidSynth's 64-sample block a piano note starts changes its sound by up to a third over a
// quarter second, so the songs are compared over the three seconds.)
TEST_F(BgmTest, SwitchingSongsLetsGoOfAPedalHeldChord) {
  plat::SetVoxFactoryForTests(nullptr);  // the real Ogg players
  const std::string chord = Ev(0, {0x90, 60, 110}) + Ev(0, {0x90, 64, 110}) + Ev(0, {0x90, 67, 110}) +
                            Ev(0, {0xB0, 64, 127}) + Ev(10, {0x80, 60, 0}) + Ev(0, {0x80, 64, 0}) +
                            Ev(0, {0x80, 67, 0});
  dir.Write("bgm/held.mid", Smf(0, 96,
                                {Ev(0, {0xC0, 48}) + Ev(0, {0xC1, 48}) + Ev(0, {0xB0, 7, 60}) + Ev(0, {0xB0, 10, 0}) +
                                 Ev(0, {0xE0, 0, 100}) + chord + EndOfTrack(2000)}));
  dir.Write("bgm/quiet.ogg", EncodeOggVorbis(SineFrames(4.0, 440.0, 0.0f, 2, 44100), 2, 44100));
  // 96 ticks a quarter at 120 bpm: 192 ticks a second.
  dir.Write("bgm/next.mid",
            Smf(0, 96,
                {Ev(0, {0xC0, 19}) + Ev(192, {0x90, 72, 100}) + Ev(288, {0x91, 60, 100}) + Ev(192, {0x81, 60, 0}) +
                 Ev(0, {0x91, 64, 100}) + Ev(96, {0x81, 64, 0}) + Ev(192, {0x80, 72, 0}) + EndOfTrack(96)}));
  constexpr int kQuarterSecond = 11025;
  // The quarter seconds from 2 s to 5 s, and the whole of them.
  auto levels = [](const std::vector<float>& v) {
    std::vector<Level> out;
    for (int w = 8; w < 20; ++w) out.push_back(Measure(v, w * kQuarterSecond, (w + 1) * kQuarterSecond));
    out.push_back(Measure(v, 8 * kQuarterSecond, 20 * kQuarterSecond));
    return out;
  };
  bgm.Init(1, ogg, mid, 5);
  bgm.SetTrack(0, "bgm\\next.mid", 100);
  ASSERT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
  RenderFrames(plat::kMixerDelayFrames);
  const std::vector<Level> alone = levels(RenderFrames(5 * 44100));
  ASSERT_TRUE(MidiSynthHasSoundFont());
  for (const Level& l : alone) ASSERT_GT(l.peak, 0.02f);
  bgm.Stop();
  ASSERT_TRUE(RenderUntilMidiIsQuiet());

  for (const char* next : {"bgm\\quiet.ogg", "bgm\\next.mid"}) {
    SCOPED_TRACE(next);
    bgm.SetTrack(4, "bgm\\held.mid", 100);
    ASSERT_EQ(bgm.Play(0, 4, 1, 0, 1), 1);
    RenderFrames(kQuarterSecond);
    const float held = Measure(RenderFrames(kQuarterSecond), 0, kQuarterSecond).peak;
    ASSERT_GT(held, 0.02f);
    bgm.SetTrack(0, next, 100);
    ASSERT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
    // From the change on, as it comes out of the mix.
    RenderFrames(plat::kMixerDelayFrames);
    const std::vector<float> after = RenderFrames(5 * 44100);
    EXPECT_GT(Measure(after, 220, 2205).peak, held * 0.1f) << "5 to 50 ms after the change";
    if (std::string(next).ends_with(".ogg")) {
      EXPECT_LT(Measure(after, 2 * 44100, 3 * 44100).peak, 0.001f) << "in the third second";
    } else {
      const std::vector<Level> heard = levels(after);
      for (std::size_t w = 0; w + 1 < heard.size(); ++w) {
        EXPECT_GT(heard[w].left, alone[w].left * 0.6) << (w + 8) * 0.25 << " s after the change";
        EXPECT_GT(heard[w].right, alone[w].right * 0.6) << (w + 8) * 0.25 << " s after the change";
      }
      EXPECT_NEAR(heard.back().left, alone.back().left, alone.back().left * 0.05) << "2 to 5 s after the change";
      EXPECT_NEAR(heard.back().right, alone.back().right, alone.back().right * 0.05) << "2 to 5 s after the change";
    }
    bgm.Stop();
    ASSERT_TRUE(RenderUntilMidiIsQuiet());
  }
}

}  // namespace

namespace bgm_song_change {

// A string chord on the first channel, turned down (volume 60), panned hard left and bent up, held
// by the sustain pedal until the song is left. 96 ticks a quarter at 120 bpm: 192 ticks a second.
std::string HeldQuietChord() {
  return Smf(0, 96,
             {Ev(0, {0xC0, 48}) + Ev(0, {0xB0, 7, 60}) + Ev(0, {0xB0, 10, 0}) + Ev(0, {0xE0, 0, 100}) +
              Ev(0, {0x90, 60, 110}) + Ev(0, {0x90, 64, 110}) + Ev(0, {0x90, 67, 110}) + Ev(0, {0xB0, 64, 127}) +
              Ev(10, {0x80, 60, 0}) + Ev(0, {0x80, 64, 0}) + Ev(0, {0x80, 67, 0}) + EndOfTrack(2000)});
}

// A song whose first event on the first channel comes `ticks` after its start: an organ note held
// for three seconds. Before it, it only sets the program of another channel.
std::string OrganOnTheFirstChannelAfter(std::uint32_t ticks) {
  return Smf(0, 96,
             {Ev(0, {0xC2, 19}) + Ev(ticks, {0xC0, 19}) + Ev(0, {0x90, 72, 100}) + Ev(576, {0x80, 72, 0}) +
              EndOfTrack(96)});
}

// The root mean square of both sides together over frames [from, to).
double StereoRms(const std::vector<float>& v, int from, int to) {
  const Level l = Measure(v, from, to);
  return std::sqrt((l.left * l.left + l.right * l.right) / 2);
}

std::vector<float> Joined(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace bgm_song_change

namespace {

// A MIDI song that follows another leaves the channels on which the old song's notes still ring out
// alone until it uses them: the released chord, turned down, panned and bent, decays from the change
// on, where setting its channel to the power-on volume, pan and pitch at once made it jump (about
// 9 dB within 20 ms). Its level over 10 ms never goes above that of the held chord just before the
// change, nor (the three bent strings beat, up to a third louder from one 10 ms to the next) by half
// above the loudest of the 50 ms before.
TEST_F(BgmTest, NewMidiSongLeavesTheOldSongsTailDecaying) {
  using namespace bgm_song_change;
  dir.Write("bgm/held.mid", HeldQuietChord());
  dir.Write("bgm/later.mid", OrganOnTheFirstChannelAfter(192));  // after a second
  constexpr int kWindow = 441;                                   // 10 ms
  bgm.Init(1, ogg, mid, 5);
  bgm.SetTrack(4, "bgm\\held.mid", 100);
  bgm.SetTrack(0, "bgm\\later.mid", 100);
  ASSERT_EQ(bgm.Play(0, 4, 1, 0, 1), 1);
  RenderFrames(22050);
  ASSERT_TRUE(MidiSynthHasSoundFont());
  const std::vector<float> before = RenderFrames(22050);
  ASSERT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
  // The change comes out of the mix kMixerDelayFrames after the last frame rendered before it.
  const std::vector<float> v = Joined(before, RenderFrames(plat::kMixerDelayFrames + 22050));
  const int change = 22050 + plat::kMixerDelayFrames;
  std::vector<double> levels;  // 10 ms each, the first five before the change
  for (int from = change - 5 * kWindow; from + kWindow <= change + 22050; from += kWindow)
    levels.push_back(StereoRms(v, from, from + kWindow));
  const double held = *std::max_element(levels.begin(), levels.begin() + 5);
  ASSERT_GT(held, 0.01) << "the chord before the change";
  for (std::size_t w = 5; w < levels.size(); ++w) {
    const double ms = (static_cast<double>(w) - 5) * 10;
    EXPECT_LT(levels[w], held * 1.15) << ms << " ms after the change";
    const double recent = *std::max_element(levels.begin() + static_cast<std::ptrdiff_t>(w) - 5,
                                            levels.begin() + static_cast<std::ptrdiff_t>(w));
    EXPECT_LT(levels[w], recent * 1.5) << ms << " ms after the change";
  }
}

// The new song's first event on a channel that still rings out sets that channel to its power-on
// state before it acts: the organ note it starts there while the chord rings out sounds as in a song
// played in silence, at the power-on volume, pan and pitch, not turned down, panned left and bent as
// the chord was. It is compared from 1.5 s to 2.5 s after the change, when the chord's tail has gone.
TEST_F(BgmTest, NewMidiSongsFirstEventOnARingingChannelPowersItOn) {
  using namespace bgm_song_change;
  dir.Write("bgm/held.mid", HeldQuietChord());
  dir.Write("bgm/soon.mid", OrganOnTheFirstChannelAfter(58));  // after 0.3 s
  auto note = [](const std::vector<float>& v) { return Measure(v, 66150, 110250); };
  bgm.Init(1, ogg, mid, 5);
  bgm.SetTrack(0, "bgm\\soon.mid", 100);
  bgm.SetTrack(4, "bgm\\held.mid", 100);
  ASSERT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
  RenderFrames(plat::kMixerDelayFrames);
  const Level alone = note(RenderFrames(110250));
  ASSERT_TRUE(MidiSynthHasSoundFont());
  bgm.Stop();
  ASSERT_TRUE(RenderUntilMidiIsQuiet());
  ASSERT_GT(alone.left, 0.005);
  ASSERT_GT(alone.right, 0.005);
  ASSERT_EQ(bgm.Play(0, 4, 1, 0, 1), 1);
  RenderFrames(22050);
  ASSERT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
  RenderFrames(plat::kMixerDelayFrames);
  const Level heard = note(RenderFrames(110250));
  EXPECT_NEAR(heard.left, alone.left, alone.left * 0.1);
  EXPECT_NEAR(heard.right, alone.right, alone.right * 0.1);
}

// A system exclusive message of the new song comes after the power-on state of every channel: a
// song that makes the first channel a rhythm part (GS, to every device) before all else keeps it
// one, also when the chord before still rings out there and the song plays on that channel only
// once the chord has gone. A key with no drum on it stays silent (a piano would sound it), and the
// snare sounds.
TEST_F(BgmTest, NewMidiSongsSystemExclusiveComesAfterThePowerOnState) {
  using namespace bgm_song_change;
  dir.Write("bgm/held.mid", HeldQuietChord());
  // At 2.5 s key 100, at 3 s the snare (key 38), on the first channel.
  dir.Write("bgm/rhythm.mid",
            Smf(0, 96,
                {Ev(0, {0xF0, 10, 0x41, 0x7F, 0x42, 0x12, 0x40, 0x11, 0x15, 0x01, 0x19, 0xF7}) +
                 Ev(480, {0x90, 100, 100}) + Ev(96, {0x80, 100, 0}) + Ev(0, {0x90, 38, 100}) +
                 Ev(96, {0x80, 38, 0}) + EndOfTrack(96)}));
  bgm.Init(1, ogg, mid, 5);
  bgm.SetTrack(0, "bgm\\rhythm.mid", 100);
  bgm.SetTrack(4, "bgm\\held.mid", 100);
  for (bool after : {false, true}) {
    SCOPED_TRACE(after ? "after the chord" : "in silence");
    if (after) {
      ASSERT_EQ(bgm.Play(0, 4, 1, 0, 1), 1);
      RenderFrames(22050);
    }
    ASSERT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
    RenderFrames(plat::kMixerDelayFrames);
    const std::vector<float> v = RenderFrames(154350);
    ASSERT_TRUE(MidiSynthHasSoundFont());
    EXPECT_LT(Measure(v, 110250, 132300).peak, 0.001f) << "key 100 from 2.5 s";
    EXPECT_GT(Measure(v, 132300, 154350).peak, 0.02f) << "the snare from 3 s";
    bgm.Stop();
    ASSERT_TRUE(RenderUntilMidiIsQuiet());
  }
}

TEST_F(BgmTest, NameNeitherSideCanPlayLeavesEverythingSilent) {
  bgm.Init(1, ogg, mid, 5);
  bgm.SetTrack(2, "se\\hit.wav", 100);
  voxCalls.clear();
  EXPECT_EQ(bgm.Play(0, 2, 1, 0, 1), 0);
  EXPECT_EQ(voxCalls, "Close;Load(se\\hit.wav);");
  EXPECT_EQ(bgm.m_ChannelStates[0], 0);
  EXPECT_EQ(bgm.m_nCurrent, -1);
  bgm.SetTrack(1, "bgm\\bad.ogg", 100);
  EXPECT_EQ(bgm.Play(0, 1, 1, 0, 1), 0);
  bgm.SetTrack(3, "bgm\\missing.mid", 100);
  EXPECT_EQ(bgm.Play(0, 3, 1, 0, 1), 0);
  EXPECT_EQ(ReadReport(), "Midi bgm\\missing.mid Create ファイルが開けません\r\n");
}

TEST_F(BgmTest, WithoutTheOggLibraryMidiStillPlays) {
  plat::SetVoxLibraryMissingForTests(true);
  plat::ClearMessageBoxLog();
  EXPECT_EQ(bgm.Init(1, ogg, mid, 5), 0);
  const auto boxes = plat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "oggの初期化に失敗！");
  bgm.SetTrack(0, "bgm\\a.ogg", 100);
  EXPECT_EQ(bgm.Play(0, 0, 1, 0, 1), 0);
  bgm.Stop();
  bgm.SetTrack(4, "bgm\\song.mid", 100);
  EXPECT_EQ(bgm.Play(0, 4, 1, 0, 1), 1);
  EXPECT_EQ(bgm.m_ChannelStates[0], 2);
  EXPECT_EQ(voxCalls, "");
}

TEST_F(BgmTest, UninitialisedManagerDoesNothing) {
  EXPECT_EQ(bgm.SetTrack(0, "bgm\\a.ogg", 100), 1);
  EXPECT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
  bgm.Stop();
  EXPECT_EQ(bgm.Release(), 0);
  EXPECT_EQ(voxCalls, "");
}

// --- GGS4 through a stand-in built into the test ---

// The program loads no library file, so the library's logic is exercised through a stand-in that
// the test makes a built-in library: it records every call and answers as the test tells it.
std::string ggs4Calls;
int ggs4OpenAnswer = 0;
int ggs4AddAnswer = 0;

void Ggs4Record(const std::string& call) { ggs4Calls += call + ";"; }
std::string Ggs4Args(std::initializer_list<int> args) {
  std::string out;
  for (int a : args) out += (out.empty() ? "" : ",") + std::to_string(a);
  return out;
}

int FakeOpenDevice(int device, void* window) {
  Ggs4Record("OpenDevice(" + Ggs4Args({device, window ? 1 : 0}) + ")");
  return ggs4OpenAnswer;
}
void FakeCloseDevice() { Ggs4Record("CloseDevice()"); }
int FakePlay(int option, int musicId, int seek, int fadeIn, int keyShift) {
  Ggs4Record("Play(" + Ggs4Args({option, musicId, seek, fadeIn, keyShift}) + ")");
  return 0;
}
void FakeStop(int fadeOut) { Ggs4Record("Stop(" + Ggs4Args({fadeOut}) + ")"); }
void FakePause() { Ggs4Record("Pause()"); }
void FakeSetMasterVolume(int volume) { Ggs4Record("SetMasterVolume(" + Ggs4Args({volume}) + ")"); }
void FakeGetPlayerStatus(void*, int size) { Ggs4Record("GetPlayerStatus(" + Ggs4Args({size}) + ")"); }
int FakeAddListFromFileA(const char* name, int option, int musicId) {
  Ggs4Record(std::string("AddListFromFileA(") + name + "," + Ggs4Args({option, musicId}) + ")");
  return ggs4AddAnswer;
}

// The entry points the stand-in has; the program looks up all 19 by name.
void* FakeGgs4Entry(const char* name) {
  const std::pair<const char*, void*> entries[] = {
      {"GGS4OpenDevice", reinterpret_cast<void*>(&FakeOpenDevice)},
      {"GGS4CloseDevice", reinterpret_cast<void*>(&FakeCloseDevice)},
      {"GGS4Play", reinterpret_cast<void*>(&FakePlay)},
      {"GGS4Stop", reinterpret_cast<void*>(&FakeStop)},
      {"GGS4Pause", reinterpret_cast<void*>(&FakePause)},
      {"GGS4SetMasterVolume", reinterpret_cast<void*>(&FakeSetMasterVolume)},
      {"GGS4GetPlayerStatus", reinterpret_cast<void*>(&FakeGetPlayerStatus)},
      {"GGS4AddListFromFileA", reinterpret_cast<void*>(&FakeAddListFromFileA)},
  };
  for (const auto& [entry, address] : entries)
    if (std::strcmp(entry, name) == 0) return address;
  return nullptr;
}

class Ggs4Test : public BgmTest {
 protected:
  void SetUp() override {
    BgmTest::SetUp();
    plat::SetBuiltInLibraryForTests("GuruGuruSMF4.dll", &FakeGgs4Entry);
    reset(0, 0);
  }
  void TearDown() override {
    BgmTest::TearDown();
    UnloadGgs4();
  }
  static const char* calls() { return ggs4Calls.c_str(); }
  static void reset(int openAnswer, int addAnswer) {
    ggs4Calls.clear();
    ggs4OpenAnswer = openAnswer;
    ggs4AddAnswer = addAnswer;
  }
};

TEST_F(Ggs4Test, MusicManagerPlaysMidiThroughTheLibrary) {
  ASSERT_EQ(bgm.Init(1, ogg, mid, 5), 1);
  EXPECT_EQ(bgm.m_bGgs4, 1);
  EXPECT_TRUE(bgm.m_MidiList.m_Players.empty());
  EXPECT_STREQ(calls(), "OpenDevice(-1,0);");
  reset(0, 0);
  bgm.SetTrack(4, "bgm\\song.MID", 50);
  EXPECT_EQ(bgm.Play(0, 4, 1, 0, 1), 1);
  EXPECT_STREQ(calls(),
               "GetPlayerStatus(20);Pause();AddListFromFileA(bgm\\song.mid,0,0);SetMasterVolume(-64);Play(1,0,0,0,0);");
  EXPECT_EQ(bgm.m_ChannelStates[0], 2);
  reset(0, 0);
  bgm.SetTrack(0, "bgm\\a.ogg", 100);
  bgm.Play(0, 0, 0, 0, 1);  // Ogg stops the library's music fully
  EXPECT_STREQ(calls(), "GetPlayerStatus(20);Stop(0);");
  reset(0, 0);
  EXPECT_EQ(bgm.Release(), 1);
  EXPECT_STREQ(calls(), "CloseDevice();");
  EXPECT_EQ(UnloadGgs4(), 0);  // nothing left to unload
}

TEST_F(Ggs4Test, PlayVolumesExtensionAndRefusal) {
  cGgs4 g;
  ASSERT_EQ(g.Init(), 1);
  const std::vector<std::pair<int, int>> volumes = {{100, 0}, {50, -64}, {0, -127}, {80, -26}};
  for (auto [volume, master] : volumes) {
    EXPECT_EQ(g.Play(0, "a.mid", 0, volume), 1);
    EXPECT_EQ(g.m_nMasterVolume, master) << volume;
  }
  reset(0, 0);
  EXPECT_EQ(g.Play(0, "a.MID", 0, 100), 0);  // the extension must be lower case; the music was paused first
  EXPECT_STREQ(calls(), "GetPlayerStatus(20);Pause();");
  reset(0, 7);
  EXPECT_EQ(g.Play(3, "b.mid", 1, 100), 0);
  EXPECT_STREQ(calls(), "GetPlayerStatus(20);Pause();AddListFromFileA(b.mid,0,3);");
  EXPECT_EQ(UnloadGgs4(), 1);
}

TEST_F(Ggs4Test, DeviceThatDoesNotOpenFallsBackToTheOwnPlayer) {
  reset(1, 0);
  bgm.Init(1, ogg, mid, 5);
  EXPECT_EQ(bgm.m_bGgs4, 0);
  bgm.SetTrack(4, "bgm\\song.mid", 100);
  EXPECT_EQ(bgm.Play(0, 4, 1, 0, 1), 1);
  EXPECT_NE(bgm.m_MidiList.m_Players[0], nullptr);
}

// --- the real Ogg player ---

float Peak(const std::vector<float>& v, std::size_t from, std::size_t to) {
  float p = 0;
  for (std::size_t i = from; i < to && i < v.size(); ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}

TEST(OggPlayer, LoopsWithoutAGapAndStopsWhenNotLooping) {
  ASSERT_TRUE(RenderUntilMidiIsQuiet());
  TempDir dir;
  // Ten periods of 441 Hz at 44100 Hz: looping it must give an unbroken sine.
  dir.Write("tone.ogg", EncodeOggVorbis(SineFrames(0.1, 441.0, 0.5f, 2, 44100), 2, 44100));
  plat::IVoxPlayer* p = plat::CreateVox();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->Load("tone.ogg"));
  EXPECT_FALSE(p->Load("none.ogg"));
  ASSERT_TRUE(p->Load("tone.ogg"));
  p->SetLoop(plat::kVoxLoopForever);
  p->Play();
  // The mix gives out what was made kMixerDelayFrames before: silence first.
  std::vector<float> out(2 * plat::kMixerDelayFrames);
  plat::AudioRender(out.data(), plat::kMixerDelayFrames);
  EXPECT_EQ(Peak(out, 0, out.size()), 0.0f);
  out.resize(2 * 4410 * 3);
  plat::AudioRender(out.data(), 4410 * 3);
  float worst = 0;
  for (int i = 0; i < 4410 * 3; ++i) {
    const float expected = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 441.0 * (i % 4410) / 44100.0));
    worst = std::max(worst, std::fabs(out[static_cast<std::size_t>(2 * i)] - expected));
  }
  EXPECT_LT(worst, 0.08f);

  p->Stop();
  p->SetLoop(0);
  p->SetVolume(0.5f);
  p->Play();
  std::vector<float> once(2 * 8820);
  plat::AudioRender(once.data(), plat::kMixerDelayFrames);
  plat::AudioRender(once.data(), 8820);
  EXPECT_NEAR(Peak(once, 0, 8820), 0.25f, 0.03f);
  EXPECT_EQ(Peak(once, 8820, once.size()), 0.0f);
  p->Release();
}

// A song the Ogg player refuses (no sample at all, a rate beyond any device) leaves the music
// silent and is named in the report once, however often its scene asks for it again.
TEST(OggPlayer, RefusedSongsAreReportedOnceEach) {
  ASSERT_TRUE(RenderUntilMidiIsQuiet());
  TempDir dir;
  StartFreshReport();
  dir.Write("bgm/empty.ogg", EncodeOggVorbis({}, 2, 44100));
  std::string fast = EncodeOggVorbis(SineFrames(0.2, 440.0, 0.5f, 2, 48000), 2, 48000);
  ASSERT_TRUE(SetOggHeaderRate(fast, 2147483648u));
  dir.Write("bgm/fast.ogg", fast);
  BGMENTRY ogg[kBgmSlots];
  BGMENTRY mid[kBgmSlots];
  for (int i = 0; i < kBgmSlots; ++i) {
    ogg[i] = BgmOggTable[i];
    mid[i] = BgmMidiTable[i];
  }
  cBgm bgm;
  ASSERT_EQ(bgm.Init(1, ogg, mid, kBgmSlots), 1);
  for (int round = 0; round < 3; ++round) {
    bgm.SetTrack(0, "bgm\\empty.ogg", 100);
    EXPECT_EQ(bgm.Play(0, 0, 1, 0, 1), 0);
    bgm.SetTrack(4, "bgm\\fast.ogg", 100);
    EXPECT_EQ(bgm.Play(0, 4, 1, 0, 1), 0);
  }
  std::vector<float> out(2 * 4096);
  plat::AudioRender(out.data(), 4096);
  EXPECT_EQ(Peak(out, 0, out.size()), 0.0f);
  EXPECT_EQ(ReadReport(),
            "「bgm\\empty.ogg」には音のデータがないため、再生しません！\r\n"
            "「bgm\\fast.ogg」のサンプリング周波数（2147483648 Hz）が 768000 Hz を超えているため、再生しません！\r\n");
  bgm.Release();
}

TEST(OggPlayer, ResamplesAMonoFileOfAnotherRate) {
  ASSERT_TRUE(RenderUntilMidiIsQuiet());
  TempDir dir;
  dir.Write("mono.ogg", EncodeOggVorbis(SineFrames(0.5, 300.0, 0.4f, 1, 22050), 1, 22050));
  plat::IVoxPlayer* p = plat::CreateVox();
  ASSERT_TRUE(p->Load("mono.ogg"));
  p->Play();
  std::vector<float> out(2 * 44100);
  plat::AudioRender(out.data(), 44100);
  // Half a second at 22050 Hz lasts half a second at the mixer's rate, on both channels.
  EXPECT_NEAR(Peak(out, 2 * 1000, 2 * 21000), 0.4f, 0.05f);
  EXPECT_EQ(Peak(out, 2 * 22200, out.size()), 0.0f);
  EXPECT_NEAR(out[2 * 5000], out[2 * 5000 + 1], 1e-6f);
  p->Release();
}

}  // namespace
