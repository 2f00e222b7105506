#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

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
