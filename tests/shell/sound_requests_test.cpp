#include "records/sound_requests.h"

#include <gtest/gtest.h>

#include "platform/messages.h"
#include "records/database.h"
#include "records/system_data.h"
#include "shell/bgm.h"
#include "shell/sound.h"
#include "support/temp_dir.h"
#include "dummy_audio.h"

namespace {

std::string soundCalls;

class RecordingVox final : public plat::IVoxPlayer {
 public:
  bool Load(const char* name) override {
    soundCalls += std::string("Load(") + name + ");";
    return true;
  }
  void Play() override { soundCalls += "Play;"; }
  void Stop() override { soundCalls += "Stop;"; }
  void Close() override {}
  void SetLoop(std::int32_t n) override { soundCalls += "SetLoop(" + std::to_string(n) + ");"; }
  void SetVolume(float) override { soundCalls += "SetVolume;"; }
  // The player deletes itself, so it must come from new, as in MakeVox.
  void Release() override { delete this; }
};
plat::IVoxPlayer* MakeVox() { return new RecordingVox; }

TEST(SoundRequests, MusicOfEachSituation) {
  TempDir dir;
  StartFreshReport();
  // Set before StartMusic and taken back after Bgm.Release, so the music code gets recording
  // players throughout.
  plat::SetVoxFactoryForTests(&MakeVox);
  Database.Reset();
  Database.m_Bgm[1].strFile = "bgm\\a.ogg";
  Database.m_Bgm[1].nVolume = 100;
  SystemData.BgmNo = {0, 1, 1, 1};
  // Situation 1 has 0 here and gets SetLoop(0); situation 2 has 1 and gets 2147483647, the largest
  // 32-bit count.
  SystemData.BgmKeep = {1, 0, 1, 1};
  StartMusic(1);

  BgmRequest(0, 0, 0);  // the title has no music: stop
  EXPECT_EQ(soundCalls, "");
  BgmRequest(1, 0, 0);
  EXPECT_EQ(soundCalls, "Load(bgm\\a.ogg);SetLoop(0);Play;");
  soundCalls.clear();
  BgmRequest(2, 0, 0);  // the same track again: the request restarts it, looping as its situation says
  EXPECT_EQ(soundCalls, "Stop;Load(bgm\\a.ogg);SetLoop(2147483647);Play;");
  soundCalls.clear();
  // Here the track and the looping come from the arguments: track 1, loop 0.
  BgmRequest(4, 1, 0);
  EXPECT_EQ(soundCalls, "Stop;Load(bgm\\a.ogg);SetLoop(0);Play;");
  soundCalls.clear();
  BgmRequest(4, 0, 1);  // stage music 0: the track is cleared and the music stops
  EXPECT_EQ(soundCalls, "Stop;");
  EXPECT_EQ(Bgm.m_SlotKinds[4], 0);
  soundCalls.clear();
  BgmRequest(7, 1, 1);
  EXPECT_EQ(soundCalls, "");
  Bgm.Release();
  plat::SetVoxFactoryForTests(nullptr);
}

TEST(SoundRequests, SoundTableFromTheDataAndAnOutOfRangeSlot) {
  TempDir dir;
  StartFreshReport();
  Database.Reset();
  Database.m_Sound[1].strFile = "se\\hit.wav";
  // Seventeen system sounds fill slots 0 to 16, so sound 1 lands in slot 16 + 1 = 17.
  SystemData.SeFiles.assign(17, "se\\sys.wav");
  BuildSoundTablesFromData();
  ASSERT_EQ(SoundSlots.size(), 18u);
  EXPECT_STREQ(SoundDefs[17].szFileName, "se\\hit.wav");
  EXPECT_STREQ(SoundDefs[16].szFileName, "se\\sys.wav");
  plat::ResetClosePostCount();
  // The table has 18 slots, so 18 is the first number past its end.
  PlaySeRequest(18);
  EXPECT_EQ(plat::ClosePostCount(), 1);
  EXPECT_NE(ReadReport().find("err V[18] ( 18 ,"), std::string::npos);
}

}  // namespace
