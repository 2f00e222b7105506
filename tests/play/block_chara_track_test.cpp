// Block characters, their riders and the walkers around them, and two forces fighting, played frame
// for frame from a stage file through the stage set-up and the play frame, stay exactly where they
// were before the block-character tests and the combat pass were made to look only at the
// characters near them. The state of every character after each frame (place, speed, contacts,
// ride, HP) is folded into a running hash; the hashes every 20 frames were recorded from the
// program as it stood before that change.
//
// Recording again (when a change to the stage objects is meant to move them): put this file,
// track_fixture.h and support/stress_stage.h into a tree whose results are the truth (the code with the change, without
// the speed work, say), build test_play there, run
//   PLAYER_TRACK_RECORD=/tmp/track.txt build/test_play --gtest_filter='BlockCharaTrack.*'
// and paste the lines written to that file over kRecorded below.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/stress_stage.h"
#include "track_fixture.h"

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
// clang-format off
constexpr std::uint64_t kRecorded[][kMarks] = {
    {0x09040b30eebcbe36ull, 0x99fed327c8d05606ull, 0x12250cd2f395faa9ull, 0xeb835b387fcbf84eull,
     0x39b85111c61ecbf4ull, 0x4e6144ec0b520e3dull, 0x6ef38c64e0e86e26ull, 0x6722877fe39e7f68ull,
     0xd483ae7080d1e055ull, 0x6e76fc9ae78799f9ull, 0xf12bb8b9ed8a2365ull, 0x3c60449e4f9c69b4ull,
     0x7473f929bc42f4f9ull, 0x1280e52535af9a49ull, 0x749d1fdc5e149609ull,},
    {0x6a6b93225edee801ull, 0x493e3593d927cccdull, 0xacfb23a9e521fe1dull, 0xdf4a349dc613022dull,
     0x17bfd19d3c1f1228ull, 0x92d7b93a48e5c61bull, 0xb174acd5a9a44175ull, 0xb16001393c36ec63ull,
     0x43d73320210ecf9bull, 0x28fc666dbfbd0b56ull, 0x9daaf9e8a1b605b8ull, 0xad23e78c69d46ec7ull,
     0xc243f49770f94b3eull, 0x104eaa54600d49ceull, 0x1e60ab3487cffb5cull,},
};
// clang-format on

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

class BlockCharaTrack : public TrackFixture {
 protected:
  void Start(const StressStageOptions& options) { StartStage(StressStage(options), "track.stg4_000"); }
};

TEST_F(BlockCharaTrack, PositionsFrameForFrameAsRecorded) {
  TrackRecording recording;
  for (std::size_t k = 0; k < std::size(kCases); ++k) {
    const TrackCase& c = kCases[k];
    SCOPED_TRACE(c.name);
    Start(c.options);
    Fnv h;
    int ridingFrames = 0, pushed = 0, heroRides = 0;
    recording.BeginRow();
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
      recording.Mark(f / kEvery, kMarks, h.Value());
      if (!recording.Recording()) {
        EXPECT_EQ(h.Value(), kRecorded[k][f / kEvery - 1]) << "frames up to " << f;
      }
    }
    recording.EndRow();
    // The stage does what it is for: characters and the protagonist ride, block characters push.
    EXPECT_GT(ridingFrames, kFrames);
    EXPECT_GT(heroRides, 0);
    EXPECT_GT(pushed, 0);
  }
  recording.Write();
}

}  // namespace
