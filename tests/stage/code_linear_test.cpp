// The evaluator is held to the language's rules applied literally (each group replaced by its value
// in the text, each reduction erasing its operands: support/code_rewrite_reference.h) on texts of
// every shape, and to the flat equivalent of texts nested as deeply as a command's text can be;
// deep texts take no more stack than flat ones.
#include <gtest/gtest.h>
#include <pthread.h>

#include <random>
#include <string>
#include <vector>

#include "code_fixture.h"
#include "support/code_rewrite_reference.h"

namespace code_linear_test {

// A game to evaluate in: a running character with a target and a protagonist, and the host.
struct World {
  World() {
    tg.hp = 12;
    pl.hp = 14;
    me.targets[0] = &tg;
    host.protagonist = &pl;
  }
  FakeChara me, tg, pl;
  FakeCodeHost host;
};

// Everything an evaluation can change or report, side by side.
void ExpectSame(const World& a, const World& b, const std::string& text) {
  EXPECT_EQ(a.host.errors, b.host.errors) << text;
  EXPECT_EQ(a.host.debugs, b.host.debugs) << text;
  EXPECT_EQ(a.host.randCalls, b.host.randCalls) << text;
  EXPECT_EQ(a.host.commonVars, b.host.commonVars) << text;
  EXPECT_EQ(a.host.stageVars, b.host.stageVars) << text;
  EXPECT_EQ(a.host.timeLeft, b.host.timeLeft) << text;
  EXPECT_EQ(a.host.score, b.host.score) << text;
  EXPECT_EQ(a.host.defeatChecks, b.host.defeatChecks) << text;
  EXPECT_EQ(a.me.vars, b.me.vars) << text;
  EXPECT_EQ(a.me.hp, b.me.hp) << text;
  EXPECT_EQ(a.me.maxHp, b.me.maxHp) << text;
  EXPECT_EQ(a.tg.hp, b.tg.hp) << text;
  EXPECT_EQ(a.tg.vars, b.tg.vars) << text;
}

// Pieces that texts are made of: every kind of token, prefixes good and bad, the parts of a call
// and of its name, and the characters a rule treats on its own.
const char* const kPieces[] = {"(",  "(",   "(",  ")",    ")",     ")",   " ",   " ",        " ",    "rand", "ra", "nd",
                               ",",  ",",   "1",  "2",    "7",     "0",   "-3",  "12",       "+",    "-",    "*",  "/",
                               "%",  "=",   "C1", "C2",   "S3",    "C",   "my.", "tg.",      "pl.",  "x.",   ".",  "hp",
                               "v1", "mhp", "z",  "time", "score", "tg1", "\t",  "\x81\x40", "sys.", "tg2."};

std::string RandomText(std::mt19937& rng) {
  std::uniform_int_distribution<int> length(0, 40);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::string s;
  for (int n = length(rng); n > 0; --n) s += kPieces[piece(rng)];
  return s;
}

TEST(CodeRewriteRules, TheEvaluatorGivesWhatTheRulesGiveOnTextsOfEveryShape) {
  std::mt19937 rng(54);
  for (const bool legacy : {false, true}) {
    for (int i = 0; i < 20000; ++i) {
      std::string text = RandomText(rng);
      // Some texts are groups inside groups, some calls inside calls.
      if (i % 7 == 0) text = "(" + text + ") + (" + RandomText(rng) + ")";
      if (i % 11 == 0) text = "rand(" + text + ", " + RandomText(rng) + ")";
      World rules, eval;
      rules.host.legacy = eval.host.legacy = legacy;
      g_bCodeError = 0;
      const std::int32_t expected = code_rewrite::Paren(text, AsChara(rules.me), rules.host);
      const int expectedError = g_bCodeError;
      g_bCodeError = 0;
      EXPECT_EQ(EvalParen(text, AsChara(eval.me), eval.host), expected) << text;
      EXPECT_EQ(g_bCodeError, expectedError) << text;
      ExpectSame(rules, eval, text);
      if (HasFailure()) return;
    }
  }
}

// Groups around a sum, each holding the one before: "((1 + 1) + 1) + 1" and so on, to about n bytes.
std::string NestedSums(std::size_t n, int& ones) {
  std::string s = "1";
  ones = 1;
  while (s.size() + 6 <= n) {
    s = "(" + s + ") + 1";
    ++ones;
  }
  return s;
}

TEST_F(CodeTest, DeepTextsGiveWhatTheirFlatEquivalentsGive) {
  int ones = 0;
  const std::string nested = NestedSums(5119, ones);
  std::string flat = "1";
  for (int i = 1; i < ones; ++i) flat += " + 1";
  ASSERT_GT(ones, 800);
  EXPECT_EQ(Eval(nested), ones);
  EXPECT_EQ(Eval(flat), ones);

  struct DeepCase {
    std::string deep, flat;
  };
  const std::string open(2559, '('), close(2559, ')');
  std::string calls = "rand(7, 7)", callsFlat = "rand(7, 7)";
  for (int i = 0; i < 500; ++i) calls = "rand(" + calls + ", 7)";
  const DeepCase cases[] = {
      {open + "1" + close, "1"},
      {open + "C1 = 7" + close, "C1 = 7"},
      {open + "my.hp = my.hp - 5" + close, "my.hp = my.hp - 5"},
      {"C2 = " + open + "6 * 7" + close + " + 1", "C2 = 42 + 1"},
      {std::string(2000, '(') + "rand(3, 3)" + std::string(2000, ')'), "rand(3, 3)"},
      {calls, "7"},
  };
  for (const DeepCase& c : cases) {
    host.commonVars.assign(1001, 0);
    me.hp = 30;
    host.randCalls.clear();
    const std::int32_t value = Eval(c.flat);
    const auto vars = host.commonVars;
    const std::int32_t hp = me.hp;
    host.commonVars.assign(1001, 0);
    me.hp = 30;
    EXPECT_EQ(Eval(c.deep), value) << c.flat;
    EXPECT_EQ(g_bCodeError, 0) << c.flat;
    EXPECT_EQ(host.commonVars, vars) << c.flat;
    EXPECT_EQ(me.hp, hp) << c.flat;
  }
  // An error deep inside is reported once, and the groups around it go on with 0.
  host.errors.clear();
  EXPECT_EQ(Eval("C3 = " + open + "1 / 0" + close + " + 4"), 4);
  EXPECT_EQ(host.errors, std::vector<std::string>{"0除算が行われました！(1 / 0)"});
  EXPECT_EQ(host.commonVars[3], 4);
}

// Evaluates the text on a thread whose stack is far smaller than a text nested in recursion would
// need (a few hundred bytes a level, 2,559 levels), as small as the stacks of the threads that run
// the game may be in other configurations.
struct SmallStackRun {
  std::string text;
  std::int32_t value = -1;
};

void* RunOnSmallStack(void* arg) {
  auto* run = static_cast<SmallStackRun*>(arg);
  FakeChara me;
  FakeCodeHost host;
  run->value = RunCode(run->text, AsChara(me), host) ? me.vars[1] : -2;
  return nullptr;
}

TEST(CodeRewriteRules, ADeepTextTakesNoMoreStackThanAFlatOne) {
  SmallStackRun run;
  run.text = std::string(2540, '(') + "my.v1 = 9" + std::string(2540, ')');
  ASSERT_LE(run.text.size(), 5119u);
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 128 * 1024), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, RunOnSmallStack, &run), 0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(run.value, 9);
}

}  // namespace code_linear_test
