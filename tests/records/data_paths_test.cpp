/*
 * Checks the tables of paths, extensions and folders, and the two first-start calls:
 * CreateDefaultData, which may copy the default tree to the data folder after a yes/no question,
 * and CreateDataFolders. The tests of these calls lay out files in a temporary directory, queue an
 * answer where one is needed, make the call, and look at the result, the logged boxes and the
 * disk. The answer must be queued before the call that shows the box. Several layouts spell a
 * folder in another case than the tables do, and the calls must still find it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/file_system.h"
#include "platform/message_box.h"
#include "records/data_paths.h"
#include "support/temp_dir.h"

namespace {

class DataPathsTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    StartFreshReport();
    plat::ForgetDirectoryListings();
  }
  // The folder is written as "Default" while the tables say "default\\", so a copy succeeds here
  // only if the lookup disregards case. The three files lie at the top and in two subfolders,
  // which makes the copy descend.
  void MakeDefault() {
    dir.Write("Default/System.dat", "sys");
    dir.Write("Default/Database/Anime.dat", "anime");
    dir.Write("Default/stg4/a.stg4_000", "stage");
  }
  // Counts the boxes logged since the test began, not since the last call, so a second call that
  // asks nothing leaves the number as it was.
  int Questions() { return static_cast<int>(plat::GetMessageBoxLog().size()); }
};

TEST_F(DataPathsTest, TablesHoldTheirEntries) {
  EXPECT_EQ(DataPaths[PATH_DATA_DIR], "data\\");
  EXPECT_EQ(DataPaths[PATH_COMMON_PALETTE], "data\\CommonPalette.cplt4");
  EXPECT_EQ(DataPaths[PATH_BGM], "data\\database\\Bgm.dat");
  EXPECT_EQ(DataPaths[PATH_SYSTEM], "data\\System.dat");
  EXPECT_EQ(DataPaths[PATH_WINDOW], "user_data\\Window.dat");
  EXPECT_EQ(DataExts[EXT_STAGE], "stg4");
  EXPECT_EQ(DataExts[EXT_RANKING], "rkg");
  EXPECT_STREQ(DataFolders[0], "user_data");
  EXPECT_STREQ(DataFolders[kDataFolderCount - 1], "bgm");
}

// Pins each row by number, where the test above pins some by enumerator. Together they fix the
// enumerators: PATH_COMMON_PALETTE has to be 7 and PATH_WINDOW 47. A row put in the middle shifts
// the later ones, and the streamed index shows where that starts.
TEST_F(DataPathsTest, EveryPathInItsRow) {
  const char* const paths[48] = {"data\\",
                                 "default\\",
                                 "data\\stg4\\old_ver\\",
                                 "data\\work\\",
                                 "e_data\\EditConfig.dat",
                                 "data\\PrjOption.dat",
                                 "default\\PrjOption.dat",
                                 "data\\CommonPalette.cplt4",
                                 "default\\CommonPalette.cplt4",
                                 "data\\GValInfo.dat",
                                 "default\\GValInfo.dat",
                                 "data\\stg4\\Default.stg4_***",
                                 "default\\stg4\\Default.stg4_***",
                                 "data\\WorldMap.dat",
                                 "default\\WorldMap.dat",
                                 "data\\database\\AnimeSet.dat",
                                 "default\\database\\AnimeSet.dat",
                                 "data\\database\\Anime.dat",
                                 "default\\database\\Anime.dat",
                                 "data\\database\\Bmp_CharaExc.dat",
                                 "default\\database\\Bmp_CharaExc.dat",
                                 "data\\database\\SwordType.dat",
                                 "default\\database\\SwordType.dat",
                                 "data\\database\\Effect.dat",
                                 "default\\database\\Effect.dat",
                                 "data\\database\\CharaEffect.dat",
                                 "default\\database\\CharaEffect.dat",
                                 "data\\database\\ScrEffect.dat",
                                 "default\\database\\ScrEffect.dat",
                                 "data\\database\\Picture.dat",
                                 "default\\database\\Picture.dat",
                                 "data\\database\\Sound.dat",
                                 "default\\database\\Sound.dat",
                                 "data\\database\\Bgm.dat",
                                 "default\\database\\Bgm.dat",
                                 "data\\System.dat",
                                 "default\\System.dat",
                                 "data\\stg4\\c",
                                 "user_data\\story\\",
                                 "user_data\\challenge\\",
                                 "user_data\\free\\",
                                 "user_data\\story\\Story",
                                 "user_data\\challenge\\Challenge.dat",
                                 "user_data\\Option.dat",
                                 "user_data\\",
                                 "user_data\\KeyConfig.dat",
                                 "user_data\\Boot.dat",
                                 "user_data\\Window.dat"};
  for (int i = 0; i < 48; ++i) EXPECT_EQ(DataPaths[i], paths[i]) << i;
}

// The folder is "DATA" here, and it must count as the data folder. No default tree exists, so the
// 1 cannot come from a copy.
TEST_F(DataPathsTest, ExistingDataIsKeptWithoutAQuestionEvenWithoutDefault) {
  dir.Write("DATA/System.dat", "mine");
  EXPECT_EQ(CreateDefaultData(nullptr), 1);
  EXPECT_EQ(Questions(), 0);
  EXPECT_EQ(dir.Read("DATA/System.dat"), "mine");
}

TEST_F(DataPathsTest, NeitherFolderGivesZeroWithoutAQuestion) {
  EXPECT_EQ(CreateDefaultData(nullptr), 0);
  EXPECT_EQ(Questions(), 0);
}

TEST_F(DataPathsTest, YesCopiesTheWholeDefaultTree) {
  MakeDefault();
  plat::PushMessageBoxAnswer(plat::IDYES);
  EXPECT_EQ(CreateDefaultData(nullptr), 1);
  auto boxes = plat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "データが存在しません！デフォルトデータを作成しますか？\n");
  EXPECT_EQ(boxes[0].caption, "デフォルトデータ作成の確認");
  EXPECT_EQ(boxes[0].type, plat::MB_YESNO);
  std::string bytes;
  // Reading through DataPaths shows that the copy lands where the tables point.
  EXPECT_TRUE(plat::ReadWholeFile(DataPaths[PATH_SYSTEM], bytes));
  EXPECT_EQ(bytes, "sys");
  EXPECT_TRUE(plat::ReadWholeFile(DataPaths[PATH_ANIME], bytes));
  EXPECT_EQ(bytes, "anime");
  EXPECT_TRUE(plat::FileExists("data\\stg4\\a.stg4_000"));
  EXPECT_EQ(CreateDefaultData(nullptr), 1);  // the next start asks nothing
  EXPECT_EQ(Questions(), 1);
}

TEST_F(DataPathsTest, NoLeavesEverythingAsItWas) {
  MakeDefault();
  plat::PushMessageBoxAnswer(plat::IDNO);
  // A refusal gives the same 0 as a missing default folder; the one logged question tells the two
  // apart.
  EXPECT_EQ(CreateDefaultData(nullptr), 0);
  EXPECT_EQ(Questions(), 1);
  EXPECT_FALSE(plat::FileExists("data"));
}

TEST_F(DataPathsTest, AFailedCopyLeavesNoPartialData) {
  MakeDefault();
  // A named pipe is neither file, folder nor link, so the copy has to stop at it. Whatever was
  // copied before that must go again: a partial data folder left behind would be taken for
  // existing data at the next start and kept without a question.
  ASSERT_EQ(mkfifo((dir.Path() + "/Default/stg4/pipe").c_str(), 0600), 0);  // cannot be copied
  plat::PushMessageBoxAnswer(plat::IDYES);
  testing::internal::CaptureStderr();
  EXPECT_EQ(CreateDefaultData(nullptr), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(plat::FileExists("data"));
  EXPECT_FALSE(dir.Exists("data"));
  // The report and the terminal name the entry that stopped the copy, and why.
  EXPECT_EQ(ReadReport(), "「default\\stg4\\pipe」をコピーできませんでした！ : ファイルでもフォルダでもリンクでもありません\r\n");
  // The pieces of this literal are split because a \x escape takes in every hex digit that
  // follows: joined to "\x8C", the d, e and f of "default" would become part of the escape. Unlike
  // the report line, this text puts the reason in parentheses and ends in a bare newline.
  EXPECT_EQ(said,
            "\xE3\x80\x8C" "default\\stg4\\pipe" "\xE3\x80\x8D\xE3\x82\x92\xE3\x82\xB3\xE3\x83\x94\xE3\x83\xBC"
            "\xE3\x81\xA7\xE3\x81\x8D\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93\xE3\x81\xA7\xE3\x81\x97\xE3\x81\x9F"
            "\xEF\xBC\x81 (" "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x81\xA7\xE3\x82\x82"
            "\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80\xE3\x81\xA7\xE3\x82\x82"
            "\xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xAF\xE3\x81\xA7\xE3\x82\x82"
            "\xE3\x81\x82\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93)\n");
}

// What is named "data" but is no folder is the person's: the first start cannot copy over it and
// removes nothing.
TEST_F(DataPathsTest, AFileOrLinkNamedDataIsKept) {
  MakeDefault();
  dir.Write("data", "mine");
  // With yes queued, the 0 below cannot stem from the person declining.
  plat::PushMessageBoxAnswer(plat::IDYES);
  EXPECT_EQ(CreateDefaultData(nullptr), 0);
  EXPECT_EQ(dir.Read("data"), "mine");
  std::filesystem::remove(dir.Path() + "/data");
  // The link's target does not exist, so a check that follows links would find nothing here.
  // Copying through the link would create "nowhere", and the last line of the test rules that out.
  ASSERT_EQ(::symlink("nowhere", (dir.Path() + "/Data").c_str()), 0);
  // The file was removed and the link made behind the back of plat, so listings it remembers from
  // the first call have to be dropped.
  plat::ForgetDirectoryListings();
  plat::PushMessageBoxAnswer(plat::IDYES);
  EXPECT_EQ(CreateDefaultData(nullptr), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() + "/Data"));
  EXPECT_FALSE(dir.Exists("nowhere"));
}

TEST_F(DataPathsTest, FoldersAreMadeAndExistingOnesKept) {
  dir.Write("BMP/Back/keep.bmp", "k");
  CreateDataFolders();
  for (const char* folder : DataFolders) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(plat::IsDirectory(folder));
  }
  EXPECT_EQ(dir.Read("BMP/Back/keep.bmp"), "k");
  EXPECT_FALSE(dir.Exists("bmp"));  // the existing folder was used, not a second one
  CreateDataFolders();              // a second run changes nothing
  EXPECT_TRUE(plat::IsDirectory("user_data\\rpl4"));
}

}  // namespace
