// The code language evaluated literally as its rules are written: each group and call is evaluated
// and replaced in the text by its value in decimal, the scan starting again at that value, and each
// reduction erases its operands from the token list. Slow (it rescans and copies the text for every
// group), but plain: the tests hold the evaluator to the same values, errors and effects.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "stage/code_assign.h"
#include "stage/code_error.h"
#include "stage/code_host.h"
#include "stage/code_lexer.h"
#include "stage/code_names.h"

namespace code_rewrite {

inline std::int32_t Tokens(const std::string& text, cChara* chara, cCodeHost& host);
inline std::int32_t Paren(const std::string& text, cChara* chara, cCodeHost& host);

inline bool Apply(int op, const cCodeToken& l, const cCodeToken& r, const std::string& text, cChara* chara,
                  cCodeHost& host, std::int32_t& result) {
  const std::uint32_t a = static_cast<std::uint32_t>(l.nValue), b = static_cast<std::uint32_t>(r.nValue);
  switch (op) {
    case kCodeOpAssign: return ::CodeAssign(l, r.nValue, chara, host, result);
    case kCodeOpAdd: result = static_cast<std::int32_t>(a + b); return true;
    case kCodeOpSub: result = static_cast<std::int32_t>(a - b); return true;
    case kCodeOpMul: result = static_cast<std::int32_t>(a * b); return true;
    default:
      if (r.nValue == 0) {
        ::CodeErrorBox(host, "0除算が行われました！(%s)", text.c_str());
        return false;
      }
      if (r.nValue == -1) {
        result = op == kCodeOpDiv ? static_cast<std::int32_t>(0u - a) : 0;
        return true;
      }
      result = op == kCodeOpDiv ? l.nValue / r.nValue : l.nValue % r.nValue;
      return true;
  }
}

// The flat text: in each pass the first operator of the pass is reduced, its operands erased, and
// the scan starts again from the first token.
inline std::int32_t Tokens(const std::string& text, cChara* chara, cCodeHost& host) {
  const std::string s = text.substr(0, text.find('\0'));
  std::vector<cCodeToken> t;
  if (!::CodeTokenize(s, chara, host, t) || t.empty()) return 0;
  cCodeToken none;
  none.SetConst(0);
  bool reduced = false;
  std::int32_t last = 0;
  for (int pass = 0; pass < kCodeOpPasses; ++pass) {
    for (;;) {
      std::size_t i = 0;
      while (i < t.size() && !(t[i].nKind == kCodeOperator && CodeOpPass[t[i].nOp] == pass)) ++i;
      if (i == t.size()) break;
      const bool hasLeft = i > 0, hasRight = i + 1 < t.size();
      std::int32_t v = 0;
      if (!Apply(t[i].nOp, hasLeft ? t[i - 1] : none, hasRight ? t[i + 1] : none, s, chara, host, v)) return 0;
      const std::size_t first = hasLeft ? i - 1 : i;
      const std::size_t end = hasRight && !host.LegacyReduce() ? i + 2 : i + 1;
      t[first].SetConst(v);
      t.erase(t.begin() + static_cast<std::ptrdiff_t>(first + 1), t.begin() + static_cast<std::ptrdiff_t>(end));
      reduced = true;
      last = v;
    }
  }
  return reduced ? last : t.back().nValue;
}

inline std::size_t MatchingClose(const std::string& s, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open + 1; i < s.size(); ++i) {
    if (s[i] == '(') ++depth;
    if (s[i] == ')' && depth-- == 0) return i;
  }
  return std::string::npos;
}

inline bool Call(const std::string& s, std::size_t open, int func, const std::string& name, cChara* chara,
                 cCodeHost& host, std::int32_t& value, std::size_t& end) {
  value = 0;
  std::vector<std::int32_t> args;
  std::string buffer;
  int depth = 0;
  for (std::size_t i = open + 1;; ++i) {
    if (i >= s.size()) {
      ::CodeErrorBox(host, "関数 %s で\")\"が見つかりません！", name.c_str());
      return false;
    }
    const char c = s[i];
    if ((c == ',' || c == ')') && depth == 0) {
      if (!buffer.empty()) args.push_back(Paren(buffer, chara, host));
      buffer.clear();
      if (c == ')') {
        end = i;
        break;
      }
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
    buffer += c;
  }
  if (func != kCodeFuncRand || args.size() != 2) {
    ::CodeErrorBox(host, "関数 %s の引数が不正です！", name.c_str());
    return false;
  }
  value = host.RandRange(std::min(args[0], args[1]), std::max(args[0], args[1]));
  return true;
}

inline std::int32_t Paren(const std::string& text, cChara* chara, cCodeHost& host) {
  std::string s = text.substr(0, text.find('\0'));
  std::size_t w = 0, p = 0;
  while (p < s.size()) {
    if (s[p] == ' ') {
      w = ++p;
      continue;
    }
    if (s[p] != '(') {
      ++p;
      continue;
    }
    const std::size_t close = MatchingClose(s, p);
    if (close == std::string::npos) {
      ::CodeErrorBox(host, "\")\"が見つかりません！");
      return 0;
    }
    if (p == w) {
      const std::int32_t v = Paren(s.substr(p + 1, close - p - 1), chara, host);
      s = s.substr(0, w) + std::to_string(v) + s.substr(close + 1);
      continue;
    }
    // A function's name: every character from the word's start but parentheses, up to a "(".
    std::string name;
    int func = -1;
    std::size_t open = 0;
    for (std::size_t j = w; j < s.size() && s[j] != ')'; ++j) {
      if (s[j] != '(') {
        name += s[j];
        continue;
      }
      func = ::CodeLookup(CodeFuncNames, name);
      if (func >= 0) {
        open = j;
        break;
      }
    }
    if (func < 0) {
      ++p;
      continue;
    }
    std::int32_t v = 0;
    std::size_t end = 0;
    if (!Call(s, open, func, name, chara, host, v, end)) return 0;
    s = s.substr(0, w) + std::to_string(v) + s.substr(end + 1);
    p = w;
  }
  return Tokens(s, chara, host);
}

}  // namespace code_rewrite
