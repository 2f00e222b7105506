// Errors of the code language: each message with texts that produce it, what still runs after an
// error, and texts that are malformed in every way a person could type them.
#include <gtest/gtest.h>

#include <string>

#include "code_fixture.h"
#include "platform/message_box.h"
#include "records/save_data.h"
#include "records/system_data.h"
#include "stage/code_names.h"
#include "support/temp_dir.h"

namespace {

struct ErrorCase {
  const char* text;
  const char* message;
};

TEST_F(CodeTest, EveryErrorMessage) {
  const ErrorCase cases[] = {
      {"(1 + 2", "\")\"が見つかりません！"},
      {"3 * (1 + (2)", "\")\"が見つかりません！"},
      {"foo(2", "\")\"が見つかりません！"},
      {"rand(1", "\")\"が見つかりません！"},
      {"rand(1)", "関数 rand の引数が不正です！"},
      {"rand()", "関数 rand の引数が不正です！"},
      {"rand(1, 2, 3)", "関数 rand の引数が不正です！"},
      {"rand(,)", "関数 rand の引数が不正です！"},
      {"x.hp", "オブジェクト \"x.\" が認識できません！"},
      {"1.5 + 2", "オブジェクト \"1.\" が認識できません！"},
      {".hp", "オブジェクト \".\" が認識できません！"},
      {"MY.hp", "オブジェクト \"MY.\" が認識できません！"},
      {"5 = 3", "代入先が不正です！"},
      {"= 3", "代入先が不正です！"},
      {"my.v1 + 1 = 3", "代入先が不正です！"},
      {"1 / 0", "0除算が行われました！(1 / 0)"},
      {"C3 = 7 % 0", "0除算が行われました！(C3 = 7 % 0)"},
      {"5 /", "0除算が行われました！(5 /)"},
      {"1 + (8 / (2 - 2))", "0除算が行われました！(8 / 0)"},
  };
  for (const ErrorCase& c : cases) {
    host.errors.clear();
    EXPECT_EQ(Run(c.text), 0) << c.text;
    ASSERT_EQ(host.errors.size(), 1u) << c.text;
    EXPECT_EQ(host.errors[0], c.message) << c.text;
  }
  EXPECT_TRUE(host.debugs.empty());
}

TEST_F(CodeTest, CallWithoutItsClosingParenthesis) {
  // EvalParen only calls a function whose parenthesis is closed, so the call's own check is met
  // only when it is given such a text directly.
  g_bCodeError = 0;
  std::int32_t value = 7;
  std::size_t end = 0;
  EXPECT_FALSE(EvalCodeCall("rand(1, (2)", 4, kCodeFuncRand, "rand", AsChara(me), host, value, end));
  EXPECT_EQ(value, 0);
  EXPECT_EQ(g_bCodeError, 1);
  EXPECT_FALSE(EvalCodeCall("rand(", 4, kCodeFuncRand, "rand", AsChara(me), host, value, end));
  ASSERT_EQ(host.errors.size(), 2u);
  EXPECT_EQ(host.errors[0], "関数 rand で\")\"が見つかりません！");
  EXPECT_EQ(host.errors[1], "関数 rand で\")\"が見つかりません！");
  // A closed call gives its value and the place of its ")".
  EXPECT_TRUE(EvalCodeCall("rand(4,4) + 1", 4, kCodeFuncRand, "rand", AsChara(me), host, value, end));
  EXPECT_EQ(value, 4);
  EXPECT_EQ(end, 8u);
}

TEST_F(CodeTest, ErrorEndsOnlyItsOwnText) {
  // The failed group counts 0 and the rest of the text still runs.
  EXPECT_EQ(Run("C1 = (1 / 0) + 5"), 0);
  EXPECT_EQ(host.commonVars[1], 5);
  EXPECT_EQ(Run("C2 = rand(1 / 0, 4)"), 0);
  EXPECT_EQ(host.randCalls.back(), std::make_pair(0, 4));
  EXPECT_EQ(Run("C3 = (x.hp) + 2"), 0);
  EXPECT_EQ(host.commonVars[3], 2);
  // An error in the flat text itself ends it: a division fails in the first pass, before any
  // assignment of the text.
  EXPECT_EQ(Run("C4 = 1 C5 = 1 / 0"), 0);
  EXPECT_EQ(host.commonVars[4], 0);
  EXPECT_EQ(host.commonVars[5], 0);
  // An assignment of an earlier pass-2 reduction stays when a later one fails.
  EXPECT_EQ(Run("C6 = 1 5 = 2"), 0);
  EXPECT_EQ(host.commonVars[6], 1);
  // A failed call ends the text that holds it: nothing of it reaches the flat evaluation.
  EXPECT_EQ(Run("C7 = 1 rand(1)"), 0);
  EXPECT_EQ(host.commonVars[7], 0);
  // The next run starts with a clear flag.
  EXPECT_EQ(Run("C8 = 1"), 1);
}

TEST_F(CodeTest, LongAndCutTexts) {
  // A code text is read as a C string of at most 5119 bytes.
  std::string text = "C1 = 1" + std::string(5200, ' ') + "C2 = 2";
  EXPECT_EQ(Run(text), 1);
  EXPECT_EQ(host.commonVars[1], 1);
  EXPECT_EQ(host.commonVars[2], 0);
  EXPECT_EQ(Run(std::string("C3 = 3\0C4 = 4", 13)), 1);
  EXPECT_EQ(host.commonVars[3], 3);
  EXPECT_EQ(host.commonVars[4], 0);
  // Groups that grow when replaced by their values are not cut.
  host.commonVars[9] = -999999;
  std::string grow;
  for (int i = 0; i < 1200; ++i) grow += "(C9) ";
  EXPECT_EQ(Run(grow), 1);
  EXPECT_EQ(Eval(grow), -999999);
}

TEST_F(CodeTest, MalformedTextsEndCleanly) {
  const char* texts[] = {"(((((",
                         ")))))",
                         ")(",
                         "((()",
                         "(()))",
                         "= = = =",
                         "+ - * / %",
                         "......",
                         "tg.tg.tg.",
                         ". . .",
                         "rand(rand(rand(",
                         "rand(1,2))",
                         "rand((((1,2",
                         "rand)1,2(",
                         ",,,",
                         "my.",
                         "C",
                         "S",
                         "C C C = = S",
                         "\x81\x40\x82\xA0 = 1",
                         "\xFF\xFE(\x81)",
                         "\t\t=\t",
                         "1 = = 2",
                         "my.hp = = 3",
                         "()()()",
                         "(rand)(1,2)",
                         "ra(nd(1,2))",
                         "rand(1,2)rand(3,4)",
                         "rand(1,2,)",
                         "-",
                         "--5",
                         "- - 5"};
  // Each ends without harm, however it is read: the next text runs as if it had not been there.
  for (const char* t : texts) {
    Run(t);
    host.commonVars[1] = 0;
    EXPECT_EQ(Run("C1 = 2 + 3"), 1) << "after " << t;
    EXPECT_EQ(host.commonVars[1], 5) << "after " << t;
  }
  // Deep nesting is evaluated to its end.
  std::string deep = std::string(2500, '(') + "6" + std::string(2500, ')');
  EXPECT_EQ(Eval(deep), 6);
  std::string calls = "1";
  for (int i = 0; i < 600; ++i) calls = "rand(" + calls + ",1)";
  EXPECT_EQ(Eval(calls), 1);
  EXPECT_EQ(g_bCodeError, 0);
}

class CodeDefaultHost : public FakeCodeHost {
 public:
  // The save record, the system data and the boxes as the game has them.
  std::vector<std::int32_t>& CommonVars() override { return cCodeHost::CommonVars(); }
  std::int32_t& Score() override { return cCodeHost::Score(); }
  std::int32_t& Lives() override { return cCodeHost::Lives(); }
  bool LegacyReduce() override { return cCodeHost::LegacyReduce(); }
  bool InfiniteLifeReadsZero() override { return cCodeHost::InfiniteLifeReadsZero(); }
  void ErrorBox(const char* text) override { cCodeHost::ErrorBox(text); }
};

TEST(CodeHostDefaults, SaveRecordSystemDataAndErrorBox) {
  TempDir dir;
  StartFreshReport();
  FakeChara me;
  CodeDefaultHost host;
  std::vector<std::int32_t> vars = SaveData.Vars;
  std::int32_t score = SaveData.nScore, lives = SaveData.nLives;
  SaveData.Vars.assign(kGameVars, 0);
  SaveData.nScore = 10;
  SaveData.nLives = 999999;
  std::int32_t legacy = SystemData.bCodeLegacyReduce, zero = SystemData.bInfiniteLifeReadsZero;
  SystemData.bCodeLegacyReduce = 1;
  SystemData.bInfiniteLifeReadsZero = 1;

  // Under the old reduction rule the first product stays the value assigned.
  EXPECT_EQ(RunCode("C7 = 2 * 3 * 4 score = life + 5", AsChara(me), host), 1);
  EXPECT_EQ(SaveData.Vars[7], 6);
  EXPECT_EQ(SaveData.nScore, 5);  // unlimited lives read 0
  EXPECT_EQ(RunCode("1 / 0", AsChara(me), host), 0);
  auto boxes = plat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "エラー");
  EXPECT_EQ(boxes[0].text, "0除算が行われました！(1 / 0)");

  SystemData.bCodeLegacyReduce = legacy;
  SystemData.bInfiniteLifeReadsZero = zero;
  SaveData.Vars = vars;
  SaveData.nScore = score;
  SaveData.nLives = lives;
  plat::ClearMessageBoxLog();
}

}  // namespace
