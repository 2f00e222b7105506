#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/command_line.h"
#include "support/utf8_text.h"

namespace {

TEST(CommandLine, ArgumentsAreJoinedAndTurnedIntoCodePage932) {
  const std::string stage = U8(u8"data\\stg4\\ステージ 1.stg4");
  const std::string first = U8(u8"data\\stg4\\ステージ");
  const std::string cp932 = "data\\stg4\\表.stg4";      // already code page 932: not UTF-8
  const std::string unmappable = U8(u8"a\U0001F600b");  // UTF-8, but no code page 932 form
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
      {{"player", unmappable.c_str()}, unmappable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(plat::CommandLineFromArgs(static_cast<int>(c.args.size()), c.args.data()), c.line);
  }
}

}  // namespace
