// Values of code texts: precedence, integer arithmetic, tokens, groups and the rand function.
#include <gtest/gtest.h>

#include "stage/code_names.h"
#include "stage/code_paren.h"
#include "code_fixture.h"

namespace {

struct ValueCase {
  const char* text;
  std::int32_t value;
};

TEST_F(CodeTest, ValuesOfTexts) {
  const ValueCase cases[] = {
      {"", 0},
      {"    ", 0},
      {"42", 42},
      {"1 + 2 * 3", 7},
      // Products, quotients and remainders before sums and differences.
      {"1 + 6 / 2", 4},
      {"1 + 7 % 4", 4},
      {"8 - 2 * 3", 2},
      {"8 - 6 / 2", 5},
      {"10 - 3 - 2", 5},
      {"2 * 3 + 4 * 5", 26},
      {"100 / 10 / 5", 2},
      {"7 / 2", 3},
      {"-7 / 2", -3},
      {"-7 % 3", -1},
      {"7 % -3", 1},
      {"7 / -1", -7},
      {"1   +    2", 3},
      // Tokens are separated by spaces only: this is one constant read like atoi.
      {"5-3", 5},
      {"+8", 8},
      {"12abc", 12},
      {"abc", 0},
      // Without an operator the last token gives the value.
      {"1 2", 2},
      {"1 2 + 3", 5},
      // Groups first.
      {"(1 + 2) * 3", 9},
      {"((2))", 2},
      {"2 * (3 + (4 - 1))", 12},
      {"(1)(2)", 1},
      {"()", 0},
      // A "(" inside a word that names no function stays text.
      {"foo(2)", 0},
      {"3foo(2)", 3},
      {"x(1+2)", 0},
      // Words of a text that stays text are tokens like any others.
      {"x(1 + 2)", 2},
      // Names in CodeStatusNames and CodeSysNames read the game.
      {"hp", 30},
      {"my.sp + tg.hp", 32},
      {"tg1.hp * 2", 24},
      {"tg3.hp", 13},
      {"tg.hp + hp", 42},  // a prefix names the object of one token only
      {"pl.hp", 14},
      {"time", 100},
      {"sys.time", 100},
      {"sys.7", 7},
      // Names are case-sensitive: these are constants.
      {"HP", 0},
      {"Time", 0},
  };
  for (const ValueCase& c : cases) {
    EXPECT_EQ(Eval(c.text), c.value) << c.text;
    EXPECT_EQ(g_bCodeError, 0) << c.text;
  }
}

TEST_F(CodeTest, ThirtyTwoBitArithmeticWraps) {
  const ValueCase cases[] = {
      {"2147483647 + 1", -2147483647 - 1},
      {"-2147483648 - 1", 2147483647},
      {"65536 * 65536", 0},
      {"65537 * 65537", 131073},
      {"1000 * 1000 / 10", 100000},
      {"-2147483648 * -1", -2147483647 - 1},
      // The one quotient that cannot be held wraps like the product instead of trapping.
      {"-2147483648 / -1", -2147483647 - 1},
      {"-2147483648 % -1", 0},
      // Constants beyond 32 bits are held at the limits, as atoi holds them.
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const ValueCase& c : cases) EXPECT_EQ(Eval(c.text), c.value) << c.text;
}

TEST_F(CodeTest, ReductionRuleOfOldProjects) {
  // The old rule leaves the right operand in the list: 1 + 2 gives 3, then 2 + 3 gives 5.
  host.legacy = true;
  EXPECT_EQ(Eval("1 + 2 + 3"), 5);
  EXPECT_EQ(Eval("2 * 3 * 4"), 12);
  EXPECT_EQ(Eval("1 + 2"), 3);
  // An assignment then takes the first sum: its right operand is the result left in front.
  EXPECT_EQ(Eval("C1 = 1 + 2 + 3"), 3);
  EXPECT_EQ(host.commonVars[1], 3);
  host.legacy = false;
  EXPECT_EQ(Eval("C1 = 1 + 2 + 3"), 6);
  EXPECT_EQ(Eval("1 + 2 + 3"), 6);
  EXPECT_EQ(Eval("2 * 3 * 4"), 24);
}

TEST_F(CodeTest, OperatorAtAnEndHasAZeroOperand) {
  // clang-format off
  const ValueCase cases[] = {
      {"- 5", -5}, {"+ 5", 5}, {"5 +", 5}, {"5 -", 5}, {"*", 0}, {"2 * 3 -", 6}, {"- 2 * 3", -6},
      // Operands are the neighbouring tokens, whatever they are: an operator reads as 0.
      {"3 * - 5", 0},
  };
  // clang-format on
  for (const ValueCase& c : cases) {
    EXPECT_EQ(Eval(c.text), c.value) << c.text;
    EXPECT_EQ(g_bCodeError, 0) << c.text;
  }
  host.legacy = true;
  EXPECT_EQ(Eval("- 5"), -5);
  EXPECT_EQ(Eval("5 -"), 5);
}

TEST_F(CodeTest, OperandsAreReadWhenTheirTokenIsMade) {
  me.vars[2] = 9;
  EXPECT_EQ(Run("my.v1 = 5 my.v2 = my.v1"), 1);
  EXPECT_EQ(me.vars[1], 5);
  EXPECT_EQ(me.vars[2], 0);  // v1 before the text ran
  // A group is evaluated before the rest of the text is read.
  EXPECT_EQ(Run("C1 = (C2 = 5) + C2"), 1);
  EXPECT_EQ(host.commonVars[2], 5);
  EXPECT_EQ(host.commonVars[1], 10);
}

TEST_F(CodeTest, PrefixWithoutObjectAfterAToken) {
  // "x." names no object; right after a token the prefix is dropped and "hp" is the runner's.
  EXPECT_EQ(Eval("1 x.hp"), 30);
  EXPECT_EQ(g_bCodeError, 0);
  EXPECT_TRUE(host.errors.empty());
  // Only the first prefix after a token is forgiven.
  EXPECT_EQ(Eval("1 tg.x.hp"), 0);
  EXPECT_EQ(g_bCodeError, 1);
  // The last prefix before the name decides.
  EXPECT_EQ(Eval("tg.pl.hp"), 14);
}

TEST_F(CodeTest, RandDrawsFromTheOrderedRange) {
  EXPECT_EQ(Eval("rand(3, 1)"), 1);
  ASSERT_EQ(host.randCalls.size(), 1u);
  EXPECT_EQ(host.randCalls[0], std::make_pair(1, 3));
  EXPECT_EQ(Eval("rand(1, 3) + 10"), 12);  // the fake's second draw
  EXPECT_EQ(Eval("rand(5, 5) * rand(-2, 2)"), 5 * 1);
  ASSERT_EQ(host.randCalls.size(), 4u);
  EXPECT_EQ(host.randCalls[3], std::make_pair(-2, 2));
  // Arguments are code themselves; empty ones are left out.
  host.randCalls.clear();
  Eval("rand(1 + 1, (2 * 4))");
  Eval("rand(,7,6)");
  Eval("C1 = rand(rand(1, 1), 9)");
  ASSERT_EQ(host.randCalls.size(), 4u);
  EXPECT_EQ(host.randCalls[0], std::make_pair(2, 8));
  EXPECT_EQ(host.randCalls[1], std::make_pair(6, 7));
  EXPECT_EQ(host.randCalls[2], std::make_pair(1, 1));
  EXPECT_EQ(host.randCalls[3], std::make_pair(1, 9));
  EXPECT_EQ(g_bCodeError, 0);
}

TEST_F(CodeTest, FunctionNameIsTheWholeWordBeforeItsParenthesis) {
  // The word must be the name alone; the value replaces the whole word.
  EXPECT_EQ(Eval("1+rand(1,2)"), 1);
  EXPECT_EQ(Eval("x(rand(1,2))"), 0);
  EXPECT_TRUE(host.randCalls.empty());
  EXPECT_EQ(Eval("4 + rand(9, 9)"), 13);
  EXPECT_EQ(host.randCalls.size(), 1u);
}

}  // namespace
