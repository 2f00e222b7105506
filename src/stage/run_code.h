// The "コードの実行" command: evaluates the author's code text for the character that runs it.
#pragma once
#include <string>

class cChara;
class cCodeHost;

// 1 when the text was evaluated without an error, 0 otherwise (what was assigned before the error
// stays assigned). A change of the character's HP or SP is shown on its gauges when all went well.
int RunCode(const std::string& text, cChara* chara, cCodeHost& host);
