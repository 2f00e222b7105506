// What the program writes lands in the game folder (here the test's folder, the current one): a
// link that leads inside is written through, anything that leads outside refuses the write and
// leaves every file where it leads as it was. Reads still follow links, but only of regular files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_system.h"
#include "platform/game_folder.h"
#include "platform/kept_file.h"
#include "support/temp_dir.h"

namespace game_folder_test {

using namespace plat;

// A folder outside the game folder: someone's home, another game.
class Outside {
 public:
  Outside() {
    char tmpl[] = "/tmp/player-outside-XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    m_path = made ? made : "";
    char* real = made ? ::realpath(made, nullptr) : nullptr;
    if (real) m_path = real;
    std::free(real);
  }
  ~Outside() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);  // removes links, never follows them
  }
  const std::string& Path() const { return m_path; }
  std::string Read(const std::string& name) const {
    std::string bytes;
    std::FILE* f = std::fopen((m_path + "/" + name).c_str(), "rb");
    if (!f) return "(missing)";
    char buf[256];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(m_path, ec)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string m_path;
};

std::string LinkText(const std::string& path) {
  char text[4096];
  const ssize_t n = ::readlink(path.c_str(), text, sizeof text);
  return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string("(no link)");
}

// A temporary of the program's saves: ".NAME.tmp".
bool IsTemporary(const std::string& name) {
  return name.size() > 5 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0;
}

bool IsPlainFile(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(outside.Path().empty());
    dir.Write("user_data/keep", "");
    dir.Write("kept/keep", "");
    WriteVictim();
  }
  void WriteVictim() {
    std::FILE* f = std::fopen((outside.Path() + "/victim").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("the person's own file", f);
    std::fclose(f);
  }
  void Link(const std::string& text, const std::string& at) {
    ASSERT_EQ(::symlink(text.c_str(), (dir.Path() + "/" + at).c_str()), 0) << at;
  }
  TempDir dir;  // the game folder
  Outside outside;
};

// One save per row, through the program's writer of user files. `lands` is where the new bytes
// must be found afterwards (in the game folder); a refused save names the link and where it leads.
TEST_F(GameFolderTest, ASaveLandsInsideOrIsRefusedNamingTheLink) {
  const std::string out = outside.Path();
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string path;   // as the program names it
    std::string lands;  // empty: refused
    std::string link, leadsTo;
  } cases[] = {
      {"a plain file", [&] { dir.Write("user_data/Window.dat", "old"); }, "user_data\\Window.dat",
       "user_data/Window.dat", "", ""},
      {"a link inside",
       [&] { dir.Write("kept/Window.dat", "old"), Link("../kept/Window.dat", "user_data/Window.dat"); },
       "user_data\\Window.dat", "kept/Window.dat", "", ""},
      {"a link inside by its absolute path", [&] { Link(dir.Path() + "/kept/new.dat", "user_data/Option.dat"); },
       "user_data\\Option.dat", "kept/new.dat", "", ""},
      {"a link outside", [&] { Link(out + "/victim", "user_data/Window.dat"); }, "user_data\\Window.dat", "",
       "user_data/Window.dat", out + "/victim"},
      {"a link outside by a relative text",
       [&] { Link("../../" + out.substr(out.rfind('/') + 1) + "/victim", "user_data/Boot.dat"); },
       "user_data\\Boot.dat", "", "user_data/Boot.dat", out + "/victim"},
      {"a link outside to a file not there yet", [&] { Link(out + "/new.dat", "user_data/Window.dat"); },
       "user_data\\Window.dat", "", "user_data/Window.dat", out + "/new.dat"},
      {"a link inside to a link outside",
       [&] { Link("../kept/relay", "user_data/Option.dat"), Link(out + "/victim", "kept/relay"); },
       "user_data\\Option.dat", "", "kept/relay", out + "/victim"},
      {"a folder linked outside",
       [&] { std::filesystem::remove_all(dir.Path() + "/user_data"), Link(out, "user_data"); }, "user_data\\Window.dat",
       "", "user_data", out},
      {"a folder deeper down linked outside", [&] { Link(out, "user_data/story"); }, "user_data\\story\\Story01.dat",
       "", "user_data/story", out},
      {"a folder linked outside, its subfolder not there", [&] { Link(out, "user_data/rpl4"); },
       "user_data\\rpl4\\rpl4\\x.rpl4_819", "", "user_data/rpl4", out},
      {"\"..\" that stays inside", [] {}, "user_data\\..\\kept\\Window.dat", "kept/Window.dat", "", ""},
      {"\"..\" out of the game folder", [] {}, "..\\" + dir.Path().substr(dir.Path().rfind('/') + 1) + "-escape.dat",
       "", "", dir.Path() + "-escape.dat"},
      {"an absolute path outside (a replay saved from the file dialog)", [] {}, out + "/saved.rpl4_819", "", "",
       out + "/saved.rpl4_819"},
      {"a temporary planted as a link",
       [&] { dir.Write("user_data/Window.dat", "old"), Link(out + "/victim", "user_data/.Window.dat.tmp"); },
       "user_data\\Window.dat", "user_data/Window.dat", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir.Path() + "/user_data");
    std::filesystem::remove_all(dir.Path() + "/kept");
    dir.Write("user_data/keep", "");
    dir.Write("kept/keep", "");
    ForgetDirectoryListings();
    WriteVictim();
    const std::vector<std::string> outsideBefore = outside.Names();
    c.plant();
    ForgetDirectoryListings();
    cAtomicFile file;
    const bool opened = file.Open(c.path);
    if (opened) file.Write("new", 3);
    const bool saved = opened && file.Commit();
    EXPECT_EQ(saved, !c.lands.empty());
    if (saved) {
      EXPECT_EQ(dir.Read(c.lands), "new");
      EXPECT_TRUE(IsPlainFile(dir.Path() + "/" + c.lands));
      EXPECT_FALSE(file.Refusal().Refused());
    } else {
      EXPECT_EQ(file.Error(), EPERM);
      EXPECT_EQ(file.Refusal().link, c.link);
      EXPECT_EQ(file.Refusal().leadsTo, c.leadsTo);
      EXPECT_FALSE(std::filesystem::exists(dir.Path() + "-escape.dat"));
    }
    // Nothing outside changed, and nothing was made there: no file, no temporary.
    EXPECT_EQ(outside.Read("victim"), "the person's own file");
    EXPECT_EQ(outside.Names(), outsideBefore);
    // The links stay as they were, and no temporary is left in the game folder.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
      EXPECT_FALSE(IsTemporary(e.path().filename())) << e.path();
  }
}

TEST_F(GameFolderTest, ARefusalSaysWhichLinkLeadsWhere) {
  Link(outside.Path() + "/victim", "user_data/Window.dat");
  cAtomicFile file;
  ASSERT_FALSE(file.Open("user_data\\Window.dat"));
  EXPECT_EQ(file.Why(), "ゲームのフォルダの外へのリンクです (user_data/Window.dat -> " + outside.Path() + "/victim)");
  EXPECT_EQ(file.Refusal().DescribeUtf8(), Cp932ToUtf8("ゲームのフォルダの外へのリンクです") +
                                               " (user_data/Window.dat -> " + outside.Path() + "/victim)");
  EXPECT_EQ(LinkText(dir.Path() + "/user_data/Window.dat"), outside.Path() + "/victim");
}

// The game folder is fixed at start-up: a later change of the current folder moves nothing.
TEST_F(GameFolderTest, TheFixedFolderStaysWhereTheProgramStarted) {
  ASSERT_TRUE(FixGameFolder());
  ASSERT_EQ(::chdir(outside.Path().c_str()), 0);
  ForgetDirectoryListings();
  cAtomicFile file;
  EXPECT_FALSE(file.Open("Window.dat"));
  EXPECT_EQ(file.Refusal().leadsTo, outside.Path() + "/Window.dat");
  EXPECT_FALSE(CreateDirectoryA("user_data"));
  ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
  ForgetDirectoryListings();
  EXPECT_TRUE(WriteWholeFileAtomic("Window.dat", "w"));
  ForgetGameFolder();
  EXPECT_EQ(outside.Names(), std::vector<std::string>{"victim"});
}

// The folders the start-up makes: never through a link that leads outside.
TEST_F(GameFolderTest, AFolderIsNotMadeThroughALinkLeadingOutside) {
  std::filesystem::remove_all(dir.Path() + "/user_data");
  Link(outside.Path(), "user_data");
  Link("kept", "inside");
  ForgetDirectoryListings();
  WriteRefusal refusal;
  EXPECT_FALSE(CreateDirectoryA("user_data\\story", &refusal));
  EXPECT_EQ(refusal.link, "user_data");
  EXPECT_EQ(refusal.leadsTo, outside.Path());
  EXPECT_TRUE(CreateDirectoryA("inside\\story", &refusal));
  EXPECT_FALSE(refusal.Refused());
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/kept/story"));
  EXPECT_EQ(outside.Names(), std::vector<std::string>{"victim"});
  // Removing a tree goes no further than the link's own name.
  EXPECT_TRUE(DeleteDirectoryTree("user_data"));
  EXPECT_EQ(outside.Names(), std::vector<std::string>{"victim"});
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.Path() + "/user_data")));
}

// The report and the logs are the program's own, made afresh: whatever stands under the name is
// replaced as a name, never written through or opened (a FIFO would wait for a reader for ever).
// The report (a kept file) too, but for a plain file of the user's own, which it empties in place.
TEST_F(GameFolderTest, AFreshFileReplacesWhatStoodUnderItsName) {
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "the report" : "a log");
    for (const char* name : {"Report_Game.txt", "EC_Game.txt", "Shared.txt", "Folder.txt"})
      std::filesystem::remove_all(dir.Path() + "/" + name);
    ::unlink((outside.Path() + "/shared").c_str());
    Link(outside.Path() + "/victim", "Report_Game.txt");
    ASSERT_EQ(::mkfifo((dir.Path() + "/EC_Game.txt").c_str(), 0600), 0);
    dir.Write("Shared.txt", "old");
    ASSERT_EQ(::link((dir.Path() + "/Shared.txt").c_str(), (outside.Path() + "/shared").c_str()), 0);
    cKeptFile report;
    for (const char* name : {"Report_Game.txt", "EC_Game.txt", "Shared.txt"}) {
      SCOPED_TRACE(name);
      ForgetDirectoryListings();
      if (kept) {
        ASSERT_TRUE(report.Start(name));
        EXPECT_TRUE(report.Append("App\r\n"));
        EXPECT_TRUE(report.Append("more\r\n"));
      } else {
        ASSERT_TRUE(WriteFreshFile(name, "App\r\n"));
        EXPECT_TRUE(AppendToFile(name, "more\r\n", true));
      }
      EXPECT_TRUE(IsPlainFile(dir.Path() + "/" + name));
      EXPECT_EQ(dir.Read(name), "App\r\nmore\r\n");
    }
    EXPECT_EQ(outside.Read("victim"), "the person's own file");
    EXPECT_EQ(outside.Read("shared"), "old");
    // A folder of that name stays, and says why.
    dir.Write("Folder.txt/keep", "");
    ForgetDirectoryListings();
    int error = 0;
    EXPECT_FALSE(kept ? report.Start("Folder.txt", &error) : WriteFreshFile("Folder.txt", "", &error));
    EXPECT_EQ(error, EISDIR);
    // Appending to the report goes to that file only: a link put in its place later is not followed.
    ASSERT_TRUE(kept ? report.Start("Report_Game.txt") : WriteFreshFile("Report_Game.txt", ""));
    ASSERT_EQ(::unlink((dir.Path() + "/Report_Game.txt").c_str()), 0);
    Link(outside.Path() + "/victim", "Report_Game.txt");
    ForgetDirectoryListings();
    if (kept) {
      EXPECT_FALSE(report.AppendNow("line", "\r\n"));
      testing::internal::CaptureStderr();
      EXPECT_FALSE(report.Append("line\r\n"));
      testing::internal::GetCapturedStderr();
    } else {
      EXPECT_FALSE(AppendToFile("Report_Game.txt", "line\r\n", true));
    }
    EXPECT_EQ(outside.Read("victim"), "the person's own file");
    ::unlink((dir.Path() + "/Report_Game.txt").c_str());
  }
}

// A second copy of the program started in the game folder starts the report anew before it finds
// the first copy running (and ends). The report is the user's own plain file: it is emptied where
// it lies, so the lines the first copy writes afterwards still reach the file under the report's
// name, whether or not anyone holds the old file open meanwhile (a person reading it). Another
// user's file is never emptied: it is replaced as a name, its content left as it was.
TEST_F(GameFolderTest, ASecondStartEmptiesTheReportWhereTheFirstCopyWritesIt) {
  const std::string report = dir.Path() + "/Report_Game.txt";
  cKeptFile first, second;
  ASSERT_TRUE(first.Start("Report_Game.txt"));
  ASSERT_TRUE(first.Append("first: start\r\n"));
  const int reader = ::open(report.c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(second.Start("Report_Game.txt"));
  EXPECT_TRUE(second.Append("second: already running\r\n"));
  second.Close();
  EXPECT_TRUE(first.Append("first: later\r\n"));
  EXPECT_TRUE(first.AppendNow("first: last", "\r\n"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(first.Lost());
  EXPECT_EQ(dir.Read("Report_Game.txt"), "second: already running\r\nfirst: later\r\nfirst: last\r\n");
  ::close(reader);

  if (::geteuid() != 0) GTEST_SKIP() << "only root can give the report's name to another user's file";
  dir.Write("Report_Game.txt", "another user's");
  ASSERT_EQ(::chown(report.c_str(), 4242, 4242), 0);
  const int theirs = ::open(report.c_str(), O_RDONLY);
  ASSERT_GE(theirs, 0);
  ASSERT_TRUE(second.Start("Report_Game.txt"));
  EXPECT_TRUE(second.Append("mine\r\n"));
  char bytes[32] = {};
  EXPECT_EQ(::pread(theirs, bytes, sizeof bytes, 0), 14);
  EXPECT_EQ(std::string(bytes), "another user's");
  ::close(theirs);
  struct stat st;
  ASSERT_EQ(::stat(report.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_EQ(dir.Read("Report_Game.txt"), "mine\r\n");
}

// In a folder the user may not write, the report is not started, even where the user's own file
// under its name could be emptied: nothing of the game could be kept there, and the start says so.
TEST_F(GameFolderTest, TheReportIsNotStartedInAFolderTheUserCannotWrite) {
  dir.Write("locked/Report_Game.txt", "an older report");
  const std::string locked = dir.Path() + "/locked";
  // As root, as a user of no account, whose the folder and the file are.
  constexpr uid_t kUser = 4242;
  if (::geteuid() == 0) {
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0711), 0);
    ASSERT_EQ(::chown(locked.c_str(), kUser, kUser), 0);
    ASSERT_EQ(::chown((locked + "/Report_Game.txt").c_str(), kUser, kUser), 0);
  }
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::geteuid() == 0 && (::setresgid(kUser, kUser, kUser) != 0 || ::setresuid(kUser, kUser, kUser) != 0)) _exit(3);
    if (::chdir(locked.c_str()) != 0) _exit(4);
    ForgetDirectoryListings();
    cKeptFile report;
    int error = 0;
    _exit(report.Start("Report_Game.txt", &error) ? 1 : error == EACCES ? 0 : 2);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ::chmod(locked.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: started, 2: another error, 3, 4: set-up";
  EXPECT_EQ(dir.Read("locked/Report_Game.txt"), "an older report");
}

// A log is appended to by name, a line at a time, for the whole run, the report through the
// descriptor it keeps: the lines land only in the file made at the start. Whoever can write the
// game folder may put another file under the name meanwhile, or give the file a second name: every
// file then stays as it is, the file is written no more, and stderr says so once.
TEST_F(GameFolderTest, AReportAppendsOnlyToTheFileItMade) {
  const std::string report = dir.Path() + "/Report_Game.txt";
  const std::string victim = outside.Path() + "/victim";
  struct Case {
    const char* what;
    std::function<void()> swap;
    std::string reportHolds;  // afterwards, under the report's name
  } cases[] = {
      {"a hard link to a file outside",
       [&] {
         ASSERT_EQ(::unlink(report.c_str()), 0);
         ASSERT_EQ(::link(victim.c_str(), report.c_str()), 0);
       },
       "the person's own file"},
      {"a file renamed into its place",
       [&] {
         dir.Write("Planted.txt", "planted");
         ASSERT_EQ(::rename((dir.Path() + "/Planted.txt").c_str(), report.c_str()), 0);
       },
       "planted"},
      {"a second name outside for the report itself",
       [&] { ASSERT_EQ(::link(report.c_str(), (outside.Path() + "/copy").c_str()), 0); }, "App\r\nmore\r\n"},
  };
  const std::string told =
      Cp932ToUtf8("「Report_Game.txt」が別のファイルに置き換えられました。これ以上書き込みません！") + " (" + report + ")\n";
  for (const bool kept : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kept ? "the report: " : "a log: ") + c.what);
      WriteVictim();
      ::unlink((outside.Path() + "/copy").c_str());
      ::unlink(report.c_str());
      ForgetDirectoryListings();
      MadeFile made;
      cKeptFile file;
      auto append = [&](const char* line) {
        return kept ? file.Append(line) : AppendToFile("Report_Game.txt", line, true, &made);
      };
      ASSERT_TRUE(kept ? file.Start("Report_Game.txt") && file.Append("App\r\n")
                       : WriteFreshFile("Report_Game.txt", "App\r\n", nullptr, &made));
      ASSERT_TRUE(append("more\r\n"));
      c.swap();
      ForgetDirectoryListings();
      if (kept) {
        EXPECT_FALSE(file.AppendNow("last", "\r\n"));
      }
      testing::internal::CaptureStderr();
      EXPECT_FALSE(append("line\r\n"));
      EXPECT_FALSE(append("line\r\n"));
      EXPECT_EQ(testing::internal::GetCapturedStderr(), told);
      EXPECT_TRUE(kept ? file.Lost() : made.lost);
      EXPECT_EQ(dir.Read("Report_Game.txt"), c.reportHolds);
      EXPECT_EQ(outside.Read("victim"), "the person's own file");
      EXPECT_EQ(outside.Read("copy"), c.reportHolds == "App\r\nmore\r\n" ? c.reportHolds : "(missing)");
    }
  }
}

// A data file that is not a regular file counts as one that cannot be read: a FIFO is never
// opened (it would wait for a writer), a device never read (/dev/zero has no end).
TEST_F(GameFolderTest, OnlyRegularFilesAreRead) {
  dir.Write("data/System.dat", "sys");
  Link("System.dat", "data/Linked.dat");
  Link(outside.Path() + "/victim", "data/Outside.dat");
  ASSERT_EQ(::mkfifo((dir.Path() + "/data/Fifo.dat").c_str(), 0600), 0);
  Link("/dev/zero", "data/Zero.dat");
  Link("/dev/null", "data/Null.dat");
  ForgetDirectoryListings();
  struct Case {
    const char* path;
    bool read;
    std::string bytes;
  } cases[] = {
      {"data\\System.dat", true, "sys"},
      {"data\\Linked.dat", true, "sys"},
      {"data\\Outside.dat", true, "the person's own file"},  // reads may still follow links
      {"data\\Fifo.dat", false, ""},
      {"data\\Zero.dat", false, ""},
      {"data\\Null.dat", false, ""},
      {"data", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(c.path, bytes), c.read);
    if (c.read) {
      EXPECT_EQ(bytes, c.bytes);
    }
    char start[3] = {'x', 'x', 'x'};
    EXPECT_EQ(ReadFileStart(c.path, start, sizeof start), c.read);
    std::FILE* f = OpenFile(c.path, "rb");
    EXPECT_EQ(f != nullptr, c.read);
    if (f) std::fclose(f);
  }
}

// A file far larger than any data of a project (a sparse one claims 20 GB at no cost on the disk)
// is not read whole, which would take all memory: it counts as a file that cannot be read.
TEST_F(GameFolderTest, AHugeFileIsNotReadWhole) {
  dir.Write("data/Sound.dat", "sound");
  ASSERT_EQ(::truncate((dir.Path() + "/data/Sound.dat").c_str(), 20LL << 30), 0);
  ForgetDirectoryListings();
  std::string bytes = "old";
  EXPECT_FALSE(ReadWholeFile("data\\Sound.dat", bytes));
  EXPECT_EQ(bytes, "");
}

// The first run's copy of the default data takes what the folder holds as it is: a link is copied
// as the same link, never what it leads to; a FIFO, a default folder that is itself a link, a
// file of gigabytes, or folders nested without end make the copy fail, naming the entry.
TEST_F(GameFolderTest, TheCopyTakesLinksAsLinks) {
  dir.Write("default/database/Sound.dat", "sound");
  std::filesystem::create_directories(outside.Path() + "/.ssh");
  std::FILE* key = std::fopen((outside.Path() + "/.ssh/id_ed25519").c_str(), "wb");
  ASSERT_NE(key, nullptr);
  std::fputs("PRIVATE KEY", key);
  std::fclose(key);
  Link(outside.Path() + "/.ssh", "default/keys");
  Link("../../../" + outside.Path().substr(5) + "/.ssh/id_ed25519", "default/database/key.dat");
  Link("/usr", "default/usr");
  ForgetDirectoryListings();
  ASSERT_TRUE(CopyDirectoryTree("default", "data"));
  EXPECT_EQ(dir.Read("data/database/Sound.dat"), "sound");
  for (const char* name : {"keys", "database/key.dat", "usr"})
    EXPECT_EQ(LinkText(dir.Path() + "/data/" + name), LinkText(dir.Path() + "/default/" + name)) << name;
  // No byte of the key came into the game folder.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path())) {
    if (e.is_regular_file() && !e.is_symlink()) {
      EXPECT_NE(dir.Read(std::filesystem::relative(e.path(), dir.Path())), "PRIVATE KEY") << e.path();
    }
  }

  // What stops the copy is named: the entry (below default) and why.
  std::string tooDeep;
  for (int i = 0; i <= kCopyDepth; ++i) tooDeep += i ? "\\d" : "d";
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string entry, why;
  } failing[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo((dir.Path() + "/default/pipe").c_str(), 0600), 0); }, "pipe",
       "ファイルでもフォルダでもリンクでもありません"},
      {"default itself a link",
       [&] { std::filesystem::rename(dir.Path() + "/default", dir.Path() + "/real"), Link("real", "default"); }, "",
       "リンクです"},
      {"folders nested too deep",
       [&] {
         std::string deep = "default";
         for (int i = 0; i <= kCopyDepth; ++i) deep += "/d";
         dir.Write(deep + "/f", "f");
       },
       tooDeep, "フォルダの階層が深すぎます"},
      // A sparse file: 20 GB it claims, nothing on the disk; a copy would write every byte.
      {"a file of 20 GB",
       [&] {
         dir.Write("default/database/Sound.dat", "sound");
         ASSERT_EQ(::truncate((dir.Path() + "/default/database/Sound.dat").c_str(), 20LL << 30), 0);
       },
       "database\\Sound.dat", "ファイルが大きすぎます (21474836480 バイト)"},
      // Each within the bound of one file, together beyond the 1 GiB of the whole copy: the fifth
      // one is refused before a byte of it is written.
      {"files of more than 1 GiB in all",
       [&] {
         for (const char* name : {"big1", "big2", "big3", "big4", "big5"}) {
           dir.Write(std::string("default/") + name, "");
           ASSERT_EQ(::truncate((dir.Path() + "/default/" + name).c_str(), 250LL << 20), 0);
         }
       },
       "big5", "ファイルの合計が大きすぎます (1073741824 バイトを超えます)"},
  };
  for (const Case& c : failing) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir.Path() + "/data");
    std::filesystem::remove_all(dir.Path() + "/default");
    std::filesystem::remove_all(dir.Path() + "/real");
    dir.Write("default/System.dat", "sys");
    c.plant();
    ForgetDirectoryListings();
    CopyStop stop;
    EXPECT_FALSE(CopyDirectoryTree("default", "data", &stop));
    EXPECT_EQ(stop.entry, c.entry);
    EXPECT_EQ(stop.why, c.why);
    EXPECT_TRUE(DeleteDirectoryTree("data"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/data"));
  }
  // Just within the bound, the copy is whole.
  std::filesystem::remove_all(dir.Path() + "/default");
  std::string deep = "default";
  for (int i = 0; i < kCopyDepth; ++i) deep += "/d";
  dir.Write(deep + "/f", "f");
  ForgetDirectoryListings();
  ASSERT_TRUE(CopyDirectoryTree("default", "data"));
  EXPECT_EQ(dir.Read("data" + deep.substr(7) + "/f"), "f");
}

// The first run's copy takes no more of the disk than the default data it copies: a sparse file's
// holes stay holes, and a file with several names in the folder is copied once, its other names
// names of that copy. Counted once too: 400 names of a sparse file of 250 MiB claim 100 GiB, which
// the copy's bound of 1 GiB in all would refuse, had each name been counted (and written) apart.
TEST_F(GameFolderTest, TheCopyTakesNoMoreOfTheDiskThanTheDefaultData) {
  const std::string from = dir.Path() + "/default/";
  auto blocks = [](const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_blocks) : -1LL;
  };
  auto inode = [](const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_ino) : -1LL;
  };
  auto head = [](const std::string& path) {
    char bytes[3] = {};
    const int in = ::open(path.c_str(), O_RDONLY);
    const bool read = in >= 0 && ::read(in, bytes, sizeof bytes) == 3;
    if (in >= 0) ::close(in);
    return read ? std::string(bytes, 3) : std::string("(unread)");
  };
  // A sparse file with data at its start, amid a hole and at its end.
  dir.Write("default/sparse.dat", "head");
  const int fd = ::open((from + "sparse.dat").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, "middle", 6, 10LL << 20), 6);
  ASSERT_EQ(::pwrite(fd, "tail", 4, (16LL << 20) - 4), 4);
  ::close(fd);
  // The 400 names of one sparse file, in two folders; one file with a second name outside.
  dir.Write("default/big/0", "big");
  ASSERT_EQ(::truncate((from + "big/0").c_str(), 250LL << 20), 0);
  std::filesystem::create_directories(from + "more/names");
  for (int i = 1; i < 400; ++i) {
    const std::string name = (i % 2 ? "big/" : "more/names/") + std::to_string(i);
    ASSERT_EQ(::link((from + "big/0").c_str(), (from + name).c_str()), 0) << name;
  }
  dir.Write("default/shared.dat", "shared");
  ASSERT_EQ(::link((from + "shared.dat").c_str(), (outside.Path() + "/shared").c_str()), 0);
  ForgetDirectoryListings();
  CopyStop stop;
  ASSERT_TRUE(CopyDirectoryTree("default", "data", &stop)) << stop.entry << ": " << stop.why;

  const std::string to = dir.Path() + "/data/";
  std::string sparse = dir.Read("data/sparse.dat");
  ASSERT_EQ(sparse.size(), 16u << 20);
  EXPECT_EQ(sparse.substr(0, 4), "head");
  EXPECT_EQ(sparse.substr(10u << 20, 6), "middle");
  EXPECT_EQ(sparse.substr(sparse.size() - 4), "tail");
  EXPECT_EQ(sparse.find_first_not_of('\0', 4), 10u << 20);
  sparse.clear();
  EXPECT_LE(blocks(to + "sparse.dat"), blocks(from + "sparse.dat"));
  EXPECT_LE(blocks(to + "big/0"), blocks(from + "big/0"));
  const long long copied = inode(to + "big/0");
  EXPECT_NE(copied, inode(from + "big/0"));
  for (int i = 1; i < 400; ++i) {
    const std::string name = (i % 2 ? "big/" : "more/names/") + std::to_string(i);
    ASSERT_EQ(inode(to + name), copied) << name;
  }
  EXPECT_EQ(head(to + "more/names/398"), "big");
  // The name outside the folder copied is none of the copy's.
  EXPECT_EQ(dir.Read("data/shared.dat"), "shared");
  EXPECT_NE(inode(to + "shared.dat"), inode(from + "shared.dat"));
  EXPECT_EQ(std::filesystem::hard_link_count(to + "shared.dat"), 1u);
}

}  // namespace game_folder_test
