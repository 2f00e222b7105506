#include "stage/code_paren.h"

#include <algorithm>
#include <vector>

#include "stage/code_error.h"
#include "stage/code_host.h"
#include "stage/code_names.h"
#include "stage/code_reduce.h"

namespace {

// Position of the ")" that closes the "(" at open, or npos.
std::size_t MatchingClose(const std::string& s, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open + 1; i < s.size(); ++i) {
    if (s[i] == '(') {
      ++depth;
    } else if (s[i] == ')') {
      if (depth == 0) return i;
      --depth;
    }
  }
  return std::string::npos;
}

// The text with [from, to) replaced by value in decimal. A value may be longer than the group it
// replaces; the text grows with it rather than losing its end.
void ReplaceByValue(std::string& s, std::size_t from, std::size_t to, std::int32_t value) {
  s.replace(from, to - from, std::to_string(value));
}

// The function whose name runs from word start w to a "(", and the position of that "(". The name
// gathers every character but parentheses; a ")" ends the search.
int FindCall(const std::string& s, std::size_t w, std::string& name, std::size_t& open) {
  name.clear();
  for (std::size_t j = w; j < s.size(); ++j) {
    char c = s[j];
    if (c == ')') return -1;
    if (c == '(') {
      int func = CodeLookup(CodeFuncNames, name);
      if (func >= 0) {
        open = j;
        return func;
      }
      continue;
    }
    name += c;
  }
  return -1;
}

}  // namespace

bool EvalCodeCall(const std::string& text, std::size_t open, int func, const std::string& name, cChara* chara,
                  cCodeHost& host, std::int32_t& value, std::size_t& end) {
  value = 0;
  std::vector<std::int32_t> args;
  std::size_t i = open + 1;
  if (i < text.size() && text[i] == ')') {
    end = i;
  } else {
    std::string buffer;
    int depth = 0;
    for (;; ++i) {
      if (i >= text.size()) {
        CodeErrorBox(host, "関数 %s で\")\"が見つかりません！", name.c_str());
        return false;
      }
      char c = text[i];
      if ((c == ',' || c == ')') && depth == 0) {
        if (!buffer.empty()) args.push_back(EvalParen(buffer, chara, host));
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
  }
  switch (func) {
    case kCodeFuncRand:
      if (args.size() != 2) {
        CodeErrorBox(host, "関数 %s の引数が不正です！", name.c_str());
        return false;
      }
      value = host.RandRange(std::min(args[0], args[1]), std::max(args[0], args[1]));
      return true;
    default: g_bCodeError = 1; return false;
  }
}

std::int32_t EvalParen(const std::string& text, cChara* chara, cCodeHost& host) {
  std::string s = text.substr(0, text.find('\0'));  // read as a C string
  std::size_t w = 0;                                // start of the current word
  std::size_t p = 0;
  while (p < s.size()) {
    char c = s[p];
    if (c == ' ') {
      w = ++p;
      continue;
    }
    if (c != '(') {
      ++p;
      continue;
    }
    std::size_t close = MatchingClose(s, p);
    if (close == std::string::npos) {
      CodeErrorBox(host, "\")\"が見つかりません！");
      return 0;
    }
    if (p == w) {
      std::int32_t v = EvalParen(s.substr(p + 1, close - p - 1), chara, host);
      ReplaceByValue(s, w, close + 1, v);
      p = w;
      continue;
    }
    std::string name;
    std::size_t open = 0;
    int func = FindCall(s, w, name, open);
    if (func < 0) {
      ++p;  // the "(" is ordinary text
      continue;
    }
    std::int32_t v = 0;
    std::size_t end = 0;
    if (!EvalCodeCall(s, open, func, name, chara, host, v, end)) return 0;
    ReplaceByValue(s, w, end + 1, v);
    p = w;
  }
  return EvalTokens(s, chara, host);
}
