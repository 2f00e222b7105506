#include "stage/code_paren.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "stage/code_error.h"
#include "stage/code_host.h"
#include "stage/code_names.h"
#include "stage/code_reduce.h"

// A text is evaluated as if each group and call were replaced by its value in decimal and the
// scan went on from the start of that value, but in one pass: the flat text of each group is built
// as the scan goes, the ")" of every "(" is found once for the whole text, and what waits for a
// group or an argument is a frame on a list of our own, not a call on the stack, so that neither
// the time nor the stack grows with the square of the text or with its depth.
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Whether name starts a function's name: a longer name cannot become one.
bool StartsFuncName(std::string_view name) {
  for (int i = 0; CodeFuncNames[i][0] != '\0'; ++i)
    if (std::string_view(CodeFuncNames[i]).starts_with(name)) return true;
  return false;
}

// A text being scanned (the whole text, a group or an argument), or the arguments of a call.
struct cFrame {
  bool bCall = false;
  std::size_t nAt = 0;   // scan position
  std::size_t nEnd = 0;  // end of the text the frame scans
  // A text: the start of its word, where its flat text and the word begin in flat_, whether a
  // value opens the word (the rest of the word is plain text then) and whether the word was found
  // to name no function; where the scan resumes after the group it waits for.
  std::size_t nWord = 0;
  std::size_t nFlat = 0;
  std::size_t nWordFlat = 0;
  bool bValued = false;
  bool bNoCall = false;
  std::size_t nResume = 0;
  // A call: its function and name, whether an argument is being evaluated (nAt holds the "," or
  // ")" that ends it), and where the values of its arguments start in the list of them.
  int nFunc = 0;
  const char* pszName = "";
  bool bInArg = false;
  std::size_t nArgs = 0;
};

// What an evaluation works in. Each thread keeps one for its evaluations, so that running many
// texts does not ask for memory each time; an evaluation that finds it taken (one started inside
// another) uses its own.
struct cScratch {
  std::vector<std::size_t> match;  // the ")" of each "(", or kNone
  std::vector<std::size_t> open;
  std::vector<cFrame> frames;
  std::vector<std::int32_t> args;  // the argument values of the calls being evaluated
  std::string flat;                // the flat texts of the frames, one after another
  std::vector<cCodeToken> tokens, work;
  bool bBusy = false;
};
thread_local cScratch t_scratch;

class cParenEval {
 public:
  cParenEval(std::string_view s, cChara* chara, cCodeHost& host)
      : s_(s),
        chara_(chara),
        host_(host),
        k_(t_scratch.bBusy ? own_ : t_scratch),
        match_(k_.match),
        frames_(k_.frames),
        args_(k_.args),
        flat_(k_.flat),
        tokens_(k_.tokens),
        work_(k_.work) {
    k_.bBusy = true;
    frames_.clear();
    args_.clear();
    flat_.clear();
    // The ")" that closes each "(": the first one after it at which as many ")" as "(" were met.
    match_.assign(s.size(), kNone);
    std::vector<std::size_t>& open = k_.open;
    open.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '(') {
        open.push_back(i);
      } else if (s[i] == ')' && !open.empty()) {
        match_[open.back()] = i;
        open.pop_back();
      }
    }
  }
  ~cParenEval() { k_.bBusy = false; }
  cParenEval(const cParenEval&) = delete;
  cParenEval& operator=(const cParenEval&) = delete;

  std::int32_t Text() {
    PushText(0, s_.size());
    Run();
    return value_;
  }

  bool Call(std::size_t open, int func, const char* name, std::int32_t& value, std::size_t& end) {
    frames_.push_back(cFrame{});
    cFrame& f = frames_.back();
    f.bCall = true;
    f.nFunc = func;
    f.pszName = name;
    f.nAt = open + 1;
    f.nEnd = s_.size();
    f.nArgs = args_.size();
    Run();
    value = value_;
    if (callOk_) end = callEnd_;
    return callOk_;
  }

 private:
  void PushText(std::size_t from, std::size_t to) {
    frames_.push_back(cFrame{});
    cFrame& f = frames_.back();
    f.nAt = f.nWord = from;
    f.nEnd = to;
    f.nFlat = f.nWordFlat = flat_.size();
  }

  void Run() {
    while (!frames_.empty()) {
      if (frames_.back().bCall)
        StepCall();
      else
        StepText();
    }
  }

  // Scans the text on top until it waits for a group or a call, fails or ends.
  void StepText() {
    cFrame& f = frames_.back();
    while (f.nAt < f.nEnd) {
      const char c = s_[f.nAt];
      if (c == ' ') {
        flat_ += c;
        f.nWord = ++f.nAt;
        f.nWordFlat = flat_.size();
        f.bValued = f.bNoCall = false;
        continue;
      }
      if (c != '(') {
        flat_ += c;
        ++f.nAt;
        continue;
      }
      const std::size_t close = match_[f.nAt];
      if (close == kNone || close >= f.nEnd) {
        CodeErrorBox(host_, "\")\"が見つかりません！");
        EndText(0);
        return;
      }
      if (f.nAt == f.nWord) {
        // A group opens the word: its value takes its place.
        f.nResume = close + 1;
        const std::size_t from = f.nAt + 1;
        PushText(from, close);  // f is not to be used from here on
        return;
      }
      if (!f.bValued && !f.bNoCall) {
        std::size_t open = 0;
        const int func = FindCall(f.nWord, f.nEnd, open);
        if (func >= 0) {
          // The call's value will take the place of the whole word.
          flat_.resize(f.nWordFlat);
          const std::size_t end = f.nEnd;
          frames_.push_back(cFrame{});
          cFrame& call = frames_.back();
          call.bCall = true;
          call.nFunc = func;
          call.pszName = CodeFuncNames[func];
          call.nAt = open + 1;
          call.nEnd = end;
          call.nArgs = args_.size();
          return;
        }
        f.bNoCall = true;
      }
      flat_ += c;  // a "(" that opens nothing stays text
      ++f.nAt;
    }
    const std::string_view text = std::string_view(flat_).substr(f.nFlat);
    EndText(EvalFlatText(text, chara_, host_, tokens_, work_));
  }

  // The function whose name runs from word start w to a "(" (every character but parentheses
  // counts), and the position of that "("; -1 when a ")" or the end comes first.
  int FindCall(std::size_t w, std::size_t end, std::size_t& open) {
    std::string name;
    for (std::size_t j = w; j < end; ++j) {
      const char c = s_[j];
      if (c == ')') return -1;
      if (c == '(') {
        const int func = CodeLookup(CodeFuncNames, name);
        if (func >= 0) {
          open = j;
          return func;
        }
        continue;
      }
      name += c;
      if (!StartsFuncName(name)) return -1;
    }
    return -1;
  }

  // Takes the next argument of the call on top, or ends the call at its ")".
  void StepCall() {
    cFrame& f = frames_.back();
    if (f.bInArg) {
      f.bInArg = false;
      if (s_[f.nAt] == ')') {
        EndCall(f.nAt);
        return;
      }
      ++f.nAt;
    }
    const std::size_t from = f.nAt;
    std::size_t j = from;
    while (j < f.nEnd && s_[j] != ',' && s_[j] != ')') {
      if (s_[j] == '(') {
        const std::size_t close = match_[j];
        j = close == kNone || close >= f.nEnd ? f.nEnd : close + 1;
      } else {
        ++j;
      }
    }
    if (j >= f.nEnd) {
      CodeErrorBox(host_, "関数 %s で\")\"が見つかりません！", f.pszName);
      FailCall();
      return;
    }
    f.nAt = j;
    f.bInArg = true;
    // An empty argument is left out.
    if (j > from) PushText(from, j);
  }

  void EndCall(std::size_t close) {
    cFrame& f = frames_.back();
    std::int32_t value = 0;
    const std::int32_t* args = args_.data() + f.nArgs;
    switch (f.nFunc) {
      case kCodeFuncRand:
        if (args_.size() - f.nArgs != 2) {
          CodeErrorBox(host_, "関数 %s の引数が不正です！", f.pszName);
          FailCall();
          return;
        }
        value = host_.RandRange(std::min(args[0], args[1]), std::max(args[0], args[1]));
        break;
      default:
        g_bCodeError = 1;
        FailCall();
        return;
    }
    args_.resize(f.nArgs);
    frames_.pop_back();
    if (frames_.empty()) {
      callOk_ = true;
      callEnd_ = close;
      value_ = value;
      return;
    }
    cFrame& text = frames_.back();
    AppendValue(value);
    text.bValued = true;
    text.nAt = close + 1;
  }

  // A failed call ends the text that holds it, with 0.
  void FailCall() {
    args_.resize(frames_.back().nArgs);
    frames_.pop_back();
    if (frames_.empty()) {
      callOk_ = false;
      value_ = 0;
      return;
    }
    EndText(0);
  }

  // The text on top has its value: it goes to the call that waits for it as an argument, or takes
  // the place of its group in the text that holds it.
  void EndText(std::int32_t value) {
    flat_.resize(frames_.back().nFlat);
    frames_.pop_back();
    if (frames_.empty()) {
      value_ = value;
      return;
    }
    cFrame& f = frames_.back();
    if (f.bCall) {
      args_.push_back(value);
      return;
    }
    AppendValue(value);
    f.bValued = true;
    f.nAt = f.nResume;
  }

  void AppendValue(std::int32_t value) {
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    flat_.append(digits, r.ptr);
  }

  std::string_view s_;
  cChara* chara_;
  cCodeHost& host_;
  cScratch own_;
  cScratch& k_;
  std::vector<std::size_t>& match_;
  std::vector<cFrame>& frames_;
  std::vector<std::int32_t>& args_;
  std::string& flat_;
  std::vector<cCodeToken>& tokens_;
  std::vector<cCodeToken>& work_;
  std::int32_t value_ = 0;
  bool callOk_ = false;
  std::size_t callEnd_ = 0;
};

}  // namespace

bool EvalCodeCall(const std::string& text, std::size_t open, int func, const std::string& name, cChara* chara,
                  cCodeHost& host, std::int32_t& value, std::size_t& end) {
  cParenEval eval(text, chara, host);
  return eval.Call(open, func, name.c_str(), value, end);
}

std::int32_t EvalParen(const std::string& text, cChara* chara, cCodeHost& host) {
  std::string_view s(text);
  cParenEval eval(s.substr(0, s.find('\0')), chara, host);  // read as a C string
  return eval.Text();
}
