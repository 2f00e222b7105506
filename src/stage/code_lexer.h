// Splitting a flat code text into tokens, each read from the game when it is made.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "stage/code_token.h"

class cCodeHost;

// Number at the start of text as the C runtime's atoi reads it (leading white space, a sign, digits;
// 0 when there are none), held at the int32 limits when it does not fit. Nothing past the end of the
// text is read.
std::int32_t CodeAtoi(std::string_view text);

// Appends the tokens of text to tokens, in text order. False when the evaluation is to end: an
// unknown object name before "." (reported) or an object slot that holds no object (silent); the
// error flag is set then.
bool CodeTokenize(std::string_view text, cChara* chara, cCodeHost& host, std::vector<cCodeToken>& tokens);
