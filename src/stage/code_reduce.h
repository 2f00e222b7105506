// Evaluating a flat code text (one without groups or calls): tokens, then three operator passes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stage/code_token.h"

class cChara;
class cCodeHost;

// Value of the flat text on behalf of chara: the value of the last reduction, else of the last
// token, 0 for no tokens. On an error the flag is set and the result is 0; what was assigned before
// the error stays assigned.
std::int32_t EvalTokens(const std::string& text, cChara* chara, cCodeHost& host);

// The same for a text already read as a C string, with two token lists to work in (kept by the
// caller, so that evaluating many small texts does not allocate for each). Each pass takes time in
// proportion to the tokens, however many operators the text holds.
std::int32_t EvalFlatText(std::string_view text, cChara* chara, cCodeHost& host, std::vector<cCodeToken>& tokens,
                          std::vector<cCodeToken>& work);
