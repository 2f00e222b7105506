// Block characters, their riders and the walkers around them, played frame for frame from a stage
// file through the stage set-up and the play frame, stay exactly where they were before the
// block-character tests were made to walk only the block characters. The state of every character
// after each frame (place, contacts, ride, HP) is folded into a running hash; the hashes every 20
// frames were recorded from the program as it stood before that change.
//
// Recording again (when a change to the stage objects is meant to move them): build this test on
// the code whose results are the truth, run
//   PLAYER_TRACK_RECORD=/tmp/track.txt build/test_play --gtest_filter='BlockCharaTrack.*'
// and paste the lines written to that file over kRecorded below.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "play_fixture.h"
#include "records/stage_loader.h"
#include "support/stress_stage.h"
#include "support/temp_dir.h"

namespace {

constexpr int kFrames = 300;
constexpr int kEvery = 20;
constexpr int kMarks = kFrames / kEvery;

struct TrackCase {
  const char* name;
  StressStageOptions options;
};

const TrackCase kCases[] = {
    // Walkers, pacers, fliers and shooters of one force around eight platforms with their riders.
    {"one force", {40, true, false, 8}},
    // Two forces walking and firing into each other through the same platforms.
    {"two forces", {60, true, true, 8}},
};

// Hashes recorded every kEvery frames, one row per case.
constexpr std::uint64_t kRecorded[][kMarks] = {
    {0x6851c3923f14652eull, 0xe680c0034d8e964cull, 0xf3e9abd287e8d56aull, 0xc471103be7941b09ull,
     0x9b22b06f1934e6b0ull, 0xafa5c4378895ab49ull, 0x23c4f2aecdcba336ull, 0xe4990719e62e1970ull,
     0xb57d8e47c97a8481ull, 0x5e18d54f2bd01e0dull, 0x6fe351c0f19ae10eull, 0x62435c22c5f1e2c1ull,
     0xb2022ccd5cd41abfull, 0xa6dbf4f129ca6372ull, 0xac29366bef58df5cull,},
    {0xa7fd31604a514181ull, 0x3e43679b595b50c7ull, 0x30d9da2323e963eaull, 0xf6395dbe974b4cf3ull,
     0xd6e200bee20fc5d4ull, 0x074911570b913373ull, 0x1c87049d77e1d09aull, 0x5d6ed54dda0f3b9eull,
     0xf6fe8e9675967c42ull, 0x6ddbd8e65fcfb681ull, 0xf498b537f45f0995ull, 0x2be13c4dbe84fad2ull,
     0xc2c1db92217d1596ull, 0x693e8ddcf16f8d13ull, 0x660716f2063b9ec2ull,},
};

class Fnv {
 public:
  template <class T>
  void Add(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) h_ = (h_ ^ b) * 0x100000001b3ull;
  }
  std::uint64_t Value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

void AddChara(Fnv& h, const cChara& c) {
  h.Add(c.nId);
  h.Add(c.dX);
  h.Add(c.dY);
  h.Add(c.dSpeedX);
  h.Add(c.dSpeedY);
  h.Add(c.bTouchLeft);
  h.Add(c.bTouchRight);
  h.Add(c.bTouchUp);
  h.Add(c.bTouchDown);
  h.Add(c.bRiding);
  h.Add(c.pRideChara);
  h.Add(c.bRideLeft);
  h.Add(c.nHP);
  h.Add(c.bDying);
}

class BlockCharaTrack : public PlayFixture {
 protected:
  // The stage written as a stage file, loaded for play and set up as a restart does.
  void Start(const StressStageOptions& options) {
    SystemData.bReplay = 0;  // the random numbers start from the same seed every time
    dir.Write("data/stg4/track.stg4_000", "");
    cStage stage = StressStage(options);
    ASSERT_TRUE(stage.Save("data/stg4/track.stg4_000"));
    ASSERT_EQ(LoadStageForPlay("data\\stg4\\track.stg4_000", 0, &StageStartCopy), 1);
    scene->SetStage(1, 1);
    scene->nState = kPlayPlaying;
  }
  TempDir dir;
};

TEST_F(BlockCharaTrack, PositionsFrameForFrameAsRecorded) {
  const char* record = std::getenv("PLAYER_TRACK_RECORD");
  std::string lines;
  for (std::size_t k = 0; k < std::size(kCases); ++k) {
    const TrackCase& c = kCases[k];
    SCOPED_TRACE(c.name);
    Start(c.options);
    Fnv h;
    int ridingFrames = 0, pushed = 0, heroRides = 0;
    lines += "    {";
    for (int f = 1; f <= kFrames; ++f) {
      Frame();
      ASSERT_EQ(scene->nState, kPlayPlaying) << "frame " << f;
      AddChara(h, scene->Player());
      for (const cStageChara& ch : scene->lstChara) {
        AddChara(h, ch);
        ridingFrames += ch.bRiding != 0;
        pushed += ch.bRideLeft != 0;
      }
      ridingFrames += scene->Player().bRiding != 0;
      heroRides += scene->Player().bRiding != 0;
      h.Add(scene->lstShot.size());
      if (f % kEvery) continue;
      char text[32];
      const int mark = f / kEvery;
      std::snprintf(text, sizeof text, "0x%016llxull,%s", static_cast<unsigned long long>(h.Value()),
                    mark == kMarks ? "" : mark % 4 ? " " : "\n     ");
      lines += text;
      if (!record) {
        EXPECT_EQ(h.Value(), kRecorded[k][f / kEvery - 1]) << "frames up to " << f;
      }
    }
    lines += "},\n";
    // The stage does what it is for: characters and the protagonist ride, block characters push.
    EXPECT_GT(ridingFrames, kFrames);
    EXPECT_GT(heroRides, 0);
    EXPECT_GT(pushed, 0);
  }
  if (record) {
    if (std::FILE* f = std::fopen(record, "w")) {
      std::fputs(lines.c_str(), f);
      std::fclose(f);
    }
  }
}

}  // namespace
