// The code of a "コードの実行" command is evaluated each time the command runs, and evaluating a
// text takes time in proportion to its length: the stage's budget of unrolled commands weighs a code
// command by that, so that the commands one pass of a stage's flows runs cannot hold much more code
// than a frame has time to evaluate, however the text is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_fixture.h"

namespace code_cost_test {

using flowfix::Cmd;
using flowfix::Flow;

constexpr int kKindMessage = 19;
constexpr int kKindCode = 37;

cEdCmd Loop() { return Cmd(flowfix::kKindLoop, 0, {1000000, 1}); }
cEdCmd WithText(int kind, const std::string& text) {
  cEdCmd c = Cmd(kind, 0, {}, 1);
  c.strText = text;
  return c;
}

class CodeCost : public FlowFixture {
 protected:
  // The commands a flow of a million repeats over the one command unrolls to.
  std::size_t Unrolled(const cEdCmd& body) {
    auto c = MakeChara({Flow(1, {Loop(), body})});
    return c->vecFlowRun[0].vecElem.size();
  }
};

TEST_F(CodeCost, ALoopOfCodeHoldsNoMoreCodeThanAFrameCanRun) {
  const std::string nested = std::string(2559, '(') + "1" + std::string(2559, ')');
  std::string sums = "1";
  while (sums.size() + 4 <= 5119) sums += " + 1";
  const std::size_t shortCode = Unrolled(WithText(kKindCode, "my.v1 = my.v1 + 1"));
  const std::size_t nestedCode = Unrolled(WithText(kKindCode, nested));
  const std::size_t sumCode = Unrolled(WithText(kKindCode, sums));
  const std::size_t message = Unrolled(WithText(kKindMessage, nested));
  // Code as projects write it unrolls as far as any command does.
  EXPECT_GT(shortCode, 50000u);
  // Of the longest code texts, a stage holds no more than a few megabytes' worth: a pass over them
  // all takes a small part of a second, not (as 100,000 copies did) minutes.
  constexpr std::size_t kCodeBytes = 8 * 1024 * 1024;
  EXPECT_GT(nestedCode, 100u);
  EXPECT_LE(nestedCode * nested.size(), kCodeBytes);
  EXPECT_GT(sumCode, 100u);
  EXPECT_LE(sumCode * sums.size(), kCodeBytes);
  // A message's text is not evaluated: the same text weighs only by its size there.
  EXPECT_GT(message, 10 * nestedCode);
}

}  // namespace code_cost_test
