// Feeds arbitrary bytes as the code of a "コードの実行" command, with the first byte choosing the
// reduction rule, the unlimited-lives reading, which target slots hold a character and whether
// there is a protagonist. Looks for reads and writes out of bounds and endless loops, and for any
// text on which the evaluator and the language's rules applied literally (support/
// code_rewrite_reference.h) differ in value, error or effect: such a text stops the run.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "stage/code_paren.h"
#include "stage/run_code.h"
#include "support/code_fake_host.h"
#include "support/code_rewrite_reference.h"

namespace {

struct World {
  explicit World(std::uint8_t mode) {
    host.legacy = mode & 1;
    host.lifeReadsZero = mode & 2;
    if (mode & 4) host.lives = 999999;
    for (int slot = 0; slot < 4; ++slot)
      if (mode & (8 << slot)) me.targets[slot] = &tg;
    if (mode & 0x80) host.protagonist = &pl;
    host.stageVars.resize(mode % 7);  // including none at all
  }
  bool operator==(const World& o) const {
    const FakeCodeHost& a = host;
    const FakeCodeHost& b = o.host;
    return a.errors == b.errors && a.debugs == b.debugs && a.randCalls == b.randCalls && a.commonVars == b.commonVars &&
           a.stageVars == b.stageVars && a.timeLeft == b.timeLeft && a.score == b.score && a.lives == b.lives &&
           a.defeatChecks == b.defeatChecks && a.sightApplied.size() == b.sightApplied.size() &&
           a.scrollApplied == b.scrollApplied && a.scroll[0] == b.scroll[0] && a.scroll[1] == b.scroll[1] &&
           me.vars == o.me.vars && me.hp == o.me.hp && me.sp == o.me.sp && me.maxHp == o.me.maxHp &&
           me.sight == o.me.sight && tg.hp == o.tg.hp && tg.vars == o.tg.vars && pl.hp == o.pl.hp;
  }
  FakeChara me, tg, pl;
  FakeCodeHost host;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  World run(data[0]);
  RunCode(text, AsChara(run.me), run.host);

  // The text as RunCode takes it, by the evaluator and by the rules.
  text = text.substr(0, std::min<std::size_t>(text.find('\0'), 5119));
  World eval(data[0]), rules(data[0]);
  g_bCodeError = 0;
  const std::int32_t value = EvalParen(text, AsChara(eval.me), eval.host);
  const int error = g_bCodeError;
  g_bCodeError = 0;
  const std::int32_t expected = code_rewrite::Paren(text, AsChara(rules.me), rules.host);
  if (value != expected || error != g_bCodeError || !(eval == rules)) std::abort();
  return 0;
}
