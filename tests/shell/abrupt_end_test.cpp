// Ends that do not go through the close, met by the game thread of the whole program
// (tests/programs/abrupt_end) run as a process of its own: each writes its line to stderr (UTF-8)
// and to the report (code page 932) and ends the process at once with status 4, never through a signal or the exit
// handlers, and the sanitizer build says nothing; a write to a pipe whose reader has gone fails instead, and the
// program closes in order; a hang-up or SIGTERM during the start-up closes the program before any
// game thread starts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_dialog.h"
#include "records/file_dialog_host.h"
#include "support/temp_dir.h"
#include "support/utf8_text.h"

namespace abrupt_end_test {

// The status of an abrupt end: apart from a close (0), a refused start (1) and a thread that would
// not end (3).
constexpr int kAbruptStatus = 4;

struct Ended {
  bool exited = false;
  int code = -1;
  int signal = 0;
};

// The program in the current folder (the test's own), its output (both streams) into "stderr.txt". It starts with
// the default actions for SIGPIPE, SIGHUP, SIGINT and SIGTERM whatever the test runner ignores, as from a
// terminal.
Ended RunProgram(const char* mode) {
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&io, 2, 1);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGHUP);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  char* argv[] = {const_cast<char*>(ABRUPT_END_PATH), const_cast<char*>(mode), nullptr};
  pid_t pid = 0;
  Ended ended;
  const int spawned = posix_spawn(&pid, ABRUPT_END_PATH, &io, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&io);
  posix_spawnattr_destroy(&attr);
  if (spawned != 0) return ended;
  int status = 0;
  // Only a guard against a hang, far beyond any run.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > limit) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return ended;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ended.exited = WIFEXITED(status);
  ended.code = ended.exited ? WEXITSTATUS(status) : -1;
  ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return ended;
}

class AbruptEndTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    // The program's single-instance lock stays in the test's folder, away from any other player.
    setenv("PLAYER_LOCK_DIR", dir.Path().c_str(), 1);
    unsetenv("PLAYER_CLOSE_AFTER_FRAMES");
  }
  void TearDown() override { unsetenv("PLAYER_LOCK_DIR"); }
};

struct EndCase {
  const char* mode;
  const char8_t* line;  // the report's last line, and all that stderr says
};

TEST_F(AbruptEndTest, EachEndWritesItsLineAndEndsWithTheAbruptStatus) {
  const EndCase cases[] = {
      {"throw", u8"例外が処理されませんでした！ (a frame went wrong)"},
      {"exit", u8"実行中に終了処理が呼ばれました！ (exit)"},
      {"libexit", u8"実行中に終了処理が呼ばれました！ (exit)"},
      {"glib", u8"致命的なエラーです！ (abrupt_end: a library gave up)"},
      // The exception leaves the file system's lock held: the last line must not need it.
      {"listing", u8"例外が処理されませんでした！ (a folder listing failed)"},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.mode);
    std::filesystem::remove("destroyed");
    const Ended ended = RunProgram(c.mode);
    const std::string output = dir.Read("stderr.txt");
    ASSERT_TRUE(ended.exited) << "ended by signal " << ended.signal << ": " << output;
    EXPECT_EQ(ended.code, kAbruptStatus) << output;
    // The report is code page 932 and the terminal UTF-8; the same words in each.
    const std::string report = plat::Cp932ToUtf8(dir.Read("Report_Game.txt"));
    const std::string last = "\r\n" + U8(c.line) + "\r\n";
    ASSERT_GE(report.size(), last.size()) << report;
    EXPECT_EQ(report.substr(report.size() - last.size()), last) << report;
    EXPECT_EQ(output, U8(c.line) + "\n");
    // Nothing was asked to close: no window place was saved; and nothing the game thread might
    // still use was destroyed (neither the program's globals, nor what its start-up made, nor a
    // static that the game thread built afterwards).
    EXPECT_FALSE(dir.Exists("user_data/Window.dat"));
    EXPECT_FALSE(dir.Exists("destroyed")) << dir.Read("destroyed");
  }
}

TEST_F(AbruptEndTest, AWriteToAPipeWithoutReaderFailsAndTheProgramClosesInOrder) {
  const Ended ended = RunProgram("pipe");
  const std::string output = dir.Read("stderr.txt");
  ASSERT_TRUE(ended.exited) << "ended by signal " << ended.signal << ": " << output;
  EXPECT_EQ(ended.code, 0) << output;
  EXPECT_EQ(dir.Read("pipe_result"), "EPIPE");
  EXPECT_EQ(dir.Read("user_data/Window.dat").size(), 32u);
  EXPECT_EQ(output, "");
  // After the close the process ends as usual: the newest statics go first, the globals last.
  EXPECT_EQ(dir.Read("destroyed"), "game thread\nstart-up\nglobal\n");
}

TEST_F(AbruptEndTest, AHangupOrTerminationDuringTheStartUpClosesBeforeTheGameThreadStarts) {
  for (const char* mode : {"hupinit", "terminit"}) {
    SCOPED_TRACE(mode);
    std::filesystem::remove("destroyed");
    std::filesystem::remove("game_thread");
    const Ended ended = RunProgram(mode);
    const std::string output = dir.Read("stderr.txt");
    ASSERT_TRUE(ended.exited) << "ended by signal " << ended.signal << ": " << output;
    EXPECT_EQ(ended.code, 0) << output;
    EXPECT_FALSE(dir.Exists("game_thread")) << "a game thread started on a program that was asked to close";
    // The close went its usual way: everything destroyed in order.
    EXPECT_EQ(dir.Read("destroyed"), "start-up\nglobal\n");
    EXPECT_EQ(output, "");
  }
}

// The report's last line, in UTF-8.
std::string LastReportLine(const TempDir& dir) {
  std::string report = plat::Cp932ToUtf8(dir.Read("Report_Game.txt"));
  if (report.size() >= 2 && report.compare(report.size() - 2, 2, "\r\n") == 0) report.resize(report.size() - 2);
  const std::size_t start = report.rfind("\r\n");
  return start == std::string::npos ? report : report.substr(start + 2);
}

TEST_F(AbruptEndTest, AnExitDuringTheStartUpIsAnAbruptEndToo) {
  // A shared library's exit(), which comes through the program's, and the C library's error(),
  // which calls the C library's own exit() past it.
  for (const char* mode : {"initexit", "initerror"}) {
    SCOPED_TRACE(mode);
    std::filesystem::remove("destroyed");
    std::filesystem::remove("game_thread");
    const Ended ended = RunProgram(mode);
    const std::string output = dir.Read("stderr.txt");
    ASSERT_TRUE(ended.exited) << "ended by signal " << ended.signal << ": " << output;
    EXPECT_EQ(ended.code, kAbruptStatus) << output;
    const std::string line = U8(u8"実行中に終了処理が呼ばれました！ (exit)");
    EXPECT_EQ(LastReportLine(dir), line);
    // error() says its own words first.
    ASSERT_GE(output.size(), line.size() + 1) << output;
    EXPECT_EQ(output.substr(output.size() - line.size() - 1), line + "\n") << output;
    EXPECT_FALSE(dir.Exists("game_thread")) << "a game thread started after the end";
    // Nothing the start-up made, nor the program's globals, was destroyed; no window place saved.
    EXPECT_FALSE(dir.Exists("destroyed")) << dir.Read("destroyed");
    EXPECT_FALSE(dir.Exists("user_data/Window.dat"));
  }
}

TEST_F(AbruptEndTest, AStartThatTheProgramRefusesKeepsItsOwnEnd) {
  const Ended ended = RunProgram("refuse");
  const std::string output = dir.Read("stderr.txt");
  ASSERT_TRUE(ended.exited) << "ended by signal " << ended.signal << ": " << output;
  EXPECT_EQ(ended.code, 1) << output;
  EXPECT_EQ(LastReportLine(dir), "App : start failed (initialisation)");
  EXPECT_EQ(output, "");
  // The process ended through its exit handlers, in order.
  EXPECT_EQ(dir.Read("destroyed"), "start-up\nglobal\n");
}

// The patterns of the open choosers' filters (a stage, a replay), as the program's dialog host
// asks for them.
std::vector<std::string> OpenChooserPatterns() {
  std::vector<std::string> patterns;
  for (int kind : {FILEDLG_OPEN_STAGE, FILEDLG_OPEN_REPLAY}) {
    plat::ClearFileDialogLog();
    plat::PushFileDialogAnswer("");  // cancelled
    std::string path;
    cFileDialogHost chooser(&path, kind);
    chooser.DoModal(0);
    patterns.push_back(plat::GetFileDialogLog().at(0).patterns);
  }
  return patterns;
}

TEST_F(AbruptEndTest, AnEndDuringASaveLeavesTheOldFileAndNothingAChooserOffers) {
  dir.Write("user_data/rpl4/x.rpl4_819", "the replay before");
  const Ended ended = RunProgram("savecut");
  const std::string output = dir.Read("stderr.txt");
  ASSERT_TRUE(ended.exited) << "ended by signal " << ended.signal << ": " << output;
  EXPECT_EQ(ended.code, kAbruptStatus) << output;
  EXPECT_NE(dir.Read("Report_Game.txt").find("実行中に終了処理が呼ばれました！ (exit)"), std::string::npos);
  EXPECT_EQ(output, U8(u8"実行中に終了処理が呼ばれました！ (exit)\n"));
  EXPECT_EQ(dir.Read("user_data/rpl4/x.rpl4_819"), "the replay before");
  std::vector<std::string> left;
  for (const std::string& name : dir.Names("user_data/rpl4"))
    if (name != "x.rpl4_819") left.push_back(name);
  // The end came with the new bytes written under their temporary name.
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(dir.Read("user_data/rpl4/" + left[0]), "the replay after");
  // A chooser lists no hidden file, and with hidden files shown its filter still leaves it out.
  EXPECT_EQ(left[0][0], '.') << left[0];
  for (const std::string& patterns : OpenChooserPatterns())
    EXPECT_FALSE(plat::MatchesFilePatterns(left[0], patterns)) << left[0] << " is offered by " << patterns;
}

}  // namespace abrupt_end_test
