#include "stage/run_code.h"

#include "shell/str_helpers.h"
#include "stage/code_error.h"
#include "stage/code_host.h"
#include "stage/code_paren.h"

int RunCode(const std::string& text, cChara* chara, cCodeHost& host) {
  g_bCodeError = 0;
  std::int32_t hp = host.Hp(chara), sp = host.Sp(chara);
  // The code is taken as a C string of at most 5119 bytes; what lies beyond is not part of it.
  std::string code = text;
  StrSyncLen(code);
  EvalParen(code, chara, host);
  if (g_bCodeError) return 0;
  if (host.Hp(chara) != hp) host.StartHpTrail(chara, host.Hp(chara) - hp);
  if (host.Sp(chara) != sp) host.StartSpTrail(chara, host.Sp(chara) - sp);
  return 1;
}
