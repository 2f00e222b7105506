/*
 * Exercises the reading of System.ini together with the defaults around it. Load writes a file,
 * fills the settings from the setting list, reads the file over them and returns to the defaults
 * if the read failed; Check then compares every setting. The list supplies both default values and
 * key names, so a test that alters it must do so before calling Load or SystemIniDefaults. One
 * table covers the file syntax; separate tests take a missing file, the size limits and a changed
 * list.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/win_types.h"
#include "records/system_data.h"
#include "records/system_ini_reader.h"
#include "shell/system_ini.h"
#include "support/temp_dir.h"

namespace {

// What the start-up does: defaults, the file, and the defaults again when the read failed.
struct Outcome {
  int read;
  SYSTEMINIDATA ini;
};

class SystemIniTest : public ::testing::Test {
 protected:
  TempDir dir;
  cSystemData system;  // a new project's setting list
  Outcome Load(const std::string& bytes) {
    dir.Write("System.ini", bytes);
    Outcome o{};
    SystemIniDefaults(o.ini, system.IniSettings);
    o.read = ReadSystemIni("System.ini", o.ini, system.IniSettings);
    // Settings read before the failure must not survive: a file with Direct3D=1 but no Exit ends
    // up with 2.
    if (!o.read) SystemIniDefaults(o.ini, system.IniSettings);
    return o;
  }
};

// Left untouched it describes a file that sets nothing, so these values must match a new project's
// list.
struct Expect {
  int Direct3D = 2, WindowMode = 0, Bpp = 0, VSync = 2, D3D_FontCache = 0, DD_FontCache = 1, DD_VideoStretch = 0,
      ShowFps = 1, English = 0;
  std::string FreeStage;
};

void Check(const Outcome& o, int read, const Expect& e) {
  EXPECT_EQ(o.read, read);
  EXPECT_EQ(o.ini.Direct3D, e.Direct3D);
  EXPECT_EQ(o.ini.WindowMode, e.WindowMode);
  EXPECT_EQ(o.ini.Bpp, e.Bpp);
  EXPECT_EQ(o.ini.VSync, e.VSync);
  EXPECT_EQ(o.ini.D3D_FontCache, e.D3D_FontCache);
  EXPECT_EQ(o.ini.DD_FontCache, e.DD_FontCache);
  EXPECT_EQ(o.ini.DD_VideoStretch, e.DD_VideoStretch);
  EXPECT_EQ(o.ini.ShowFps, e.ShowFps);
  EXPECT_EQ(o.ini.English, e.English);
  EXPECT_EQ(std::string(o.ini.FreeStage), e.FreeStage);
}

TEST_F(SystemIniTest, FilesAndTheSettingsTheyGive) {
  struct Case {
    const char* name;
    std::string file;
    int read;
    Expect e;
  };
  Expect d3d1win1;
  d3d1win1.Direct3D = 1;
  d3d1win1.WindowMode = 1;
  Expect d3d0;
  // Spaces around = give 0, neither the 1 in the file nor the default 2.
  d3d0.Direct3D = 0;
  Expect bpp16;
  bpp16.Bpp = 16;
  Expect bpp32;
  bpp32.Bpp = 32;
  // A NUL cuts the value 16 to 1. The file's literal is split there, or \0 and the 6 would join
  // into one octal escape.
  Expect bpp1;
  bpp1.Bpp = 1;
  Expect stageAb;
  stageAb.FreeStage = "ab";
  // Only the line feed ends a line, so a CR stays in the text value; it even lifts a one-byte
  // name, otherwise ignored, to the accepted two bytes.
  Expect stageACr;
  stageACr.FreeStage = "a\r";
  Expect stageCr;
  stageCr.FreeStage = "data\\stg4\\a.stg4\r";
  Expect stageCut;
  stageCut.FreeStage = "data\\my";
  Expect stage259;
  stage259.FreeStage = std::string(259, 'p');
  Expect stageSlash;
  stageSlash.FreeStage = "x.stg4";
  // The space ends Bpp's value and reading goes on behind it, so the VSync=1 there counts as a
  // setting.
  Expect vsync1;
  vsync1.Bpp = 16;
  vsync1.VSync = 1;
  Expect english;
  english.English = 1;
  Expect all;
  all.Direct3D = 0;
  all.WindowMode = 2;
  all.Bpp = 8;
  all.VSync = 0;
  all.D3D_FontCache = 3;
  all.DD_FontCache = 0;
  all.DD_VideoStretch = 1;
  all.ShowFps = 0;
  all.FreeStage = "x.stg4";
  all.English = 1;

  // In these files a read succeeds at Exit with a line feed after it, or at a NUL where a key
  // should start; running out of text before either fails. Of two equal keys the last wins, and
  // unknown keys are skipped.
  const Case cases[] = {
      {"crlf", "Direct3D=1\r\nWindowMode=1\r\nExit\r\n", 1, d3d1win1},
      {"lf", "Direct3D=1\nWindowMode=1\nExit\n", 1, d3d1win1},
      {"no exit", "Direct3D=1\r\nWindowMode=1\r\n", 0, Expect{}},
      {"exit without lf", "Direct3D=1\r\nWindowMode=1\r\nExit", 0, Expect{}},
      {"spaces around =", "Direct3D = 1\r\nExit\r\n", 1, d3d0},
      {"lower-case key", "direct3d=1\r\nExit\r\n", 1, Expect{}},
      {"value then comment", "Bpp=16/comment\r\nExit\r\n", 1, bpp16},
      {"comment holding a setting", "Bpp=16 VSync=1\r\nExit\r\n", 1, vsync1},
      {"one-byte FreeStage", "FreeStage=a\nExit\n", 1, Expect{}},
      {"one byte and a CR make two", "FreeStage=a\r\nExit\r\n", 1, stageACr},
      {"two-byte FreeStage", "FreeStage=ab\nExit\n", 1, stageAb},
      {"FreeStage with CR", "FreeStage=data\\stg4\\a.stg4\r\nExit\r\n", 1, stageCr},
      {"259-byte FreeStage", "FreeStage=" + std::string(259, 'p') + "\nExit\n", 1, stage259},
      {"260-byte FreeStage", "FreeStage=" + std::string(260, 'p') + "\nExit\n", 1, Expect{}},
      {"FreeStage cut at a slash", "FreeStage=x.stg4/comment\nExit\n", 1, stageSlash},
      {"FreeStage cut at a space", "FreeStage=data\\my stage.stg4\nExit\n", 1, stageCut},
      {"duplicate key", "Bpp=8\nBpp=32\nExit\n", 1, bpp32},
      {"NUL where a key starts", std::string("Bpp=16\n\0Bpp=8\n", 15), 1, bpp16},
      {"NUL inside a value",
       std::string("Bpp=1\0"
                   "6\nExit\n",
                   13),
       1, bpp1},
      {"ends inside a value", "Bpp=16\nVSync=1", 0, Expect{}},
      {"nothing read after Exit", "Bpp=16\nExit\nBpp=8", 1, bpp16},
      {"English", "English=1\nExit\n", 1, english},
      {"every key",
       "Direct3D=0\nWindowMode=2\nBpp=8\nVSync=0\nD3D_FontCache=3\nDD_FontCache=0\n"
       "DD_VideoStretch=1\nShowFps=0\nFreeStage=x.stg4\nEnglish=1\nUnknown=5\nExit\n",
       1, all},
      {"empty file", "", 0, Expect{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Check(Load(c.file), c.read, c.e);
  }
}

TEST_F(SystemIniTest, MissingFileFails) {
  SYSTEMINIDATA ini;
  SystemIniDefaults(ini, system.IniSettings);
  EXPECT_EQ(ReadSystemIni("System.ini", ini, system.IniSettings), 0);
  EXPECT_EQ(ini.Direct3D, 2);
}

TEST_F(SystemIniTest, LongKeysAndValuesStayInsideTheirBuffers) {
  std::string longValue(3000, '7');
  // The 5000-byte key must not stop the read, as ShowFps and Bpp follow it. Bpp has 2046 zeros
  // plus 16, 2048 bytes, so the 6 falls off.
  Outcome o = Load("FreeStage=" + longValue + "\n" + std::string(5000, 'K') + "=1\nShowFps=" + longValue +
                   "\nBpp=" + std::string(2046, '0') + "16\nExit\n");
  EXPECT_EQ(o.read, 1);
  EXPECT_STREQ(o.ini.FreeStage, "");  // longer than 259 bytes: ignored
  EXPECT_EQ(o.ini.ShowFps, INT_MAX);  // clamped, not overflowed
  EXPECT_EQ(o.ini.Bpp, 1);            // 2047 bytes kept: "000…01"
}

TEST_F(SystemIniTest, TenThousandItemsEndTheReadWithoutExit) {
  std::string lines;
  // Lines without = count as items too: the 9999 fillers make Bpp=16 the 10000th, where the read
  // stops and still reports success.
  for (int i = 0; i < 9999; ++i) lines += "x\n";
  Outcome o = Load(lines + "Bpp=16\nBpp=8\n");
  EXPECT_EQ(o.read, 1);
  EXPECT_EQ(o.ini.Bpp, 16);  // the 10001st item is not read
}

TEST_F(SystemIniTest, DefaultsComeFromTheSettingListAndEnglishStartsOff) {
  // Settings go by position in the list: 2 is Bpp, 8 FreeStage, 9 English.
  system.IniSettings[2].nValue = 16;
  system.IniSettings[8].strValue = "data\\stg4\\start.stg4";
  system.IniSettings[9].nValue = 1;
  SYSTEMINIDATA ini;
  // Neither this leftover 5 nor the list's 1 may come through: English is set to 0.
  ini.English = 5;
  SystemIniDefaults(ini, system.IniSettings);
  EXPECT_EQ(ini.Bpp, 16);
  EXPECT_STREQ(ini.FreeStage, "data\\stg4\\start.stg4");
  EXPECT_EQ(ini.English, 0);
  // A path as long as the program's path buffers hold is kept whole; one byte more names no stage
  // rather than a cut one.
  const std::string longest = "data\\stg4\\" + std::string(plat::MAX_PATH - 11, 'p');
  // The folder part is 10 bytes, so the whole is MAX_PATH - 1 and leaves room for the closing NUL.
  system.IniSettings[8].strValue = longest;
  SystemIniDefaults(ini, system.IniSettings);
  EXPECT_EQ(ini.FreeStage, longest);
  system.IniSettings[8].strValue = longest + "q";
  SystemIniDefaults(ini, system.IniSettings);
  EXPECT_STREQ(ini.FreeStage, "") << "a path too long for the buffer is taken for no stage, never cut";
  // The key names come from the list too.
  system.IniSettings[2].strName = "Depth";
  // With the entry renamed, Bpp is an unknown key and its 8 is passed over.
  Outcome o = Load("Depth=32\nBpp=8\nExit\n");
  EXPECT_EQ(o.ini.Bpp, 32);
}

}  // namespace
