// The assignment operator of the code: writing a value into the game and what that sets going.
#pragma once
#include <cstdint>

#include "stage/code_token.h"

class cCodeHost;

// Writes value, limited to target's range, into target's storage with its width, then runs what
// the changed status or system value sets going; result is the written value. A target without
// storage is reported and gives false (result 0, error flag set).
bool CodeAssign(const cCodeToken& target, std::int32_t value, cChara* chara, cCodeHost& host, std::int32_t& result);
