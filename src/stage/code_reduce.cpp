#include "stage/code_reduce.h"

#include <string>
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
bool Apply(int op, const cCodeToken& left, const cCodeToken& right, std::string_view text, cChara* chara,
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
        const std::string whole(text);
        CodeErrorBox(host, "0除算が行われました！(%s)", whole.c_str());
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

// Reduces every operator of one pass, left to right, from `tokens` into `out`: what lies before the
// operator being reduced is final for this pass, so its left operand is the last token out and the
// list is walked once. False when the evaluation is to end.
bool RunPass(int pass, const std::vector<cCodeToken>& tokens, std::vector<cCodeToken>& out, std::string_view text,
             cChara* chara, cCodeHost& host, bool legacy, bool& reduced, std::int32_t& last) {
  cCodeToken none;  // an operand beyond either end of the list reads as 0
  none.SetConst(0);
  out.clear();
  std::size_t i = 0;
  while (i < tokens.size()) {
    const cCodeToken& t = tokens[i];
    if (t.nKind != kCodeOperator) {
      out.push_back(t);
      ++i;
      continue;
    }
    if (t.nOp < 0 || t.nOp >= kCodeOperatorCount) {
      CodeDebugError(host, "演算子のエラー（未定義？）");
      return false;
    }
    if (CodeOpPass[t.nOp] != pass) {
      out.push_back(t);
      ++i;
      continue;
    }
    const bool hasLeft = !out.empty(), hasRight = i + 1 < tokens.size();
    std::int32_t value = 0;
    if (!Apply(t.nOp, hasLeft ? out.back() : none, hasRight ? tokens[i + 1] : none, text, chara, host, value))
      return false;
    // The result stands where the left operand stood; under the legacy rule the right operand
    // stays after it.
    if (hasLeft) out.pop_back();
    out.emplace_back().SetConst(value);
    i += (hasRight && !legacy) ? 2 : 1;
    reduced = true;
    last = value;
  }
  return true;
}

}  // namespace

std::int32_t EvalFlatText(std::string_view text, cChara* chara, cCodeHost& host, std::vector<cCodeToken>& tokens,
                          std::vector<cCodeToken>& work) {
  tokens.clear();
  if (!CodeTokenize(text, chara, host, tokens)) return 0;
  if (tokens.empty()) return 0;
  bool legacy = host.LegacyReduce();
  bool reduced = false;
  std::int32_t last = 0;
  for (int pass = 0; pass < kCodeOpPasses; ++pass) {
    if (!RunPass(pass, tokens, work, text, chara, host, legacy, reduced, last)) return 0;
    tokens.swap(work);
  }
  return reduced ? last : tokens.back().nValue;
}

std::int32_t EvalTokens(const std::string& text, cChara* chara, cCodeHost& host) {
  std::vector<cCodeToken> tokens, work;
  return EvalFlatText(std::string_view(text).substr(0, text.find('\0')), chara, host, tokens, work);  // a C string
}
