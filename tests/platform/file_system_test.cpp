#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"
#include "support/utf8_text.h"

using namespace plat;

namespace {

class FileSystemTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    ForgetDirectoryListings();
    dir.Write("Data/Stg4/Stage1.STG4_000", "s");
    dir.Write("bmp/" + U8(u8"キャラ") + "/" + U8(u8"ソード") + ".BMP", "b");
    dir.Write(std::string("wave/") + "効果音.wav", "w");  // CP932 bytes on disk
    dir.Write(U8(u8"ソフト") + "/a.txt", "t");            // "ソ" ends in the byte 0x5C
    dir.Write("dup/Dup.txt", "1");
    dir.Write("dup/dup.TXT", "2");
  }
};

TEST_F(FileSystemTest, FindsNamesWhateverTheirCaseAndEncoding) {
  struct Case {
    std::string asked;
    std::string disk;
    bool exists;
  } cases[] = {
      {"data\\stg4\\stage1.stg4_000", "Data/Stg4/Stage1.STG4_000", true},
      {"DATA/STG4/STAGE1.stg4_000", "Data/Stg4/Stage1.STG4_000", true},
      {".\\data\\.\\stg4\\\\stage1.stg4_000", "Data/Stg4/Stage1.STG4_000", true},
      {"data\\", "Data", true},
      {"BMP\\キャラ\\ソード.bmp", "bmp/" + U8(u8"キャラ") + "/" + U8(u8"ソード") + ".BMP", true},
      {"Wave\\効果音.WAV", std::string("wave/") + "効果音.wav", true},
      {"ソフト\\A.TXT", U8(u8"ソフト") + "/a.txt", true},
      {"dup\\dup.TXT", "dup/dup.TXT", true},  // the exact name wins
      {"dup\\DUP.txt", "dup/Dup.txt", true},  // otherwise the first by byte order
      {"data\\stg4\\New.stg4", "Data/Stg4/New.stg4", false},
      {"missing\\キャラ\\x.bmp", "missing/" + U8(u8"キャラ") + "/x.bmp", false},
      {"data\\stg4\\stage1.stg4_000\\x", "Data/Stg4/Stage1.STG4_000/x", false},  // a file is no folder
      {"", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(ResolvePath(c.asked), c.disk);
    EXPECT_EQ(FileExists(c.asked), c.exists);
  }
  EXPECT_EQ(ResolvePath(dir.Path() + "\\DATA\\stg4"), dir.Path() + "/Data/Stg4");
  EXPECT_TRUE(IsDirectory("bmp\\キャラ"));
  EXPECT_FALSE(IsDirectory("data\\stg4\\stage1.stg4_000"));
}

TEST_F(FileSystemTest, FilesMadeBehindTheResolversBackAreFound) {
  EXPECT_FALSE(FileExists("data\\stg4\\later.txt"));  // the folder is listed now
  dir.Write("Data/Stg4/LATER.txt", "x");
  EXPECT_TRUE(FileExists("data\\stg4\\later.txt"));

  // A listing taken long after the folder's last change is trusted; a change is still noticed.
  timespec old[2] = {{1000000, 0}, {1000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir.Path() + "/Data/Stg4").c_str(), old, 0), 0);
  ForgetDirectoryListings();
  EXPECT_FALSE(FileExists("data\\stg4\\even_later.txt"));
  dir.Write("Data/Stg4/Even_Later.txt", "x");
  EXPECT_TRUE(FileExists("data\\stg4\\even_later.txt"));
}

TEST_F(FileSystemTest, NamesThatChangedCaseBehindTheResolversBackAreFoundAgain) {
  EXPECT_TRUE(FileExists("data\\stg4\\stage1.stg4_000"));  // "Data" and "Stage1…" are listed
  ASSERT_EQ(std::rename((dir.Path() + "/Data").c_str(), (dir.Path() + "/dATA").c_str()), 0);
  ASSERT_EQ(std::rename((dir.Path() + "/dATA/Stg4/Stage1.STG4_000").c_str(),
                        (dir.Path() + "/dATA/Stg4/stage1.stg4_000").c_str()),
            0);
  EXPECT_TRUE(FileExists("data\\stg4\\stage1.stg4_000"));
  EXPECT_EQ(ResolvePath("data\\stg4\\stage1.stg4_000"), "dATA/Stg4/stage1.stg4_000");
  ASSERT_EQ(std::rename((dir.Path() + "/dATA/Stg4/stage1.stg4_000").c_str(),
                        (dir.Path() + "/dATA/Stg4/STAGE1.STG4_000").c_str()),
            0);
  std::FILE* f = OpenFile("data\\stg4\\stage1.stg4_000", "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  dir.Write("dATA/Stg4/STAGE1.STG4_000", "");
  ASSERT_EQ(std::remove((dir.Path() + "/dATA/Stg4/STAGE1.STG4_000").c_str()), 0);
  EXPECT_FALSE(FileExists("data\\stg4\\stage1.stg4_000"));
}

TEST_F(FileSystemTest, NewFilesAndFoldersGetUtf8NamesAndAreFoundAtOnce) {
  std::FILE* f = OpenFile("DATA\\stg4\\新規.txt", "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(dir.Exists("Data/Stg4/" + U8(u8"新規") + ".txt"));
  EXPECT_TRUE(FileExists("data\\STG4\\新規.TXT"));

  EXPECT_TRUE(CreateDirectoryA("User_Data"));
  EXPECT_FALSE(CreateDirectoryA("user_data"));  // exists already, whatever the case
  EXPECT_TRUE(CreateDirectoryA("USER_DATA\\セーブ"));
  EXPECT_TRUE(dir.Exists("User_Data/" + U8(u8"セーブ")));
  EXPECT_FALSE(CreateDirectoryA("nothing\\here"));  // one level at a time

  EXPECT_TRUE(WriteWholeFileAtomic("user_data\\セーブ\\Story1.dat", "abc"));
  std::string back;
  EXPECT_TRUE(ReadWholeFile("USER_DATA\\セーブ\\STORY1.DAT", back));
  EXPECT_EQ(back, "abc");
  EXPECT_TRUE(DeleteFileA("user_data\\セーブ\\story1.dat"));
  EXPECT_FALSE(FileExists("user_data\\セーブ\\story1.dat"));
  EXPECT_FALSE(DeleteFileA("user_data\\セーブ\\story1.dat"));
}

TEST_F(FileSystemTest, ListsFoldersInProgramEncoding) {
  std::vector<std::string> names;
  ASSERT_TRUE(ListDirectory("BMP\\キャラ", names));
  EXPECT_EQ(names, std::vector<std::string>{"ソード.BMP"});
  ASSERT_TRUE(ListDirectory("wave", names));
  EXPECT_EQ(names, std::vector<std::string>{"効果音.wav"});
  EXPECT_FALSE(ListDirectory("nowhere", names));
}

TEST_F(FileSystemTest, CopiesAndDeletesTrees) {
  EXPECT_TRUE(CopyDirectoryTree("BMP", "copy"));
  EXPECT_TRUE(FileExists("copy\\キャラ\\ソード.bmp"));
  EXPECT_FALSE(CopyDirectoryTree("bmp", "COPY"));  // the target exists
  EXPECT_FALSE(CopyDirectoryTree("nowhere", "copy2"));
  EXPECT_TRUE(DeleteDirectoryTree("Copy"));
  EXPECT_FALSE(dir.Exists("copy"));
  EXPECT_FALSE(FileExists("copy\\キャラ\\ソード.bmp"));
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A save replaces its file with one of the same permissions: one kept private stays private. A
// new file gets what any new file gets here.
TEST_F(FileSystemTest, ASaveKeepsThePermissionsOfItsFile) {
  for (const mode_t mode : {0600, 0640, 0644, 0660, 0400, 0755}) {
    dir.Write("user_data/Option.dat", "old");
    ASSERT_EQ(::chmod((dir.Path() + "/user_data/Option.dat").c_str(), mode), 0);
    ASSERT_TRUE(WriteWholeFileAtomic("USER_DATA\\option.dat", "new"));
    EXPECT_EQ(dir.Read("user_data/Option.dat"), "new");
    EXPECT_EQ(ModeOf(dir.Path() + "/user_data/Option.dat"), mode) << std::oct << mode;
  }
  std::FILE* plain = std::fopen((dir.Path() + "/user_data/plain").c_str(), "wb");
  ASSERT_NE(plain, nullptr);
  std::fclose(plain);
  ASSERT_TRUE(WriteWholeFileAtomic("user_data\\Window.dat", "w"));
  EXPECT_EQ(ModeOf(dir.Path() + "/user_data/Window.dat"), ModeOf(dir.Path() + "/user_data/plain"));
}

// A save whose file is a symbolic link writes the file the link leads to, through a chain of links
// and relative link texts too (each from its own link's folder), with that file's permissions; the
// links stay links, and no temporary is left anywhere.
TEST_F(FileSystemTest, ASaveThroughASymbolicLinkWritesWhereItLeads) {
  const std::string root = dir.Path();
  dir.Write("elsewhere/saves/Story01.dat", "old");
  ASSERT_EQ(::chmod((root + "/elsewhere/saves/Story01.dat").c_str(), 0600), 0);
  dir.Write("user_data/story/keep", "");
  dir.Write("elsewhere/links/keep", "");
  struct Link {
    std::string at, text;
  } links[] = {
      {"user_data/story/Story01.dat", "../../elsewhere/links/one"},      // relative, to a link
      {"elsewhere/links/one", root + "/elsewhere/saves/Story01.dat"},    // absolute
      {"user_data/story/Story02.dat", "../../elsewhere/saves/new.dat"},  // to a file not there yet
  };
  for (const Link& l : links) ASSERT_EQ(::symlink(l.text.c_str(), (root + "/" + l.at).c_str()), 0) << l.at;

  ASSERT_TRUE(WriteWholeFileAtomic("user_data\\story\\Story01.dat", "saved"));
  ASSERT_TRUE(WriteWholeFileAtomic("user_data\\story\\Story02.dat", "fresh"));
  EXPECT_EQ(dir.Read("elsewhere/saves/Story01.dat"), "saved");
  EXPECT_EQ(ModeOf(root + "/elsewhere/saves/Story01.dat"), 0600u);
  EXPECT_EQ(dir.Read("elsewhere/saves/new.dat"), "fresh");
  for (const Link& l : links) {
    char text[4096];
    const ssize_t n = ::readlink((root + "/" + l.at).c_str(), text, sizeof text);
    ASSERT_GT(n, 0) << l.at << " is no longer a link";
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(n)), l.text);
  }
  EXPECT_EQ(dir.Names("user_data/story"), (std::vector<std::string>{"Story01.dat", "Story02.dat", "keep"}));
  EXPECT_EQ(dir.Names("elsewhere/saves"), (std::vector<std::string>{"Story01.dat", "new.dat"}));
  std::string back;
  ASSERT_TRUE(ReadWholeFile("user_data\\story\\story01.dat", back));
  EXPECT_EQ(back, "saved");
}

// A save that cannot be made leaves the file as it was and tells why, by the system's error number.
TEST_F(FileSystemTest, ASaveThatCannotBeMadeSaysWhy) {
  const std::string root = dir.Path();
  dir.Write("user_data/Option.dat", "old");
  dir.Write("user_data/story", "a file where a folder should be");
  ASSERT_EQ(::symlink("loop2", (root + "/user_data/loop1").c_str()), 0);
  ASSERT_EQ(::symlink("loop1", (root + "/user_data/loop2").c_str()), 0);
  struct Case {
    const char* path;
    int error;
  } cases[] = {
      {"nowhere\\Option.dat", ENOENT},
      {"user_data\\story\\Story01.dat", ENOTDIR},
      {"user_data\\loop1", ELOOP},
  };
  for (const Case& c : cases) {
    cAtomicFile out;
    EXPECT_FALSE(out.Open(c.path)) << c.path;
    EXPECT_EQ(out.Error(), c.error) << c.path;
    EXPECT_FALSE(out.Commit());
  }
  // The folder taken away while the save is written: the rename finds nowhere to go.
  cAtomicFile out;
  ASSERT_TRUE(out.Open("user_data\\Option.dat"));
  out.Write("new", 3);
  std::filesystem::remove_all(root + "/user_data");
  EXPECT_FALSE(out.Commit());
  EXPECT_EQ(out.Error(), ENOENT);
  EXPECT_EQ(DescribeFileError(ENOSPC), "ディスクの空き容量が足りません (ENOSPC)");
  EXPECT_EQ(DescribeFileError(EROFS), "読み取り専用の場所です (EROFS)");
}

// A save in a folder whose real path the system cannot name (longer than PATH_MAX, reached through
// links whose texts are short enough) says so, not that the folder is missing.
TEST_F(FileSystemTest, ASaveWhereThePathIsTooLongSaysSo) {
  // Two chains of folders of 2,000 bytes and more, the second under the first; "half" leads to the
  // first, "deep" through "half" to the second.
  const std::string part(199, 'd');
  std::vector<std::string> names;
  std::string first, second;
  for (int i = 0; i < 21; ++i) {
    names.push_back(part + static_cast<char>('a' + i));
    (i < 10 ? first : second) += (i == 0 || i == 10 ? "" : "/") + names.back();
  }
  std::vector<int> folders{::open(".", O_RDONLY | O_DIRECTORY)};
  for (const std::string& name : names) {
    ASSERT_EQ(::mkdirat(folders.back(), name.c_str(), 0777), 0);
    folders.push_back(::openat(folders.back(), name.c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_GE(folders.back(), 0);
  }
  ASSERT_EQ(::symlink(first.c_str(), "half"), 0);
  ASSERT_EQ(::symlink(("half/" + second).c_str(), "deep"), 0);
  ForgetDirectoryListings();
  cAtomicFile out;
  EXPECT_FALSE(out.Open("deep\\Window.dat"));
  EXPECT_EQ(out.Error(), ENAMETOOLONG);
  EXPECT_EQ(out.Why(), "パスが長すぎます (ENAMETOOLONG)");
  EXPECT_TRUE(out.Refusal().leadsTo.empty());
  // Removed from the deepest up: no path names them whole.
  for (std::size_t i = names.size(); i-- > 0;) {
    ::close(folders[i + 1]);
    EXPECT_EQ(::unlinkat(folders[i], names[i].c_str(), AT_REMOVEDIR), 0) << i;
  }
  ::close(folders[0]);
}

// Whole characters of code page 932 by the lead-byte tables, and no byte that is no character: no
// walker of the text joins a byte with the separator after it.
bool WholeCharacters(const std::string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (IsCp932Lead(c)) {
      if (i + 1 >= s.size() || !IsCp932Trail(static_cast<unsigned char>(s[i + 1]))) return false;
      ++i;
    } else if (c >= 0x80 && !(c >= 0xA1 && c <= 0xDF)) {  // beyond ASCII only the half-width kana
      return false;
    }
  }
  return true;
}

// A game folder may lie under any name a Linux user can give. The folder's listing and the current
// folder give program text of whole CP932 characters that leads back to that very name, shows as
// the name, and keeps a name that CP932 can hold as its CP932 text; what the program makes there is
// made in that folder.
TEST(DiskNames, EveryNameOnDiskComesBackFromItsProgramForm) {
  struct Case {
    std::string disk;     // the name's bytes on disk
    std::string program;  // its program text where CP932 holds the name (empty: bytes are carried)
    std::string shown;    // how a box or a window title shows it (UTF-8)
  } cases[] = {
      {"Ma", "Ma", "Ma"},
      {U8(u8"ソフト"), "ソフト", U8(u8"ソフト")},  // "ソ" ends in the byte 0x5C
      {"\x95\x5C", "表", U8(u8"表")},              // written on a CP932 disk
      {U8(u8"Mā"), "", U8(u8"Mā")},                // "ā" ends in 0x81, a lead byte
      {U8(u8"한"), "", U8(u8"한")},                  // ends in 0x9C
      {U8(u8"\U0001F3AE game"), "", U8(u8"\U0001F3AE game")},
      {U8(u8"〜"), "", U8(u8"〜")},  // CP932 writes it as "～", another character
      {U8(u8"¥"), "", U8(u8"¥")},    // CP932 writes it as the backslash
      {"caf\xE9", "", "caf?"},       // no UTF-8
      {"\xFF\x81", "", "??"},
      {"a\\b", "", "a\\b"},  // a backslash inside a name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    TempDir dir;
    dir.Write(c.disk + "/game/f.txt", "f");
    std::vector<std::string> names;
    ASSERT_TRUE(ListDirectory(".", names));
    ASSERT_EQ(names.size(), 1u);
    const std::string& name = names[0];
    if (!c.program.empty()) {
      EXPECT_EQ(name, c.program);
    }
    EXPECT_TRUE(WholeCharacters(name));
    EXPECT_EQ(Cp932ToUtf8(name), c.shown);
    EXPECT_EQ(ResolvePath(name + "\\game\\f.txt"), c.disk + "/game/f.txt");

    const std::string game = dir.Path() + "/" + c.disk + "/game";
    ASSERT_EQ(::chdir(game.c_str()), 0);
    ForgetDirectoryListings();
    std::string cwd;
    ASSERT_TRUE(GetCurrentDirectoryA(cwd));
    EXPECT_TRUE(WholeCharacters(cwd));
    std::string shownCwd = dir.Path() + "/" + c.shown + "/game";
    std::replace(shownCwd.begin(), shownCwd.end(), '/', '\\');
    EXPECT_EQ(Cp932ToUtf8(cwd), shownCwd);
    EXPECT_EQ(ResolvePath(cwd + "\\F.TXT"), game + "/f.txt");
    EXPECT_TRUE(CreateDirectoryA(cwd + "\\made"));
    EXPECT_TRUE(WriteWholeFileAtomic(cwd + "\\made\\x.dat", "x"));
    EXPECT_EQ(dir.Read(c.disk + "/game/made/x.dat"), "x");
  }
}

// A name whose bytes are those of another name's carried form is found only by its own.
TEST(DiskNames, ACarriedNameIsNeverTakenForANameOfTheSameBytes) {
  TempDir dir;
  dir.Write("\x80", "carried");  // a byte that is no UTF-8: carried as 0x85 0x80
  dir.Write("\x85\x80", "plain bytes");
  std::vector<std::string> names;
  ASSERT_TRUE(ListDirectory(".", names));
  ASSERT_EQ(names.size(), 2u);
  std::vector<std::string> contents(2);
  ASSERT_TRUE(ReadWholeFile(names[0], contents[0]));
  ASSERT_TRUE(ReadWholeFile(names[1], contents[1]));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"carried", "plain bytes"})) << "each name leads to its own file";
}

TEST_F(FileSystemTest, CurrentDirectoryIsAProgramPathWithBackslashes) {
  std::string cwd;
  ASSERT_TRUE(GetCurrentDirectoryA(cwd));
  std::string expected = dir.Path();
  for (char& c : expected)
    if (c == '/') c = '\\';
  EXPECT_EQ(cwd, expected);
  EXPECT_EQ(ResolvePath(cwd + "\\data"), dir.Path() + "/Data");
}

}  // namespace
