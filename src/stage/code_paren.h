// Evaluating a code text with groups in parentheses and function calls: each group and call is
// evaluated and replaced by its value in decimal, and the flat rest goes to EvalTokens.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class cChara;
class cCodeHost;

// Value of the text on behalf of chara. An error is reported, sets the flag and makes this call
// return 0; an enclosing text goes on with 0 in place of the failed group or call. The time taken
// grows with the length of the text alone, however deeply its groups and calls nest.
std::int32_t EvalParen(const std::string& text, cChara* chara, cCodeHost& host);

// Runs the call of function func (named name) whose "(" stands at open in text: its arguments are
// evaluated in order and end receives the position of the closing ")". False on an error, which
// is reported.
bool EvalCodeCall(const std::string& text, std::size_t open, int func, const std::string& name, cChara* chara,
                  cCodeHost& host, std::int32_t& value, std::size_t& end);
