// Loading the ten database files, their failure messages, and the tables derived after loading.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/message_box.h"
#include "records/database.h"
#include "records/frame_tables.h"
#include "records/record_lists.h"
#include "stage/database_setup.h"
#include "stage/effect_states.h"
#include "support/byte_builder.h"
#include "support/temp_dir.h"

namespace {

const char* const kFiles[] = {"AnimeSet",    "Anime",     "Bmp_CharaExc", "SwordType", "Effect",
                              "CharaEffect", "ScrEffect", "Picture",      "Sound",     "Bgm"};

// Gives the bytes of a database file: the version word, the number of entries, then their bodies.
// The list is taken by value because writing can change the records.
template <class T>
std::string ListFile(std::vector<T> list) {
  cDataFile* f = CreateDataMemory();
  WriteRecordList(f, list);
  std::string out = f->Written();
  CloseDataFile(f);
  return out;
}

std::string Path(const char* name) { return std::string("data/database/") + name + ".dat"; }

class DatabaseLoad : public ::testing::Test {
 protected:
  TempDir dir;
  // Database is global, so it is reset on both sides of each test. Carriage returns are stripped
  // here because AllFilesGiveTheirOwnCounts expects the "\r\n" in a name to arrive as "\n".
  void SetUp() override {
    StartFreshReport();
    bStripCR = 1;
    Database.Reset();
  }
  void TearDown() override {
    bStripCR = 0;
    Database.Reset();
  }
  // Every file with one or three entries: counts below and above the defaults.
  void WriteAll() {
    cDbAnimeSet set;
    set.Reset();
    dir.Write(Path("AnimeSet"), ListFile(std::vector<cDbAnimeSet>{set}));
    dir.Write(Path("Anime"), ListFile(std::vector<cDbAnime>(3)));
    dir.Write(Path("Bmp_CharaExc"), ListFile(std::vector<cDbBmpCharaExc>(1)));
    dir.Write(Path("SwordType"), ListFile(std::vector<cDbSwordType>(3)));
    dir.Write(Path("Effect"), ListFile(std::vector<cDbEffect>(1)));
    std::vector<cDbCharaEffect> chara(3);
    // Entry 0 gets a kind here, as does the first screen effect below, so that loading has
    // something to set back to 0.
    chara[0].nKind = 3;
    chara[1].strName = "line1\r\nline2";
    dir.Write(Path("CharaEffect"), ListFile(chara));
    std::vector<cDbScrEffect> scr(1);
    scr[0].nKind = 5;
    dir.Write(Path("ScrEffect"), ListFile(scr));
    dir.Write(Path("Picture"), ListFile(std::vector<cDbPicture>(3)));
    dir.Write(Path("Sound"), ListFile(std::vector<cDbSound>(1)));
    dir.Write(Path("Bgm"), ListFile(std::vector<cDbBgm>(3)));
  }
  // The texts in the order in which the boxes were shown, which matters where two layers each
  // report the same failure.
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const auto& b : plat::GetMessageBoxLog()) out.push_back(b.text);
    return out;
  }
};

// These counts are what a file that was not read leaves behind. WriteAll uses other ones for most
// lists, for example 3 animes against 2 here, so a size tells whether the file or the default is
// in place.
TEST_F(DatabaseLoad, DefaultsAfterReset) {
  EXPECT_EQ(Database.m_AnimeSet.size(), 1u);
  EXPECT_EQ(Database.m_AnimeSet[0].Animes.size(), 4u);
  ASSERT_EQ(Database.m_Anime.size(), 2u);
  EXPECT_EQ(Database.m_Anime[0].strName, "なし");
  EXPECT_EQ(Database.m_Anime[1].strName, "アクションA");
  EXPECT_EQ(Database.m_SwordType.size(), 1u);
  EXPECT_EQ(Database.m_Bgm.size(), 2u);
  EXPECT_EQ(Database.m_Bgm[1].nVolume, 100);
  EXPECT_EQ(Database.m_CharaEffect[0].nKind, 1);
  EXPECT_TRUE(Database.m_CharaEffectWork.empty());
  EXPECT_TRUE(Database.m_ScrEffectWork.empty());
}

TEST_F(DatabaseLoad, AllFilesGiveTheirOwnCounts) {
  WriteAll();
  ASSERT_EQ(Database.LoadDatabase(), 1);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(Database.m_AnimeSet.size(), 1u);
  EXPECT_EQ(Database.m_Anime.size(), 3u);
  EXPECT_EQ(Database.m_BmpCharaExc.size(), 1u);
  EXPECT_EQ(Database.m_SwordType.size(), 3u);
  EXPECT_EQ(Database.m_Effect.size(), 1u);
  EXPECT_EQ(Database.m_CharaEffect.size(), 3u);
  EXPECT_EQ(Database.m_ScrEffect.size(), 1u);
  EXPECT_EQ(Database.m_Picture.size(), 3u);
  EXPECT_EQ(Database.m_Sound.size(), 1u);
  EXPECT_EQ(Database.m_Bgm.size(), 3u);
  // Entry 0 of both effect lists never has a kind.
  EXPECT_EQ(Database.m_CharaEffect[0].nKind, 0);
  EXPECT_EQ(Database.m_ScrEffect[0].nKind, 0);
  EXPECT_EQ(Database.m_CharaEffect[1].nKind, 1);
  EXPECT_EQ(Database.m_CharaEffect[1].strName, "line1\nline2");
}

TEST_F(DatabaseLoad, MissingPictureStopsAfterTheSeventhFileWithBothMessages) {
  WriteAll();
  std::filesystem::remove(dir.Path() + "/" + Path("Picture"));
  // SetUpDatabase adds the second, general message to the one that LoadDatabase shows for the
  // file. The tests that call LoadDatabase directly expect a single box.
  ASSERT_EQ(SetUpDatabase(), 0);
  auto boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "data\\database\\Picture.dat の読み込みに失敗しました！");
  EXPECT_EQ(boxes[1], "データベースの読み込みに失敗…");
  EXPECT_NE(ReadReport().find("data\\database\\Picture.dat の読み込みに失敗しました！"), std::string::npos);
  EXPECT_EQ(Database.m_ScrEffect.size(), 1u);  // file 7 was read
  // The Sound file holds one entry and the Bgm file three, so two of each means that loading
  // stopped before them.
  EXPECT_EQ(Database.m_Sound.size(), 2u);      // files 9 and 10 keep their defaults
  EXPECT_EQ(Database.m_Bgm.size(), 2u);
  EXPECT_TRUE(Database.m_CharaEffectWork.empty());
}

TEST_F(DatabaseLoad, NewerSoundFileNamesTheVersion) {
  WriteAll();
  // 820 is one above the current version. The list is empty, yet the message must name the version
  // as the cause.
  dir.Write(Path("Sound"), ByteBuilder().I32(820).I32(0).bytes);
  ASSERT_EQ(Database.LoadDatabase(), 0);
  auto boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(
      boxes[0],
      "data\\database\\Sound.dat の読み込みに失敗しました！\nソフトより上位のバージョンのファイルは使用できません。");
}

// An empty list fails the two effect files because their entry 0 has to exist. In the Bgm case two
// entries are announced, but the first ends after one of its two fields.
TEST_F(DatabaseLoad, EmptyEffectListsAndBrokenFilesFailTheirFile) {
  struct Case {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"CharaEffect", ByteBuilder().I32(819).I32(0).bytes},
      {"ScrEffect", ByteBuilder().I32(819).I32(0).bytes},
      {"Anime", ByteBuilder().I32(819).I32(1000000).bytes},        // a count the file cannot hold
      {"Bgm", ByteBuilder().I32(819).I32(2).I32(2).I32(0).bytes},  // breaks off inside an entry
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each round expects exactly one box, so the log and the lists must start afresh. The broken
    // file is written after WriteAll, which would otherwise replace it with a good one.
    StartFreshReport();
    Database.Reset();
    WriteAll();
    dir.Write(Path(c.file), c.bytes);
    EXPECT_EQ(Database.LoadDatabase(), 0);
    auto boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::string("data\\database\\") + c.file + ".dat の読み込みに失敗しました！");
  }
}

TEST_F(DatabaseLoad, SetUpBuildsCopiesTablesAndStates) {
  WriteAll();
  ASSERT_EQ(SetUpDatabase(), 1);
  EXPECT_EQ(Database.m_CharaEffectWork.size(), 3u);
  EXPECT_EQ(Database.m_ScrEffectWork.size(), 1u);
  EXPECT_EQ(Database.m_CharaEffectWork[1].strName, "line1\nline2");
  EXPECT_EQ(AnimeFrameTable.size(), 3u);
  EXPECT_EQ(EffectFrameTable.size(), 1u);
  EXPECT_EQ(CharaFxStates[0].size(), 3u);
  EXPECT_EQ(CharaFxStates[1].size(), 3u);
  EXPECT_EQ(ScrFxStates[1].size(), 1u);
  // The states point into the vectors: set 0 into the loaded entries, set 1 into the working
  // copies. Resizing or replacing one of these vectors leaves its states dangling until they are
  // prepared again.
  EXPECT_EQ(CharaFxStates[1][2].lpEntry, &Database.m_CharaEffectWork[2]);
  EXPECT_EQ(CharaFxStates[0][2].lpEntry, &Database.m_CharaEffect[2]);
}

// --- frame tables -------------------------------------------------------------------------------

cDbAnime AnimeOf(std::vector<std::array<int, 3>> frames) {
  cDbAnime a;
  a.Frames.clear();
  for (auto& f : frames) {
    cDbAnimeFrame fr;
    fr.nCell = f[0];
    fr.nTime = f[1];
    fr.bLockStart = f[2];
    a.Frames.push_back(fr);
  }
  return a;
}

// Each triple is value, frames and lock. The size is asserted first because the loop indexes seq
// by the expected steps; a failed assertion leaves this helper only, not the calling test.
void ExpectSteps(const AnimeSequence& seq, std::vector<std::array<int, 3>> steps) {
  ASSERT_EQ(seq.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seq[i].nValue, steps[i][0]);
    EXPECT_EQ(seq[i].nFrames, steps[i][1]);
    EXPECT_EQ(seq[i].bLock, steps[i][2]);
  }
}

TEST_F(DatabaseLoad, AnimeFrameTableConvertsTimesAndLocks) {
  // A time of 1 becomes 6 frames, 2 becomes 12 and 3 becomes 18. Entry 0 is treated apart: its
  // steps get 0 frames and a lock, whatever is stored, and it closes with -2 instead of -4. In
  // entry 2 the lock begins at the second frame and holds for the third, but not for the closing
  // step. In the last entry -3 gives 0, and the largest int stays as it is, since six times that
  // would overflow.
  Database.m_Anime = {AnimeOf({{7, 1, 0}, {8, 5, 1}}), AnimeOf({{3, 1, 0}, {4, 2, 0}, {5, 3, 0}}),
                      AnimeOf({{3, 1, 0}, {4, 2, 1}, {5, 3, 0}}), AnimeOf({}),
                      AnimeOf({{1, -3, 0}, {2, 0x7FFFFFFF, 0}})};
  BuildAnimeFrameTable(AnimeFrameTable);
  ASSERT_EQ(AnimeFrameTable.size(), 5u);
  ExpectSteps(AnimeFrameTable[0], {{7, 0, 1}, {8, 0, 1}, {-2, 0, 1}});
  ExpectSteps(AnimeFrameTable[1], {{3, 6, 0}, {4, 12, 0}, {5, 18, 0}, {-4, 0, 0}});
  ExpectSteps(AnimeFrameTable[2], {{3, 6, 0}, {4, 12, 1}, {5, 18, 1}, {-4, 0, 0}});
  ExpectSteps(AnimeFrameTable[3], {{-4, 0, 0}});
  // Broken times never give negative or overflowing counts.
  ExpectSteps(AnimeFrameTable[4], {{1, 0, 0}, {2, 0x7FFFFFFF, 0}, {-4, 0, 0}});

  // An empty entry 0 still gets its closing step, the locked -2, so a sequence has at least one
  // step.
  Database.m_Anime = {AnimeOf({})};
  BuildAnimeFrameTable(AnimeFrameTable);
  ExpectSteps(AnimeFrameTable[0], {{-2, 0, 1}});
}

TEST_F(DatabaseLoad, EffectFrameTable) {
  // A default effect has one frame of value 0, and as entry 0 it is locked and closes with -2.
  // Effects have no lock of their own, so the other entries stay unlocked.
  cDbEffect none, two, empty;
  two.Frames = {cIntPair(4, 1), cIntPair(5, 2)};
  empty.Frames.clear();
  Database.m_Effect = {none, two, empty};
  BuildEffectFrameTable(EffectFrameTable);
  ASSERT_EQ(EffectFrameTable.size(), 3u);
  ExpectSteps(EffectFrameTable[0], {{0, 0, 1}, {-2, 0, 1}});
  ExpectSteps(EffectFrameTable[1], {{4, 6, 0}, {5, 12, 0}, {-4, 0, 0}});
  ExpectSteps(EffectFrameTable[2], {{-4, 0, 0}});
}

// --- effect states --------------------------------------------------------------------------------

cDbCharaEffect CharaFx(int kind, int p1, int p2, int p3) {
  cDbCharaEffect e;
  e.nKind = kind;
  e.anParam[0] = p1;
  e.anParam[1] = p2;
  e.anParam[2] = p3;
  return e;
}

TEST_F(DatabaseLoad, CharaEffectTemplatesRunForwardsAndBackwards) {
  Database.m_CharaEffect = {CharaFx(0, 0, 0, 0), CharaFx(1, 10, 0, 32), CharaFx(6, 10, 2, 0), CharaFx(7, 10, 90, 90),
                            CharaFx(4, 0, 0, 30)};
  // The copies must exist before the states are prepared, because the backward set exchanges start
  // and end inside them. Done on the loaded entries, that would turn the forward set round as
  // well.
  Database.MakeEffectWorkCopies();
  PrepareCharaEffects(CharaFxStates[0], CharaFxStates[1]);
  const auto& fwd = CharaFxStates[0];
  const auto& rev = CharaFxStates[1];

  EXPECT_EQ(fwd[0].lpEntry, &Database.m_CharaEffect[0]);
  EXPECT_EQ(fwd[0].dStep, 0);

  EXPECT_EQ(fwd[1].nStart, 0);
  EXPECT_EQ(fwd[1].nEnd, 32);
  // A time of 10 is 60 frames, so going from 0 to 32 takes 32/60 per frame.
  EXPECT_DOUBLE_EQ(fwd[1].dStep, 32.0 / 60);
  EXPECT_EQ(rev[1].nStart, 32);
  EXPECT_EQ(rev[1].nEnd, 0);
  EXPECT_EQ(rev[1].dValue, 32);
  // The exchange happens in the working copy only.
  EXPECT_EQ(Database.m_CharaEffect[1].anParam[1], 0);
  EXPECT_EQ(Database.m_CharaEffectWork[1].anParam[1], 32);

  // Blinking counts time and is never exchanged.
  EXPECT_EQ(rev[2].nStart, 0);
  EXPECT_EQ(rev[2].nEnd, 10);
  // The count runs from 0 to the time of 10, and at 1/6 per frame it gets there after 60 frames.
  EXPECT_DOUBLE_EQ(rev[2].dStep, 1.0 / 6);
  EXPECT_EQ(Database.m_CharaEffectWork[2].anParam[1], 2);

  // Start equal to end only measures time.
  EXPECT_DOUBLE_EQ(fwd[3].dStep, 1.0 / 6);

  // A time of 0 takes the kind's default time (5) instead of dividing by zero.
  EXPECT_EQ(fwd[4].nDuration, 5);
  // The 5 put in for the time makes 30 frames, so a range of 30 gives a step of 1.
  EXPECT_DOUBLE_EQ(fwd[4].dStep, 30.0 / 30);
}

TEST_F(DatabaseLoad, ScrEffectTemplates) {
  cDbScrEffect none, move, split, same, shake;
  none.nKind = 0;
  // The first parameter is the time. A move then holds its start point and its end point, here 1,2
  // and 3,4, and going backwards exchanges the two points as pairs.
  move.nKind = 1;
  int mp[5] = {10, 1, 2, 3, 4};
  std::copy(mp, mp + 5, move.anParam);
  split.nKind = 4;
  int sp[5] = {10, 0, 640, 15, 0};
  std::copy(sp, sp + 5, split.anParam);
  same.nKind = 10;
  int qp[5] = {7, 100, 100, 8, 0};
  std::copy(qp, qp + 5, same.anParam);
  shake.nKind = 2;
  int hp[5] = {10, 4, 4, 0, 0};
  std::copy(hp, hp + 5, shake.anParam);
  Database.m_ScrEffect = {none, move, split, same, shake};
  Database.MakeEffectWorkCopies();
  PrepareScrEffects(ScrFxStates[0], ScrFxStates[1]);
  const auto& fwd = ScrFxStates[0];
  const auto& rev = ScrFxStates[1];

  EXPECT_EQ(fwd[1].nWork3, 1);
  EXPECT_EQ(fwd[1].nWork4, 2);
  EXPECT_EQ(rev[1].nWork3, 3);  // a move backwards starts at the end point
  EXPECT_EQ(rev[1].nWork4, 4);
  EXPECT_DOUBLE_EQ(fwd[2].dStep, 640.0 / 60);
  EXPECT_EQ(fwd[2].dValue, 0);
  EXPECT_EQ(rev[2].dValue, 640);
  // Start and end are both 100, so no value changes and the effect merely lasts its time. The
  // shake below also has two equal parameters but is not timed: the comparison depends on the
  // kind.
  EXPECT_EQ(fwd[3].bTimed, 1);
  EXPECT_EQ(fwd[3].nDuration, 7);
  EXPECT_EQ(fwd[4].bTimed, 0);
  EXPECT_EQ(Database.m_ScrEffectWork[4].anParam[1], 4);  // shakes are not exchanged
  // The backward set exchanged the points of the move in the working copy, and the loaded entry
  // must not show it.
  EXPECT_EQ(Database.m_ScrEffect[1].anParam[1], 1);
}

}  // namespace
