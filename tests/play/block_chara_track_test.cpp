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
    {0xbb9486b327377dc8ull, 0xb53f3fe932a628a3ull, 0x5109e78b068fcf40ull, 0x12872ece61e2ac12ull,
     0x62e9392fdc188a4aull, 0x4a57c6faa5162e99ull, 0x68974114fbd834c7ull, 0x0fc560e92c83b14bull,
     0xd9586c24728abb58ull, 0x1c2039de30c01308ull, 0x6838f868cdebc3b1ull, 0x709ed6d5c7259738ull,
     0x0cb8366eff231e21ull, 0x70259e86db1601fdull, 0x0aad7796de47dbb3ull,},
    {0x08b22986cc1a5831ull, 0xddf56c9b68cb4b9cull, 0x0bf80533ebb772caull, 0x228d5764baed47e3ull,
     0x0f653501ee9379c7ull, 0xa19686775c4879c7ull, 0xa8f7fde70cbc99b6ull, 0xd0c1ecbf0c58c60cull,
     0x7641882536ffa2a8ull, 0x7d3ce91db55eeceeull, 0x4d1894eac797b50eull, 0x29fba5d0cec772bfull,
     0x3e992df3933fda26ull, 0xe9e26cf42db2167bull, 0x94713fb81943bb70ull,},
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
