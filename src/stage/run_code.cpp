#include "stage/run_code.h"

#include <algorithm>

#include "shell/str_helpers.h"
#include "stage/code_error.h"
#include "stage/code_host.h"
#include "stage/code_paren.h"

namespace {

// The code is taken as a C string of at most this many bytes; what lies beyond is not part of it.
constexpr std::size_t kCodeTextMax = 5119;
constexpr std::int64_t kBytesPerCommand = 2;

}  // namespace

std::int64_t CodeCost(const std::string& text) {
  const std::size_t run = std::min(text.find('\0'), std::min(text.size(), kCodeTextMax));
  return static_cast<std::int64_t>(run) / kBytesPerCommand;
}

int RunCode(const std::string& text, cChara* chara, cCodeHost& host) {
  g_bCodeError = 0;
  std::int32_t hp = host.Hp(chara), sp = host.Sp(chara);
  std::string code = text;  // cut to kCodeTextMax bytes
  StrSyncLen(code);
  EvalParen(code, chara, host);
  if (g_bCodeError) return 0;
  if (host.Hp(chara) != hp) host.StartHpTrail(chara, host.Hp(chara) - hp);
  if (host.Sp(chara) != sp) host.StartSpTrail(chara, host.Sp(chara) - sp);
  return 1;
}
