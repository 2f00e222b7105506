#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/messages.h"
#include "shell/log.h"
#include "support/temp_dir.h"

namespace {

class LogTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    StartFreshReport();
    LogSetFile(0, "EC_Game.txt");
  }
  void TearDown() override { LogSetFile(0, "EC_Game.txt"); }
};

TEST_F(LogTest, ReportLinesEndInCrLfAndPercentSignsSurviveOnce) {
  ReportPrintf("App : ver %s", "819");
  ReportErr("%s の読み込みに失敗しました！", "a%db.stg4");
  EXPECT_EQ(ReadReport(), "App : ver 819\r\na%db.stg4 の読み込みに失敗しました！\r\n");
  EXPECT_TRUE(plat::GetMessageBoxLog().empty());
}

TEST_F(LogTest, ReportErrBoxShowsTheFormattedTextAsErrorBox) {
  ReportErrBox("x%sy", "%d");
  auto boxes = plat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "x%dy");
  EXPECT_EQ(boxes[0].caption, "エラー");
  EXPECT_EQ(ReadReport(), "x%dy\r\n");
}

TEST_F(LogTest, DeletedReportWritesNothingAndShowsNoBox) {
  std::remove("Report_Game.txt");
  EXPECT_EQ(ReportPrintf("a"), 0);
  EXPECT_EQ(ReportErrBox("b"), 0);
  EXPECT_TRUE(plat::GetMessageBoxLog().empty());
}

TEST_F(LogTest, DebugLogOffWritesNothingButLogFatalStillCloses) {
  LogPrintf("hidden %d", 1);
  DebugBoxPrintf("hidden box");
  LogFatal(nullptr, "fatal %d", 2);
  EXPECT_FALSE(dir.Exists("EC_Game.txt"));
  EXPECT_TRUE(plat::GetMessageBoxLog().empty());
  EXPECT_EQ(plat::ClosePostCount(), 1);
}

TEST_F(LogTest, DebugLogOnStartsEmptyThenAppends) {
  dir.Write("EC_Game.txt", "old content\r\n");
  LogSetFile(1, "EC_Game.txt");
  LogPuts("one");
  LogPrintf("two %d", 2);
  ReportErr("three");
  EXPECT_EQ(dir.Read("EC_Game.txt"), "one\r\ntwo 2\r\nthree\r\n");
}

TEST_F(LogTest, LongTextsAreCutAtTheBufferOnACharacterBoundary) {
  std::string longText(1022, 'a');
  longText += "漢字";  // the first double-byte character straddles byte 1023
  ErrBoxPrintf("%s", longText.c_str());
  auto boxes = plat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, std::string(1022, 'a'));
}

TEST_F(LogTest, MemoryErrorExitShowsItsBoxAndCloses) {
  MemoryErrorExit();
  auto boxes = plat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "メモリが不足しています！");
  EXPECT_EQ(plat::ClosePostCount(), 1);
}

TEST_F(LogTest, ScriptedAnswersAreTakenInOrder) {
  plat::PushMessageBoxAnswer(plat::IDNO);
  plat::PushMessageBoxAnswer(plat::IDYES);
  EXPECT_EQ(MesBox("q1", "c", plat::MB_YESNO), plat::IDNO);
  EXPECT_EQ(MesBox("q2", "c", plat::MB_YESNO), plat::IDYES);
  EXPECT_EQ(MesBox("q3", "c", plat::MB_YESNO), plat::IDYES);  // headless default: the first button
}

}  // namespace
