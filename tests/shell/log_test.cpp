#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/disk_names.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "shell/log.h"
#include "support/temp_dir.h"
#include "support/utf8_text.h"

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

// The report is read as code page 932: a name from the disk with characters that code page lacks
// is written there with "?" for each of them, so the lines after it stay readable; the terminal
// gets the name itself (UTF-8 has no form for the byte 0xFF alone).
TEST_F(LogTest, ReportLinesWriteQuestionMarksForCharactersCodePage932Lacks) {
  const std::string disk = U8(u8"Mā한") + "\xFF" + U8(u8"表");
  const std::string name = plat::ProgramNameFromDisk(disk);
  testing::internal::CaptureStderr();
  ReportErrBox("「%s」の読み込みに失敗しました！", name.c_str());
  ReportPrintf("next");
  EXPECT_EQ(ReadReport(), "「M???表」の読み込みに失敗しました！\r\nnext\r\n");
  const std::string shown = U8(u8"Mā한");  // outside the macro, whose own text is code page 932
  EXPECT_NE(testing::internal::GetCapturedStderr().find(shown), std::string::npos);
}

TEST_F(LogTest, ReportErrBoxShowsTheFormattedTextAsErrorBox) {
  ReportErrBox("x%sy", "%d");
  auto boxes = plat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "x%dy");
  EXPECT_EQ(boxes[0].caption, "エラー");
  EXPECT_EQ(ReadReport(), "x%dy\r\n");
}

TEST_F(LogTest, ErrorBoxesAreSaidOnStderrInUtf8OnOneLine) {
  // "エラー: " in UTF-8, then the text: a line break of the box becomes a space.
  const std::string caption = "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC: ";
  const std::string failed = "\xE5\xA4\xB1\xE6\x95\x97";  // 失敗
  struct Case {
    const char* what;
    void (*show)();
    std::string said;
  } cases[] = {
      {"ErrBox", [] { ErrBox("a\n失敗"); }, caption + "a " + failed + "\n"},
      {"ErrBoxPrintf", [] { ErrBoxPrintf("%s %d", "x", 7); }, caption + "x 7\n"},
      {"ReportErrBox", [] { ReportErrBox("%s\r\n%s", "p", "q"); }, caption + "p  q\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    c.show();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << c.what;
  }
  EXPECT_EQ(plat::GetMessageBoxLog().size(), 3u);
}

// Names and texts from a project's files may hold any bytes. In the report and on the terminal a
// line break shows as a space and any other control byte as '?', so a name never starts a line
// of its own nor steers the terminal; Japanese text (CP932 second bytes 0x40, 0x5C, 0x7E, 0x80)
// passes unchanged.
TEST_F(LogTest, ControlBytesFromDataNeverReachTheReportOrTheTerminalRaw) {
  const char* const hostile = "a\nssh-ed25519 KEY\r\n\x1b]0;PWNED\x07\x7f\tz　×÷ソ表";
  const std::string shown = "a ssh-ed25519 KEY  ?]0;PWNED???z　×÷ソ表";
  // The same in UTF-8, as the terminal gets it: 　 × ÷ ソ 表.
  const std::string shownUtf8 =
      "a ssh-ed25519 KEY  ?]0;PWNED???z\xE3\x80\x80\xC3\x97\xC3\xB7\xE3\x82\xBD\xE8\xA1\xA8";
  const std::string box = "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC: ";  // "エラー: "
  const std::string ended = "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC\xE3\x81\xA7\xE7\xB5\x82\xE4\xBA\x86"
                            "\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x97\xE3\x81\x9F\xEF\xBC\x81";  // "エラーで終了しました！"
  LogSetFile(1, "EC_Game.txt");
  struct Case {
    const char* what;
    std::function<void()> write;
    std::string report, stderrLine;
  } cases[] = {
      {"ReportPrintf", [&] { ReportPrintf("%s", hostile); }, shown + "\r\n", ""},
      {"ReportErrBox", [&] { ReportErrBox("%s", hostile); }, shown + "\r\n", box + shownUtf8 + "\n"},
      {"LogFatal", [&] { LogFatal(nullptr, "%s", hostile); }, "App : ended by an error (" + shown + ")\r\n",
       ended + " (" + shownUtf8 + ")\n"},
      {"ReportLastLine", [&] { ReportLastLine(hostile); }, shown + "\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartFreshReport();
    LogSetFile(1, "EC_Game.txt");
    testing::internal::CaptureStderr();
    c.write();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderrLine);
    EXPECT_EQ(ReadReport(), c.report);
  }
  EXPECT_EQ(dir.Read("EC_Game.txt"), shown + "\r\n");  // LogFatal's line, the last one started afresh
}

TEST_F(LogTest, DeletedReportWritesNothingAndShowsNoBox) {
  std::remove("Report_Game.txt");
  EXPECT_EQ(ReportPrintf("a"), 0);
  EXPECT_EQ(ReportErrBox("b"), 0);
  EXPECT_TRUE(plat::GetMessageBoxLog().empty());
}

TEST_F(LogTest, DebugLogOffWritesNothingButLogFatalStillReportsAndCloses) {
  LogPrintf("hidden %d", 1);
  DebugBoxPrintf("hidden box");
  LogFatal(nullptr, "fatal %d", 2);
  EXPECT_FALSE(dir.Exists("EC_Game.txt"));
  EXPECT_TRUE(plat::GetMessageBoxLog().empty());
  EXPECT_EQ(plat::ClosePostCount(), 1);
  EXPECT_EQ(ReadReport(), "App : ended by an error (fatal 2)\r\n");
}

TEST_F(LogTest, DebugLogOnStartsEmptyThenAppends) {
  dir.Write("EC_Game.txt", "old content\r\n");
  LogSetFile(1, "EC_Game.txt");
  LogPuts("one");
  LogPrintf("two %d", 2);
  ReportErr("three");
  EXPECT_EQ(dir.Read("EC_Game.txt"), "one\r\ntwo 2\r\nthree\r\n");
}

TEST_F(LogTest, LinesFromSeveralThreadsAreAllKeptWhole) {
  // The game, loader, pause and main threads all report; each line opens, appends and closes.
  LogSetFile(1, "EC_Game.txt");
  constexpr int kThreads = 4, kLines = 150;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) {
        if (i % 2)
          ReportPrintf("thread %d line %03d", t, i);
        else
          ReportErr("thread %d line %03d", t, i);  // also to the debug log
      }
    });
  for (auto& th : threads) th.join();
  auto linesOf = [](const std::string& text) {
    std::multiset<std::string> lines;
    std::size_t at = 0, end;
    while ((end = text.find("\r\n", at)) != std::string::npos) {
      lines.insert(text.substr(at, end - at));
      at = end + 2;
    }
    if (at != text.size()) lines.insert("unfinished: " + text.substr(at));
    return lines;
  };
  std::multiset<std::string> all, errors;
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kLines; ++i) {
      char line[48];  // room for any two ints, so the compiler sees no cut
      std::snprintf(line, sizeof line, "thread %d line %03d", t, i);
      all.insert(line);
      if (i % 2 == 0) errors.insert(line);
    }
  EXPECT_EQ(linesOf(ReadReport()), all);
  EXPECT_EQ(linesOf(dir.Read("EC_Game.txt")), errors);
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

// An end after a failure that no box told of says the report's error line on stderr, as the
// closing line of a scene's error does; a box said since that line is the end's word, and a close
// asked again while the program ends adds nothing.
TEST_F(LogTest, AnEndThatNoBoxToldOfSaysItsErrorLineOnStderr) {
  const std::string ended = "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC\xE3\x81\xA7\xE7\xB5\x82\xE4\xBA\x86"
                            "\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x97\xE3\x81\x9F\xEF\xBC\x81";  // エラーで終了しました！
  struct Case {
    const char* what;
    void (*before)();
    std::string said;
  } cases[] = {
      {"an error line", [] { ReportErr("CreateSurface %s Err", "System"); },
       ended + " (CreateSurface System Err)\n"},
      {"the last of two error lines, other lines after it",
       [] {
         ReportErr("first");
         ReportErr("err V[%d]", 9);
         ReportPrintf("not an error");
       },
       ended + " (err V[9])\n"},
      {"an error line and then its box", [] {
         ReportErr("D3DXCreateTexture Err");
         ErrBox("advice");
       },
       ""},
      {"no error line", [] {}, ""},
  };
  for (const Case& c : cases) {
    StartFreshReport();
    c.before();
    testing::internal::CaptureStderr();
    PostErrorClose();
    ReportErr("a later failure while the program ends");
    PostErrorClose();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, c.said) << c.what;
    EXPECT_EQ(plat::ClosePostCount(), 2) << c.what;
  }
}

TEST_F(LogTest, ScriptedAnswersAreTakenInOrder) {
  plat::PushMessageBoxAnswer(plat::IDNO);
  plat::PushMessageBoxAnswer(plat::IDYES);
  EXPECT_EQ(MesBox("q1", "c", plat::MB_YESNO), plat::IDNO);
  EXPECT_EQ(MesBox("q2", "c", plat::MB_YESNO), plat::IDYES);
  EXPECT_EQ(MesBox("q3", "c", plat::MB_YESNO), plat::IDYES);  // headless default: the first button
}

}  // namespace
