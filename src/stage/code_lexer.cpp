/*
 * Cuts a flat text at spaces and turns each word into a token that carries its value and, when the
 * word names a game field, that field's address and allowed range. A word is tried as operator,
 * variable, status, system value and last as a number, and the first kind that fits wins. Values
 * are read here, before the reducer applies any operator, so an assignment in the same text leaves
 * the tokens already made unchanged. A failure sets the error flag and ends the scan.
 */
#include "stage/code_lexer.h"

#include <string>

#include "shell/guarded_access.h"
#include "stage/code_error.h"
#include "stage/code_host.h"
#include "stage/code_names.h"

std::int32_t CodeAtoi(std::string_view text) {
  std::size_t p = 0;
  const std::size_t n = text.size();
  while (p < n && (text[p] == ' ' || (text[p] >= '\t' && text[p] <= '\r'))) ++p;
  bool negative = false;
  // One sign at most is taken, so "+-5" stops at the "-" and gives 0.
  if (p < n && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  std::int64_t value = 0;
  for (; p < n && text[p] >= '0' && text[p] <= '9'; ++p) {
    value = value * 10 + (text[p] - '0');
    if (value > 2147483648LL) value = 2147483648LL;  // further digits cannot bring it back in range
  }
  // The cap is one above the int32 maximum so that "-2147483648" comes out exactly, while
  // "9999999999" is held at 2147483648 and returned as 2147483647.
  if (negative) return static_cast<std::int32_t>(-value);
  return value > 2147483647LL ? 2147483647 : static_cast<std::int32_t>(value);
}

namespace {

// The object a prefix names. False ends the evaluation.
bool ResolveObject(int object, cChara* chara, cCodeHost& host, cChara*& out) {
  switch (object) {
    case kCodeObjMy: out = chara; break;
    case kCodeObjTg: out = host.Target(chara, 0); break;
    case kCodeObjTg1:
    case kCodeObjTg2:
    case kCodeObjTg3:
    // "tg1".."tg4" are slots 0..3, so "tg1" names the same target as "tg".
    case kCodeObjTg4: out = host.Target(chara, object - kCodeObjTg1); break;
    case kCodeObjPl: out = host.Protagonist(); break;
    // Null is a valid answer here, so this returns before the empty-slot check; Classify tests obj
    // before it makes a status.
    case kCodeObjSys: out = nullptr; return true;
    default: CodeErrorBox(host, "オブジェクトの設定エラー!"); return false;
  }
  if (out) return true;
  g_bCodeError = 1;  // an empty slot stops the code without a word
  return false;
}

// width must match the type behind storage, and the storage must stay in place while the token is
// in use. The value is taken as stored, even outside min..max.
void SetStorage(cCodeToken& tok, void* storage, std::int32_t width, std::int32_t min, std::int32_t max) {
  tok.lpValue = storage;
  tok.nWidth = width;
  tok.nValue = ReadCodeStorage(storage, width);
  tok.nMin = min;
  tok.nMax = max;
}

bool MakeStatus(cCodeToken& tok, int status, cChara* obj, cCodeHost& host) {
  tok.nKind = kCodeStatus;
  tok.nStatus = status;
  tok.lpObject = obj;
  if (status >= kCodeStatusV1 && status <= kCodeStatusV8) {
    // Status 0 ("v1") reads element 1 and status 7 ("v8") element 8.
    SetStorage(tok, &VecAt(host.CharaVars(obj), status - kCodeStatusV1 + 1), kCodeWidth32, kCodeValueMin,
               kCodeValueMax);
    return true;
  }
  switch (status) {
    // The upper bound is the maximum at the moment the token is made; a later change of it does
    // not reach the token.
    case kCodeStatusHp: SetStorage(tok, &host.Hp(obj), kCodeWidth32, 0, host.MaxHp(obj)); break;
    case kCodeStatusSp: SetStorage(tok, &host.Sp(obj), kCodeWidth32, 0, host.MaxSp(obj)); break;
    case kCodeStatusMhp: SetStorage(tok, &host.MaxHp(obj), kCodeWidth32, 1, 999999); break;
    case kCodeStatusMsp: SetStorage(tok, &host.MaxSp(obj), kCodeWidth32, 1, 999999); break;
    case kCodeStatusCid: SetStorage(tok, &host.CharaId(obj), kCodeWidth8, 0, 99); break;
    case kCodeStatusZ: SetStorage(tok, &host.Layer(obj), kCodeWidth8, 0, 7); break;
    case kCodeStatusMark: SetStorage(tok, &host.Mark(obj), kCodeWidth16, 0, 119); break;
    case kCodeStatusSight: SetStorage(tok, &host.Sight(obj), kCodeWidth8, 0, 40); break;
    case kCodeStatusPower: SetStorage(tok, &host.Power(obj), kCodeWidth32, kCodeValueMin, kCodeValueMax); break;
    case kCodeStatusImp: SetStorage(tok, &host.Impact(obj), kCodeWidth8, -20, 20); break;
    case kCodeStatusDef: SetStorage(tok, &host.Defence(obj), kCodeWidth32, 0, 999999); break;
    case kCodeStatusImpd: SetStorage(tok, &host.ImpactResist(obj), kCodeWidth8, 0, 20); break;
    case kCodeStatusStop: SetStorage(tok, &host.StopEase(obj), kCodeWidth16, 0, 200); break;
    case kCodeStatusGetsc: SetStorage(tok, &host.DefeatScore(obj), kCodeWidth32, kCodeValueMin, kCodeValueMax); break;
    default: CodeDebugError(host, "ステータスの識別エラー（未定義？）"); return false;
  }
  return true;
}

void MakeSys(cCodeToken& tok, int sys, cCodeHost& host) {
  tok.nKind = kCodeSys;
  tok.nSysValue = sys;
  switch (sys) {
    case kCodeSysTime: SetStorage(tok, &host.TimeLeft(), kCodeWidth32, 0, 999); break;
    case kCodeSysScrlx: SetStorage(tok, &host.AutoScrollSpeed(0), kCodeWidth32, -480, 480); break;
    case kCodeSysScrly: SetStorage(tok, &host.AutoScrollSpeed(1), kCodeWidth32, -480, 480); break;
    case kCodeSysScore: SetStorage(tok, &host.Score(), kCodeWidth32, 0, 999999); break;
    default:
      SetStorage(tok, &host.Lives(), kCodeWidth32, 0, 99);
      if (tok.nValue == kCodeUnlimitedLives) {
        // Unlimited lives read as a plain number and cannot be changed by the code.
        tok.nValue = host.InfiniteLifeReadsZero() ? 0 : 100;
        // The token still points at the real count, so a value held to this range can only be
        // 999999 again.
        tok.nMin = tok.nMax = kCodeUnlimitedLives;
      }
      break;
  }
}

bool Classify(std::string_view t, int object, cChara* chara, cCodeHost& host, cCodeToken& tok) {
  int op = CodeLookup(CodeOperators, t);
  if (op >= 0) {
    tok.nKind = kCodeOperator;
    tok.nOp = op;
    return true;
  }
  cChara* obj = nullptr;
  // Even a plain number needs its object: under the default "my" a null chara ends the evaluation
  // at "5".
  if (!ResolveObject(object, chara, host, obj)) return false;

  int prefix = CodeLookup(CodeVarPrefixes, t.substr(0, 1));
  if (prefix >= 0) {
    tok.nKind = kCodeVar;
    // "C12" gives index 12; a bare "C" or a word such as "Cat" gives 0.
    std::int32_t index = CodeAtoi(t.substr(1));
    std::vector<std::int32_t>* vars = nullptr;
    switch (prefix) {
      case kCodeVarCommon: vars = &host.CommonVars(); break;
      case kCodeVarStage: vars = &host.StageVars(); break;
      default: CodeDebugError(host, "変数の識別エラー（未定義？）"); return false;
    }
    SetStorage(tok, &VecAt(*vars, index), kCodeWidth32, kCodeValueMin, kCodeValueMax);
    return true;
  }
  int status = CodeLookup(CodeStatusNames, t);
  // A status needs a character; after "sys." the name is an ordinary word.
  if (status >= 0 && obj) return MakeStatus(tok, status, obj, host);
  int sys = CodeLookup(CodeSysNames, t);
  if (sys >= 0) {
    MakeSys(tok, sys, host);
    return true;
  }
  // An unknown word becomes 0, and "1+2" without spaces is one word that reads as 1.
  tok.SetConst(CodeAtoi(t));
  return true;
}

}  // namespace

bool CodeTokenize(std::string_view text, cChara* chara, cCodeHost& host, std::vector<cCodeToken>& tokens) {
  std::size_t start = 0;  // the pending text is text[start, i)
  int object = kCodeObjMy;
  bool completed = false;  // a token was completed since the start or since the last "."
  // Runs one step past the end, where the '\0' closes the last word.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    char c = i < text.size() ? text[i] : '\0';
    if (c == ' ' || c == '\0') {
      // Runs of spaces separate like one (a NUL inside the text separates like a space).
      if (i > start) {
        cCodeToken tok;
        tok.SetConst(0);
        if (!Classify(text.substr(start, i - start), object, chara, host, tok)) return false;
        tokens.push_back(tok);
        // A prefix holds for one token: in "tg.hp - hp" the second hp is the character's own.
        object = kCodeObjMy;
        completed = true;
      }
      start = i + 1;
    } else if (c == '.') {
      std::string_view t = text.substr(start, i - start);
      int found = CodeLookup(CodeObjectNames, t);
      if (found >= 0) {
        // The last prefix wins: "tg.pl.hp" reads the protagonist, not something of the target.
        object = found;
      } else if (!completed) {
        std::string name(t);
        CodeErrorBox(host, "オブジェクト \"%s.\" が認識できません！", name.c_str());
        return false;
      }
      start = i + 1;
      // A name straight after a "." must be known, so "tg.foo.hp" is reported.
      completed = false;
    }
  }
  return true;
}
