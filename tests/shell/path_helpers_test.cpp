#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_system.h"
#include "platform/win_types.h"
#include "shell/path_helpers.h"
#include "support/temp_dir.h"
#include "support/utf8_text.h"

namespace {

struct Buf {
  char b[plat::MAX_PATH];
  explicit Buf(const std::string& s = "") { std::snprintf(b, sizeof(b), "%s", s.c_str()); }
  std::string str() const { return b; }
};

TEST(PathHelpers, StripDirectoryWalksCharactersSoTrailBytesAreNoSeparators) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"data\\stg4\\x.stg4", "x.stg4"},
      {"漢字\\a.stg4", "a.stg4"},  // 字 ends in 0x9A, which with the backslash looks like a character
      {"dir\\表", "表"},           // 表 is 0x95 0x5C: its trail byte is no separator
      {"表ソ", "表ソ"},
      {"\\x", "x"},
      {"data/stg4/y", "y"},
      {"plain", "plain"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.in);
    Buf b(c.in);
    StripDirectory(b.b);
    EXPECT_EQ(b.str(), c.out);
  }
}

TEST(PathHelpers, ExtensionsAreTakenFromTheLastComponentOnly) {
  struct {
    const char* src;
    const char* ext;
    int result;
    const char* out;
  } cases[] = {
      {"a.txt", "dat", 1, "a.dat"},
      {"a.b.c", "d", 1, "a.b.d"},
      {"a.txt", "", 1, "a."},
      {"a.txt", nullptr, 1, "a"},
      {"abc", "d", 0, "abc"},
      {"abc", nullptr, 0, "abc"},
      {"dir.v2\\stage", "stg4", 0, "dir.v2\\stage"},  // never "dir.stg4"
      {"dir.v2\\stage", nullptr, 0, "dir.v2\\stage"},
      {"dir.v2\\stage.x", "stg4", 1, "dir.v2\\stage.stg4"},
      {"ソ.d\\表", "e", 0, "ソ.d\\表"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.src);
    Buf d("junk");
    EXPECT_EQ(ChangeExtension(d.b, c.src, c.ext), c.result);
    EXPECT_EQ(d.str(), c.out);
  }

  Buf n("a.b.c");
  EXPECT_EQ(StripExtension(n.b), 1);
  EXPECT_EQ(n.str(), "a.b");
  Buf m("dir.v2\\stage");
  EXPECT_EQ(StripExtension(m.b), 0);
  EXPECT_EQ(m.str(), "dir.v2\\stage");
  std::string s = "x.stg4_000";
  EXPECT_EQ(StripExtensionStr(s), 1);
  EXPECT_EQ(s, "x");

  Buf e;
  EXPECT_EQ(GetExtension(e.b, "music.mid"), 1);
  EXPECT_EQ(e.str(), "mid");
  EXPECT_EQ(GetExtension(e.b, "name."), 1);
  EXPECT_EQ(e.str(), "");
  EXPECT_EQ(GetExtension(e.b, "dir.v2\\none"), 0);
}

TEST(PathHelpers, NumberedNames) {
  Buf d;
  EXPECT_EQ(MakeNumberedName(d.b, "rep.rpl4_819", 3), 1);
  EXPECT_EQ(d.str(), "rep (3).rpl4_819");
  EXPECT_EQ(MakeNumberedName(d.b, "user_data\\rpl4\\ステージ.rpl4_819", 12), 1);
  EXPECT_EQ(d.str(), "user_data\\rpl4\\ステージ (12).rpl4_819");
  EXPECT_EQ(MakeNumberedName(d.b, "noext", 2), 0);
}

// A result that does not fit the path buffer is refused, never cut: cut, it names another file
// (a folder above the game, or the game folder itself). The limit is the platform's.
TEST(PathHelpers, ResultsTooLongForTheBufferAreRefusedNeverCut) {
  const std::size_t room = plat::MAX_PATH - 1;  // bytes a buffer holds before its NUL
  struct {
    std::size_t stem;  // bytes before ".txt"
    int result;
  } cases[] = {{room - 4, 1}, {room - 3, 0}, {room + 100, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.stem);
    const std::string stem(c.stem, 'x');
    const std::string name = stem + ".txt";
    Buf d("junk");
    EXPECT_EQ(ChangeExtension(d.b, name.c_str(), "dat"), c.result);
    EXPECT_EQ(d.str(), c.result ? stem + ".dat" : "");
    Buf n("junk");
    EXPECT_EQ(MakeNumberedName(n.b, (stem.substr(4) + ".txt").c_str(), 2), c.result);  // " (2)" adds 4
    EXPECT_EQ(n.str(), c.result ? stem.substr(4) + " (2).txt" : "");
  }
  // An extension one byte longer than a buffer holds.
  Buf e("junk");
  const std::string longExt = "a." + std::string(room + 1, 'e');
  EXPECT_EQ(GetExtension(e.b, longExt.c_str()), 0);
  EXPECT_EQ(e.str(), "");
  EXPECT_EQ(GetExtension(e.b, longExt.substr(0, longExt.size() - 1).c_str()), 1);
  EXPECT_EQ(e.str(), std::string(room, 'e'));
}

// An extension is kept to 31 bytes of whole characters: never the lead byte of a character
// without its trail byte.
TEST(PathHelpers, NumberedNamesKeepWholeCharactersOfALongExtension) {
  const std::string thirty(30, 'e');
  Buf d;
  EXPECT_EQ(MakeNumberedName(d.b, ("rep." + thirty + "字x").c_str(), 2), 1);
  EXPECT_EQ(d.str(), "rep (2)." + thirty);
  EXPECT_EQ(MakeNumberedName(d.b, ("rep." + thirty.substr(1) + "字x").c_str(), 2), 1);
  EXPECT_EQ(d.str(), "rep (2)." + thirty.substr(1) + "字");
}

class PathHelpersOnDisk : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override { plat::ForgetDirectoryListings(); }
};

TEST_F(PathHelpersOnDisk, FindNumberedFileTakesTheHighestNumberWhateverTheCase) {
  Buf d("unchanged");
  EXPECT_EQ(FindNumberedFile(d.b, "data\\stg4\\a.stg4", "stg4"), 0);
  EXPECT_EQ(d.str(), "unchanged");
  dir.Write("Data/STG4/A.STG4_000", "");
  EXPECT_EQ(FindNumberedFile(d.b, "data\\stg4\\a.stg4", "stg4"), 1);
  EXPECT_EQ(d.str(), "data\\stg4\\a.stg4_000");
  dir.Write("Data/STG4/a.stg4_012", "");
  dir.Write("Data/STG4/a.stg4_009", "");
  dir.Write("Data/STG4/b.stg4_500", "");
  EXPECT_EQ(FindNumberedFile(d.b, "data\\stg4\\a.xyz\r", "stg4"), 1);  // a FreeStage value with its CR
  EXPECT_EQ(d.str(), "data\\stg4\\a.stg4_012");
  std::string s = "keep";
  EXPECT_EQ(FindNumberedFileStr(s, "data\\stg4\\c.stg4", "stg4"), 0);
  EXPECT_EQ(s, "keep");
  dir.Write("data.stg4_001", "");  // what taking the folder's dot for the extension would find
  EXPECT_EQ(FindNumberedFileStr(s, "data.v2\\b", "stg4"), 0);
  EXPECT_EQ(s, "keep");
  EXPECT_EQ(FindNumberedFileStr(s, "data\\stg4\\b", "stg4"), 0);  // no extension: "b_999".."b_000"
  EXPECT_EQ(s, "keep");
  dir.Write("Data/STG4/b_007", "");
  EXPECT_EQ(FindNumberedFileStr(s, "data\\stg4\\b", "stg4"), 1);
  EXPECT_EQ(s, "data\\stg4\\b_007");
  EXPECT_EQ(FindNumberedFileStr(s, "data\\stg4\\b.stg4.old", nullptr), 1);  // extension removed
  EXPECT_EQ(s, "data\\stg4\\b.stg4_500");
}

TEST_F(PathHelpersOnDisk, AbsoluteAndRelativePaths) {
  std::string cwd;
  ASSERT_TRUE(plat::GetCurrentDirectoryA(cwd));
  Buf a("Report_Game.txt");
  EXPECT_EQ(MakeAbsolutePath(a.b), 1);
  EXPECT_EQ(a.str(), cwd + "\\Report_Game.txt");
  Buf b(".\\data\\..\\user_data\\x.dat");
  EXPECT_EQ(MakeAbsolutePath(b.b), 1);
  EXPECT_EQ(b.str(), cwd + "\\user_data\\x.dat");
  EXPECT_EQ(MakeAbsolutePath(b.b), 1);  // absolute stays
  EXPECT_EQ(b.str(), cwd + "\\user_data\\x.dat");

  EXPECT_EQ(MakeRelativePath(b.b), 1);
  EXPECT_EQ(b.str(), ".\\user_data\\x.dat");
  EXPECT_EQ(MakeRelativePath(b.b), 1);  // relative stays
  EXPECT_EQ(b.str(), ".\\user_data\\x.dat");

  std::string upper = cwd;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  std::string s = upper + "\\DATA\\a.stg4";  // Windows compares the folders without case
  EXPECT_EQ(MakeRelativePathStr(s), 1);
  EXPECT_EQ(s, ".\\DATA\\a.stg4");

  std::string parent = cwd.substr(0, cwd.rfind('\\'));
  s = parent + "\\other\\f.txt";
  EXPECT_EQ(MakeRelativePathStr(s), 1);
  EXPECT_EQ(s, "..\\other\\f.txt");
}

// A relative name joined to the current folder that does not fit the buffer is refused and left as
// it was; "a:b" is a relative name here (only a letter, a colon and a separator make a drive path).
TEST_F(PathHelpersOnDisk, AbsolutePathsThatDoNotFitAndNamesWithAColon) {
  std::string cwd;
  ASSERT_TRUE(plat::GetCurrentDirectoryA(cwd));
  const std::size_t room = plat::MAX_PATH - 1;
  const std::string fits(room - cwd.size() - 1, 'n');
  Buf a(fits);
  EXPECT_EQ(MakeAbsolutePath(a.b), 1);
  EXPECT_EQ(a.str(), cwd + "\\" + fits);
  Buf b(fits + "n");
  EXPECT_EQ(MakeAbsolutePath(b.b), 0);
  EXPECT_EQ(b.str(), fits + "n");

  Buf colon("a:b");
  EXPECT_EQ(MakeAbsolutePath(colon.b), 1);
  EXPECT_EQ(colon.str(), cwd + "\\a:b");
  EXPECT_EQ(MakeRelativePath(colon.b), 1);
  EXPECT_EQ(colon.str(), ".\\a:b");
  Buf drive("C:\\x");
  EXPECT_EQ(MakeAbsolutePath(drive.b), 1);
  EXPECT_EQ(drive.str(), "C:\\x");
  EXPECT_EQ(MakeRelativePath(drive.b), 0);
  EXPECT_EQ(drive.str(), "C:\\x");
}

// A numbered file is returned whole or not at all: one whose name does not fit the buffer is no
// file the program can name, though it is there.
TEST_F(PathHelpersOnDisk, FindNumberedFileNeverAnswersACutName) {
  const std::size_t room = plat::MAX_PATH - 1;
  // Folders of 200 bytes, then a file name that brings the path to the length wanted.
  auto deepName = [](std::size_t length) {
    std::string p;
    while (length - p.size() > 250) p += std::string(199, 'f') + "/";
    return p + std::string(length - p.size(), 's');
  };
  for (std::size_t candidate : {room, room + 1}) {
    SCOPED_TRACE(candidate);
    const std::string base = deepName(candidate - 4);  // "_000" follows
    // From inside its folder: the whole path is longer than a system call takes.
    const std::filesystem::path folder = std::filesystem::path(base).parent_path();
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    std::ofstream(std::filesystem::path(base).filename().string() + "_000").put('x');
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    plat::ForgetDirectoryListings();
    std::string program = base;
    for (char& c : program)
      if (c == '/') c = '\\';
    std::string found = "unchanged";
    if (candidate <= room) {
      EXPECT_EQ(FindNumberedFileStr(found, program, nullptr), 1);
      EXPECT_EQ(found, program + "_000");
    } else {
      EXPECT_EQ(FindNumberedFileStr(found, program, nullptr), 0);
      EXPECT_EQ(found, "unchanged");
      Buf d("unchanged");
      EXPECT_EQ(FindNumberedFile(d.b, program.c_str(), nullptr), 0);
      EXPECT_EQ(d.str(), "unchanged");
    }
  }
}

// The game folder may lie under any name a Linux user can give: characters code page 932 has no
// form for (the UTF-8 "ā" ends in 0x81, a lead byte, and "한" in 0x9C), bytes that are no UTF-8, a
// backslash inside a name. The current folder joined with a project path, as the first start's copy
// of "default" makes it, still names the project's file and splits where the folders do.
TEST_F(PathHelpersOnDisk, AbsolutePathsInAGameFolderOfAnyName) {
  const std::string names[] = {U8(u8"Mā"), U8(u8"한"), U8(u8"\U0001F3AE"), "\xFF", "a\\b", U8(u8"ソフト")};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string game = dir.Path() + "/" + name + "/game";
    dir.Write(name + "/game/default/System.dat", "s");
    ASSERT_EQ(::chdir(game.c_str()), 0);
    plat::ForgetDirectoryListings();
    Buf path("default\\System.dat");
    ASSERT_EQ(MakeAbsolutePath(path.b), 1);
    EXPECT_EQ(plat::ResolvePath(path.str()), game + "/default/System.dat");
    EXPECT_TRUE(plat::FileExists(path.str()));
    Buf file(path.str());
    StripDirectory(file.b);
    EXPECT_EQ(file.str(), "System.dat");
    EXPECT_EQ(MakeRelativePath(path.b), 1);
    EXPECT_EQ(path.str(), ".\\default\\System.dat");
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
  }
}

}  // namespace
