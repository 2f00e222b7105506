// Evaluating a flat code text (one without groups or calls): tokens, then three operator passes.
#pragma once
#include <cstdint>
#include <string>

class cChara;
class cCodeHost;

// Value of the flat text on behalf of chara: the value of the last reduction, else of the last
// token, 0 for no tokens. On an error the flag is set and the result is 0; what was assigned before
// the error stays assigned.
std::int32_t EvalTokens(const std::string& text, cChara* chara, cCodeHost& host);
