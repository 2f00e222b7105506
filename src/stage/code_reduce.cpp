#include "stage/code_reduce.h"

#include <vector>

#include "stage/code_assign.h"
#include "stage/code_error.h"
#include "stage/code_host.h"
#include "stage/code_lexer.h"
#include "stage/code_names.h"

namespace {

// 32-bit arithmetic that wraps instead of overflowing.
std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// One operator applied to its operands. False when the evaluation is to end.
bool Apply(int op, const cCodeToken& left, const cCodeToken& right, const std::string& text, cChara* chara,
           cCodeHost& host, std::int32_t& result) {
  std::uint32_t l = static_cast<std::uint32_t>(left.nValue), r = static_cast<std::uint32_t>(right.nValue);
  switch (op) {
    case kCodeOpAssign: return CodeAssign(left, right.nValue, chara, host, result);
    case kCodeOpAdd: result = Wrap(l + r); return true;
    case kCodeOpSub: result = Wrap(l - r); return true;
    case kCodeOpMul: result = Wrap(l * r); return true;
    case kCodeOpDiv:
    case kCodeOpMod:
      if (right.nValue == 0) {
        CodeErrorBox(host, "0除算が行われました！(%s)", text.c_str());
        return false;
      }
      // The one quotient that does not fit wraps like a product instead of trapping.
      if (right.nValue == -1) {
        result = op == kCodeOpDiv ? Wrap(0u - l) : 0;
        return true;
      }
      result = op == kCodeOpDiv ? left.nValue / right.nValue : left.nValue % right.nValue;
      return true;
    default: CodeDebugError(host, "演算子のエラー（未定義？）"); return false;
  }
}

// Reduces every operator of one pass, left to right. False when the evaluation is to end.
bool RunPass(int pass, std::vector<cCodeToken>& tokens, const std::string& text, cChara* chara, cCodeHost& host,
             bool legacy, bool& reduced, std::int32_t& last) {
  cCodeToken none;  // an operand beyond either end of the list reads as 0
  none.SetConst(0);
  std::size_t i = 0;
  while (i < tokens.size()) {
    const cCodeToken& t = tokens[i];
    if (t.nKind != kCodeOperator) {
      ++i;
      continue;
    }
    if (t.nOp < 0 || t.nOp >= kCodeOperatorCount) {
      CodeDebugError(host, "演算子のエラー（未定義？）");
      return false;
    }
    if (CodeOpPass[t.nOp] != pass) {
      ++i;
      continue;
    }
    bool hasLeft = i > 0, hasRight = i + 1 < tokens.size();
    std::int32_t value = 0;
    if (!Apply(t.nOp, hasLeft ? tokens[i - 1] : none, hasRight ? tokens[i + 1] : none, text, chara, host, value))
      return false;
    // The result stands where the left operand stood; under the legacy rule the right operand
    // stays after it.
    std::size_t first = hasLeft ? i - 1 : i;
    std::size_t end = (hasRight && !legacy) ? i + 2 : i + 1;
    tokens[first].SetConst(value);
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(first + 1),
                 tokens.begin() + static_cast<std::ptrdiff_t>(end));
    reduced = true;
    last = value;
    // Nothing before the result holds an operator of this pass, so the scan goes on from there.
    i = first;
  }
  return true;
}

}  // namespace

std::int32_t EvalTokens(const std::string& text, cChara* chara, cCodeHost& host) {
  std::string s = text.substr(0, text.find('\0'));  // read as a C string
  std::vector<cCodeToken> tokens;
  if (!CodeTokenize(s, chara, host, tokens)) return 0;
  if (tokens.empty()) return 0;
  bool legacy = host.LegacyReduce();
  bool reduced = false;
  std::int32_t last = 0;
  for (int pass = 0; pass < kCodeOpPasses; ++pass)
    if (!RunPass(pass, tokens, s, chara, host, legacy, reduced, last)) return 0;
  return reduced ? last : tokens.back().nValue;
}
