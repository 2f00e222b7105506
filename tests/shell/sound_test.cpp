#include "shell/sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio_mixer.h"
#include "support/temp_dir.h"
#include "wave_fixture.h"

namespace {

// The mixer must stand still unless the test steps it, whatever sound card the machine has.
const int kNoDevice = (setenv("SDL_AUDIODRIVER", "dummy", 1), 0);

const char* const kBadFile = "%s の読み込みに失敗しました…\n不正なファイルです。";
const char* const kBadFormat =
    "%s の読み込みに失敗しました…\n対応していない形式か、不正なwavファイルです。\n本ソフトではPCM形式のみ再生できます。";
const char* const kNotPcm = "%s の読み込みに失敗しました…\nPCM形式以外の形式です。\n本ソフトではPCM形式のみ再生できます。";

std::string Line(const char* format, const char* name) {
  char buf[1024];
  std::snprintf(buf, sizeof buf, format, name);
  return buf;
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
       WaveRiff(WaveChunk("fmt ", WaveFmt(1, 2, 44100, 16, 2)) + WaveChunk("data", std::string(8, '\x01'))), true, nullptr,
       8, 2, 16},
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
    for (int i = 0; i <= 16; ++i) dir.Write(names[static_cast<std::size_t>(i)], PcmWave(1, 22050, 8, Square8(2205, 100)));
    dir.Write("db1.wav", PcmWave(1, 22050, 8, Square8(2205, 100)));
    dir.Write("db2.wav", PcmWave(1, 22050, 8, ""));  // refused: empty data
    ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
  }
  void TearDown() override { SoundRelease(); }

  float Peak(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    plat::AudioRender(out.data(), frames);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    return peak;
  }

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
  const std::vector<std::pair<int, int>> cases = {{-5, -10000}, {0, -10000}, {1, -3000}, {6, -300}, {7, -150}, {10, 0}, {11, 0}, {99, 0}};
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
  EXPECT_NEAR(Peak(256), full * 0.1f, 0.005f);

  plat::DWORD pos = 0;
  s->lpBuffer[0]->GetCurrentPosition(&pos, nullptr);
  EXPECT_GT(pos, 0u);
  SoundPlay(s, 0);  // one buffer: the second play cuts the first and starts from the beginning
  s->lpBuffer[0]->GetCurrentPosition(&pos, nullptr);
  EXPECT_EQ(pos, 0u);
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
  EXPECT_LT(Peak(256), 0.05f);
  SoundFree(s);
  EXPECT_EQ(s->lpBuffer, nullptr);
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
