// Replays: the run-length input streams recorded and played back frame by frame, the replay body
// and the replay file as our writers lay them out, files of older versions, and the replay side of
// a stage start.
#include <gtest/gtest.h>

#include <utility>

#include "old_save_bytes.h"
#include "platform/message_box.h"
#include "records/database.h"
#include "records/palette.h"
#include "records/palette_context.h"
#include "records/record_lists.h"
#include "records/replay_record.h"
#include "records/save_data.h"
#include "records/shot.h"
#include "records/stage.h"
#include "records/stage_fixtures.h"
#include "records/system_data.h"
#include "support/byte_builder.h"
#include "support/temp_dir.h"

namespace {

using Frame = std::pair<std::int16_t, std::int16_t>;

// Unrolls pairs of a frame and a repeat count into one entry per frame: {{5, 0}, 3} followed by
// {{7, 0}, 2} gives five entries. This is the flat form that PlayAll returns, so the two can be
// compared directly.
std::vector<Frame> Expand(std::initializer_list<std::pair<Frame, int>> runs) {
  std::vector<Frame> out;
  for (const auto& [frame, n] : runs) out.insert(out.end(), static_cast<std::size_t>(n), frame);
  return out;
}

// Plays from wherever the replay stands, without rewinding, until PlayFrame returns something
// other than 0. It moves the replay's playback place, so a second call on the same replay goes on
// from there. The limit keeps a replay that never reports its end from looping forever.
std::vector<Frame> PlayAll(cReplay& r, std::size_t limit) {
  std::vector<Frame> out;
  std::int16_t a = -1, b = -1;
  while (out.size() < limit && r.PlayFrame(a, b) == 0) out.push_back({a, b});
  return out;
}

TEST(ReplayStreams, RecordedFramesBecomeRunsAndPlayBackFrameByFrame) {
  // The inputs cover runs that change in one stream while the other holds, a replay of a single
  // frame, and the extreme 16-bit values, among them -1, which must not be taken for a marker.
  const std::vector<std::vector<Frame>> inputs = {
      Expand({{{5, 0}, 3}, {{7, 0}, 2}}),
      Expand({{{0, 1}, 1}, {{0, 2}, 1}, {{4, 2}, 4}, {{4, 0}, 1}, {{0, 0}, 2}}),
      Expand({{{10, 3}, 1}}),
      Expand({{{-1, -32768}, 2}, {{32767, 0}, 1}}),
  };
  for (const auto& input : inputs) {
    cReplay r;
    for (const Frame& f : input) r.RecordFrame(f.first, f.second);
    // The two streams are run-length coded independently, so their run lists may differ in length,
    // but the runs of each must add up to the number of recorded frames.
    std::int64_t framesA = 0, framesB = 0;
    for (int n : r.RunsA) framesA += n;
    for (int n : r.RunsB) framesB += n;
    EXPECT_EQ(framesA, static_cast<std::int64_t>(input.size()));
    EXPECT_EQ(framesB, static_cast<std::int64_t>(input.size()));
    EXPECT_EQ(PlayAll(r, 1000), input);
    // PlayAll has used up the replay. The odd starting values show that PlayFrame leaves its
    // outputs untouched once it reports the end.
    std::int16_t a = 99, b = 98;
    EXPECT_EQ(r.PlayFrame(a, b), 1) << "the end of the replay";
    EXPECT_EQ(a, 99);
    EXPECT_EQ(b, 98);
  }

  // Of the five frames (5,0) x 3 and (7,0) x 2, the first value changes once, giving runs 3 and 2,
  // while the second never changes and stays a single run of 5.
  cReplay r;
  for (const Frame& f : inputs[0]) r.RecordFrame(f.first, f.second);
  EXPECT_EQ(r.ValuesA, (std::vector<std::int16_t>{5, 7}));
  EXPECT_EQ(r.RunsA, (std::vector<std::int32_t>{3, 2}));
  EXPECT_EQ(r.ValuesB, (std::vector<std::int16_t>{0}));
  EXPECT_EQ(r.RunsB, (std::vector<std::int32_t>{5}));
}

TEST(ReplayStreams, PlaybackEndsWithEitherStreamAndTrustsNoRunListFromAFile) {
  cReplay r;
  r.ValuesA = {1, 2};
  r.RunsA = {2, 5};
  r.ValuesB = {8};
  r.RunsB = {3};
  // A would last 2 + 5 = 7 frames. The third frame already takes A's second value while B is still
  // in its only run.
  EXPECT_EQ(PlayAll(r, 100), (std::vector<Frame>{{1, 8}, {1, 8}, {2, 8}})) << "B ends after 3 frames";

  // Lists of different lengths and runs below 1, as a broken file may hold them.
  cReplay broken;
  broken.ValuesA = {1, 2, 3};
  broken.RunsA = {1};
  broken.ValuesB = {4, 5};
  broken.RunsB = {0, -7};
  // B's first run of 0 still yields one frame, which pairs with A's run of 1. A's second value has
  // no run length to go with it, so a single frame comes out and the run list is not read past its
  // end.
  EXPECT_EQ(PlayAll(broken, 100), (std::vector<Frame>{{1, 4}}));
  cReplay zero;
  zero.ValuesA = {6};
  zero.RunsA = {0};
  zero.ValuesB = {7};
  zero.RunsB = {2};
  EXPECT_EQ(PlayAll(zero, 100), (std::vector<Frame>{{6, 7}})) << "a run of 0 lasts one frame";
}

TEST(ReplayStreams, CopyTakesStreamsAndSeedButNotThePlaybackPlace) {
  cReplay a;
  a.nSeed = 1234;
  // Four different first values against a constant second one make four runs of 1 in A and one run
  // of 4 in B. After the two frames played below, a stands inside B's run, with nFramesB at 2 and
  // nPosB still at 0.
  for (int i = 0; i < 4; ++i) a.RecordFrame(static_cast<std::int16_t>(i), 0);
  std::int16_t x = 0, y = 0;
  a.PlayFrame(x, y);
  a.PlayFrame(x, y);
  cReplay b;
  // A place set by hand, so that the checks after the assignment can tell a kept value from one
  // that was cleared. Because assignment keeps the target's place, assigning a new cReplay is not
  // enough to clear a replay, and the fixtures below call Reset after it.
  b.nPosA = 1;
  b = a;
  EXPECT_EQ(b.nSeed, 1234);
  EXPECT_EQ(b.ValuesA, a.ValuesA);
  EXPECT_EQ(b.RunsB, a.RunsB);
  EXPECT_EQ(b.nPosA, 1);
  EXPECT_EQ(b.nPosB, 0) << "a.nPosB is 0 too, but b's own value stays";
  EXPECT_EQ(b.nFramesB, 0);
  EXPECT_EQ(a.nFramesB, 2);

  a.Reset();
  EXPECT_TRUE(a.ValuesA.empty() && a.ValuesB.empty() && a.RunsA.empty() && a.RunsB.empty());
  EXPECT_EQ(a.nSeed, 0) << "the reset clears the record's field too";
  EXPECT_EQ(a.nPosA + a.nPosB + a.nFramesA + a.nFramesB, 0);
  // 3 is also the last first value recorded before the reset. It must open a new run in the
  // emptied lists, not be counted as a continuation of the old one.
  a.RecordFrame(3, 3);
  EXPECT_EQ(a.ValuesA, (std::vector<std::int16_t>{3}));
}

// Builds the expected bytes by hand, apart from cReplay::Write, so that a change of layout shows
// up. Both value lists come before both run lists, each with a 32-bit count in front; values take
// 16 bits and runs 32. The file version is not part of the body, so callers put it in front
// themselves.
std::string ReplayBody(std::int32_t seed, const std::vector<std::int16_t>& va, const std::vector<std::int16_t>& vb,
                       const std::vector<std::int32_t>& ra, const std::vector<std::int32_t>& rb) {
  ByteBuilder b;
  b.I32(1).I32(seed).I32(0);
  b.I32(static_cast<int>(va.size()));
  for (auto v : va) b.I16(v);
  b.I32(static_cast<int>(vb.size()));
  for (auto v : vb) b.I16(v);
  b.I32(static_cast<int>(ra.size()));
  for (auto v : ra) b.I32(v);
  b.I32(static_cast<int>(rb.size()));
  for (auto v : rb) b.I32(v);
  return b.bytes;
}

TEST(ReplayStreams, BodyLayoutAndReadBack) {
  cReplay r;
  r.nSeed = -5;
  r.RecordFrame(5, 1);
  r.RecordFrame(5, 1);
  r.RecordFrame(7, 1);
  cDataFile* f = CreateDataMemory();
  r.Write(f);
  // The first four bytes are the version number that starts the data, not part of the replay body.
  // The read below puts 819 back in front of the same bytes.
  const std::string bytes = f->Written().substr(4);
  CloseDataFile(f);
  EXPECT_EQ(bytes, ReplayBody(-5, {5, 7}, {1}, {2, 1}, {3}));

  cDataFile* in = OpenDataMemory(ByteBuilder().I32(819).bytes + bytes);
  ASSERT_NE(in, nullptr);
  cReplay back;
  back.Read(in);
  EXPECT_TRUE(CloseDataFile(in));
  EXPECT_EQ(back.nSeed, -5);
  EXPECT_EQ(back.ValuesA, r.ValuesA);
  EXPECT_EQ(back.RunsA, r.RunsA);
  EXPECT_EQ(back.ValuesB, r.ValuesB);
  EXPECT_EQ(back.RunsB, r.RunsB);

  // The data stops right after the count of the first value list, which claims 0x7FFFFFFF entries.
  // Read returns no result here; the failure shows when the file is closed, and the list must stay
  // empty.
  cDataFile* huge = OpenDataMemory(ByteBuilder().I32(819).I32(1).I32(0).I32(0).I32(0x7FFFFFFF).bytes);
  cReplay none;
  none.Read(huge);
  EXPECT_FALSE(CloseDataFile(huge)) << "a count beyond the file fails the read";
  EXPECT_TRUE(none.ValuesA.empty());
}

// Loading a replay writes into the global stage, its start copy, the save record and the current
// replay, so the fixture puts these into a known state before each test and again after it. The
// tests open by relative name the files that dir writes.
class ReplayFile : public ::testing::Test {
 protected:
  TempDir dir;
  cSaveData savedSave;
  void SetUp() override {
    // Also empties the message box log that Boxes reads, so a test sees just the boxes it caused
    // itself.
    StartFreshReport();
    UseProjectPalettes();
    Database.Reset();
    CommonPalette = cPalette();
    LoadedStage = cStage();
    StageStartCopy = cStage();
    savedSave = SaveData;
    ReplayCurrent = cReplay();
    ReplayCurrent.Reset();
  }
  void TearDown() override {
    LoadedStage = cStage();
    StageStartCopy = cStage();
    SaveData = savedSave;
    ReplayCurrent = cReplay();
    ReplayCurrent.Reset();
  }
  // The loaded stage holds the definitions, the play copy the settings.
  static void MakeStages(cStage& loaded, cStage& copy) {
    // The two stages differ on purpose: time limit 11 against 77, characters only in the loaded
    // one, result switches only in the copy. A test can therefore tell which stage each part of
    // the file came from.
    loaded = cStage();
    loaded.nTimeLimit = 11;
    loaded.vecPlacedChara = {Protagonist(2, 3), Protagonist(4, 5)};
    copy = cStage();
    copy.nTimeLimit = 77;
    copy.vecResultSwitch = {1, 0, 1, 0, 1};
  }
  static cReplay Recorded() {
    cReplay r;
    r.nSeed = 4242;
    // i / 4 gives first values 0, 1, 2 in runs of 4, 4 and 2. i % 3 == 0 gives second values
    // alternating between 1 and 0 in seven runs: 1, 2, 1, 2, 1, 2, 1.
    for (int i = 0; i < 10; ++i) r.RecordFrame(static_cast<std::int16_t>(i / 4), static_cast<std::int16_t>(i % 3 == 0));
    return r;
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : plat::GetMessageBoxLog()) out.push_back(b.text);
    return out;
  }
};

TEST_F(ReplayFile, WrittenFileIsHeaderStageReplayAndSnapshot) {
  cStage loaded, copy;
  MakeStages(loaded, copy);
  cReplay r = Recorded();
  cSaveData snapshot;
  snapshot.nScore = 321;
  snapshot.strStageFile = "demo.";
  ASSERT_EQ(r.SaveReplayFile("run.rpl4_819", loaded, copy, snapshot), 1);

  // The expected file is put together from its parts. Only the stage part keeps its leading
  // version number, as the file has a single one at its start; the four bytes in front of the
  // snapshot are cut off.
  cDataFile* stagePart = CreateDataMemory();
  loaded.WriteForReplay(stagePart, copy);
  std::string expected = stagePart->Written();
  CloseDataFile(stagePart);
  cDataFile* savePart = CreateDataMemory();
  snapshot.Write(savePart);
  expected += ReplayBody(4242, r.ValuesA, r.ValuesB, r.RunsA, r.RunsB) + savePart->Written().substr(4);
  CloseDataFile(savePart);
  EXPECT_EQ(dir.Read("run.rpl4_819"), expected);
  EXPECT_EQ(dir.Read("run.rpl4_819").substr(0, 4), ByteBuilder().I32(819).bytes);

  // Values that the load must replace: the score by the snapshot's 321, and the playback place by
  // 0, so that a loaded replay starts from its first frame.
  SaveData.nScore = 5;
  ReplayCurrent.nPosA = 3;
  ASSERT_EQ(ReplayCurrent.LoadReplayFile("run.rpl4_819", LoadedStage, StageStartCopy, SaveData), 1);
  EXPECT_EQ(LoadedStage.nTimeLimit, 77) << "settings from the play copy";
  ASSERT_EQ(LoadedStage.vecPlacedChara.size(), 2u) << "definitions from the loaded stage";
  EXPECT_EQ(LoadedStage.vecPlacedChara[1].nCellX, 4);
  EXPECT_EQ(LoadedStage.strFileName, "run.rpl4_819") << "a restart reads the replay again from here";
  EXPECT_EQ(StageStartCopy.nTimeLimit, 77);
  EXPECT_EQ(StageStartCopy.vecResultSwitch, (std::vector<std::int32_t>{1, 0, 1, 0, 1}));
  EXPECT_TRUE(StageStartCopy.vecPlacedChara.empty()) << "the start copy is made as a stage load makes it";
  EXPECT_EQ(ReplayCurrent.nSeed, 4242);
  EXPECT_EQ(ReplayCurrent.ValuesA, r.ValuesA);
  EXPECT_EQ(ReplayCurrent.RunsB, r.RunsB);
  EXPECT_EQ(ReplayCurrent.nPosA, 0);
  EXPECT_EQ(SaveData.nScore, 321);
  EXPECT_EQ(SaveData.strStageFile, "demo.");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ReplayFile, FilesBefore173HaveNoSnapshotAndKeepTheSaveRecord) {
  cStage playable;
  playable.nTimeLimit = 9;
  playable.vecPlacedChara = {Protagonist(6, 7)};
  cSaveData snapshot;
  snapshot.nScore = 888;
  snapshot.nLives = 3;
  const std::string replay = ReplayBody(77, {1, 2}, {0}, {5, 5}, {10});

  SaveData.nScore = 5;
  // The file ends right after the replay body. The score of 5 set above must survive the load,
  // since there is no snapshot to replace it.
  dir.Write("old.rpl4_819", StageFileAt(playable, 172, false) + replay);
  ASSERT_EQ(ReplayCurrent.LoadReplayFile("old.rpl4_819", LoadedStage, StageStartCopy, SaveData), 1);
  EXPECT_EQ(SaveData.nScore, 5);
  EXPECT_EQ(LoadedStage.nTimeLimit, 9);
  EXPECT_EQ(ReplayCurrent.nSeed, 77);
  EXPECT_EQ(ReplayCurrent.RunsA, (std::vector<std::int32_t>{5, 5}));

  // One version later the snapshot follows the replay body, again without a version number of its
  // own, and replaces the score and the lives.
  dir.Write("new.rpl4_819", StageFileAt(playable, 173, true) + replay + SaveBytesAt(173, snapshot).substr(4));
  ASSERT_EQ(ReplayCurrent.LoadReplayFile("new.rpl4_819", LoadedStage, StageStartCopy, SaveData), 1);
  EXPECT_EQ(SaveData.nScore, 888);
  EXPECT_EQ(SaveData.nLives, 3);
}

// Input 9 of "入力方向": replay files up to 777 map it through the table, 778 and 779 by the facing,
// later ones by the caller's flag; the rule holds only while a replay runs.
TEST_F(ReplayFile, TheFilesVersionDecidesTheInputDirectionWhileItPlays) {
  cStage playable;
  playable.vecPlacedChara = {Protagonist(6, 7)};
  cSaveData snapshot;
  // The versions stand on both sides of each change of rule, 777 against 778 and 779 against 780.
  // A result of 3 follows the facing and 0 comes from the table; from 780 on, the flag chooses
  // between them.
  struct {
    int version;
    int withFlagClear;  // ResolveDirection(9, 0, facing right)
    int withFlagSet;    // ResolveDirection(9, 1, facing right)
  } cases[] = {{700, 0, 0}, {777, 0, 0}, {778, 3, 3}, {779, 3, 3}, {780, 3, 0}, {819, 3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    dir.Write("v.rpl4_819", StageFileAt(playable, c.version, true) + ReplayBody(5, {1}, {0}, {1}, {1}) +
                                SaveBytesAt(c.version, snapshot).substr(4));
    ASSERT_EQ(ReplayCurrent.LoadReplayFile("v.rpl4_819", LoadedStage, StageStartCopy, SaveData), 1);
    EXPECT_EQ(ReplayCurrent.nVersion, c.version);
    // Game type 4 is the one that plays a replay, and this call puts the file's version into
    // force. The call with type 3 further down must lift it again, although ReplayCurrent still
    // holds the same version.
    PrepareReplayAtStageStart(4, 0, 0);
    EXPECT_EQ(ResolveDirection(9, 0, 1), c.withFlagClear);
    EXPECT_EQ(ResolveDirection(9, 1, 1), c.withFlagSet);
    EXPECT_EQ(ResolveDirection(4, 0, 1), 7) << "inputs 1..8 keep their table entry";
    PrepareReplayAtStageStart(3, 0, 0);
    EXPECT_EQ(ResolveDirection(9, 0, 1), 3) << "no replay runs";
    EXPECT_EQ(ResolveDirection(9, 1, 1), 0) << "no replay runs";
  }
}

TEST_F(ReplayFile, FilesThatCannotBePlayedChangeNothingAndSayWhy) {
  cStage loaded, copy;
  MakeStages(loaded, copy);
  cReplay r = Recorded();
  cSaveData snapshot;
  ASSERT_EQ(r.SaveReplayFile("good.rpl4_819", loaded, copy, snapshot), 1);
  const std::string good = dir.Read("good.rpl4_819");
  std::string newer = good;
  // The version is stored low byte first, so 820 (0x334) becomes 0x34, 0x03. The other two bytes
  // are 0 already, and everything after them stays a valid file.
  newer[0] = static_cast<char>(820 & 0xFF);
  newer[1] = static_cast<char>(820 >> 8);
  cStage nobody;
  cDataFile* nobodyFile = CreateDataMemory();
  nobody.WriteForReplay(nobodyFile, nobody);
  cDataFile* snapshotFile = CreateDataMemory();
  snapshot.Write(snapshotFile);
  // Complete in every part except that no character is placed, so it can only be refused for its
  // content and not for a reading error.
  const std::string noProtagonist =
      nobodyFile->Written() + ReplayBody(1, {1}, {1}, {1}, {1}) + snapshotFile->Written().substr(4);
  CloseDataFile(nobodyFile);
  CloseDataFile(snapshotFile);

  struct Case {
    const char* what;
    std::string bytes;
    const char* box;
  } cases[] = {
      {"missing", "", "x.rpl4_819 の読み込みに失敗しました！"},
      {"newer", newer, "x.rpl4_819 の読み込みに失敗しました！\nソフトより上位のバージョンのファイルは使用できません。"},
      {"cut in the snapshot", good.substr(0, good.size() - 10), "x.rpl4_819 の読み込みに失敗しました！"},
      {"no protagonist", noProtagonist, "主人公が配置されていないのでプレイできません！"},
  };
  for (const Case& c : cases) {
    StartFreshReport();
    // Each case uses the same name. Removing the file first keeps the missing case, marked by
    // empty bytes, independent of the order of the rows.
    std::remove("x.rpl4_819");
    if (!c.bytes.empty()) dir.Write("x.rpl4_819", c.bytes);
    // A different mark in each record the load could touch, checked after the refusal to show that
    // the load is all or nothing.
    LoadedStage = cStage();
    LoadedStage.nTimeLimit = 1;
    LoadedStage.strFileName = "before";
    StageStartCopy = cStage();
    StageStartCopy.nTimeLimit = 2;
    SaveData.nScore = 3;
    ReplayCurrent = cReplay();
    ReplayCurrent.Reset();
    ReplayCurrent.nSeed = 4;
    EXPECT_EQ(ReplayCurrent.LoadReplayFile("x.rpl4_819", LoadedStage, StageStartCopy, SaveData), 0) << c.what;
    EXPECT_EQ(LoadedStage.nTimeLimit, 1) << c.what;
    EXPECT_EQ(LoadedStage.strFileName, "before") << c.what;
    EXPECT_EQ(StageStartCopy.nTimeLimit, 2) << c.what;
    EXPECT_EQ(SaveData.nScore, 3) << c.what;
    EXPECT_EQ(ReplayCurrent.nSeed, 4) << c.what;
    EXPECT_TRUE(ReplayCurrent.ValuesA.empty()) << c.what;
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.box}) << c.what;
  }

  EXPECT_EQ(r.SaveReplayFile("no_such_folder/x.rpl4_819", loaded, copy, snapshot), 0);
}

class StageStart : public ::testing::Test {
 protected:
  cSaveData saved[3];
  std::int32_t savedReplay = 0;
  void SetUp() override {
    saved[0] = SaveData;
    saved[1] = SaveDataStage;
    saved[2] = SaveDataPrevStage;
    savedReplay = SystemData.bReplay;
    // The scores 1, 2 and 3 identify the three save records, so that a test can follow which one
    // was copied where.
    SaveData.nScore = 1;
    SaveDataStage.nScore = 2;
    SaveDataPrevStage.nScore = 3;
    ReplayPrevious = cReplay();
    ReplayPrevious.Reset();
    ReplayCurrent = cReplay();
    ReplayCurrent.Reset();
    ReplayCurrent.nSeed = 50;
    ReplayCurrent.RecordFrame(1, 2);
    ReplayCurrent.RecordFrame(1, 3);
    std::int16_t a, b;
    // Moves the playback place off the start; without this the check that a replay is rewound
    // would pass even if nothing were done.
    ReplayCurrent.PlayFrame(a, b);
  }
  void TearDown() override {
    SaveData = saved[0];
    SaveDataStage = saved[1];
    SaveDataPrevStage = saved[2];
    SystemData.bReplay = savedReplay;
    ReplayCurrent = cReplay();
    ReplayCurrent.Reset();
    ReplayCurrent.Rewind();
    ReplayPrevious = cReplay();
    ReplayPrevious.Reset();
  }
};

TEST_F(StageStart, ReplayingRewindsAndPlaysWithTheRecordedSeed) {
  // The recorded seed 50 comes back, neither the second argument 9 nor the third, 1000.
  EXPECT_EQ(PrepareReplayAtStageStart(4, 9, 1000), 50);
  EXPECT_EQ(ReplayCurrent.nPosA + ReplayCurrent.nPosB + ReplayCurrent.nFramesA + ReplayCurrent.nFramesB, 0);
  EXPECT_EQ(ReplayCurrent.RunsA, (std::vector<std::int32_t>{2}));
  EXPECT_EQ(SaveDataStage.nScore, 2) << "the snapshots stay";
  EXPECT_TRUE(ReplayPrevious.ValuesA.empty());
}

TEST_F(StageStart, RecordingMovesTheAttemptAndTheSnapshotsDown) {
  SystemData.bReplay = 1;
  EXPECT_EQ(PrepareReplayAtStageStart(0, 9, 123456), 123456);
  // The stage snapshot has to move to the previous one before the save record overwrites it: 2
  // goes down first, then 1. In the other order both would end up as 1. The current replay must
  // likewise be copied to ReplayPrevious before it is cleared for the new recording.
  EXPECT_EQ(SaveDataPrevStage.nScore, 2);
  EXPECT_EQ(SaveDataStage.nScore, 1);
  EXPECT_EQ(ReplayPrevious.nSeed, 50);
  EXPECT_EQ(ReplayPrevious.ValuesB, (std::vector<std::int16_t>{2, 3}));
  EXPECT_EQ(ReplayCurrent.nSeed, 123456);
  EXPECT_TRUE(ReplayCurrent.ValuesA.empty() && ReplayCurrent.ValuesB.empty() && ReplayCurrent.RunsA.empty() &&
              ReplayCurrent.RunsB.empty());
  EXPECT_EQ(ReplayCurrent.nPosA + ReplayCurrent.nPosB + ReplayCurrent.nFramesA + ReplayCurrent.nFramesB, 0);
}

TEST_F(StageStart, WithReplaysOffNothingMovesAndTheSeedStays) {
  SystemData.bReplay = 0;
  // The second argument comes back as it was given, and the new seed in the third is neither
  // returned nor stored in the current replay.
  EXPECT_EQ(PrepareReplayAtStageStart(3, 9, 123456), 9);
  EXPECT_EQ(SaveDataStage.nScore, 2);
  EXPECT_EQ(SaveDataPrevStage.nScore, 3);
  EXPECT_EQ(ReplayCurrent.nSeed, 50);
  EXPECT_TRUE(ReplayPrevious.ValuesA.empty());
}

}  // namespace
