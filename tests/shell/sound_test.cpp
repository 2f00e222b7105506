#include "shell/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "midi_fixture.h"
#include "platform/audio_mixer.h"
#include "platform/direct_sound.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "shell/game_main.h"
#include "shell/game_threads.h"
#include "shell/globals.h"
#include "shell/main_window.h"
#include "shell/window_requests.h"
#include "support/temp_dir.h"
#include "wave_fixture.h"
#include "dummy_audio.h"

namespace {

const char* const kBadFile = "%s の読み込みに失敗しました…\n不正なファイルです。";
const char* const kBadFormat =
    "%s "
    "の読み込みに失敗しました…\n対応していない形式か、不正なwavファイルです。\n本ソフトではPCM形式のみ再生できます。";
const char* const kNotPcm =
    "%s の読み込みに失敗しました…\nPCM形式以外の形式です。\n本ソフトではPCM形式のみ再生できます。";

// The message's report line: its line breaks show there as spaces (one message, one line).
std::string Line(const char* format, const char* name) {
  char buf[1024];
  std::snprintf(buf, sizeof buf, format, name);
  std::string line = buf;
  std::replace(line.begin(), line.end(), '\n', ' ');
  return line;
}

struct WaveCase {
  const char* label;
  std::string bytes;
  bool ok;
  const char* message;  // report line (format with the name), or nullptr for none
  std::size_t dataBytes;
  int channels;
  int bits;
};

TEST(ReadWav, TableOfFiles) {
  const std::string fmt16 = WaveChunk("fmt ", WaveFmt(1, 1, 22050, 8));
  const std::string data4 = WaveChunk("data", std::string("\x80\x90\xA0\xB0", 4));
  // A data chunk that claims 100 bytes in a file that ends after 6 of them.
  std::string shortData = WaveRiff(fmt16 + "data" + std::string("\x64\0\0\0", 4) + std::string(6, '\x80'));
  const std::vector<WaveCase> cases = {
      {"8-bit mono, 16-byte fmt", WaveRiff(fmt16 + data4), true, nullptr, 4, 1, 8},
      {"16-bit stereo, 18-byte fmt",
       WaveRiff(WaveChunk("fmt ", WaveFmt(1, 2, 44100, 16, 2)) + WaveChunk("data", std::string(8, '\x01'))), true,
       nullptr, 8, 2, 16},
      {"20-byte fmt", WaveRiff(WaveChunk("fmt ", WaveFmt(1, 1, 22050, 8, 4)) + data4), false, kBadFormat, 0, 0, 0},
      {"non-PCM tag", WaveRiff(WaveChunk("fmt ", WaveFmt(3, 1, 22050, 32)) + data4), false, kNotPcm, 0, 0, 0},
      {"empty data", WaveRiff(fmt16 + WaveChunk("data", "")), false, nullptr, 0, 0, 0},
      {"LIST before data", WaveRiff(fmt16 + WaveChunk("LIST", "INFOabcd") + data4), true, nullptr, 4, 1, 8},
      {"odd chunk with pad byte", WaveRiff(WaveChunk("junk", "abc") + fmt16 + WaveChunk("odd ", "x") + data4), true,
       nullptr, 4, 1, 8},
      {"not RIFF", std::string("RIFX\x10\0\0\0WAVE", 12) + fmt16, false, kBadFile, 0, 0, 0},
      {"no fmt chunk", WaveRiff(data4), false, nullptr, 0, 0, 0},
      {"data longer than the file", shortData, true, nullptr, 6, 1, 8},
      {"truncated fmt", WaveRiff("fmt " + std::string("\x10\0\0\0\x01\0", 6)), false, kBadFormat, 0, 0, 0},
  };
  for (const WaveCase& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    StartFreshReport();
    dir.Write("s.wav", c.bytes);
    WAVEDATA w{};
    EXPECT_EQ(ReadWav("s.wav", &w), c.ok);
    const std::string report = ReadReport();
    if (c.message) {
      EXPECT_EQ(report, Line(c.message, "s.wav") + "\r\n");
    } else {
      EXPECT_EQ(report, "");
    }
    if (c.ok) {
      EXPECT_EQ(w.data.size(), c.dataBytes);
      EXPECT_EQ(w.wfx.nChannels, c.channels);
      EXPECT_EQ(w.wfx.wBitsPerSample, c.bits);
    }
  }
}

TEST(ReadWav, MissingFileIsSilent) {
  TempDir dir;
  StartFreshReport();
  WAVEDATA w{};
  EXPECT_FALSE(ReadWav("none.wav", &w));
  EXPECT_EQ(ReadReport(), "");
}

class SoundTable : public ::testing::Test {
 protected:
  void SetUp() override {
    StartFreshReport();
    for (int i = 0; i <= 16; ++i) names.push_back("se" + std::to_string(i) + ".wav");
    for (int i = 0; i <= 16; ++i)
      dir.Write(names[static_cast<std::size_t>(i)], PcmWave(1, 22050, 8, Square8(2205, 100)));
    dir.Write("db1.wav", PcmWave(1, 22050, 8, Square8(2205, 100)));
    dir.Write("db2.wav", PcmWave(1, 22050, 8, ""));  // refused: empty data
    ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
    // Music that an earlier test stopped has rung out: these tests hear only their own sounds.
    ASSERT_TRUE(RenderUntilMidiIsQuiet());
  }
  void TearDown() override { SoundRelease(); }

  float Peak(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    plat::AudioRender(out.data(), frames);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    return peak;
  }

  // The mix gives out what its sources made kMixerDelayFrames before: after a change, that much of
  // the sound before it comes out first.
  void PassTheDelay() { Peak(plat::kMixerDelayFrames); }

  TempDir dir;
  std::vector<std::string> names;
};

TEST_F(SoundTable, LayoutVolumesAndFailedSlot) {
  BuildSoundTables(names, {"db0.wav", "db1.wav", "db2.wav"});
  ASSERT_EQ(SoundSlots.size(), 19u);
  EXPECT_STREQ(SoundDefs[0].szFileName, "se0.wav");
  EXPECT_STREQ(SoundDefs[16].szFileName, "se16.wav");
  EXPECT_STREQ(SoundDefs[17].szFileName, "db1.wav");
  EXPECT_STREQ(SoundDefs[18].szFileName, "db2.wav");
  EXPECT_EQ(SoundDefs[17].nCount, 1);
  EXPECT_EQ(SoundDefs[17].nVolume, 0);

  EXPECT_EQ(SoundLoadAll(&SoundSlots, &SoundDefs, SoundVolumeForLevel(3)), 1);
  EXPECT_EQ(SoundGetVolume(&SoundSlots[17], 0), -1300);
  EXPECT_STREQ(SoundSlots[17].szFileName, "db1.wav");
  // The empty wave: the reader is quiet, the buffer maker reports, the slot plays nothing.
  EXPECT_EQ(ReadReport(), "db2.wav の読み込みに失敗しました！\r\n");
  EXPECT_EQ(SoundGetVolume(&SoundSlots[18], 0), 0);
  EXPECT_EQ(SoundSetVolume(&SoundSlots[18], 0, -500, 0), 0);
  SoundPlay(&SoundSlots[18], 0);
  EXPECT_EQ(Peak(512), 0.0f);

  EXPECT_EQ(SoundSetVolume(&SoundSlots[1], 0, -20000, 0), -10000);
  EXPECT_EQ(SoundSetVolume(&SoundSlots[1], 0, 500, 0), 0);
  EXPECT_EQ(SoundSetVolume(&SoundSlots[1], 0, -300, 0), -300);
  EXPECT_EQ(SoundSetVolume(&SoundSlots[1], 0, -1000, 1), -1300);
  EXPECT_EQ(SoundGetVolume(&SoundSlots[1], 0), -1300);
  EXPECT_EQ(SoundGetVolume(&SoundSlots[1], 5), 0);
}

TEST_F(SoundTable, LevelIsKeptInsideTheTable) {
  const std::vector<std::pair<int, int>> cases = {{-5, -10000}, {0, -10000}, {1, -3000}, {2, -2000}, {3, -1300},
                                                  {4, -800},    {5, -500},   {6, -300},  {7, -150},  {8, -80},
                                                  {9, -30},     {10, 0},     {11, 0},    {99, 0}};
  for (auto [level, volume] : cases) EXPECT_EQ(SoundVolumeForLevel(level), volume) << level;
}

TEST_F(SoundTable, PlayMixesAtTheVolumeAndRestarts) {
  BuildSoundTables(names, {"db0.wav", "db1.wav"});
  SoundLoadAll(&SoundSlots, &SoundDefs, 0);
  SOUNDSLOT* s = &SoundSlots[17];
  EXPECT_EQ(Peak(256), 0.0f);
  SoundPlay(s, 0);
  const float full = Peak(256);
  EXPECT_NEAR(full, 100.0f / 128.0f, 0.01f);
  SoundSetVolume(s, 0, -2000, 0);
  PassTheDelay();
  EXPECT_NEAR(Peak(256), full * 0.1f, 0.005f);

  plat::DWORD pos = 0;
  s->lpBuffer[0]->GetCurrentPosition(&pos, nullptr);
  EXPECT_GT(pos, 0u);
  SoundPlay(s, 0);  // one buffer: the second play cuts the first and starts from the beginning
  s->lpBuffer[0]->GetCurrentPosition(&pos, nullptr);
  EXPECT_EQ(pos, 0u);
  PassTheDelay();
  // 2205 frames at 22050 Hz last 4410 frames at the mixer's 44100 Hz, then the voice stops.
  EXPECT_GT(Peak(4400), 0.0f);
  EXPECT_GT(Peak(10), 0.0f);
  EXPECT_EQ(Peak(256), 0.0f);
}

TEST_F(SoundTable, DuplicatesPlayInTurnAndOverlap) {
  BuildSoundTables(names, {"db0.wav", "db1.wav"});
  SoundDefs[17].nCount = 2;
  SoundLoadAll(&SoundSlots, &SoundDefs, 0);
  SOUNDSLOT* s = &SoundSlots[17];
  ASSERT_EQ(s->nCount, 2);
  SoundPlay(s, 0);
  EXPECT_EQ(s->nNext, 1);
  Peak(50);  // half a square period later the second play starts: the two cancel out
  SoundPlay(s, 0);
  EXPECT_EQ(s->nNext, 0);
  PassTheDelay();
  EXPECT_LT(Peak(256), 0.05f);
  SoundFree(s);
  EXPECT_EQ(s->lpBuffer, nullptr);
}

// 16-bit mono samples of a 440 Hz sine at 44100 Hz (the mixer's rate, so they reach it as they are).
std::vector<std::int16_t> Sine16(int frames, double amplitude) {
  std::vector<std::int16_t> v;
  for (int i = 0; i < frames; ++i)
    v.push_back(static_cast<std::int16_t>(std::lround(32767 * amplitude * std::sin(2 * M_PI * 440 * i / 44100.0))));
  return v;
}

std::string Bytes16(const std::vector<std::int16_t>& v) {
  std::string s;
  for (std::int16_t x : v) {
    s.push_back(static_cast<char>(x & 0xFF));
    s.push_back(static_cast<char>((x >> 8) & 0xFF));
  }
  return s;
}

// Three loud sines at once add up to 2.7 times full scale: the mix comes out as the same sine turned
// down under full scale, not clipped. Once the loud moment is over, a quiet sound passes untouched.
TEST_F(SoundTable, LoudSumIsTurnedDownNotClipped) {
  const std::vector<std::int16_t> loud = Sine16(8820, 0.9);
  const std::vector<std::int16_t> quiet = Sine16(4410, 0.5);
  for (int i = 1; i <= 3; ++i) dir.Write(names[static_cast<std::size_t>(i)], PcmWave(1, 44100, 16, Bytes16(loud)));
  dir.Write(names[4], PcmWave(1, 44100, 16, Bytes16(quiet)));
  BuildSoundTables(names, {"db0.wav"});
  SoundLoadAll(&SoundSlots, &SoundDefs, 0);
  for (int i = 1; i <= 3; ++i) SoundPlay(&SoundSlots[static_cast<std::size_t>(i)], 0);
  // Frame i of the sum comes out as frame i + kMixerDelayFrames.
  const auto delay = static_cast<std::size_t>(plat::kMixerDelayFrames);
  std::vector<float> rendered(2 * (8820 + delay));
  plat::AudioRender(rendered.data(), 8820 + plat::kMixerDelayFrames);
  std::vector<float> out(rendered.begin() + static_cast<std::ptrdiff_t>(2 * delay), rendered.end());
  float peakIn = 0, peakOut = 0;
  for (int i = 0; i < 8820; ++i) {
    peakIn = std::max(peakIn, std::fabs(3 * loud[static_cast<std::size_t>(i)] / 32768.0f));
    peakOut = std::max(peakOut, std::fabs(out[2 * static_cast<std::size_t>(i)]));
  }
  EXPECT_GT(peakIn, 2.6f);
  EXPECT_LT(peakOut, 1.0f);
  EXPECT_GT(peakOut, 0.9f);
  // After the first crest (a quarter period), the same wave scaled down.
  const float scale = peakOut / peakIn;
  float worst = 0;
  for (int i = 50; i < 8820; ++i) {
    const float expected = scale * 3 * loud[static_cast<std::size_t>(i)] / 32768.0f;
    worst = std::max(worst, std::fabs(out[2 * static_cast<std::size_t>(i)] - expected));
  }
  EXPECT_LT(worst, 0.01f);

  Peak(44100);  // a second of silence
  SoundPlay(&SoundSlots[4], 0);
  PassTheDelay();
  plat::AudioRender(out.data(), 4410);
  for (int i = 0; i < 4410; ++i)
    ASSERT_EQ(out[2 * static_cast<std::size_t>(i)], quiet[static_cast<std::size_t>(i)] / 32768.0f) << i;
}

// The sounds of the sound database are played by number from the game thread: number n is slot
// 16 + n, played by the main window, and 0 plays nothing. Every slot here has its own loudness, so
// the mix tells which one sounded.
TEST_F(SoundTable, SoundNumbersPlayTheDatabaseSlotsAndZeroIsSilence) {
  for (int i = 0; i <= 16; ++i)
    dir.Write(names[static_cast<std::size_t>(i)], PcmWave(1, 22050, 8, Square8(2205, 4 + i)));
  for (int n = 1; n <= 3; ++n)
    dir.Write("db" + std::to_string(n) + ".wav", PcmWave(1, 22050, 8, Square8(2205, 30 * n)));
  BuildSoundTables(names, {"db0.wav", "db1.wav", "db2.wav", "db3.wav"});
  SoundLoadAll(&SoundSlots, &SoundDefs, 0);
  // A main window destroyed by an earlier test left the program closing, which refuses every
  // request from another thread; this one starts as a program that has just started.
  plat::ResetClosingForTests();
  ASSERT_NE(CreateMainWindow(), nullptr);
  MainWnd.Attach(0, nullptr);
  hWndMain = MainWnd.m_hWnd;
  // The game thread asks; the main thread serves the request while it waits.
  auto play = [](std::int16_t number) {
    std::atomic<bool> sent{false};
    std::thread game([&] {
      PlaySeEx(number);
      sent = true;
    });
    // Served however slow the machine: the game thread waits for the main thread, so the main
    // thread pumps until the request is done (a request never served is the test's timeout).
    while (!sent) {
      PumpWaitingMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    game.join();
  };
  for (int n : {2, 1, 3, 0}) {
    SCOPED_TRACE(n);
    play(static_cast<std::int16_t>(n));
    PassTheDelay();
    EXPECT_NEAR(Peak(256), n == 0 ? 0.0f : 30.0f * n / 128.0f, 0.01f);
    Peak(4410);  // the sound has ended
  }
  plat::DestroyWindow(MainWnd.m_hWnd);
  plat::MSG m;
  while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {  // its WM_QUIT among them
  }
  ReleaseMainWindowClass();
  hWndMain = nullptr;
}

// Entries that name one wave file, however spelt, hold its samples once: their slots play
// duplicates of one buffer, each with its own volume and position. A file that failed is reported
// once, however many entries name it.
TEST_F(SoundTable, EntriesNamingOneFileShareItsSamples) {
  const std::uint64_t before = plat::SoundMemoryInUse();
  BuildSoundTables(names, {"db0.wav", "db1.wav", "DB1.WAV", "db2.wav", "db1.wav", "Db2.wav"});
  SoundLoadAll(&SoundSlots, &SoundDefs, 0);
  // 17 system sounds and db1.wav, 2205 bytes each, held once.
  EXPECT_EQ(plat::SoundMemoryInUse() - before, 18u * 2205u);
  EXPECT_EQ(ReadReport(), "db2.wav の読み込みに失敗しました！\r\n");
  for (int i : {19, 21}) {
    SoundPlay(&SoundSlots[static_cast<std::size_t>(i)], 0);
    PassTheDelay();
    EXPECT_EQ(Peak(256), 0.0f) << i;
  }
  for (int i : {17, 18, 20}) {
    SCOPED_TRACE(i);
    ASSERT_NE(SoundSlots[static_cast<std::size_t>(i)].lpBuffer, nullptr);
    EXPECT_EQ(SoundSlots[static_cast<std::size_t>(i)].nCount, 1);
    SoundPlay(&SoundSlots[static_cast<std::size_t>(i)], 0);
    PassTheDelay();
    EXPECT_NEAR(Peak(256), 100.0f / 128.0f, 0.01f);
    Peak(4410);  // the sound has ended
  }
  SoundSetVolume(&SoundSlots[18], 0, -10000, 0);
  EXPECT_EQ(SoundGetVolume(&SoundSlots[17], 0), 0);
  SoundPlay(&SoundSlots[18], 0);
  PassTheDelay();
  EXPECT_EQ(Peak(256), 0.0f);
  SoundPlay(&SoundSlots[17], 0);
  PassTheDelay();
  EXPECT_NEAR(Peak(256), 100.0f / 128.0f, 0.01f);
  // The samples stay while any slot plays them.
  SoundFree(&SoundSlots[17]);
  Peak(4410);
  SoundPlay(&SoundSlots[20], 0);
  PassTheDelay();
  EXPECT_NEAR(Peak(256), 100.0f / 128.0f, 0.01f);
  SoundRelease();
  EXPECT_EQ(plat::SoundMemoryInUse(), before);
}

// The sound buffers share one memory: a wave that does not fit in what is left is said once in
// the report and stays silent, and the sounds that fit play.
TEST_F(SoundTable, ASoundBeyondTheSoundMemoryIsReportedOnceAndSilent) {
  struct Restore {
    ~Restore() { plat::SetSoundMemoryForTests(0); }
  } restore;
  const std::uint64_t before = plat::SoundMemoryInUse();
  plat::SetSoundMemoryForTests(before + (1u << 20));
  const std::string big = PcmWave(1, 22050, 8, Square8(600000, 100));
  dir.Write("db1.wav", big);
  dir.Write("db3.wav", big);
  BuildSoundTables(names, {"db0.wav", "db1.wav", "db3.wav", "db3.wav", "db1.wav"});
  SoundLoadAll(&SoundSlots, &SoundDefs, 0);
  EXPECT_EQ(plat::SoundMemoryInUse() - before, 17u * 2205u + 600000u);
  EXPECT_EQ(ReadReport(), "「db3.wav」は効果音のメモリ（1 MB）に収まらないため、鳴らしません！\r\n");
  for (int i : {17, 18, 19, 20}) {
    SCOPED_TRACE(i);
    SoundPlay(&SoundSlots[static_cast<std::size_t>(i)], 0);
    PassTheDelay();
    EXPECT_NEAR(Peak(256), i == 18 || i == 19 ? 0.0f : 100.0f / 128.0f, 0.01f);
    SOUNDSLOT& slot = SoundSlots[static_cast<std::size_t>(i)];
    if (slot.lpBuffer && slot.nCount > 0) slot.lpBuffer[0]->Stop();  // 27 seconds of sound
    PassTheDelay();
  }
}

// A sound is played by a 16-bit number, so the tables reach the entry of the largest number and no
// further, however many entries the database holds: the entry of that number plays.
TEST_F(SoundTable, TheTablesEndAtTheLargestSoundNumber) {
  const int largest = std::numeric_limits<std::int16_t>::max();
  std::vector<std::string> files(static_cast<std::size_t>(largest) + 5000, "db1.wav");
  files[static_cast<std::size_t>(largest)] = "se3.wav";
  BuildSoundTables(names, files);
  ASSERT_EQ(SoundSlots.size(), static_cast<std::size_t>(16 + largest + 1));
  SoundLoadAll(&SoundSlots, &SoundDefs, 0);
  EXPECT_STREQ(SoundSlots[static_cast<std::size_t>(16 + largest)].szFileName, "se3.wav");
  SoundPlay(&SoundSlots[static_cast<std::size_t>(16 + largest)], 0);
  PassTheDelay();
  EXPECT_NEAR(Peak(256), 100.0f / 128.0f, 0.01f);
}

TEST(SoundWithoutDirectSound, EverythingIsANoOp) {
  SOUNDSLOT slot{};
  EXPECT_TRUE(SoundCreate(&slot, "nothing.wav", 1, 0));
  EXPECT_EQ(slot.lpBuffer, nullptr);
  SoundPlay(&slot, 0);
  EXPECT_EQ(SoundSetVolume(&slot, 0, -100, 0), 0);
  EXPECT_EQ(SoundGetVolume(&slot, 0), 0);
  SoundFree(&slot);
  SoundRelease();
}

}  // namespace
