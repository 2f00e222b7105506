#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/cp932.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"
#include "support/utf8_text.h"

namespace {

TEST(CommandLine, ArgumentsAreJoinedAndTurnedIntoCodePage932) {
  const std::string stage = U8(u8"data\\stg4\\ステージ 1.stg4");
  const std::string first = U8(u8"data\\stg4\\ステージ");
  const std::string cp932 = "data\\stg4\\表.stg4";      // already code page 932: not UTF-8
  struct Case {
    std::vector<const char*> args;
    std::string line;
  } cases[] = {
      {{"player"}, ""},
      {{"player", "demo.stg4"}, "demo.stg4"},
      {{"player", "my", "stage.stg4"}, "my stage.stg4"},
      {{"player", stage.c_str()}, "data\\stg4\\ステージ 1.stg4"},
      {{"player", first.c_str(), "1.stg4"}, "data\\stg4\\ステージ 1.stg4"},
      {{"player", cp932.c_str()}, cp932},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(plat::CommandLineFromArgs(static_cast<int>(c.args.size()), c.args.data()), c.line);
  }
}

// A stage named with characters code page 932 lacks, or with bytes that are no UTF-8, is still the
// file the user named: the line is whole CP932 characters (the UTF-8 "ā" ends in 0x81, a lead byte
// that would take the backslash after it) and leads to that file on disk.
TEST(CommandLine, NamesCodePage932LacksStillNameTheirFile) {
  TempDir dir;
  struct Case {
    std::string arg;
    std::string disk;  // the file on disk the argument names
  } cases[] = {
      {U8(u8"a\U0001F600b"), U8(u8"a\U0001F600b")},
      {U8(u8"data\\Mā\\stage.stg4"), U8(u8"data/Mā/stage.stg4")},
      {U8(u8"한\\x"), U8(u8"한/x")},
      {"caf\xFF\\x", "caf\xFF/x"},  // 0xFF is no byte of code page 932
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disk);
    const char* args[] = {"player", c.arg.c_str()};
    const std::string line = plat::CommandLineFromArgs(2, args);
    for (std::size_t i = 0; i < line.size(); ++i)
      if (plat::IsCp932Lead(static_cast<unsigned char>(line[i]))) {
        ASSERT_LT(i + 1, line.size()) << "a lead byte ends the line";
        ASSERT_TRUE(plat::IsCp932Trail(static_cast<unsigned char>(line[++i]))) << "a lead byte without its trail";
      }
    EXPECT_EQ(plat::ResolvePath(line), c.disk);
  }
}

}  // namespace
